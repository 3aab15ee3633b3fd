/*
 * Combines a hover-sensitive border with a file or folder choice. Mouse presses and moves start a
 * 50 ms timer; each tick shows the raised or pressed look while the cursor is over the button, and
 * the first tick elsewhere stops the timer and restores the resting look. A left press released
 * inside the button runs Browse, unless the action is -1, and sends the result out as a signal.
 * SetLook handles the appearance and Layout the geometry; both use the child widgets, so the
 * constructor makes those before it applies the default properties.
 */
#include "gui/web/BrowseButton.h"

#include "gui/base/Codec.h"
#include "gui/base/QtPrompts.h"
#include "gui/base/modLayout.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStandardPaths>
#include <QStyle>
#include <QTimer>


namespace {

// The face sits this many pixels in from the top-left corner.
constexpr int kFaceOffset = 2;

// One row ties the key in the stored map to the Q_PROPERTY name, so reading and writing share the
// same names and defaults.
struct Stored {
  const char* name;
  const char* property;
  QVariant defaultValue;
};

// The stored names and defaults, in the order they are applied.
const std::vector<Stored>& StoredProperties() {
  // The 16-bit defaults have the type of their Q_PROPERTY, so WriteProperties compares values of
  // like type.
  static const std::vector<Stored> list = {
      {"pBorderStyle", "BorderStyle", 2},
      {"bBrowseTitle", "BrowseTitle", QString("Browse")},
      {"bBrowseAction", "BrowseAction", 1},
      {"bFileFilter", "FileFilter", QString("All Files|*.*")},
      {"bFileFilterIndex", "FileFilterIndex", QVariant::fromValue<qint16>(1)},
      {"pButtonDimension", "ButtonDimension", QVariant::fromValue<qint16>(315)},
      {"bToolTipText", "ToolTipText", QString()},
      {"bEnabled", "Enabled", true},
  };
  return list;
}

} // namespace

BrowseButton::BrowseButton(Prompts* prompts, QWidget* parent) : QWidget(parent), prompts_(prompts) {
  setObjectName("BrowseButton");
  // Prompts passed in stay the caller's and must outlive the button; those made here are freed
  // with it.
  if (!prompts_) {
    ownPrompts_ = std::make_unique<QtPrompts>(this);
    prompts_ = ownPrompts_.get();
  }
  const QIcon icon = style()->standardIcon(QStyle::SP_DirOpenIcon);
  imgUp_ = icon.pixmap(16, 16);
  imgDown_ = icon.pixmap(QSize(16, 16), QIcon::Disabled);
  faceImage = new QLabel(this);
  faceImage->setObjectName("faceImage");
  faceImage->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // The button itself takes every mouse event, over the face as over its surface.
  faceImage->setAttribute(Qt::WA_TransparentForMouseEvents);
  for (auto [line, name] : {std::pair{&leftLine, "leftLine"}, std::pair{&topLine, "topLine"},
                            std::pair{&bottomLine, "bottomLine"}, std::pair{&rightLine, "rightLine"}}) {
    *line = new QWidget(this);
    (*line)->setObjectName(name);
    (*line)->setAutoFillBackground(true);
    (*line)->setAttribute(Qt::WA_TransparentForMouseEvents);
  }
  buttonOver_ = new QTimer(this);
  buttonOver_->setInterval(50);
  connect(buttonOver_, &QTimer::timeout, this, &BrowseButton::Tick);
  // Without tracking, Qt reports moves only while a mouse button is held, and hovering would never
  // start the timer.
  setMouseTracking(true);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  // Comes last because the setters use the face, the lines and the timer. The empty map gives
  // every property its default.
  ReadProperties({});
}

// Defined here because the header only declares Prompts, and unique_ptr needs the complete type to
// delete it.
BrowseButton::~BrowseButton() = default;

void BrowseButton::setBorderStyle(int style) {
  borderStyle_ = style;
  faceImage->setFrameShape(QFrame::NoFrame);
  // Style 2 polls at once, in case the cursor is already over the button. The other styles stop
  // the timer, though a later mouse move starts it again.
  if (style == 2) buttonOver_->start();
  else buttonOver_->stop();
  SetLook(style == 1 ? Look::Raised : Look::Flat);
}

void BrowseButton::setButtonDimension(qint16 twips) {
  buttonDimension_ = twips;
  Layout();
  updateGeometry();
}

QSize BrowseButton::sizeHint() const {
  const int edge = modLayout::TwipsToPixels(buttonDimension_);
  return {edge, edge};
}

void BrowseButton::setToolTipText(const QString& text) {
  toolTipText_ = text;
  setToolTip(text);
  faceImage->setToolTip(text);
}

QVariantMap BrowseButton::WriteProperties() const {
  QVariantMap out;
  for (const Stored& s : StoredProperties()) {
    QVariant value = property(s.property);
    if (value != s.defaultValue) out.insert(s.name, value);
  }
  return out;
}

void BrowseButton::ReadProperties(const QVariantMap& stored) {
  for (const Stored& s : StoredProperties()) setProperty(s.property, stored.value(s.name, s.defaultValue));
}

bool BrowseButton::TimerActive() const { return buttonOver_->isActive(); }

