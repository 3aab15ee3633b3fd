/*
 * Puts a tree's menu into the pages of a site in two steps, a dry run and then the publish, with a
 * preview of one page beside them. ShowForm must come first, as neither step does anything without
 * a tree. CheckClicked plans from the boxes, lists the result, fills the preview's page list and
 * opens Publish. Any later change of a setting closes Publish again through SettingsChanged, and
 * all but the site's folder also start previewTimer, after which FollowSettings plans anew for the
 * preview alone. The preview works from the shared plan_, while PublishClicked reads the boxes
 * afresh.
 */
#include "gui/web/frmPublish.h"

#include "core/base/Prompts.h"
#include "core/model/PropNames.h"
#include "core/publish/modSiteCheck.h"
#include "gui/base/Codec.h"
#include "gui/base/PreviewPage.h"
#include "gui/base/WaitCursor.h"
#include "gui/base/modLayout.h"

#include <algorithm>
#include <optional>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QSignalBlocker>
#include <QTimer>
#include <QUrl>
#include <QWebEngineView>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using modLayout::TwipsToPixels;

namespace {

// How a page fares, as the first word of its line: "Changed", "Would change".
QString OutcomeCaption(modPublish::PageOutcome outcome, bool dryRun) {
  QString word = QString::fromLatin1(modPublish::OutcomeWord(outcome, dryRun));
  // The test matters: indexing the first character of an empty QString is out of range.
  if (!word.isEmpty()) word[0] = word[0].toUpper();
  return word;
}

} // namespace

// Shared by all dialogs of this class and looked up at each click, so a function put here later
// also serves dialogs that are already open.
std::function<void(const QUrl&)> frmPublish::LinkOpener = [](const QUrl& url) { QDesktopServices::openUrl(url); };

