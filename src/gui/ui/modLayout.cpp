/*
 * Creates plain Qt controls at pixel positions given by the caller, without a layout manager. A
 * control built with a parent belongs to that parent, which deletes it, so callers keep plain
 * pointers.
 */
#include "ui/modLayout.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace modLayout {

void FixedDialog(QDialog* dialog) {
  // setWindowFlags hides a window that is already visible, so this belongs before the dialog is
  // first shown.
  dialog->setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint);
}

QLabel* Caption(QWidget* parent, const QString& text, int x, int y, int w, int h) {
  auto* label = new QLabel(text, parent);
  // The width alone decides: with w = 0 the label is only moved, and h is ignored.
  if (w) {
    label->setGeometry(x, y, w, h);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  } else {
    label->move(x, y);
  }
  return label;
}

QGroupBox* Frame(QWidget* parent, const QString& title, int x, int y, int w, int h) {
  auto* frame = new QGroupBox(title, parent);
  frame->setGeometry(x, y, w, h);
  return frame;
}

QCheckBox* Check(QWidget* parent, const QString& text, int x, int y, int w) {
  auto* box = new QCheckBox(text, parent);
  box->setGeometry(x, y, w, 20);
  return box;
}

QLineEdit* Box(QWidget* parent, int x, int y, int w) {
  auto* box = new QLineEdit(parent);
  box->setGeometry(x, y, w, 21);
  return box;
}

QComboBox* Combo(QWidget* parent, int x, int y, int w, bool editable) {
  auto* combo = new QComboBox(parent);
  combo->setEditable(editable);
  if (editable) {
    // By default an editable QComboBox adds typed text to its list on Enter and completes it from
    // the entries.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setCompleter(nullptr);
  }
  combo->setGeometry(x, y, w, 22);
  return combo;
}

} // namespace modLayout
