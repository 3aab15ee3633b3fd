/*
 * Shows one media value as read-only text with two clickable images beside it, one to browse and
 * one to clear. A value passes through setValue, which looks it up in the media folder, keeps the
 * result in info_ and puts its name and description in the text box. Value goes the other way and
 * joins the field's own category with the kept file name. The folder and category therefore have
 * to be set before values are assigned or read.
 */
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
  nameEdit = new QLineEdit(kBlank, this);
  nameEdit->setObjectName("nameEdit");
  nameEdit->setReadOnly(true);
  browseImage = MakeImage(this, "browseImage", QStyle::SP_DirOpenIcon, "Browse the media library");
  clearImage = MakeImage(this, "clearImage", QStyle::SP_DialogDiscardButton, "Clear this image field");
  browseImage->installEventFilter(this);
  clearImage->installEventFilter(this);
  // A plain child widget does not paint its Window colour by itself; without this, setBackColor
  // would show in the text box alone.
  setAutoFillBackground(true);
  setBackColor(16777215);
  Layout();
}

void cltMedia::Inititialize(const std::string& library, const std::string& forcedDimensions) {
  library_ = library;
  forcedDimensions_ = forcedDimensions;
}

std::string cltMedia::Value() const {
  // The shown text decides whether the field is blank, not info_: Clear and an empty setValue
  // leave the earlier info_ in place.
  if (nameEdit->text() == kBlank) return {};
  return modLibrary::MediaValue(library_, info_.FileName);
}

void cltMedia::setValue(const std::string& value) {
  if (value.empty()) {
    Show(kBlank);
    return;
  }
  info_ = modLibrary::ValueInfo(mediaFolder_, value);
  Show(QFile::decodeName(QByteArray::fromStdString(info_.Name)) + " " + QString::fromStdString(info_.Description));
}

void cltMedia::Show(const QString& text) {
  nameEdit->setText(text);
  // The name comes first: a text too long for the box shows its start, and whole as a tip.
  nameEdit->setCursorPosition(0);
  nameEdit->setToolTip(text);
  updateGeometry();
}

QSize cltMedia::sizeHint() const { return minimumSizeHint(); }

QSize cltMedia::minimumSizeHint() const {
  // Room for the whole text beside the two images: the text, the box's frame and the margins
  // the box keeps around its text.
  QStyleOptionFrame opt;
  opt.initFrom(nameEdit);
  opt.rect = QRect(0, 0, 1000, nameEdit->sizeHint().height());
  opt.lineWidth = nameEdit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, nameEdit);
  // The style is asked how much of a trial box 1000 wide is left for text; the rest is frame. If
  // it answers 996, the chrome is 4 + 4 + 1 = 9.
  const int contents = nameEdit->style()->subElementRect(QStyle::SE_LineEditContents, &opt, nameEdit).width();
  const int chrome = opt.rect.width() - contents + 2 * kTextMargin + 1; // and the cursor
  const int text = nameEdit->fontMetrics().horizontalAdvance(nameEdit->text());
  return {text + chrome + 2 * kImageWidth, nameEdit->sizeHint().height()};
}

bool cltMedia::Enabled() const { return nameEdit->isEnabled(); }

void cltMedia::setEnabled(bool enabled) { nameEdit->setEnabled(enabled); }

void cltMedia::setBackColor(uint32_t color) {
  // Red sits in the lowest byte: 255 (0x0000FF) gives pure red, 16711680 (0xFF0000) pure blue.
  QColor c(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
  for (QWidget* w : {static_cast<QWidget*>(this), static_cast<QWidget*>(nameEdit)}) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, c);
    p.setColor(QPalette::Base, c);
    w->setPalette(p);
  }
}

void cltMedia::Browse() {
  if (!Enabled()) return;
  // The dialog lives on the stack and exec() blocks, so its answer is read before it is destroyed.
  // Cancelling leaves the field as it was.
  frmMedia dialog(prompts_, forceDimensions_, this);
  dialog.setSettings(settings_);
  dialog.setImportFolder(importFolder_);
  dialog.setMediaFolder(mediaFolder_);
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
  nameEdit->move(0, 0);
  setFixedHeight(nameEdit->sizeHint().height());
  // Placed from the right edge: at width 200 the clear image starts at 180, the browse image at
  // 160, and the text box gets the remaining 160.
  int clearLeft = width() - browseImage->width();
  clearImage->move(clearLeft, 0);
  browseImage->move(clearLeft - browseImage->width(), 0);
  nameEdit->resize(std::max(0, clearLeft - browseImage->width()), nameEdit->sizeHint().height());
}

void cltMedia::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  Layout();
}

bool cltMedia::eventFilter(QObject* watched, QEvent* event) {
  // The labels have no click signal, so a left button release on one counts as its click. The
  // event is still passed on afterwards.
  if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    if (watched == browseImage) Browse();
    else if (watched == clearImage) Clear();
  }
  return QWidget::eventFilter(watched, event);
}
