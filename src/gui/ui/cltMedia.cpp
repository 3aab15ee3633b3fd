#include "gui/ui/cltMedia.h"

#include "core/base/Prompts.h"
#include "gui/media/frmMedia.h"
#include "core/media/modLibrary.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOption>

namespace {
constexpr char kBlank[] = "(Blank)";
constexpr int kImageWidth = 20;
constexpr int kImageHeight = 19;
// The margin a line edit keeps on either side of its text.
constexpr int kTextMargin = 2;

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
    Show(kBlank);
    return;
  }
  info_ = modLibrary::ValueInfo(value);
  Show(QFile::decodeName(QByteArray::fromStdString(info_.Name)) + " " + QString::fromStdString(info_.Description));
}

void cltMedia::Show(const QString& text) {
  Text1->setText(text);
  // The name comes first: a text too long for the box shows its start, and whole as a tip.
  Text1->setCursorPosition(0);
  Text1->setToolTip(text);
  updateGeometry();
}

QSize cltMedia::sizeHint() const { return minimumSizeHint(); }

QSize cltMedia::minimumSizeHint() const {
  // Room for the whole text beside the two images: the text, the box's frame and the margins
  // the box keeps around its text.
  QStyleOptionFrame opt;
  opt.initFrom(Text1);
  opt.rect = QRect(0, 0, 1000, Text1->sizeHint().height());
  opt.lineWidth = Text1->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, Text1);
  const int contents = Text1->style()->subElementRect(QStyle::SE_LineEditContents, &opt, Text1).width();
  const int chrome = opt.rect.width() - contents + 2 * kTextMargin + 1; // and the cursor
  const int text = Text1->fontMetrics().horizontalAdvance(Text1->text());
  return {text + chrome + 2 * kImageWidth, Text1->sizeHint().height()};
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
    Show(kBlank);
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
