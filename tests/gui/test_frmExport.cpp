/*
 * Drives the export dialog the way a user would and checks its fields, the stored settings, the
 * messages shown and the files written to disk. The fixture builds a small tree labelled "My Menu"
 * and an export folder under the test's root. Each test constructs the dialog over the shared
 * prompts, settings and export path, and calls ShowForm to fill it from them. Because exec()
 * blocks, clicks inside the modal loop are scripted: Run hands over one step for each time the
 * dialog is expected to appear. State that outlives a dialog is then read from the settings and
 * from folders.ExportPath.
 */
#include "DialogFixture.h"

#include "core/app/clsIniFile.h"
#include "core/model/modCommon.h"
#include "core/model/modPaths.h"
#include "gui/web/BrowseButton.h"
#include "gui/web/frmExport.h"
#include "core/base/AppFolders.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <deque>
#include <functional>

using namespace dialogtest;

namespace {

class ExportDialog : public DialogFixture {
protected:
  // The base SetUp has to run first, since the root and folders used below belong to it.
  // ExportPath keeps its closing slash because the tests append the tree's label directly to it.
  void SetUp() override {
    DialogFixture::SetUp();
    settings.setIniText(AppFolders::DefaultIniText);
    exports = root.string() + "/Exports/";
    fs::create_directories(exports);
    folders.ExportPath = exports;
    base = BlankBase();
    base->setValue("Label", "My Menu");
    // The export copies the tree-line and plus/minus pictures: the installed library has them.
    modPaths::MediaPath = kInstalled + "Media/";
  }
  // Runs one step of the script each time the dialog comes up, then returns exec()'s result.
  int Run(frmExport& d, std::vector<std::function<void()>> steps) {
    // The script lives on this stack frame, which is enough because exec() returns only after the
    // dialog has closed. A step that neither closes the dialog nor makes it come up again would
    // leave exec() waiting.
    ShowScript script(std::move(steps));
    d.installEventFilter(&script);
    int result = d.exec();
    d.removeEventFilter(&script);
    // Steps left over mean the dialog closed for good too early, for example when an export
    // expected to fail went through.
    EXPECT_TRUE(script.steps.empty()) << "the dialog came up fewer times than scripted";
    return result;
  }
  struct ShowScript : QObject {
    explicit ShowScript(std::vector<std::function<void()>> s) : steps(s.begin(), s.end()) {}
    // Counts appearances by Show events, so a dialog that hides for the export and returns after a
    // failure uses up a second step.
    bool eventFilter(QObject* watched, QEvent* event) override {
      if (event->type() == QEvent::Show) {
        if (steps.empty()) {
          ADD_FAILURE() << "the dialog came up once more than scripted";
          // Rejecting ends exec(), so an unexpected reappearance fails the test instead of hanging
          // it. The cast holds because Run installs the filter on a dialog only.
          QTimer::singleShot(0, watched, [watched] { static_cast<QDialog*>(watched)->reject(); });
        } else {
          // The zero timer puts the step off until the event loop runs again, after the Show event
          // has been handled. The timer keeps its own copy of the step, so popping it right away
          // is harmless.
          QTimer::singleShot(0, watched, steps.front());
          steps.pop_front();
        }
      }
      return false;
    }
    std::deque<std::function<void()>> steps;
  };
  clsIniFile settings;
  std::string exports;
  ItemPtr base;
};

} // namespace