// prompts is kept as a reference and must outlive the dialog. The signals are connected after all
// the widgets exist, because SettingsChanged reads the site and id boxes and the radio buttons and
// switches both Check and Publish.
frmPublish::frmPublish(Prompts& prompts, std::string mediaPath, QWidget* parent)
    : QDialog(parent), prompts_(prompts), mediaPath_(std::move(mediaPath)) {
  setObjectName("frmPublish");
  setWindowTitle("Publish to Site");
  modLayout::FixedDialog(this);

  auto* folders = modLayout::Frame(this, "Site", TwipsToPixels(7500));
  siteEdit = modLayout::Box(folders, TwipsToPixels(5250));
  browseButton = modLayout::Button(folders, "Browse\u2026", TwipsToPixels(1170, 345));
  menuEdit = modLayout::Box(folders, TwipsToPixels(2400));
  auto* folderGrid = modLayout::Tight(new QGridLayout(folders), 8, 4);
  folderGrid->addWidget(modLayout::Caption(folders, "Site's folder:"), 0, 0);
  folderGrid->addWidget(siteEdit, 0, 1);
  folderGrid->addWidget(browseButton, 0, 2);
  folderGrid->addWidget(modLayout::Caption(folders, "Menu folder inside it:"), 1, 0);
  folderGrid->addWidget(menuEdit, 1, 1);
  addressEdit = modLayout::Box(folders, TwipsToPixels(5250));
  addressEdit->setPlaceholderText("https://example.org/");
  auto* addressLabel = modLayout::Caption(folders, "Site's &address, for its sitemap:");
  addressLabel->setBuddy(addressEdit);
  folderGrid->addWidget(addressLabel, 2, 0);
  folderGrid->addWidget(addressEdit, 2, 1);
  trailDataCheck = new QCheckBox("Trail with &BreadcrumbList data", folders);
  folderGrid->addWidget(trailDataCheck, 3, 1);

  QWidget* markers = MarkersFrame();

  pageList = new QPlainTextEdit(this);
  pageList->setReadOnly(true);
  pageList->setLineWrapMode(QPlainTextEdit::NoWrap);
  pageList->setMinimumSize(TwipsToPixels(7500, 3000));
  summaryLabel = modLayout::Note(this, "Check lists the pages a publish would change, and changes nothing.", TwipsToPixels(7500));
  previewBox = new QComboBox(this);
  // There is no page to choose until a check has filled the list.
  previewBox->setEnabled(false);
  previewView = new QWebEngineView(this);
  // The page previewed links into the real site and runs its scripts: it stays the page shown,
  // loads only local files, and a link the user clicks opens outside the dialog.
  previewPage_ = new PreviewPage([](const QUrl& url) { LinkOpener(url); }, {}, previewView);
  previewView->setPage(previewPage_);
  previewView->setMinimumSize(TwipsToPixels(7500, 3600));
  auto* previewLabel = modLayout::Caption(this, "&Preview of the page:");
  previewLabel->setBuddy(previewBox);
  auto* previewRow = modLayout::Tight(new QHBoxLayout, 0, TwipsToPixels(75));
  previewRow->addWidget(previewLabel);
  previewRow->addWidget(previewBox, 1);

  const QSize buttonSize = TwipsToPixels(1170, 345);
  checkButton = modLayout::Button(this, "Check", buttonSize);
  publishButton = modLayout::Button(this, "Publish", buttonSize);
  closeButton = modLayout::Button(this, "Close", buttonSize);
  auto* buttons = modLayout::Tight(new QHBoxLayout, 0, TwipsToPixels(45));
  buttons->addStretch(1);
  buttons->addWidget(checkButton);
  buttons->addWidget(publishButton);
  buttons->addWidget(closeButton);

  auto* rows = modLayout::Tight(new QVBoxLayout(this), TwipsToPixels(75), TwipsToPixels(75));
  rows->addWidget(folders);
  rows->addWidget(markers);
  rows->addWidget(pageList, 1);
  rows->addWidget(summaryLabel);
  rows->addLayout(previewRow);
  rows->addWidget(previewView, 2);
  rows->addLayout(buttons);

  publishButton->setEnabled(false);
  checkButton->setDefault(true);
  connect(checkButton, &QPushButton::clicked, this, &frmPublish::CheckClicked);
  connect(publishButton, &QPushButton::clicked, this, &frmPublish::PublishClicked);
  connect(closeButton, &QPushButton::clicked, this, &frmPublish::reject);
  connect(browseButton, &QPushButton::clicked, this, &frmPublish::BrowseClicked);
  connect(previewBox, &QComboBox::currentIndexChanged, this, &frmPublish::ShowPreview);
  // textChanged also fires when the code sets the text, so a folder picked with Browse closes
  // Publish just as typing does.
  for (QLineEdit* e : {siteEdit, menuEdit, idEdit, addressEdit}) connect(e, &QLineEdit::textChanged, this, &frmPublish::SettingsChanged);
  // Choosing another radio button toggles two of them, the old one off and the new one on, so
  // SettingsChanged runs twice. That does no harm, since it works everything out from the present
  // state.
  for (QRadioButton* r : {leaveRadio, afterRadio, contentsRadio, bodyRadio})
    connect(r, &QRadioButton::toggled, this, &frmPublish::SettingsChanged);
  connect(trailDataCheck, &QCheckBox::toggled, this, &frmPublish::SettingsChanged);

  // Typing an id or an address follows in one step once the typing pauses; the site's folder
  // is the check's, whose pages the preview lists.
  previewTimer = new QTimer(this);
  // start() on a running timer begins its interval again. Three letters typed 100 ms apart
  // therefore lead to one new preview, 300 ms after the last letter, and the two toggles of a
  // radio change also lead to one.
  previewTimer->setSingleShot(true);
  previewTimer->setInterval(300);
  connect(previewTimer, &QTimer::timeout, this, &frmPublish::FollowSettings);
  for (QLineEdit* e : {menuEdit, idEdit, addressEdit})
    connect(e, &QLineEdit::textChanged, previewTimer, qOverload<>(&QTimer::start));
  for (QRadioButton* r : {leaveRadio, afterRadio, contentsRadio, bodyRadio})
    connect(r, &QRadioButton::toggled, previewTimer, qOverload<>(&QTimer::start));
  connect(trailDataCheck, &QCheckBox::toggled, previewTimer, qOverload<>(&QTimer::start));
}

// Called once, from the constructor, before the signals are connected, so checking the first radio
// button here triggers nothing.
QWidget* frmPublish::MarkersFrame() {
  auto* markers = modLayout::Frame(this, "Pages without markers", TwipsToPixels(7500));
  leaveRadio = new QRadioButton("Leave them as they are", markers);
  afterRadio = new QRadioButton("Insert markers after the element with the id:", markers);
  // One id for both: the element the markers follow, or the one whose content they replace.
  contentsRadio = new QRadioButton("Insert markers as the &whole content of the element with the id:", markers);
  idEdit = modLayout::Box(markers, TwipsToPixels(2400));
  bodyRadio = new QRadioButton("Insert markers at the start of the body", markers);
  auto* group = new QButtonGroup(this);
  for (QRadioButton* r : {leaveRadio, afterRadio, contentsRadio, bodyRadio}) group->addButton(r);
  leaveRadio->setChecked(true);
  auto* markerGrid = modLayout::Tight(new QGridLayout(markers), 8, 4);
  markerGrid->addWidget(leaveRadio, 0, 0, 1, 2);
  markerGrid->addWidget(afterRadio, 1, 0);
  markerGrid->addWidget(contentsRadio, 2, 0);
  // Spans rows 1 and 2, to stand beside both of the choices that use the id.
  markerGrid->addWidget(idEdit, 1, 1, 2, 1, Qt::AlignVCenter);
  markerGrid->addWidget(bodyRadio, 3, 0, 1, 2);
  return markers;
}

