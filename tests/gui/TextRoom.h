#pragma once
// Finds every text of a window that its control cannot show whole: each label, check box,
// button, frame title, field, combo box entry and list entry is measured in the control's own
// font and compared with the room the control gives it, and a control that its parent cuts off
// or that another control covers counts as cut too.
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QStyle>
#include <QStyleOption>
#include <QTreeView>

#include <climits>
#include <string>
#include <vector>

namespace guitest {

class TextRoom {
public:
  // Every text of the window's visible controls that does not fit, one line each.
  static std::vector<std::string> Cuts(QWidget* window) {
    TextRoom room(window);
    for (QWidget* w : window->findChildren<QWidget*>())
      if (w->isVisibleTo(window) && !w->isWindow() && !InsideList(w, window)) room.Check(w);
    return room.cuts_;
  }

private:
  explicit TextRoom(QWidget* window) : window_(window) {}

  // Widgets inside a list's viewport or a web view belong to those views.
  static bool InsideList(QWidget* w, QWidget* window) {
    for (QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
      if (qobject_cast<QAbstractItemView*>(p) || p->inherits("QWebEngineView")) return true;
    return false;
  }

  static std::string Text(const QString& s) { return s.toStdString(); }
  std::string Name(const QWidget* w) const {
    std::string name = w->metaObject()->className();
    if (!w->objectName().isEmpty()) name += " " + Text(w->objectName());
    return Text(window_->objectName()) + ": " + name;
  }
  void Need(const QWidget* w, const QString& text, QSize need, QSize room) {
    if (need.width() <= room.width() && need.height() <= room.height()) return;
    cuts_.push_back(Name(w) + " \"" + Text(text) + "\" needs " + std::to_string(need.width()) + "x" +
                    std::to_string(need.height()) + ", has " + std::to_string(room.width()) + "x" +
                    std::to_string(room.height()));
  }

  void Check(QWidget* w) {
    bool text = true;
    if (auto* label = qobject_cast<QLabel*>(w)) CheckLabel(label, text);
    else if (auto* box = qobject_cast<QCheckBox*>(w)) CheckButton(box, QStyle::SE_CheckBoxContents);
    else if (auto* button = qobject_cast<QPushButton*>(w)) CheckButton(button, QStyle::SE_PushButtonContents);
    else if (auto* frame = qobject_cast<QGroupBox*>(w)) CheckFrame(frame);
    else if (auto* combo = qobject_cast<QComboBox*>(w)) CheckCombo(combo);
    else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
      text = !qobject_cast<QComboBox*>(w->parentWidget()); // a combo box's own field is measured with it
      if (text) CheckEdit(edit);
    }
    else if (auto* list = qobject_cast<QAbstractItemView*>(w)) CheckList(list);
    else if (auto* bar = qobject_cast<QMenuBar*>(w)) CheckMenuBar(bar);
    else text = false;
    CheckInside(w);
    if (text) CheckUncovered(w);
  }

  void CheckLabel(QLabel* label, bool& text) {
    text = !label->text().isEmpty();
    if (!text) return;
    const QRect r = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(), -label->margin());
    const QFontMetrics fm = label->fontMetrics();
    if (label->wordWrap())
      Need(label, label->text(), fm.boundingRect(QRect(0, 0, r.width(), INT_MAX), Qt::TextWordWrap, label->text()).size(), r.size());
    else
      Need(label, label->text(), fm.size(0, label->text()), r.size());
  }

  // A check box or button draws its text within the contents the style gives it.
  void CheckButton(QAbstractButton* button, QStyle::SubElement contents) {
    QStyleOptionButton opt;
    opt.initFrom(button);
    opt.text = button->text();
    opt.iconSize = button->iconSize();
    if (auto* push = qobject_cast<QPushButton*>(button); push && push->isDefault())
      opt.features |= QStyleOptionButton::DefaultButton;
    const QRect r = button->style()->subElementRect(contents, &opt, button);
    Need(button, button->text(), button->fontMetrics().size(Qt::TextShowMnemonic, button->text()), r.size());
  }