QString BrowseButton::RootFolder() {
  QString path = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
  return !path.isEmpty() && QDir(path).exists() ? path : QString();
}

QString BrowseButton::Browse() {
  try {
    // The button may have come into another window since it was built, so its own dialogs get the
    // present window as owner just before use. The cast gives null when the caller supplied the
    // prompts.
    if (auto* own = dynamic_cast<QtPrompts*>(ownPrompts_.get())) own->setOwner(window());
    const std::string title = Codec::TextFromQString(browseTitle_);
    if (browseAction_ == 0) {
      FileDialogRequest request;
      request.title = title;
      request.filter = Codec::TextFromQString(fileFilter_);
      request.filterIndex = fileFilterIndex_;
      FileDialogResult result = prompts_->OpenFileDialog(request);
      if (!result.ok || result.files.empty()) return {};
      return Codec::PathToQString(result.files.front());
    }
    std::string folder = prompts_->PickFolder(title, Codec::PathFromQString(RootFolder()));
    // A folder is returned without its closing separator, the file system's root excepted.
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return Codec::PathToQString(folder);
  } catch (...) {
    // A failure looks the same to the caller as a cancelled dialog.
    return {};
  }
}

void BrowseButton::Click() {
  QString result;
  if (browseAction_ != -1 && isEnabled()) result = Browse();
  // The signal is sent even without a path, with an empty text for a plain button or a cancelled
  // dialog, so receivers must accept one.
  emit ButtonClick(result);
}

void BrowseButton::SetLook(Look look) {
  look_ = look;
  const bool flat = look == Look::Flat;
  // The greyed picture marks style 2 at rest; the raised and pressed looks and the other styles
  // use the normal one.
  faceImage->setPixmap(flat && borderStyle_ == 2 ? imgDown_ : imgUp_);
  const QColor highlight = palette().color(QPalette::Light);
  const QColor shadow = palette().color(QPalette::Dark);
  for (QWidget* line : {leftLine, topLine, bottomLine, rightLine}) {
    // Left and top lines are lit in the raised look, shaded in the pressed one.
    const bool leftOrTop = line == leftLine || line == topLine;
    QPalette p = line->palette();
    // Equal truth values give the highlight: raised lights left and top, pressed lights right and
    // bottom, and the remaining two lines get the shadow.
    p.setColor(QPalette::Window, (look == Look::Raised) == leftOrTop ? highlight : shadow);
    line->setPalette(p);
    line->setVisible(!flat && borderStyle_ != 0);
  }
  // The pressed face moves one pixel right and down, from 2 to 3.
  const int offset = kFaceOffset + (look == Look::Pressed ? 1 : 0);
  faceImage->move(offset, offset);
}

void BrowseButton::RestingLook() { SetLook(borderStyle_ == 1 ? Look::Raised : Look::Flat); }

bool BrowseButton::CursorOver() const {
  // widgetAt finds the topmost widget, so a window lying over the button counts as the cursor
  // being elsewhere, which a test of the rectangle alone would miss.
  QWidget* under = QApplication::widgetAt(QCursor::pos());
  return under && (under == this || isAncestorOf(under));
}

void BrowseButton::Tick() {
  if (CursorOver()) {
    SetLook(pressed_ ? Look::Pressed : Look::Raised);
    return;
  }
  buttonOver_->stop();
  RestingLook();
}

void BrowseButton::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  buttonOver_->start();
  pressed_ = true;
  SetLook(Look::Pressed);
}

void BrowseButton::mouseMoveEvent(QMouseEvent*) { buttonOver_->start(); }

void BrowseButton::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !pressed_) return;
  // Cleared before Click, because Browse may keep a dialog open while the timer still runs, and a
  // tick must not draw the pressed look then.
  pressed_ = false;
  // Released away from the button: no click.
  if (rect().contains(event->position().toPoint())) Click();
  // The button rests even with the cursor still on it; the next mouse move starts the timer and
  // raises it again.
  buttonOver_->stop();
  RestingLook();
}

void BrowseButton::Layout() {
  // resize can call resizeEvent straight away; the flag keeps that from entering Layout again.
  layingOut_ = true;
  const int edge = sizeHint().width();
  resize(edge, edge);
  const int offset = kFaceOffset + (look_ == Look::Pressed ? 1 : 0);
  // With an edge of 21 the face starts at 2 and is 19 wide, and the far lines lie at pixel 20.
  faceImage->setGeometry(offset, offset, std::max(0, edge - kFaceOffset), std::max(0, edge - kFaceOffset));
  leftLine->setGeometry(0, 0, 1, edge);
  topLine->setGeometry(0, 0, edge, 1);
  bottomLine->setGeometry(0, edge - 1, edge, 1);
  rightLine->setGeometry(edge - 1, 0, 1, edge);
  layingOut_ = false;
}

void BrowseButton::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // A size set from outside is undone here, since Layout resizes back to the square of sizeHint.
  if (!layingOut_) Layout();
}

void BrowseButton::paintEvent(QPaintEvent*) {
  // Blends with whatever it is placed on.
  QPainter painter(this);
  QWidget* parent = parentWidget();
  painter.fillRect(rect(), (parent ? parent : this)->palette().color(QPalette::Window));
}
