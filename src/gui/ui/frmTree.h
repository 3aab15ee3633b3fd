#pragma once
#include "core/model/clsItem.h"

#include <QDialog>

#include <string>

class Prompts;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class cltMedia;

// The Tree Properties dialog: edits the tree-wide settings the base item holds (position, item
// height, tree lines and plus/minus signs, background, default link target and font). It works
// on a copy made from the base item's XML text and hands a text back; every other property and
// every sub-item passes through unchanged. Nothing is checked.
//
// Use: construct, setXMLText(base item text), exec(); when IsOk(), read XMLText().
class frmTree : public QDialog {
  Q_OBJECT
public:
  // forceDimensions: the "ForceDimensions" setting, handed on to the background field.
  frmTree(Prompts& prompts, bool forceDimensions, QWidget* parent = nullptr);

  void setXMLText(const std::string& xml);
  std::string XMLText();
  bool IsOk() const { return isOk_; }
  void EnableForm();

  void accept() override;
  void reject() override;

  // Controls, named as in the window's design (unused indexes of control arrays are null).
  QLineEdit* Text1[2];   // [0] Top (Y), [1] Left (X)
  QComboBox* Combo2;     // Height of each item
  QCheckBox* Check1;     // Save Images in Tree File
  QCheckBox* Check3;     // Auto Size Bullet Images
  QCheckBox* Check2[2];  // [0] Show Treelines, [1] Show Plus/Minus
  QComboBox* Combo1[5];  // [0] tree-line colour, [1] plus/minus colour, [2] Size, [3] Family, [4] Color
  QLineEdit* Text2[5];   // [3] Default Link Target, [4] Background Color
  cltMedia* ctlMedia1;   // Background Image
  QLabel* Picture1;      // the illustration
  QPushButton* Command1[2]; // [0] &Cancel, [1] &OK

protected:
  void showEvent(QShowEvent* event) override;

private:
  Prompts& prompts_;
  ItemPtr item_;
  bool isOk_ = false;
};
