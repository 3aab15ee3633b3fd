#pragma once
#include "core/model/clsPropSet.h"

#include <QDialog>

#include <string>

class Prompts;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class cltMedia;

// The Tree Properties dialog: edits the tree-wide settings the base item holds (position, item
// height, tree lines and plus/minus signs, background, default link target and font, and what a
// publish writes beside the menu: the site's address for its sitemap, the trails' data). It works
// on a copy of the base item's own properties and hands the changed copy back; every other
// property passes through unchanged. Only the site's address is checked, as a publish checks it,
// when OK is clicked.
//
// Use: construct, setProps(the base item's properties), exec(); when IsOk(), read Props().
class frmTree : public QDialog {
  Q_OBJECT
public:
  // Where the background field's import dialog starts.
  void setImportFolder(const std::string& folder);
  // The media library the background field's value is looked up in; set before setProps.
  void setMediaFolder(const std::string& folder);
  // forceDimensions: the "ForceDimensions" setting, handed on to the background field.
  frmTree(Prompts& prompts, bool forceDimensions, QWidget* parent = nullptr);

  void setProps(const clsPropSet& props);
  clsPropSet Props();
  bool IsOk() const { return isOk_; }
  void EnableForm();

  void accept() override;
  void reject() override;

  QLineEdit* leftEdit;             // Top Left X Pixel Position
  QLineEdit* topEdit;              // Top Left Y Pixel Position
  QComboBox* heightCombo;          // Height of each item
  QCheckBox* saveImagesCheck;      // Save Images in Tree File
  QCheckBox* autoSizeBulletsCheck; // Auto Size Bullet Images
  QCheckBox* treelinesCheck;
  QComboBox* treelineColorCombo;
  QCheckBox* plusMinusCheck;
  QComboBox* plusMinusColorCombo;
  QCheckBox* flowCheck;            // Place Menu in Page Flow: the Placement "Flow", else "Page"
  QCheckBox* openAtPageCheck;      // Open at Current Page
  QCheckBox* rememberOpenCheck;    // Remember Opened Branches
  QComboBox* lookCombo;            // Look: "Classic" or "Site"
  QComboBox* keyboardCombo;        // Keyboard: "Links and buttons" (Disclosure) or "Tree"; the Site look's
  QLineEdit* siteAddressEdit;      // the site's address its sitemap lists the pages from; empty: no sitemap
  QCheckBox* trailDataCheck;       // each trail with its schema.org BreadcrumbList data
  QLineEdit* backColorEdit;
  cltMedia* backImage;
  QLabel* illustration;            // a picture of an opened branch
  QLineEdit* linkTargetEdit;       // Default Link Target
  QComboBox* fontFamilyCombo;      // the default font
  QComboBox* fontColorCombo;
  QComboBox* fontSizeCombo;
  QPushButton* okButton;
  QPushButton* cancelButton;

protected:
  void showEvent(QShowEvent* event) override;

private:
  QGroupBox* BaseFrame(bool forceDimensions);
  QGroupBox* DefaultsFrame();
  void Initialize();
  // The treeline and plus/minus colour lists, from the media library's folders.
  void FillMediaLists();

  Prompts& prompts_;
  clsPropSet props_;
  std::string mediaFolder_;
  bool isOk_ = false;
};
