#include "app/frmMain.h"

#include <QGuiApplication>
#include <QScreen>

namespace {
// Window sizes are given in twips: 15 to a pixel at 96 dots per inch.
constexpr int TwipsToPixels(int twips) { return twips / 15; }
} // namespace

frmMain::frmMain(QWidget* parent) : QMainWindow(parent) {
  setWindowTitle("Branchwork");
  resize(TwipsToPixels(8745), TwipsToPixels(6855));
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    QRect area = screen->availableGeometry();
    move(area.center() - rect().center());
  }
}
