#pragma once
// The preview's page moved to the base folder, which the Publish dialog's preview shares.
#include "gui/base/PreviewPage.h"
