#pragma once
#include "core/app/modMain.h"

// What the editor hands the core at start-up.
namespace modStartup {
// The user's folders as the desktop defines them (Qt's standard locations), for an installed
// copy: settings, media library, cache and documents.
modMain::UserFolders StandardFolders();
} // namespace modStartup