// base must not be null, as its properties are read here. The dialog keeps it for the check, the
// preview and the publish.
void frmPublish::ShowForm(ItemPtr base, const std::string& siteFolder, const std::string& menuFolder) {
  base_ = std::move(base);
  siteEdit->setText(Codec::PathToQString(siteFolder));
  menuEdit->setText(Codec::PathToQString(menuFolder.empty() ? std::string("menu") : menuFolder));
  // The address is an optional property, so its presence is tested before its text is read; a tree
  // without one clears what an earlier tree left in the box.
  addressEdit->setText(base_->Props().Exists(PropNames::SiteAddress)
                           ? Codec::MessageToQString(base_->Text(PropNames::SiteAddress))
                           : QString());
  trailDataCheck->setChecked(base_->BoolOr(PropNames::TrailData));
  // Published() speaks for this showing of the dialog, not for an earlier one.
  published_ = false;
  // Called outright because the setters above signal only a real change: with the same values as
  // last time no signal would come, and Publish could stay open from a check of another tree.
  SettingsChanged();
}

namespace {
// The property's text turned into a path in the system's encoding, or an empty string when the
// tree has no such property. Remembering does the opposite conversion when it stores the folders.
std::string Remembered(const clsItem& base, const char* name) {
  return base.Props().Exists(name) ? Codec::PathFromText(base.Text(name)) : std::string();
}
} // namespace

std::string frmPublish::RememberedSite(const clsItem& base) { return Remembered(base, "SiteFolder"); }
std::string frmPublish::RememberedMenu(const clsItem& base) { return Remembered(base, "MenuFolder"); }

bool frmPublish::CanUndo(const clsItem& base) {
  std::string site = RememberedSite(base), menu = RememberedMenu(base);
  // A tree with no remembered site has nothing to undo, and the site is not looked at. An empty
  // menu folder counts as "menu", the same default that ShowForm fills in.
  return !site.empty() && modPublish::CanUndo(site, menu.empty() ? "menu" : menu);
}

// Works on its own copy of the properties and returns it, so the caller's set does not change
// until the result is put to use. A null siteAddress or trailData leaves that property as it was,
// which differs from passing an empty address or false.
clsPropSet frmPublish::Remembering(clsPropSet props, const std::string& siteFolder, const std::string& menuFolder,
                                   const std::string* siteAddress, const bool* trailData) {
  // Changes the value of a property that exists and adds one that does not, so a name is never
  // added twice.
  auto set = [&](std::string_view name, const std::string& text) {
    if (props.Exists(name)) props.Item(name).setValue(std::string_view(text));
    else props.Add(std::string(name), text);
  };
  for (auto [name, path] : {std::pair{"SiteFolder", &siteFolder}, std::pair{"MenuFolder", &menuFolder}})
    set(name, Codec::TextFromPath(*path));
  // A tree that never had an address gets none; an old one cleared is taken out.
  if (siteAddress && !siteAddress->empty()) set(PropNames::SiteAddress, *siteAddress);
  else if (siteAddress && props.Exists(PropNames::SiteAddress)) props.Remove(PropNames::SiteAddress);
  // True is always stored, but False only over an existing property: a tree that never had the
  // setting does not gain one by being published without it.
  if (trailData && (*trailData || props.Exists(PropNames::TrailData))) set(PropNames::TrailData, *trailData ? "True" : "False");
  return props;
}

std::string frmPublish::SiteFolder() const { return Codec::PathFromQString(siteEdit->text().trimmed()); }
std::string frmPublish::MenuFolder() const { return Codec::PathFromQString(menuEdit->text().trimmed()); }
// An address is ASCII; anything else in it is refused by the check, as typed.
std::string frmPublish::SiteAddress() const { return addressEdit->text().trimmed().toStdString(); }
bool frmPublish::TrailData() const { return trailDataCheck->isChecked(); }

