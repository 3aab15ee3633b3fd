/*
 * Shows one picture in a dialog through a scaled label that is refitted to the window's area on
 * each load and resize, so the picture does not keep its proportions.
 */
#include "gui/media/frmView.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QScreen>

#include <QFile>

frmView::frmView(QWidget* parent) : QDialog(parent) {
  setObjectName("frmView");
  setWindowTitle("Image View");
  setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
  image = new QLabel(this);
  image->setObjectName("image");
  image->setScaledContents(true);
  resize(150, 142);
  // Comes after the resize, because rect() must already have the final size for its centre to fall
  // on the screen's.
  if (QScreen* screen = QGuiApplication::primaryScreen()) move(screen->availableGeometry().center() - rect().center());
}

void frmView::LoadImage(const std::string& path) {
  QPixmap picture;
  // The path holds the file system's own bytes; QFile::decodeName reads them as the system does.
  picture.load(QFile::decodeName(path.c_str()));
  image->setPixmap(picture);
  image->setGeometry(rect());
}

void frmView::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  image->setGeometry(rect());
}
