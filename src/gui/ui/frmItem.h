#pragma once
#include "core/model/clsItem.h"

#include <QDialog>

#include <string>

class Prompts;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class cltMedia;

// The Item Properties dialog: edits the label, bullets, pictures, text, font and link of one
// ordinary item. It works on a copy made from the item's XML text and hands a text back; every
// property it does not show, and every sub-item, passes through unchanged.
//
// Use: construct, setXMLText(item text), exec(); when IsOk(), read XMLText().
class frmItem : public QDialog {
  Q_OBJECT
public:
  // height: the tree's item height (the base item's Height), which the bullet and picture
  // fields require of a chosen image when forceDimensions (the "ForceDimensions" setting) is on.
  frmItem(Prompts& prompts, const std::string& height, bool forceDimensions, QWidget* parent = nullptr);

  // Fills every control from the item text, applies the enabling rules and from then on lets
  // the label follow the text box.
  void setXMLText(const std::string& xml);
  // Writes every control into the working item and returns its XML text.
  std::string XMLText();
  bool IsOk() const { return isOk_; }
  void EnableForm();

  // "&OK": an empty label is taken from the text; without either the dialog stays open.
  void Confirm();
  void reject() override;

  // Controls, named as in the window's design; control arrays keep their indexes (unused
  // indexes are null).
  QLineEdit* Text3;      // label
  QCheckBox* Check1[4];  // Collapsed Bullet, Expanded Bullet, Mouse Out Picture, Mouse Over Picture
  cltMedia* ctlMedia1;   // collapsed bullet
  cltMedia* ctlMedia2;   // expanded bullet
  cltMedia* ctlMedia3;   // mouse-out picture
  cltMedia* ctlMedia4;   // mouse-over picture
  QCheckBox* Check2;     // Text
  QLineEdit* Text1;      // the text
  QCheckBox* Check3;     // Font
  QCheckBox* Check4[4];  // [2] Default beside Font, [3] Default beside Link Target
  QComboBox* Combo1[3];  // Family, Color, Size
  QLineEdit* Text2[7];   // [4] Link URL, [5] Link Target, [6] Link ToolTip
  QPushButton* Command1[2]; // [0] &Cancel, [1] &OK

protected:
  void showEvent(QShowEvent* event) override;

private:
  cltMedia* Media(int index) const;
  void TextChanged();

  Prompts& prompts_;
  ItemPtr item_;
  bool isOk_ = false;
  bool loaded_ = false;
};