// Reads the boxes at the moment of the call. With "Leave them as they are" none of the branches
// applies, and insert keeps its default.
modPublish::Options frmPublish::Options() const {
  modPublish::Options o;
  o.menuFolder = MenuFolder();
  o.mediaPath = mediaPath_;
  o.siteAddress = SiteAddress();
  o.trailData = TrailData();
  if (afterRadio->isChecked()) o.insert = {modPublish::Insert::Where::AfterId, idEdit->text().trimmed().toStdString()};
  else if (contentsRadio->isChecked()) o.insert = {modPublish::Insert::Where::ContentsOf, idEdit->text().trimmed().toStdString()};
  else if (bodyRadio->isChecked()) o.insert = {modPublish::Insert::Where::BodyStart, {}};
  return o;
}

void frmPublish::SettingsChanged() {
  // Comes first and without condition: whatever changed, the list on show no longer describes what
  // a publish would do.
  publishButton->setEnabled(false);
  const bool byId = afterRadio->isChecked() || contentsRadio->isChecked();
  idEdit->setEnabled(byId);
  // Check needs a site and, for the two choices that go by id, an id that is more than blanks.
  // With "start of the body" chosen, an empty id box does not matter.
  checkButton->setEnabled(!siteEdit->text().trimmed().isEmpty() && !(byId && idEdit->text().trimmed().isEmpty()));
}

void frmPublish::BrowseClicked() {
  std::string folder = prompts_.PickFolder("Site's folder", SiteFolder());
  // An empty result leaves the box alone. Setting the text runs SettingsChanged, so the new site
  // has to be checked before a publish.
  if (!folder.empty()) siteEdit->setText(Codec::PathToQString(folder));
}

// Lists the pages first and the site's other files after them, one per line, as in "Would change",
// a tab, then "index.html: " and how. It replaces the whole text, so ShowSiteCheck, which appends
// to the list and the summary, has to run after it.
void frmPublish::ShowReport(const modPublish::Report& report, bool dryRun) {
  QString list;
  for (const auto* part : {&report.pages, &report.siteFiles})
    for (const modPublish::PageReport& p : *part)
      list += OutcomeCaption(p.outcome, dryRun) + "\t" + Codec::PathToQString(p.page) + ": " + Codec::MessageToQString(p.how) + "\n";
  pageList->setPlainText(list);
  summaryLabel->setText(Codec::MessageToQString(modPublish::Summary(report, dryRun)));
}

void frmPublish::ShowSiteCheck() {
  modSiteCheck::Options options;
  options.menuFolder = MenuFolder();
  modSiteCheck::Report site;
  {
    WaitCursor wait;
    // Takes the folders from the boxes, which CheckClicked has just planned from, so both halves
    // of the list are about the same site.
    site = modSiteCheck::CheckSite(*base_, SiteFolder(), options);
  }
  // Below the pages, what a publish does not mend; each page's markers are listed already.
  for (const modSiteCheck::Finding& f : site.findings)
    if (f.kind != modSiteCheck::FindingKind::NoMarkers) pageList->appendPlainText(Codec::MessageToQString(modSiteCheck::Line(f)));
  summaryLabel->setText(summaryLabel->text() + "\n" + Codec::MessageToQString(modSiteCheck::Summary(site)));
}

void frmPublish::CheckClicked() {
  // The button's state is tested here as well, so that a direct call keeps to the same conditions
  // as a click.
  if (!base_ || !checkButton->isEnabled()) return;
  modPublish::Report report;
  {
    WaitCursor wait;
    // A preview still waiting for its pause would only plan the same settings again, right after
    // this check.
    previewTimer->stop();
    // Kept apart from the box: if the user then types another site's folder, the preview goes on
    // with the site whose pages it lists.
    checkedSite_ = SiteFolder();
    plan_ = modPublish::PlanPublish(*base_, checkedSite_, Options());
    report = modPublish::Check(plan_);
  }
  // Shown before the outcome is tested, so a check that failed also replaces the old list.
  ShowReport(report, true);
  {
    // The pages to preview, the first shown.
    QSignalBlocker quiet(previewBox);
    // With signals blocked, neither clear() nor the first addItem(), which makes entry 0 the
    // current one, writes a preview. The one call of ShowPreview below does it instead.
    previewBox->clear();
    // Each entry shows the page's path as text and carries its exact bytes as data; WritePreviewOf
    // finds the page by those bytes, so a name that does not convert cleanly to text still
    // matches.
    for (const modPublish::PageFile& page : plan_.pages)
      previewBox->addItem(Codec::PathToQString(page.relative), QByteArray::fromStdString(page.relative));
    previewBox->setEnabled(previewBox->count() > 0);
  }
  // An index of -1 empties the preview, or shows the plan's reason if planning failed.
  ShowPreview(previewBox->count() > 0 ? 0 : -1);
  if (!report.outcome.ok()) {
    prompts_.Message(report.outcome.reason(), PromptIcon::Critical);
    return;
  }
  ShowSiteCheck();
  // Publish opens even when no page would change, but becomes the default button only when one
  // would. With 0 changed and 0 inserted, Enter does not start a publish.
  bool anything = report.Count(modPublish::PageOutcome::Changed) + report.Count(modPublish::PageOutcome::Inserted) > 0;
  publishButton->setEnabled(true);
  if (anything) publishButton->setDefault(true);
}

