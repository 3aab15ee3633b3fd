/*
 * Shows one picture file in a small dialog centred on the primary screen, with a label kept as
 * large as the window.
 */
#include "gui/media/frmView.h"

#include "gui/base/modPicture.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QScreen>


frmView::frmView(QWidget* parent) : QDialog(parent) {
  setObjectName("frmView");
  setWindowTitle("Image View");
  setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
  image = new QLabel(this);
  image->setObjectName("image");
  image->setScaledContents(true);
  resize(150, 142);
  if (QScreen* screen = QGuiApplication::primaryScreen()) move(screen->availableGeometry().center() - rect().center());
}

void frmView::LoadImage(const std::string& path) {
  image->setPixmap(modPicture::Load(path, {}, devicePixelRatioF()));
  image->setGeometry(rect());
}

void frmView::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  // The label scales the pixmap it already holds, so resizing does not read the file again.
  image->setGeometry(rect());
}
