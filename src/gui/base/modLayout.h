#pragma once
// The sizes of the program's windows and the builders of the controls that the dialogs place in
// their layouts. Every size the design gives is a minimum: a control grows to fit its text at the
// user's font, and its dialog grows with it.
#include <QRect>
#include <QSize>
#include <QString>

class QBoxLayout;
class QCheckBox;
class QComboBox;
class QDialog;
class QGroupBox;
class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;
class QWidget;

namespace modLayout {

// The design measures windows in twips, 15 to a pixel at 96 dots per inch. Qt's pixels are
// already device-independent (they follow the screen's scaling), so the ratio stays fixed.
constexpr int TwipsToPixels(int twips) { return twips / 15; }
constexpr QSize TwipsToPixels(int width, int height) { return {TwipsToPixels(width), TwipsToPixels(height)}; }

// The window flags every dialog of the program has: a fixed border, a title and a close box.
void FixedDialog(QDialog* dialog);
// Fixes the window at its design size, or larger where its layout needs more room to show every
// text at the current font; run again whenever the texts changed.
void FitDialog(QWidget* window, QSize design);
// Gives a control its design size (0 leaves that side alone) as the least it takes; FitDialog
// widens it further where its text needs more.
void AtLeast(QWidget* widget, QSize design);

// A one-line label.
QLabel* Caption(QWidget* parent, const QString& text);
// A label that wraps at least minWidth wide and takes as many lines as its text needs.
QLabel* Note(QWidget* parent, const QString& text, int minWidth);
QGroupBox* Frame(QWidget* parent, const QString& title, int minWidth = 0);
QCheckBox* Check(QWidget* parent, const QString& text);
QLineEdit* Box(QWidget* parent, int minWidth);
// An editable combo box takes typed text as typed: no completion, no insertion into the list.
QComboBox* Combo(QWidget* parent, int minWidth, bool editable);
QPushButton* Button(QWidget* parent, const QString& text, QSize minSize);
// A layout with the given margins and spacing, in pixels.
template <class Layout>
Layout* Tight(Layout* layout, int margin, int spacing) {
  layout->setContentsMargins(margin, margin, margin, margin);
  layout->setSpacing(spacing);
  return layout;
}
// A row of buttons at the right edge.
QBoxLayout* ButtonRow(QPushButton* first, QPushButton* second);

} // namespace modLayout