  void CheckFrame(QGroupBox* frame) {
    QStyleOptionGroupBox opt;
    opt.initFrom(frame);
    opt.text = frame->title();
    opt.lineWidth = 1;
    opt.textAlignment = frame->alignment();
    opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    const QRect title = frame->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, frame);
    const QSize text = frame->fontMetrics().size(Qt::TextShowMnemonic, frame->title());
    // The title's box must lie inside the frame and hold the title.
    Need(frame, frame->title(), QSize(std::max(title.right() + 1, title.left() + text.width()), text.height()),
         QSize(frame->width(), title.height()));
  }

  // The room a line edit gives its text: its contents less the margins it draws the text within.
  static QSize EditRoom(QLineEdit* edit) {
    QStyleOptionFrame opt;
    opt.initFrom(edit);
    opt.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, edit) : 0;
    QRect r = edit->style()->subElementRect(QStyle::SE_LineEditContents, &opt, edit);
    r = r.marginsRemoved(edit->textMargins());
    return {r.width() - 4, r.height()};
  }

  void CheckEdit(QLineEdit* edit) {
    const QFontMetrics fm = edit->fontMetrics();
    Need(edit, edit->text(), QSize(fm.horizontalAdvance(edit->text()), fm.height()), EditRoom(edit));
  }

  void CheckCombo(QComboBox* combo) {
    QSize room;
    if (QLineEdit* edit = combo->lineEdit()) {
      room = EditRoom(edit);
    } else {
      QStyleOptionComboBox opt;
      opt.initFrom(combo);
      opt.editable = false;
      opt.frame = combo->hasFrame();
      opt.subControls = QStyle::SC_All;
      const QRect r = combo->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, combo);
      room = QSize(r.width() - 4, r.height());
    }
    const QFontMetrics fm = combo->fontMetrics();
    QStringList texts{combo->currentText()};
    for (int i = 0; i < combo->count(); ++i) texts << combo->itemText(i);
    for (const QString& t : texts) Need(combo, t, QSize(fm.horizontalAdvance(t), fm.height()), room);
  }

  // Each entry of a list, column by column, within its cell and within the visible list.
  void CheckList(QAbstractItemView* list) {
    if (list->inherits("NavView")) return; // outlines scroll sideways by design
    QAbstractItemModel* model = list->model();
    const int margin = 2 * (list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1);
    auto* tree = qobject_cast<QTreeView*>(list);
    for (int row = 0; row < model->rowCount(); ++row) {
      for (int column = 0; column < model->columnCount(); ++column) {
        if (tree && tree->isColumnHidden(column)) continue;
        const QModelIndex index = model->index(row, column);
        const QString text = index.data(Qt::DisplayRole).toString();
        if (text.isEmpty()) continue;
        QRect cell = list->visualRect(index);
        cell.setRight(std::min(cell.right(), list->viewport()->width() - 1));
        int room = cell.width() - margin;
        if (!index.data(Qt::DecorationRole).isNull()) room -= list->iconSize().width() + 4;
        const QVariant font = index.data(Qt::FontRole);
        const QFontMetrics fm(font.isValid() ? font.value<QFont>() : list->font());
        Need(list, text, QSize(fm.horizontalAdvance(text), 0), QSize(room, 0));
      }
    }
  }

  void CheckMenuBar(QMenuBar* bar) {
    for (QAction* a : bar->actions()) {
      const QRect r = bar->actionGeometry(a);
      if (r.isEmpty() || !bar->rect().contains(r))
        cuts_.push_back(Name(bar) + " \"" + Text(a->text()) + "\" is not on the menu bar");
    }
  }

  // Every control, with text or not, lies inside each of its parents up to the window.
  void CheckInside(QWidget* w) {
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
      const QRect inParent(w->mapTo(p, QPoint(0, 0)), w->size());
      if (!p->rect().contains(inParent))
        cuts_.push_back(Name(w) + " reaches outside " + p->metaObject()->className());
      if (p == window_) break;
    }
  }

  // No other control covers one with text.
  void CheckUncovered(QWidget* w) {
    if (!w->parentWidget()) return;
    for (QObject* o : w->parentWidget()->children()) {
      auto* other = qobject_cast<QWidget*>(o);
      if (other && other != w && !other->isWindow() && other->isVisibleTo(window_) && other->geometry().intersects(w->geometry()))
        cuts_.push_back(Name(w) + " is covered by " + Name(other));
    }
  }

  QWidget* window_;
  std::vector<std::string> cuts_;
};

} // namespace guitest
