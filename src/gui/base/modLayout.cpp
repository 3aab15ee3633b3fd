#include "gui/base/modLayout.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>

namespace modLayout {

void FixedDialog(QDialog* dialog) {
  dialog->setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint);
}

namespace {
constexpr char kDesignSize[] = "designSize";
} // namespace

void AtLeast(QWidget* widget, QSize design) {
  widget->setProperty(kDesignSize, design);
  if (design.width() > 0) widget->setMinimumWidth(design.width());
  if (design.height() > 0) widget->setMinimumHeight(design.height());
}

void FitDialog(QWidget* window, QSize design) {
  // A design size set on a control replaces what its text asks for: take the larger of the two,
  // inner controls first, as a frame's need follows from its controls'.
  const QList<QWidget*> controls = window->findChildren<QWidget*>();
  for (auto at = controls.rbegin(); at != controls.rend(); ++at) {
    QWidget* w = *at;
    // Before the window shows, a control's change does not reach its parent's layout by itself.
    if (QLayout* inner = w->layout()) inner->invalidate();
    const QSize least = w->property(kDesignSize).toSize();
    // A combo box keeps its least size from before its list was filled; its size hint follows
    // the entries.
    const QSize hint = qobject_cast<QComboBox*>(w) ? w->sizeHint() : w->minimumSizeHint();
    if (least.width() > 0) w->setMinimumWidth(std::max(least.width(), hint.width()));
    if (least.height() > 0) w->setMinimumHeight(std::max(least.height(), hint.height()));
  }
  QLayout* layout = window->layout();
  if (!layout) {
    window->setFixedSize(design);
    return;
  }
  // Loosen the fixed size first, so that the layout reports what it needs, not what it has.
  window->setMinimumSize(0, 0);
  window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  layout->invalidate();
  layout->activate();
  // The least room every control needs for its text; lists and outlines ask only for their
  // design size, as they scroll.
  const QSize least = layout->totalMinimumSize();
  const int width = std::max(design.width(), least.width());
  // Wrapped notes need more lines when they are narrow: the height follows the width chosen.
  const int needed = layout->hasHeightForWidth() ? layout->totalHeightForWidth(width) : least.height();
  const int height = std::max({design.height(), needed, least.height()});
  window->setFixedSize(width, height);
}

QLabel* Caption(QWidget* parent, const QString& text) { return new QLabel(text, parent); }

QLabel* Note(QWidget* parent, const QString& text, int minWidth) {
  auto* label = new QLabel(text, parent);
  label->setWordWrap(true);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  AtLeast(label, {minWidth, 0});
  // The note takes the width its column has rather than asking for a long single line.
  QSizePolicy policy(QSizePolicy::Ignored, QSizePolicy::Minimum);
  policy.setHeightForWidth(true);
  label->setSizePolicy(policy);
  return label;
}

QGroupBox* Frame(QWidget* parent, const QString& title, int minWidth) {
  auto* frame = new QGroupBox(title, parent);
  AtLeast(frame, {minWidth, 0});
  return frame;
}

QCheckBox* Check(QWidget* parent, const QString& text) { return new QCheckBox(text, parent); }

QLineEdit* Box(QWidget* parent, int minWidth) {
  auto* box = new QLineEdit(parent);
  AtLeast(box, {minWidth, 0});
  return box;
}

QComboBox* Combo(QWidget* parent, int minWidth, bool editable) {
  auto* combo = new QComboBox(parent);
  combo->setEditable(editable);
  if (editable) {
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setCompleter(nullptr);
  }
  // Wide enough for every entry of its list.
  combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  AtLeast(combo, {minWidth, 0});
  return combo;
}

QPushButton* Button(QWidget* parent, const QString& text, QSize minSize) {
  auto* button = new QPushButton(text, parent);
  AtLeast(button, minSize);
  return button;
}

QBoxLayout* ButtonRow(QPushButton* first, QPushButton* second) {
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  row->addWidget(first);
  row->addWidget(second);
  return row;
}

} // namespace modLayout
