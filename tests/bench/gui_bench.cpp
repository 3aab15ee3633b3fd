// One edit's refresh in the editor for a document of 5,000 items: the outline rebuilt and the
// four preview files written, each beside the least an outline can cost (5,000 plain text nodes
// put into an empty tree view), measured in the same run. Then the editing steps as the window
// runs them: one property edit, and undo and redo of removing a 1,000-item branch, each with the
// outline following the change and the preview files written. The browser's own rendering is not
// part of it: the pane's load is asynchronous and only requested here. Find is measured per
// keystroke beside the outline's plain text rebuild, alone and with the view laid out and drawn.
// A selection in the outline is timed until the loaded preview has marked the item (its branch
// opened there when it was closed), beside an empty script's round trip to the same page.
#include "support/QtEnvironment.h"
#include "core/app/clsDocument.h"
#include "gui/app/frmMain.h"
#include "gui/base/PreviewPage.h"
#include "core/app/modMain.h"
#include "core/files/modTree.h"
#include "core/model/modCommon.h"
#include "gui/ui/ctlNav.h"
#include "core/web/modPage.h"
#include "core/web/modScript.h"
#include "support/FakePrompts.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QWebEngineView>
#include <QTreeWidget>
#include <QTreeWidgetItem>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr int kItems = 5000;
constexpr int kRuns = 15;

