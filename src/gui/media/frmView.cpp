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
  Image1 = new QLabel(this);
  Image1->setObjectName("Image1");
  Image1->setScaledContents(true);
  resize(150, 142);
  if (QScreen* screen = QGuiApplication::primaryScreen()) move(screen->availableGeometry().center() - rect().center());
}

void frmView::LoadImage(const std::string& path) {
  QPixmap picture;
  // The path holds the file system's own bytes; QFile::decodeName reads them as the system does.
  picture.load(QFile::decodeName(path.c_str()));
  Image1->setPixmap(picture);
  Image1->setGeometry(rect());
}

void frmView::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  Image1->setGeometry(rect());
}