TEST_F(ExportDialog, ShowFormFillsTheFolderTheNoteAndTheOptions) {
  frmExport d(prompts, settings, folders.ExportPath, kInstalled + "Media/");
  d.ShowForm(base);
  EXPECT_EQ(d.windowTitle(), "Export Tree");
  // At 15 twips to a pixel, 5940 / 15 = 396 and 1965 / 15 = 131.
  EXPECT_GE(d.width(), 396); // 5940 by 1965 twips at least, more where the texts need it
  EXPECT_GE(d.height(), 131);
  EXPECT_EQ(d.folderEdit->text().toStdString(), root.string() + "/Exports");
  EXPECT_TRUE(d.folderEdit->isReadOnly());
  // The folder is named with this system's separator.
  EXPECT_EQ(d.folderNote->text(), QString("Folder '%1My Menu' will be created under the above folder.").arg(QDir::separator()));
  EXPECT_EQ(d.snippetNote->text(), "Its file 'snippet.html' holds the menu ready to paste into your own pages.");
  EXPECT_EQ(d.includeCustomCheck->text(), "Include custimization in html file.");
  EXPECT_FALSE(d.includeCustomCheck->isChecked());
  EXPECT_TRUE(d.includeCodeCheck->isChecked());
  EXPECT_EQ(d.classicPageCheck->text(), "Classic page");
  EXPECT_FALSE(d.classicPageCheck->isChecked());
  EXPECT_EQ(d.browseButton->size(), QSize(21, 21));
  EXPECT_EQ(d.browseButton->BrowseTitle(), "Browse");
  // ShowForm reads the settings on each call, so the same dialog picks up these changed values
  // when filled again.
  settings.setSetting("IncludeCustom", true);
  settings.setSetting("IncludeCode", false);
  settings.setSetting("ClassicPage", true);
  d.ShowForm(base);
  EXPECT_TRUE(d.includeCustomCheck->isChecked());
  EXPECT_FALSE(d.includeCodeCheck->isChecked());
  EXPECT_TRUE(d.classicPageCheck->isChecked());
}

// The page of today, or with "Classic page" the page as the first versions wrote it; the choice
// is kept for the next export, and the snippet the note names is written either way.
TEST_F(ExportDialog, ExportWritesTheTreesFolderAndCloses) {
  struct Case {
    bool classic;
    const char* pageStart;
  } cases[] = {{false, "<!DOCTYPE html>"}, {true, "<HTML>"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pageStart);
    // Clears the previous case's output, so the checks below can only see files from this run.
    fs::remove_all(exports + "My Menu");
    frmExport d(prompts, settings, folders.ExportPath, kInstalled + "Media/");
    d.ShowForm(base);
    EXPECT_EQ(Run(d, {[&] {
                d.classicPageCheck->setChecked(c.classic);
                d.exportButton->click();
              }}),
              QDialog::Accepted);
    EXPECT_TRUE(d.Exported());
    EXPECT_FALSE(d.isVisible());
    // Searching backwards from position 0 can match only at the start, so a result of 0 means the
    // file begins with this text.
    EXPECT_EQ(modCommon::ReadFileText(exports + "My Menu/tree.html").rfind(c.pageStart, 0), 0u);
    EXPECT_TRUE(fs::exists(exports + "My Menu/snippet.html"));
    // The code is included and the customisation is not: head.js is inlined, custom.js is a file.
    EXPECT_FALSE(fs::exists(exports + "My Menu/head.js"));
    EXPECT_TRUE(fs::exists(exports + "My Menu/custom.js"));
    EXPECT_TRUE(prompts.shown.empty());
    // The fallback is the opposite of the expected value, so a setting that was never stored fails
    // the check.
    EXPECT_EQ(settings.SettingBool("ClassicPage", !c.classic), c.classic);
  }
}

TEST_F(ExportDialog, AFailedExportStoresTheOptionsAndShowsTheDialogAgainUnchanged) {
  // Neither "missing" nor "parent" exists under the root, which makes the export fail.
  folders.ExportPath = root.string() + "/missing/parent/";
  frmExport d(prompts, settings, folders.ExportPath, kInstalled + "Media/");
  d.ShowForm(base);
  // The first step exports and fails, which brings the dialog back; the second step checks it and
  // closes it.
  int result = Run(d, {[&] {
                         d.includeCustomCheck->click();
                         d.includeCodeCheck->click();
                         d.exportButton->click();
                       },
                       [&] {
                         EXPECT_TRUE(d.includeCustomCheck->isChecked());
                         EXPECT_FALSE(d.includeCodeCheck->isChecked());
                         EXPECT_EQ(d.folderEdit->text().toStdString(), root.string() + "/missing/parent");
                         d.closeButton->click();
                       }});
  EXPECT_EQ(result, QDialog::Rejected);
  EXPECT_FALSE(d.Exported());
  ASSERT_EQ(prompts.Messages().size(), 1u);
  EXPECT_EQ(prompts.Messages()[0].rfind("WARNING!! Unable to export tree.", 0), 0u) << prompts.Messages()[0];
  EXPECT_TRUE(settings.SettingBool("IncludeCustom", false));
  EXPECT_FALSE(settings.SettingBool("IncludeCode", true));
}

