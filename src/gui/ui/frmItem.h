#pragma once
#include "core/model/PropNames.h"
#include "core/model/clsPropSet.h"

#include <QDialog>

#include <array>
#include <string>
#include <string_view>
#include <vector>

class Prompts;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class cltMedia;

// The Item Properties dialog: edits the label, bullets, pictures, text, font and link of one
// ordinary item. It works on a copy of the item's own properties and hands the changed copy
// back; every property it does not show passes through unchanged.
//
// Use: construct, setProps(the item's properties), exec(); when IsOk(), read Props().
class frmItem : public QDialog {
  Q_OBJECT
public:
  // Where the media fields' import dialogs start.
  void setImportFolder(const std::string& folder);
  // The media library the fields' values are looked up in; set before setProps.
  void setMediaFolder(const std::string& folder);
  // height: the tree's item height (the base item's Height), which the bullet and picture
  // fields require of a chosen image when forceDimensions (the "ForceDimensions" setting) is on.
  frmItem(Prompts& prompts, const std::string& height, bool forceDimensions, QWidget* parent = nullptr);

  // Fills every control from a copy of props, applies the enabling rules and from then on lets
  // the label follow the text box.
  void setProps(const clsPropSet& props);
  // Several items at once: the fields show the first item's properties where all of them agree;
  // a field whose values differ shows as mixed (empty with "(mixed)", a check box partly
  // checked) and is left alone unless the user changes it.
  void setProps(const std::vector<clsPropSet>& all);
  // The names of the properties the user changed; their values are those of Props(). With one
  // item: every shown property whose value differs from the one it was given.
  std::vector<std::string> ChangedNames();
  // Writes every control into the copy and returns it.
  clsPropSet Props();
  bool IsOk() const { return isOk_; }
  void EnableForm();

  // "&OK": an empty label is taken from the text; without either the dialog stays open.
  void Confirm();
  void reject() override;

  QLineEdit* labelEdit;
  QCheckBox* collapsedBulletCheck;
  cltMedia* collapsedBullet;
  QCheckBox* expandedBulletCheck;
  cltMedia* expandedBullet;
  QCheckBox* mouseOutCheck;
  cltMedia* mouseOutPicture;
  QCheckBox* mouseOverCheck;
  cltMedia* mouseOverPicture;
  QCheckBox* textCheck;
  QLineEdit* textEdit;
  QCheckBox* fontCheck;
  QCheckBox* fontDefaultCheck; // "Default" beside Font: the tree's font
  QComboBox* fontFamilyCombo;
  QComboBox* fontColorCombo;
  QComboBox* fontSizeCombo;
  QLineEdit* linkUrlEdit;
  QLineEdit* linkToolTipEdit;
  QCheckBox* linkTargetDefaultCheck; // "Default" beside Link Target: the tree's target
  QLineEdit* linkTargetEdit;
  QPushButton* okButton;
  QPushButton* cancelButton;

protected:
  void showEvent(QShowEvent* event) override;

private:
  // One image property of the item: its field, the check box that switches it on, and the
  // names of the two properties they hold.
  struct ImageField {
    QCheckBox* check;
    cltMedia* field;
    PropNames::ShownImage prop;
  };
  // One font property and its box.
  struct FontField {
    QComboBox* combo;
    std::string_view prop;
  };
  QGroupBox* MediaFrame(const QString& title, const QString& first, const QString& second,
                        const QString& note, bool forceDimensions, QCheckBox*& firstCheck,
                        cltMedia*& firstField, QCheckBox*& secondCheck, cltMedia*& secondField);
  QGroupBox* TextFrame();
  QGroupBox* AnchorFrame();
  void Initialize(const std::string& height);
  std::array<ImageField, 4> ImageFields() const;
  std::array<FontField, 3> FontFields() const;
  void TextChanged();
  // The properties the dialog shows, by name.
  std::vector<std::string_view> ShownNames() const;
  // Shows the control of a property as mixed, and whether the user changed such a control since.
  void ShowMixed(std::string_view name);
  bool Touched(std::string_view name) const;

  Prompts& prompts_;
  clsPropSet props_;
  bool isOk_ = false;
  bool loaded_ = false;
  clsPropSet shown_;                // Props() as the dialog was filled
  std::vector<std::string> mixed_;  // the properties whose values differ among the items
};
