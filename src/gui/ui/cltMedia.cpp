#include "ui/cltMedia.h"

#include "app/Prompts.h"
#include "media/frmMedia.h"
#include "media/modLibrary.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStyle>

namespace {
constexpr char kBlank[] = "(Blank)";
constexpr int kImageWidth = 20;
constexpr int kImageHeight = 19;

QLabel* MakeImage(QWidget* parent, const char* name, QStyle::StandardPixmap icon, const char* tip) {
  auto* image = new QLabel(parent);
  image->setObjectName(name);
  image->setFrameShape(QFrame::Box);
  image->setFixedSize(kImageWidth, kImageHeight);
  image->setScaledContents(true);
  image->setPixmap(parent->style()->standardIcon(icon).pixmap(16, 16));
  image->setToolTip(tip);
  image->setCursor(Qt::PointingHandCursor);
  return image;
}
} // namespace

cltMedia::cltMedia(Prompts& prompts, bool forceDimensions, QWidget* parent)
    : QWidget(parent), prompts_(prompts), forceDimensions_(forceDimensions) {
  setObjectName("cltMedia");
  Text1 = new QLineEdit(kBlank, this);
  Text1->setObjectName("Text1");
  Text1->setReadOnly(true);
  Image1 = MakeImage(this, "Image1", QStyle::SP_DirOpenIcon, "Browse the media library");
  Image2 = MakeImage(this, "Image2", QStyle::SP_DialogDiscardButton, "Clear this image field");
  Image1->installEventFilter(this);
  Image2->installEventFilter(this);
  setAutoFillBackground(true);
  setBackColor(16777215);
  Layout();
}

void cltMedia::Inititialize(const std::string& library, const std::string& forcedDimensions) {
  library_ = library;
  forcedDimensions_ = forcedDimensions;
}

std::string cltMedia::Value() const {
  if (Text1->text() == kBlank) return {};
  return modLibrary::MediaValue(library_, info_.FileName);
}

void cltMedia::setValue(const std::string& value) {
  if (value.empty()) {
    Text1->setText(kBlank);
    return;
  }
  info_ = modLibrary::ValueInfo(value);
  Text1->setText(QFile::decodeName(QByteArray::fromStdString(info_.Name)) + " " +
                 QString::fromStdString(info_.Description));
}

bool cltMedia::Enabled() const { return Text1->isEnabled(); }

void cltMedia::setEnabled(bool enabled) { Text1->setEnabled(enabled); }

void cltMedia::setBackColor(uint32_t color) {
  QColor c(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
  for (QWidget* w : {static_cast<QWidget*>(this), static_cast<QWidget*>(Text1)}) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, c);
    p.setColor(QPalette::Base, c);
    w->setPalette(p);
  }
}

void cltMedia::Browse() {
  if (!Enabled()) return;
  frmMedia dialog(prompts_, forceDimensions_, this);
  dialog.setLibrary(library_);
  dialog.setForcedDimensions(forcedDimensions_);
  dialog.setSelected(Value());
  dialog.exec();
  if (dialog.IsOk()) setValue(dialog.Value());
}

void cltMedia::Clear() {
  if (!Enabled()) return;
  if (prompts_.Question("Are you sure you want to clear this image field?", PromptButtons::YesNo,
                        PromptIcon::Question) == PromptAnswer::Yes)
    Text1->setText(kBlank);
}

void cltMedia::Layout() {
  Text1->move(0, 0);
  setFixedHeight(Text1->sizeHint().height());
  int clearLeft = width() - Image1->width();
  Image2->move(clearLeft, 0);
  Image1->move(clearLeft - Image1->width(), 0);
  Text1->resize(std::max(0, clearLeft - Image1->width()), Text1->sizeHint().height());
}

void cltMedia::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  Layout();
}

bool cltMedia::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    if (watched == Image1) Browse();
    else if (watched == Image2) Clear();
  }
  return QWidget::eventFilter(watched, event);
}