// The tree's folder is the export folder and its label: a label that is no single folder name
// (a file named "...tree" gives "..") would put the export into the export folder's parent.
TEST_F(ExportDialog, ALabelThatIsNoFolderNameIsRefusedAndNothingIsWritten) {
  fs::create_directories(exports + "inner/");
  folders.ExportPath = exports + "inner/";
  for (const char* label : {"..", ".", ""}) {
    SCOPED_TRACE(label);
    prompts.shown.clear();
    base->setValue("Label", label);
    frmExport d(prompts, settings, folders.ExportPath, kInstalled + "Media/");
    d.ShowForm(base);
    EXPECT_EQ(Run(d, {[&] { d.exportButton->click(); }, [&] { d.closeButton->click(); }}), QDialog::Rejected);
    EXPECT_FALSE(d.Exported());
    ASSERT_EQ(prompts.Messages().size(), 1u);
    EXPECT_EQ(prompts.Messages()[0], "WARNING!! Unable to export tree.\r\nReason: The tree's name [" +
                                         std::string(label) +
                                         "] cannot name a folder in the export folder. Save the tree under "
                                         "another name and export it again.");
    // With ".." the tree's folder would resolve to the exports folder, and with "." or an empty
    // label to "inner" itself, so both places are checked.
    EXPECT_FALSE(fs::exists(exports + "tree.html"));
    EXPECT_FALSE(fs::exists(exports + "inner/tree.html"));
  }
}

TEST_F(ExportDialog, CloseStoresNothing) {
  frmExport d(prompts, settings, folders.ExportPath, kInstalled + "Media/");
  d.ShowForm(base);
  const std::string before = settings.IniText();
  Run(d, {[&] {
    d.includeCustomCheck->click();
    d.close();
  }});
  EXPECT_EQ(settings.IniText(), before);
  EXPECT_FALSE(fs::exists(exports + "My Menu"));
}

TEST_F(ExportDialog, ABrowsedFolderServesForTheRestOfTheRunOnly) {
  const std::string chosen = root.string() + "/Chosen";
  fs::create_directories(chosen);
  // The answers are used in order: the empty one stands for a cancelled browse, the second for a
  // chosen folder.
  prompts.folders = {"", chosen + "/"};
  {
    frmExport d(prompts, settings, folders.ExportPath, kInstalled + "Media/");
    d.ShowForm(base);
    d.show();
    QTest::mouseClick(d.browseButton, Qt::LeftButton, {}, {5, 5}); // cancelled
    EXPECT_EQ(d.folderEdit->text().toStdString(), root.string() + "/Exports");
    EXPECT_EQ(folders.ExportPath, exports);
    QTest::mouseClick(d.browseButton, Qt::LeftButton, {}, {5, 5});
    EXPECT_EQ(d.folderEdit->text().toStdString(), chosen);
    EXPECT_EQ(folders.ExportPath, chosen + "/");
    // Run counts Show events, and a dialog that is already visible would not send one from exec().
    d.hide();
    Run(d, {[&] { d.exportButton->click(); }});
    EXPECT_TRUE(fs::exists(chosen + "/My Menu/tree.html"));
  }
  frmExport next(prompts, settings, folders.ExportPath, kInstalled + "Media/");
  next.ShowForm(base);
  EXPECT_EQ(next.folderEdit->text().toStdString(), chosen);
  // The choice lives in folders.ExportPath alone, which is why a new dialog sees it and the
  // settings text does not.
  EXPECT_EQ(settings.IniText().find("Chosen"), std::string::npos);
  folders = modMain::InitPaths().value; // as after a restart
  next.ShowForm(base);
  EXPECT_EQ(next.folderEdit->text().toStdString() + "/", folders.TreesPath + "Export/");
}
