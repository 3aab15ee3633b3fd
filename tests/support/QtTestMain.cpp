// Entry of the test binaries that need Qt: one application object for every test, on the
// offscreen platform unless the caller chose another.
#include "support/QtEnvironment.h"
#include <QApplication>
#include <QtWebEngineCore/qtwebenginecoreglobal.h>

#include <gtest/gtest.h>

#include "core/app/modMain.h"

int main(int argc, char** argv) {
  PrepareQtEnvironment();
  QApplication app(argc, argv);
  QApplication::setApplicationName("Branchwork");
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
