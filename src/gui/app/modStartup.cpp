/*
 * Maps Qt's writable locations to the core's folder set, in the file system's byte encoding.
 */
#include "gui/app/modStartup.h"

#include "gui/base/Codec.h"

#include <QStandardPaths>

namespace modStartup {

modMain::UserFolders StandardFolders() {
  auto folder = [](QStandardPaths::StandardLocation location) {
    // writableLocation gives no trailing slash, so each folder gets one here.
    return Codec::PathFromQString(QStandardPaths::writableLocation(location)) + "/";
  };
  return {folder(QStandardPaths::AppConfigLocation), folder(QStandardPaths::AppDataLocation),
          folder(QStandardPaths::CacheLocation), folder(QStandardPaths::DocumentsLocation)};
}

} // namespace modStartup
