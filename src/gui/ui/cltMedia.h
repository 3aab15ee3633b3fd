#pragma once
#include "core/media/modImage.h"

#include <QWidget>

#include <cstdint>
#include <string>

class Prompts;
class clsIniFile;
class QLabel;
class QLineEdit;

// The media field: one image-valued property shown as the image's name, format and size, with a
// browse image that opens the media library on the field's category and a clear image.
class cltMedia : public QWidget {
  Q_OBJECT
public:
  // Where the media library's import dialog starts.
  void setImportFolder(const std::string& folder) { importFolder_ = folder; }
  // The media library values are looked up in, handed on to the media library dialog; set
  // before a value is assigned.
  void setMediaFolder(const std::string& folder) { mediaFolder_ = folder; }
  // forceDimensions is the "ForceDimensions" setting, handed on to the media library.
  explicit cltMedia(Prompts& prompts, bool forceDimensions = false, QWidget* parent = nullptr);

  // Stores the field's category and the dimension text a chosen image must match; called once
  // by the owning dialog before it assigns any value. (The spelling is the field's own.)
  void Inititialize(const std::string& library, const std::string& forcedDimensions);
  void setForceDimensions(bool force) { forceDimensions_ = force; }
  // The settings that keep how the media library shows its images (see frmMedia::setSettings).
  void setSettings(clsIniFile* settings) { settings_ = settings; }

  // The media value: the empty text when blank, else Library "\" the file name. The category
  // part always comes from Library, whatever category the assigned value named.
  std::string Value() const;
  void setValue(const std::string& value);
  const std::string& Library() const { return library_; }
  const std::string& ForcedDimensions() const { return forcedDimensions_; }

  // The text box's enabled state; while false both images do nothing. The field itself stays
  // enabled, as a disabled text box still shows its text.
  bool Enabled() const;
  void setEnabled(bool enabled);
  // The colour of the control and its text box, as a colour number 0xBBGGRR (white 16777215,
  // the disabled grey 14737632).
  void setBackColor(uint32_t color);

  // What the two images do when clicked.
  void Browse();
  void Clear();

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

  QLineEdit* nameEdit; // the image's name, format and size
  QLabel* browseImage; // opens the media library
  QLabel* clearImage;  // empties the field

protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void Layout();
  void Show(const QString& text);

  Prompts& prompts_;
  std::string importFolder_;
  std::string mediaFolder_;
  bool forceDimensions_;
  clsIniFile* settings_ = nullptr;
  std::string library_;
  std::string forcedDimensions_;
  modImage::ImageInfo info_;
};