// Serves a check and the user's choice of a page, both with the wait cursor; FollowSettings calls
// WritePreviewOf without it.
void frmPublish::ShowPreview(int index) { WritePreviewOf(index, true); }

void frmPublish::WritePreviewOf(int index, bool wait) {
  // A failed plan has no page to show, so its reason takes the page's place. It is plain text, and
  // is escaped so that a "<" or "&" in it is not read as markup.
  if (!plan_.outcome) {
    previewView->setHtml("<p>" + Codec::MessageToQString(plan_.outcome.reason()).toHtmlEscaped() + "</p>");
    return;
  }
  // By name: the plan the preview follows may list the site's pages otherwise than the check's.
  const std::string name = index < 0 ? std::string() : previewBox->itemData(index).toByteArray().toStdString();
  auto page = std::find_if(plan_.pages.begin(), plan_.pages.end(), [&](const modPublish::PageFile& p) { return p.relative == name; });
  // Goes blank in three cases: no page is chosen, the newer plan no longer holds the chosen page,
  // or the temporary folder could not be made. The index is tested before the iterator is used
  // further down.
  if (index < 0 || page == plan_.pages.end() || !previewDir_.isValid()) {
    previewView->setHtml(QString());
    return;
  }
  Made<std::string> shown;
  {
    // Optional, so that a cursor is made only when asked for; the end of the block takes it away
    // before any message or page is shown.
    std::optional<WaitCursor> waiting;
    if (wait) waiting.emplace();
    shown = modPublish::WritePreview(plan_, *page, Codec::PathFromQString(previewDir_.path()) + "/site");
  }
  if (!shown) {
    previewView->setHtml("<p>" + Codec::MessageToQString(shown.outcome.reason()).toHtmlEscaped() + "</p>");
    return;
  }
  // Set before the load, since the page accepts only local files from these folders, and renewed
  // each time because plan_.root belongs to the present plan.
  previewPage_->setFolders({Codec::PathFromQString(previewDir_.path()), plan_.root, plan_.mediaPath, mediaPath_});
  // The same file written anew: load it again rather than trust the engine's copy.
  previewView->load(QUrl::fromLocalFile(Codec::PathToQString(shown.value)));
}

void frmPublish::FollowSettings() {
  if (!base_ || previewBox->count() == 0) return; // nothing checked yet
  // The same condition under which SettingsChanged disables Check. It returns before planning, so
  // plan_ stays as it was until an id is typed.
  if ((afterRadio->isChecked() || contentsRadio->isChecked()) && idEdit->text().trimmed().isEmpty()) {
    previewView->setHtml("<p>" + QString("Type the id of the element for the markers, or choose another place for them.").toHtmlEscaped() +
                         "</p>");
    return;
  }
  // Replaces the check's plan but does not open Publish; only CheckClicked does that.
  plan_ = modPublish::PlanPublish(*base_, checkedSite_, Options());
  WritePreviewOf(previewBox->currentIndex(), false);
}

void frmPublish::PublishClicked() {
  // An enabled button means that no setting has changed since the last check, as each change
  // disables it.
  if (!base_ || !publishButton->isEnabled()) return;
  modPublish::Report report;
  {
    WaitCursor wait;
    report = modPublish::Publish(*base_, SiteFolder(), Options());
  }
  ShowReport(report, false);
  // The list now tells what was done, so another publish needs a new check.
  publishButton->setEnabled(false);
  // A failure without a single page in the report leaves published_ as it was. A failure that does
  // list pages goes on below and counts as published.
  if (!report.outcome.ok() && report.pages.empty()) {
    prompts_.Message(report.outcome.reason(), PromptIcon::Critical);
    return;
  }
  published_ = true;
  // With four pages written and one failed, Published() is true, and the summary comes with the
  // warning icon instead of the information one.
  bool failed = report.Count(modPublish::PageOutcome::Failed) > 0 || !report.outcome.ok();
  prompts_.Message(modPublish::Summary(report, false), failed ? PromptIcon::Exclamation : PromptIcon::Information);
}
