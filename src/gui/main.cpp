/*
 * Starts the editor: it names the application, reads the command line, prepares the folders, shows
 * the main window and then hands control to Qt's event loop. Messages about the folders and the
 * recovery offer come once the window is up, before a file from the command line is opened.
 */
#include "gui/base/QtPrompts.h"
#include "gui/app/frmMain.h"
#include "gui/base/Codec.h"
#include "core/app/modMain.h"
#include "gui/app/modStartup.h"
#include "core/base/Prompts.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QIcon>

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("Branchwork");
  QApplication::setApplicationVersion(BW_VERSION);
  QGuiApplication::setDesktopFileName(BW_APP_ID);
  QIcon icon;
  for (int size : {48, 128, 256}) icon.addFile(QString(":/branchwork/branchwork-%1.png").arg(size));
  QApplication::setWindowIcon(icon);

  QCommandLineParser parser;
  parser.setApplicationDescription("Editor for the expandable tree menus of web pages.");
  parser.addHelpOption();
  parser.addVersionOption();
  parser.addPositionalArgument("file", "A tree file to open.", "[FILE.tree]");
  parser.process(app);

  const Made<AppFolders> folders = modMain::InitPaths(modStartup::StandardFolders());
  // The window needs the prompts in its constructor, so they start without an owner and get it
  // afterwards.
  QtPrompts prompts;
  frmMain window(prompts, folders.value);
  prompts.setOwner(&window);
  window.show();
  ShowOutcome(prompts, folders.outcome);
  window.OfferRecovery();
  if (!parser.positionalArguments().isEmpty())
    window.OpenAtStart(Codec::PathFromQString(parser.positionalArguments().first()));
  return QApplication::exec();
}
