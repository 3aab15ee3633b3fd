#include "app/QtPrompts.h"
#include "app/frmMain.h"
#include "app/modMain.h"

#include <QApplication>

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("Branchwork");
  modMain::InitPaths();
  QtPrompts prompts;
  frmMain window(prompts);
  prompts.setOwner(&window);
  window.show();
  return QApplication::exec();
}