// The median of several runs, in milliseconds.
double Median(const std::function<void()>& run) {
  std::vector<double> times;
  run(); // warm up
  for (int i = 0; i < kRuns; ++i) {
    auto start = std::chrono::steady_clock::now();
    run();
    times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

// 100 top-level items with 49 sub-items each (the first with firstGroup), every tenth open,
// bullets from the library.
ItemPtr MakeDocument(const std::string& templates, const std::string& mediaPath, int firstGroup = 49) {
  FakePrompts quiet;
  ItemPtr base;
  if (!ShowOutcome(quiet, modTree::ReadTreeFile(templates + "Blank Tree.tree", base, {.mediaPath = mediaPath}))) std::exit(1);
  base->ItemSet().TakeAll();
  std::string blank = modCommon::ReadFileText(templates + "Blank.item");
  auto add = [&](const ItemPtr& parent) {
    ItemPtr item = NewItem();
    item->setXMLText(blank);
    parent->ItemSet().Append(item);
    return item;
  };
  int made = 0;
  for (int top = 0; made < kItems; ++top) {
    ItemPtr parent = add(base);
    parent->setValue("Label", std::string_view("Group " + std::to_string(top)));
    parent->setValue("Opened", top % 10 == 0);
    ++made;
    for (int i = 0; i < (top == 0 ? firstGroup : 49) && made < kItems; ++i, ++made) {
      ItemPtr item = add(parent);
      item->setValue("Label", std::string_view("Item " + std::to_string(made)));
    }
  }
  return base;
}

// Runs the event loop until done() holds; false after timeoutMs.
bool WaitFor(const std::function<bool()>& done, int timeoutMs = 20000) {
  QElapsedTimer timer;
  timer.start();
  while (!done()) {
    if (timer.elapsed() > timeoutMs) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
  }
  return true;
}

} // namespace

int main(int argc, char** argv) {
  PrepareQtEnvironment();
  QApplication app(argc, argv);

  // The installed content, with the preview written into a scratch engine folder.
  const std::string installed = std::string(BW_APP_DIR) + "/Engine/";
  const fs::path scratch = fs::temp_directory_path() / ("bw_bench_" + std::to_string(::getpid()));
  fs::create_directories(scratch / "Media");
  fs::copy_file(installed + "Media/202.gif", scratch / "Media/202.gif");
  fs::copy_file(installed + "Media/404.gif", scratch / "Media/404.gif");
  AppFolders folders = modMain::InitPaths().value;
  folders.EnginePath = scratch.string() + "/";
  folders.PreviewPath = folders.EnginePath;
  folders.BlankTreeFile = scratch.string() + "/doc.tree"; // New starts from the benchmark's document
  folders.MediaPath = installed + "Media/";
  ItemPtr base = MakeDocument(installed + "Templates/", folders.MediaPath);

  double baseline = Median([] {
    QTreeWidget view;
    QList<QTreeWidgetItem*> nodes;
    for (int i = 0; i < kItems; ++i) nodes.push_back(new QTreeWidgetItem(QStringList(QString::number(i))));
    view.addTopLevelItems(nodes);
  });

  ctlNav nav;
  nav.setPictureFolder(folders.EnginePath + "Media/");
  nav.setMediaFolder(folders.MediaPath);
  nav.resize(400, 600);
  nav.show();
  double outlineText = Median([&] { nav.Refresh(base, false, false); });
  double outlineGraphical = Median([&] { nav.Refresh(base, false, true); });
  // Find, one keystroke at a time: each typed prefix filters the whole outline, beside the
  // outline's plain refresh (a text rebuild) measured here too.
  nav.Refresh(base, false, false);
  const QString typed = "item 4999";
  size_t keystroke = 0;
  double find = Median([&] {
    keystroke = keystroke % typed.size() + 1;
    nav.Find(typed.left(qsizetype(keystroke)));
  });
  // The same with the view's layout and painting that the keystroke leaves for the event loop.
  double findShown = Median([&] {
    keystroke = keystroke % typed.size() + 1;
    nav.Find(typed.left(qsizetype(keystroke)));
    nav.nView()->doItemsLayout();
    nav.nView()->viewport()->repaint();
  });
  double outlineShown = Median([&] {
    nav.Refresh(base, false, false);
    nav.nView()->doItemsLayout();
    nav.nView()->viewport()->repaint();
  });
  nav.Find({});
  double scriptText = Median([&] { (void)modScript::TreeScript(*base, folders.MediaPath); });
  double display = Median([&] {
    std::vector<const clsItem*> stack{base.get()};
    size_t total = 0;
    while (!stack.empty()) {
      const clsItem* item = stack.back();
      stack.pop_back();
      total += item->Display().size() + item->BulletKey(folders.MediaPath, false).size();
      for (const ItemPtr& sub : item->SubItems()) stack.push_back(sub.get());
    }
    if (total == 0) std::puts("");
  });
  double preview = Median([&] { modPage::WriteTreePage(*base, folders.EnginePath, folders.MediaPath, false, false); });

  FakePrompts prompts;
  frmMain window(prompts, folders, (scratch / "Branchwork.ini").string());
  window.Settings().setSetting("PromptForTemplate", false);
  ShowOutcome(prompts, modTree::SaveTreeFile(folders.BlankTreeFile, *base, folders.MediaPath));
  window.NewFile();
  window.show();
  window.Document().MarkChanged();
  double refresh = Median([&] { window.RefreshForm(); });

  // Selection to the preview's mark, on the page that the last refresh loaded.
  auto* pane = static_cast<PreviewPage*>(window.WebBrowser1()->page());
  bool loaded = false;
  QObject::connect(pane, &QWebEnginePage::loadFinished, [&](bool ok) { loaded = ok; });
  window.RefreshForm();
  if (!WaitFor([&] { return loaded; })) std::puts("the preview did not load");
  int shown = 0;
  QObject::connect(pane, &PreviewPage::ItemShown, [&](bool found) { shown += found ? 1 : 1000; });
  double roundTrip = Median([&] {
    bool back = false;
    pane->runJavaScript("0", [&](const QVariant&) { back = true; });
    WaitFor([&] { return back; });
  });
  auto selectAndWait = [&](int group, int row) {
    const int before = shown;
    QTreeWidgetItem* node = window.nTree()->NodeOf(window.nBase()->SubItems()[size_t(group)]->SubItems()[size_t(row)]->Key());
    window.nTree()->nView()->setCurrentItem(node);
    WaitFor([&] { return shown != before; });
  };
  // Each run selects another item: in the open branches (every tenth group), then in closed ones.
  auto selections = [&](double& open, double& closed) {
    int run = 0;
    open = Median([&] {
      ++run;
      selectAndWait((run % 10) * 10, 40);
    });
    run = 0;
    closed = Median([&] {
      ++run;
      selectAndWait(run + (run - 1) / 9, 40); // never a tenth group, which is open
    });
  };
  shown = 0; // what the loaded page marked for the base item, which is not in the menu, is no run's
  double selectOpen = 0, selectClosed = 0, siteOpen = 0, siteClosed = 0;
  selections(selectOpen, selectClosed);
  // The same in the Site look.
  window.nBase()->Props().Add("Look", "Site");
  loaded = false;
  window.RefreshForm();
  if (!WaitFor([&] { return loaded; })) std::puts("the preview did not load");
  WaitFor([] { return false; }, 500); // the mark of the selection on the loaded page
  shown = 0;
  selections(siteOpen, siteClosed);
  const bool allFound = shown < 1000;

  // The steps of editing, on a document whose first top-level item holds a 1,000-item branch.
  ShowOutcome(prompts, modTree::SaveTreeFile(folders.BlankTreeFile, *MakeDocument(installed + "Templates/", folders.MediaPath, 999), folders.MediaPath));
  window.Document().Close(); // dropped unasked
  window.NewFile();
  clsDocument& doc = window.Document();
  const ItemPtr branch = doc.Base()->SubItem(1);
  const ItemPtr leaf = doc.Base()->SubItem(50)->SubItem(1);
  window.nTree()->setSelectedKey(leaf->Key());
  int edits = 0;
  double propertyEdit = Median([&] {
    clsPropSet props = leaf->Props();
    props.Item("Label").setValue(std::string_view("Edited " + std::to_string(++edits)));
    doc.SetProps(leaf, std::move(props), "Item Properties");
  });
  doc.Remove(branch, "Remove Item");
  double undoRedoWindow = Median([&] {
    window.mnuUndo->trigger();
    window.mnuRedo->trigger();
  }) / 2;
  clsDocument alone;
  alone.Open(MakeDocument(installed + "Templates/", folders.MediaPath, 999));
  alone.Remove(alone.Base()->SubItem(1), "Remove Item");
  double undoRedoCore = Median([&] {
    alone.Undo();
    alone.Redo();
  }) / 2;

  std::printf("items: %d, median of %d runs\n", kItems, kRuns);
  std::printf("%-44s %9.2f ms\n", "baseline: plain nodes into an empty view", baseline);
  auto row = [&](const char* name, double ms) {
    std::printf("%-44s %9.2f ms  %6.2fx baseline\n", name, ms, ms / baseline);
  };
  row("outline rebuild, text", outlineText);
  std::printf("%-44s %9.2f ms  %6.2fx outline rebuild, text\n", "find, one keystroke", find, find / outlineText);
  std::printf("%-44s %9.2f ms  %6.2fx the same rebuild laid out and drawn (%.2f ms)\n",
              "find, one keystroke, laid out and drawn", findShown, findShown / outlineShown, outlineShown);
  row("outline rebuild, graphical", outlineGraphical);
  row("  of it: display texts and bullet keys", display);
  row("preview files (four)", preview);
  row("  of it: the tree's script data", scriptText);
  row("whole refresh of the window (no rendering)", refresh);
  row("one property edit, as the window refreshes it", propertyEdit);
  row("undo or redo of removing 1,000 of 5,000 items", undoRedoWindow);
  row("  of it: the document's step alone", undoRedoCore);
  std::printf("%-44s %9.2f ms\n", "baseline: an empty script's round trip", roundTrip);
  if (!allFound) std::puts("an item to select was not found in the preview");
  auto trip = [&](const char* name, double ms) {
    std::printf("%-44s %9.2f ms  %6.2fx round trip\n", name, ms, ms / roundTrip);
  };
  trip("selection to the preview's mark, open branch", selectOpen);
  trip("  the same, its branch closed in the preview", selectClosed);
  trip("  the same in the Site look, open branch", siteOpen);
  trip("  the same in the Site look, branch closed", siteClosed);
  std::error_code ec;
  fs::remove_all(scratch, ec);
  return 0;
}
