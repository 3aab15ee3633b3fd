#pragma once
#include <QString>
#include <QVariantMap>
#include <QWidget>

#include <memory>

class Prompts;
class QLabel;
class QTimer;

// A small square picture button that lets the user pick a folder or a file and hands the path to
// its owner through ButtonClick. It draws its own thin 3-D border and, in its default style,
// raises itself only while the mouse is over it.
class BrowseButton : public QWidget {
  Q_OBJECT
  Q_PROPERTY(int BorderStyle READ BorderStyle WRITE setBorderStyle)
  Q_PROPERTY(QString BrowseTitle READ BrowseTitle WRITE setBrowseTitle)
  Q_PROPERTY(int BrowseAction READ BrowseAction WRITE setBrowseAction)
  Q_PROPERTY(QString FileFilter READ FileFilter WRITE setFileFilter)
  Q_PROPERTY(qint16 FileFilterIndex READ FileFilterIndex WRITE setFileFilterIndex)
  Q_PROPERTY(qint16 ButtonDimension READ ButtonDimension WRITE setButtonDimension)
  Q_PROPERTY(QString ToolTipText READ ToolTipText WRITE setToolTipText)
  Q_PROPERTY(bool Enabled READ Enabled WRITE setEnabled)
public:
  enum class Look { Flat, Raised, Pressed };

  // prompts: the seam that shows the folder browser and the file dialog; without one the
  // button shows Qt's own dialogs.
  explicit BrowseButton(Prompts* prompts = nullptr, QWidget* parent = nullptr);
  ~BrowseButton() override;

  // 0 flat, never a border; 1 always raised; 2 flat until the mouse is over it.
  int BorderStyle() const { return borderStyle_; }
  void setBorderStyle(int style);
  QString BrowseTitle() const { return browseTitle_; }
  void setBrowseTitle(const QString& title) { browseTitle_ = title; }
  // -1 a plain button; 0 the open-file dialog; otherwise the folder browser, opened at the
  // desktop.
  int BrowseAction() const { return browseAction_; }
  void setBrowseAction(int action) { browseAction_ = action; }
  // Description and pattern pairs separated by bars, and the 1-based pair selected first.
  QString FileFilter() const { return fileFilter_; }
  void setFileFilter(const QString& filter) { fileFilter_ = filter; }
  qint16 FileFilterIndex() const { return fileFilterIndex_; }
  void setFileFilterIndex(qint16 index) { fileFilterIndex_ = index; }
  // The edge of the square button, in twips; setting it lays the button out at once.
  qint16 ButtonDimension() const { return buttonDimension_; }
  void setButtonDimension(qint16 twips);
  QString ToolTipText() const { return toolTipText_; }
  void setToolTipText(const QString& text);
  bool Enabled() const { return isEnabled(); }
  void setEnabled(bool enabled) { QWidget::setEnabled(enabled); }

  // The properties as the owner's form description stores them ("pBorderStyle",
  // "bBrowseTitle", ...); a value equal to its default is left out.
  QVariantMap WriteProperties() const;
  // Applies stored values, and the defaults for those missing, in the fixed property order.
  void ReadProperties(const QVariantMap& stored);

  // Runs the browse action: the chosen path, or the empty text when the user cancelled.
  QString Browse();
  // The folder the folder browser opens at: the desktop, or the empty text when there is none.
  static QString RootFolder();

  // The square of ButtonDimension, which the button keeps in any layout.
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

  Look CurrentLook() const { return look_; }
  bool TimerActive() const;
  // The thin 3-D border, one line a side, and the picture inside it.
  QWidget* leftLine;
  QWidget* topLine;
  QWidget* bottomLine;
  QWidget* rightLine;
  QLabel* faceImage;

signals:
  void ButtonClick(const QString& browseReturn);

protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

private:
  void SetLook(Look look);
  void RestingLook();
  void Tick();
  void Layout();
  bool CursorOver() const;
  void Click();

  Prompts* prompts_;
  std::unique_ptr<Prompts> ownPrompts_;
  int borderStyle_ = 2;
  QString browseTitle_ = "Browse";
  int browseAction_ = 1;
  QString fileFilter_ = "All Files|*.*";
  qint16 fileFilterIndex_ = 1;
  qint16 buttonDimension_ = 315;
  QString toolTipText_;
  QPixmap imgUp_, imgDown_;
  QTimer* buttonOver_;
  Look look_ = Look::Flat;
  bool pressed_ = false;
  bool layingOut_ = false;
};
