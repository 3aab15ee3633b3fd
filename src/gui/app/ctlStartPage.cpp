/*
 * Shows the start buttons above a list of recent trees. The buttons only trigger the QActions
 * passed to the constructor, so what a command does stays with its action. setRecent replaces the
 * rows and the callback together, and activating a row hands its index to that callback; both must
 * therefore describe the same list in the same order.
 */
#include "gui/app/ctlStartPage.h"

#include "gui/base/Codec.h"

#include <QAction>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

ctlStartPage::ctlStartPage(QAction* newTree, QAction* newFromSite, QAction* open, QWidget* parent) : QWidget(parent) {
  setObjectName("ctlStartPage");
  auto* rows = new QVBoxLayout(this);
  rows->setContentsMargins(24, 18, 24, 18);
  auto* title = new QLabel("Start a tree, or open one you worked on:", this);
  rows->addWidget(title);
  auto* buttons = new QHBoxLayout;
  auto button = [&](const QString& caption, QAction* entry) {
    auto* b = new QPushButton(caption, this);
    connect(b, &QPushButton::clicked, entry, &QAction::trigger);
    buttons->addWidget(b);
    return b;
  };
  newButton = button("&New Tree\u2026", newTree);
  newFromSiteButton = button("New from &Site\u2026", newFromSite);
  openButton = button("&Open\u2026", open);
  buttons->addStretch(1);
  rows->addLayout(buttons);
  auto* recentLabel = new QLabel("&Recent trees:", this);
  rows->addWidget(recentLabel);
  recentList = new QListWidget(this);
  recentList->setAccessibleName("Recent trees");
  recentLabel->setBuddy(recentList);
  rows->addWidget(recentList, 1);
  connect(recentList, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
    const int row = recentList->row(item);
    // choose_ is empty until setRecent has run, and calling an empty std::function would throw.
    if (row >= 0 && choose_) choose_(size_t(row));
  });
}

void ctlStartPage::setRecent(const std::vector<std::string>& files, std::function<void(size_t)> choose) {
  choose_ = std::move(choose);
  recentList->clear();
  for (const std::string& file : files) {
    const QString path = Codec::PathToQString(file);
    // Giving recentList as the parent appends the item, so row n stands for files[n]. A file
    // /trees/my.site.tree reads "my.site", then the dash and its full path.
    auto* item = new QListWidgetItem(QFileInfo(path).completeBaseName() + "   \u2014   " + path, recentList);
    item->setToolTip(path);
  }
  if (recentList->count() > 0) recentList->setCurrentRow(0);
}
