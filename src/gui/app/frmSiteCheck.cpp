/*
 * Shows the findings of a site check as text and offers the orphan pages among them for selection.
 * The constructor builds both lists from the same report, and accepting the dialog leaves the
 * selection in place for Chosen to read. The static methods work without a dialog: Marks turns
 * broken links into tool tips by item key, and NewItems turns page paths, such as those Chosen
 * returns, into items. NewItems first reads the pages, then finds items to copy the style from,
 * and only then builds.
 */
#include "gui/app/frmSiteCheck.h"

#include "core/base/Prompts.h"
#include "core/files/modTree.h"
#include "core/import/modImport.h"
#include "gui/base/Codec.h"
#include "gui/base/WaitCursor.h"
#include "gui/base/modLayout.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using modLayout::TwipsToPixels;

frmSiteCheck::frmSiteCheck(const modSiteCheck::Report& report, QWidget* parent) : QDialog(parent) {
  setObjectName("frmSiteCheck");
  setWindowTitle("Check Site");
  modLayout::FixedDialog(this);

  auto* findingCaption = modLayout::Caption(this, "&Findings:");
  findingList = new QPlainTextEdit(this);
  findingCaption->setBuddy(findingList);
  findingList->setReadOnly(true);
  findingList->setLineWrapMode(QPlainTextEdit::NoWrap);
  findingList->setMinimumSize(TwipsToPixels(7500, 2400));
  QString lines;
  for (const modSiteCheck::Finding& f : report.findings) lines += Codec::MessageToQString(modSiteCheck::Line(f)) + "\n";
  findingList->setPlainText(lines);
  summaryLabel = modLayout::Note(this, Codec::MessageToQString(modSiteCheck::Summary(report)), TwipsToPixels(7500));

  auto* orphanCaption = modLayout::Caption(this, "&Pages no item links to:");
  orphanList = new QListWidget(this);
  orphanList->setSelectionMode(QAbstractItemView::ExtendedSelection);
  orphanList->setMinimumSize(TwipsToPixels(7500, 1800));
  orphanCaption->setBuddy(orphanList);
  // Only orphans become rows. The row shows the path converted for display, while UserRole keeps
  // the report's exact bytes, which Chosen hands back.
  for (const modSiteCheck::Finding& f : report.findings) {
    if (f.kind != modSiteCheck::FindingKind::Orphan) continue;
    auto* row = new QListWidgetItem(Codec::PathToQString(f.page), orphanList);
    row->setData(Qt::UserRole, QByteArray::fromStdString(f.page));
  }
  orphanList->setEnabled(orphanList->count() > 0);

  const QSize buttonSize = TwipsToPixels(1170, 345);
  addButton = modLayout::Button(this, "&Add to Menu", buttonSize);
  closeButton = modLayout::Button(this, "&Close", buttonSize);
  // Nothing is selected at first; the itemSelectionChanged handler below enables the button while
  // at least one row is selected.
  addButton->setEnabled(false);
  closeButton->setDefault(true);
  auto* buttons = modLayout::Tight(new QHBoxLayout, 0, TwipsToPixels(45));
  buttons->addStretch(1);
  buttons->addWidget(addButton);
  buttons->addWidget(closeButton);

  auto* rows = modLayout::Tight(new QVBoxLayout(this), TwipsToPixels(75), TwipsToPixels(75));
  rows->addWidget(findingCaption);
  rows->addWidget(findingList, 1);
  rows->addWidget(summaryLabel);
  rows->addWidget(orphanCaption);
  rows->addWidget(orphanList, 1);
  rows->addLayout(buttons);

  connect(orphanList, &QListWidget::itemSelectionChanged, this,
          [this] { addButton->setEnabled(!orphanList->selectedItems().isEmpty()); });
  connect(addButton, &QPushButton::clicked, this, &frmSiteCheck::accept);
  connect(closeButton, &QPushButton::clicked, this, &frmSiteCheck::reject);
}

// Walks the rows by index instead of using selectedItems(), whose order Qt does not promise, so
// the pages come out in list order.
std::vector<std::string> frmSiteCheck::Chosen() const {
  std::vector<std::string> pages;
  for (int i = 0; i < orphanList->count(); ++i)
    if (QListWidgetItem* row = orphanList->item(i); row->isSelected()) pages.push_back(row->data(Qt::UserRole).toByteArray().toStdString());
  return pages;
}

// emplace leaves an existing key alone, so an item with several broken links keeps the tip of the
// first one in the report.
std::unordered_map<std::string, QString> frmSiteCheck::Marks(const modSiteCheck::Report& report) {
  std::unordered_map<std::string, QString> marks;
  for (const modSiteCheck::Finding& f : report.findings)
    if (f.kind == modSiteCheck::FindingKind::Broken) marks.emplace(f.key, "Broken link: " + Codec::MessageToQString(f.how));
  return marks;
}

std::vector<ItemPtr> frmSiteCheck::NewItems(Prompts& prompts, const std::string& siteFolder, const std::vector<std::string>& pages,
                                            const modSiteCheck::Options& options, const clsItem& base,
                                            const std::string& blankItemFile) {
  ImportResult entries;
  {
    // The inner block ends the wait cursor's life before ShowOutcome can prompt the user.
    WaitCursor wait;
    entries = modSiteCheck::PageEntries(siteFolder, pages, options);
  }
  if (!ShowOutcome(prompts, entries.outcome)) return {};
  // As Import below an item: the tree's own items are the styles, else the blank item.
  modImport::ItemStyles styles = modImport::StylesOf(base, modTree::ReadItemFile(blankItemFile).value);
  // Without a leaf style there is nothing to copy, so this stops before BuildItems and returns an
  // empty list, just as a failed read does.
  if (!styles.leaf) {
    prompts.Message("WARNING!! Unable to add the pages to the menu\r\nReason: Neither the tree nor the blank item holds an item to copy.",
                    PromptIcon::Critical);
    return {};
  }
  return modImport::BuildItems(entries.value, styles);
}
