#pragma once
// Builders of the fixed-position controls that the property dialogs lay out by hand.
#include <QString>

class QCheckBox;
class QComboBox;
class QDialog;
class QGroupBox;
class QLabel;
class QLineEdit;
class QWidget;

namespace modLayout {
// The window flags every dialog of the program has: a fixed border, a title and a close box.
void FixedDialog(QDialog* dialog);
// A label at (x, y); with a width and height it wraps within that box, top-left aligned.
QLabel* Caption(QWidget* parent, const QString& text, int x, int y, int w = 0, int h = 0);
QGroupBox* Frame(QWidget* parent, const QString& title, int x, int y, int w, int h);
QCheckBox* Check(QWidget* parent, const QString& text, int x, int y, int w = 150);
QLineEdit* Box(QWidget* parent, int x, int y, int w);
// An editable combo box takes typed text as typed: no completion, no insertion into the list.
QComboBox* Combo(QWidget* parent, int x, int y, int w, bool editable);
} // namespace modLayout
