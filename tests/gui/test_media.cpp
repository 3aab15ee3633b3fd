/*
 * Drives the media library dialog through its widgets and checks what a user would see, with a
 * folder of files on disk to list and fake prompts standing in for message and file boxes. A test
 * builds frmMedia, gives it the media folder and, where needed, a category, a required size and a
 * current value, then clicks. Calling setSelected, even with an empty text, puts the dialog in
 * selection mode; without it the dialog browses. Values are paths relative to the media folder
 * with a backslash, and sizes are written height first. Windows that block are examined by a
 * callback registered with WhenModal before the action that opens them. Two tests check the list
 * lookup and the picture loader without the dialog.
 */
#include "core/app/clsIniFile.h"
#include "core/app/modMain.h"
#include "gui/MediaLibraryFixture.h"
#include "gui/media/frmMedia.h"
#include "gui/media/frmView.h"
#include "gui/base/modList.h"
#include "gui/base/modPicture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <chrono>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// The rows as shown, "Name Format" each, top to bottom.
std::vector<std::string> Rows(const frmMedia& dialog) {
  // Walks the top-level items by index, so the result carries the current sort order and a
  // comparison with it checks order as well as content.
  std::vector<std::string> rows;
  for (int i = 0; i < dialog.imageList->topLevelItemCount(); ++i) {
    QTreeWidgetItem* row = dialog.imageList->topLevelItem(i);
    rows.push_back((row->text(0) + " " + row->text(1)).toStdString());
  }
  return rows;
}

std::string HighlightedName(const frmMedia& dialog) {
  auto rows = dialog.imageList->selectedItems();
  return rows.isEmpty() ? std::string("<none>") : rows.first()->text(0).toStdString();
}

// The name must match exactly one row: "arrow" stands for both a GIF and a PNG here and would
// fail. The ASSERT leaves only this helper, so after a failure the calling test goes on with
// whatever row was highlighted before.
void Highlight(frmMedia& dialog, const QString& name) {
  auto rows = dialog.imageList->findItems(name, Qt::MatchExactly, 0);
  ASSERT_EQ(rows.size(), 1) << name.toStdString();
  dialog.imageList->setCurrentItem(rows.first());
}

// A double-click as the user makes it: a click, then the second press.
void DoubleClick(QTreeWidget* list, QTreeWidgetItem* row) {
  // visualItemRect gives viewport coordinates, so the clicks go to the viewport and not to the
  // list widget itself. The row has to be laid out and in view for its centre to hit it.
  QPoint at = list->visualItemRect(row).center();
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}

// Aims at the middle of the section, because a press near its edge would grab the column border
// for resizing instead of sorting.
void ClickHeader(QTreeWidget* list, int column) {
  QHeaderView* header = list->header();
  QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2);
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
}

// Shared ending of both size messages: the width message closes with the same sentence as the
// height one. The calling test puts the required number in front of it.
const std::string kHeightTail =
    " pixels for the current tree.\r\nThis is defined by the 'Height of Each Item' value in the main tree "
    "properties.";

// Fills "Bullet Icons" with names chosen for sorting: one of digits, one with a capital that must
// still come last, and "arrow" in two formats. Each readable picture has a size of its own, so a
// row's text tells which file was measured.
class MediaDialog : public MediaLibraryFixture {
protected:
  void SetUp() override {
    MediaLibraryFixture::SetUp();
    std::string icons = Category("Bullet Icons");
    GifHeader(icons + "arrow.gif", 16, 16);
    Picture(icons + "arrow.png", 9, 9);
    GifHeader(icons + "2024.gif", 12, 12);
    Picture(icons + "Zeta.jpg", 20, 20);
    // The one picture that is not square, and so the one that can reveal swapped sides: it must be
    // listed as 20x16, height before width.
    Picture(icons + "beta.bmp", 16, 20); // 16 wide, 20 high
    // The two text files part the rules: notes.gif has a listed extension and gets a row marked
    // invalid, while readme.txt is left out by its extension.
    Text(icons + "notes.gif", "not a picture");
    Text(icons + "readme.txt", "not listed");
  }
};

} // namespace

// Neither setLibrary nor setSelected is called, so this pins the defaults: first category,
// category list open to change, no Select button and no forced size.
TEST_F(MediaDialog, BrowseModeListsTheFirstCategorySortedByName) {
  frmMedia dialog(prompts, false);
  dialog.setMediaFolder(media);
  dialog.show();
  EXPECT_EQ(dialog.windowTitle(), "Media Library");
  EXPECT_EQ(dialog.categoryCombo->currentText(), "Bullet Icons");
  EXPECT_EQ(dialog.categoryCombo->count(), 3);
  EXPECT_TRUE(dialog.categoryCombo->isEnabled());
  EXPECT_FALSE(dialog.selectButton->isVisible());
  EXPECT_EQ(dialog.closeButton->text(), "&Close");
  // A zero stands for no demand on that side, so "0x0" accepts a picture of whatever size.
  EXPECT_EQ(dialog.ForcedDimensions(), "0x0");
  EXPECT_EQ(Rows(dialog), (std::vector<std::string>{"2024 (GIF, 12x12)", "arrow (GIF, 16x16)", "arrow (PNG, 9x9)",
                                                    "beta (BMP, 20x16)", "notes (Invalid Image File)",
                                                    "Zeta (JPG, 20x20)"}));
  // The first row added (the first ".gif" file) is highlighted, not the first one shown.
  EXPECT_EQ(dialog.Value(), "Bullet Icons\\2024.gif");
  EXPECT_EQ(dialog.Dimensions(), "12x12");
  // A header-only GIF cannot be drawn: the preview stays empty and nothing fails.
  EXPECT_TRUE(dialog.previewPicture->pixmap().isNull());
  // Zeta.jpg is a complete picture, unlike the GIF highlighted first, so the empty preview above
  // comes from the file and not from a preview that never draws.
  Highlight(dialog, "Zeta");
  EXPECT_FALSE(dialog.previewPicture->pixmap().isNull());

  // With no row to act on, the value is empty and both the buttons and their menu entries are
  // disabled. Delete and View are then called directly, past the disabled buttons, to show that
  // they check for a row themselves.
  dialog.categoryCombo->setCurrentIndex(1); // Menu Pictures, empty
  EXPECT_TRUE(Rows(dialog).empty());
  EXPECT_EQ(dialog.Value(), "");
  EXPECT_FALSE(dialog.viewButton->isEnabled());
  EXPECT_FALSE(dialog.deleteButton->isEnabled());
  EXPECT_FALSE(dialog.mnuView->isEnabled());
  EXPECT_FALSE(dialog.mnuDelete->isEnabled());
  dialog.Delete(); // nothing highlighted: no question
  dialog.View();
  EXPECT_TRUE(prompts.shown.empty());

  dialog.closeButton->click();
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_FALSE(dialog.IsOk());
}

// The dialog keeps one sort column and one direction. A click on the current column flips the
// direction; a click on another column changes the column and leaves the direction alone.
TEST_F(MediaDialog, ColumnClickFlipsOnlyTheCurrentSortColumn) {
  frmMedia dialog(prompts, false);
  dialog.setMediaFolder(media);
  dialog.show();
  const auto byName = Rows(dialog);
  ClickHeader(dialog.imageList, 0);
  // The expected order is the exact reverse, with the two "arrow" rows swapped as well, so rows of
  // equal name must also turn round when the direction flips.
  auto reversed = byName;
  std::reverse(reversed.begin(), reversed.end());
  EXPECT_EQ(Rows(dialog), reversed);
  ClickHeader(dialog.imageList, 0);
  EXPECT_EQ(Rows(dialog), byName);

  ClickHeader(dialog.imageList, 1); // another column: becomes the sort column, order kept
  EXPECT_EQ(dialog.imageList->property("SortKey").toInt(), 1);
  EXPECT_EQ(dialog.imageList->header()->sortIndicatorOrder(), Qt::AscendingOrder);
  // The second column sorts as text: "(BMP" comes before "(GIF", "(Invalid", "(JPG" and "(PNG".
  // That puts beta on top ascending and the PNG arrow on top after the next click.
  EXPECT_EQ(Rows(dialog).front(), "beta (BMP, 20x16)");
  ClickHeader(dialog.imageList, 1);
  EXPECT_EQ(Rows(dialog).front(), "arrow (PNG, 9x9)");
  ClickHeader(dialog.imageList, 0); // back to names, still descending
  EXPECT_EQ(Rows(dialog), reversed);
  dialog.RefreshList(); // a refresh keeps the rule
  EXPECT_EQ(Rows(dialog), reversed);
}

TEST_F(MediaDialog, LibraryChoosesTheCategoryOrNone) {
  // Lies in the media folder itself, beside the category folders. It is the one row expected once
  // no category matches.
  GifHeader(media + "202.gif", 1, 1);
  // Removed before the dialog is built, yet the category keeps its place at index 2: the entries
  // do not depend on which folders exist.
  fs::remove_all(media + "Backgrounds");
  frmMedia dialog(prompts, false);
  dialog.setMediaFolder(media);
  // Matching ignores outer spaces and case, so this finds "Menu Pictures" at index 1.
  dialog.setLibrary("  menu PICTURES ");
  EXPECT_EQ(dialog.categoryCombo->currentIndex(), 1);
  dialog.setLibrary("Backgrounds"); // its folder is missing: an empty list, no failure
  EXPECT_EQ(dialog.categoryCombo->currentIndex(), 2);
  EXPECT_TRUE(Rows(dialog).empty());
  // An unknown name clears the category to -1 and lists the media folder itself. Files in the
  // category folders below it do not appear, and the value has no folder part.
  dialog.setLibrary("Treelines");
  EXPECT_EQ(dialog.categoryCombo->currentIndex(), -1);
  EXPECT_EQ(Rows(dialog), (std::vector<std::string>{"202 (GIF, 1x1)"}));
  EXPECT_EQ(dialog.Value(), "202.gif"); // relative to the media folder, like any media value
  EXPECT_TRUE(prompts.shown.empty());
}

TEST_F(MediaDialog, SelectionModePreselectsTheCurrentValue) {
  // Each case gives the value set, the row highlighted, the value read back and the label.
  // Matching ignores case, but the value comes back in the spelling on disk: "bullet
  // icons\\ZETA.JPG" returns as "Bullet Icons\\Zeta.jpg". The extension counts, as arrow.png must
  // not land on arrow.gif. A missing or empty value falls back to 2024, the first row added.
  struct {
    const char* value;
    const char* highlighted;
    const char* valueRead;
    const char* label;
  } cases[] = {
      {"Bullet Icons\\beta.bmp", "beta", "Bullet Icons\\beta.bmp", "beta (BMP, 20x16)"},
      {"Bullet Icons\\2024.gif", "2024", "Bullet Icons\\2024.gif", "2024 (GIF, 12x12)"},
      {"Bullet Icons\\arrow.png", "arrow", "Bullet Icons\\arrow.png", "arrow (PNG, 9x9)"},
      {"bullet icons\\ZETA.JPG", "Zeta", "Bullet Icons\\Zeta.jpg", "Zeta (JPG, 20x20)"},
      {"Bullet Icons\\gone.gif", "2024", "Bullet Icons\\2024.gif", "gone (Image Not Found)"},
      {"", "2024", "Bullet Icons\\2024.gif", " (Image Not Found)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    frmMedia dialog(prompts, false);
    dialog.setMediaFolder(media);
    dialog.setLibrary("Bullet Icons");
    // The required size plays no part in preselection: beta, at 20x16, is highlighted all the
    // same.
    dialog.setForcedDimensions("16x16");
    dialog.setSelected(c.value);
    dialog.show();
    EXPECT_FALSE(dialog.categoryCombo->isEnabled());
    EXPECT_TRUE(dialog.selectButton->isVisible());
    EXPECT_TRUE(dialog.selectButton->isDefault());
    EXPECT_EQ(dialog.closeButton->text(), "&Cancel");
    EXPECT_EQ(HighlightedName(dialog), c.highlighted);
    EXPECT_EQ(dialog.Value(), c.valueRead);
    // For a value whose file is missing, the label still speaks of that value and not of the row
    // highlighted in its place. An empty value leaves an empty name, hence the leading space in "
    // (Image Not Found)".
    EXPECT_EQ(dialog.descriptionLabel->text().toStdString(), c.label);
  }
}

TEST_F(MediaDialog, SelectChecksTheSizeOnlyWhenForced) {
  const std::string height = "The height of the image you whish to select must be ";
  const std::string width = "The width of the image you whish to select must be ";
  // The required size reads height, then width. For beta, 20 high and 16 wide, "20x20" fails on
  // the width while "20x0" passes because the zero drops that check. The height is checked first,
  // so 2024, wrong in both, gets the height message. A file with no readable size fails a nonzero
  // demand but passes "0x0".
  struct {
    bool force;
    const char *required, *row;
    std::string message;
  } cases[] = {
      {false, "20x20", "notes", ""},                   // anything goes, an invalid file too
      {true, "20x20", "beta", width + "20" + kHeightTail}, // 20 high, 16 wide
      {true, "20x0", "beta", ""},
      {true, "20x20", "Zeta", ""},
      {true, "20x20", "2024", height + "20" + kHeightTail}, // wrong in both: the height is named
      {true, "0x0", "notes", ""},
      {true, "20x0", "notes", height + "20" + kHeightTail},  // no size found
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.row) + " " + c.required);
    // New prompts for each case keep its messages apart from the others. They are declared before
    // the dialog and so are destroyed after it.
    FakePrompts fake;
    frmMedia dialog(fake, c.force);
    dialog.setMediaFolder(media);
    dialog.setLibrary("Bullet Icons");
    dialog.setForcedDimensions(c.required);
    // Switches the dialog to selection mode, which highlights 2024; the row under test therefore
    // has to be highlighted afterwards.
    dialog.setSelected("");
    dialog.show();
    Highlight(dialog, c.row);
    dialog.selectButton->click();
    if (c.message.empty()) {
      EXPECT_TRUE(fake.shown.empty());
      EXPECT_TRUE(dialog.IsOk());
      EXPECT_FALSE(dialog.isVisible());
    } else {
      // An ASSERT, as the next line indexes the first prompt and must not run if none was shown.
      // After a refusal the dialog stays open, so another picture can be chosen.
      ASSERT_EQ(fake.Messages(), std::vector<std::string>{c.message});
      EXPECT_EQ(fake.shown[0].icon, PromptIcon::Information);
      EXPECT_FALSE(dialog.IsOk());
      EXPECT_TRUE(dialog.isVisible());
    }
  }
}

TEST_F(MediaDialog, SelectWithoutARowAndCancel) {
  frmMedia dialog(prompts, true);
  dialog.setMediaFolder(media);
  // This category holds no files, so Select has no row to take and must explain that instead of
  // accepting.
  dialog.setLibrary("Menu Pictures");
  dialog.setSelected("");
  dialog.show();
  dialog.selectButton->click();
  EXPECT_EQ(prompts.Messages(),
            std::vector<std::string>{"You must highlight an image from the list above to select it.\r\n"
                                     "If not images are displayed, you must import them using the import button "
                                     "above."});
  EXPECT_TRUE(dialog.isVisible());
  dialog.closeButton->click(); // "&Cancel"
  EXPECT_FALSE(dialog.IsOk());
  EXPECT_FALSE(dialog.isVisible());

  frmMedia closed(prompts, false);

  closed.setMediaFolder(media);
  // A row is preselected here, so a false IsOk comes from the way the window was closed and not
  // from an empty list.
  closed.setSelected("Bullet Icons\\arrow.gif");
  closed.show();
  closed.close(); // the close box counts as Cancel
  EXPECT_FALSE(closed.IsOk());
}

TEST_F(MediaDialog, DoubleClickSelectsOrViews) {
  frmMedia select(prompts, false);
  select.setMediaFolder(media);
  select.setSelected("Bullet Icons\\beta.bmp");
  select.show();
  // The preselected row is already current, so the click does not change the choice; the
  // double-click alone accepts it, as Select would.
  DoubleClick(select.imageList, select.imageList->currentItem());
  EXPECT_TRUE(select.IsOk());
  EXPECT_EQ(select.Value(), "Bullet Icons\\beta.bmp");

  frmMedia browse(prompts, false);

  browse.setMediaFolder(media);
  browse.show();
  Highlight(browse, "Zeta");
  bool viewed = false;
  // Registered before the double-click, because the image view is modal and the call that opens it
  // returns only after it has closed. A wrong window type makes the ASSERT leave the callback
  // before viewed is set, which then fails the check after the double-click too.
  WhenModal([&](QWidget* modal) {
    auto* view = qobject_cast<frmView*>(modal);
    ASSERT_NE(view, nullptr);
    viewed = true;
    EXPECT_EQ(view->windowTitle(), "Image View");
    EXPECT_EQ(view->image->pixmap().size(), QSize(20, 20));
    view->resize(300, 200); // the picture always fills the window
    // Lets the pending resize reach the layout before the geometry is read. The picture's area
    // must equal the whole window, with no margin.
    QApplication::processEvents();
    EXPECT_EQ(view->image->geometry(), view->rect());
  });
  DoubleClick(browse.imageList, browse.imageList->currentItem());
  EXPECT_TRUE(viewed);
  EXPECT_FALSE(browse.IsOk());
}

TEST_F(MediaDialog, ViewOfAnUndrawableFileShowsAnEmptyWindow) {
  frmMedia dialog(prompts, false);
  dialog.setMediaFolder(media);
  dialog.show();
  Highlight(dialog, "notes");
  // Without this flag the test would pass even if no window opened, since the check on the empty
  // picture sits inside the callback.
  bool viewed = false;
  WhenModal([&](QWidget* modal) {
    viewed = true;
    EXPECT_TRUE(static_cast<frmView*>(modal)->image->pixmap().isNull());
  });
  dialog.mnuView->trigger();
  EXPECT_TRUE(viewed);
}

TEST_F(MediaDialog, RightButtonReleaseOpensThePopupMenu) {
  frmMedia dialog(prompts, false);
  dialog.setMediaFolder(media);
  dialog.show();
  EXPECT_EQ(dialog.mnuMedia->title(), "Media");
  QStringList entries;
  // Separators have no text to compare, so they are written as "-" to keep their place in the
  // expected order.
  for (QAction* a : dialog.mnuMedia->actions()) entries << (a->isSeparator() ? "-" : a->text());
  EXPECT_EQ(entries, (QStringList{"View", "Delete", "-", "Import"}));
  // Only the release is sent, with no press before it, so the menu must hang on the release.
  // Control returns here while the menu is still open, so it has to be shown without waiting for a
  // choice.
  QTest::mouseRelease(dialog.imageList->viewport(), Qt::RightButton, {}, QPoint(5, 5));
  EXPECT_TRUE(dialog.mnuMedia->isVisible());
  EXPECT_TRUE(dialog.mnuView->isEnabled());
  dialog.mnuMedia->close();
}

TEST_F(MediaDialog, DeleteAsksFirst) {
  const std::string question =
      "WARNING: Deleting this file will cause missing file references in trees that use this file.\r\n\r\n"
      "Are you sure you want to delete this file?";
  frmMedia dialog(prompts, false);
  dialog.setMediaFolder(media);
  dialog.show();
  Highlight(dialog, "beta");
  // Answers are taken in order: No for the button, then Yes for the menu entry. The first must
  // leave both file and highlight alone; the second removes the file and takes the rows from six
  // to five.
  prompts.answers = {PromptAnswer::No, PromptAnswer::Yes};
  dialog.deleteButton->click();
  EXPECT_TRUE(fs::exists(Category("Bullet Icons") + "beta.bmp"));
  EXPECT_EQ(HighlightedName(dialog), "beta");
  dialog.mnuDelete->trigger();
  EXPECT_FALSE(fs::exists(Category("Bullet Icons") + "beta.bmp"));
  EXPECT_EQ(Rows(dialog).size(), 5u);
  ASSERT_EQ(prompts.shown.size(), 2u);
  for (const auto& shown : prompts.shown) {
    EXPECT_EQ(shown.text, question);
    EXPECT_EQ(shown.icon, PromptIcon::Question);
    EXPECT_EQ(shown.buttons, PromptButtons::YesNo);
  }
}

TEST_F(MediaDialog, ImportReportsEachProblemOnce) {
  const std::string src = root + "incoming/";
  fs::create_directory(src);
  Picture(src + "new.png", 4, 3);
  Text(src + "a.gif", "no image");
  Text(src + "b.jpg", "no image either");
  // Clashes by name alone: this one is 1x1 while the arrow.gif in the library is 16x16.
  GifHeader(src + "arrow.gif", 1, 1);

  frmMedia dialog(prompts, false);

  dialog.setMediaFolder(media);
  dialog.setImportFolder("/imports/"); // the window hands on its import folder
  dialog.setLibrary("Menu Pictures");
  dialog.show();
  // One result is used up per import: a cancelled box, one file whose name is taken, then three
  // files of which only new.png is a picture. Files go to the category current at that moment,
  // which is why the test switches category between the imports.
  prompts.fileResults = {FileDialogResult{false, {}, 1}, FileDialogResult{true, {src + "arrow.gif"}, 1},
                         FileDialogResult{true, {src + "a.gif", src + "new.png", src + "b.jpg"}, 1}};
  dialog.importButton->click(); // cancelled: nothing happens
  EXPECT_TRUE(prompts.Messages().empty());

  dialog.categoryCombo->setCurrentIndex(0);
  dialog.mnuImport->trigger(); // arrow.gif is already in Bullet Icons
  dialog.categoryCombo->setCurrentIndex(1);
  dialog.importButton->click();

  // Each import gathers its failures into a single message, one line per file, and the cancelled
  // one adds none. A bad file does not stop the rest: new.png, between two refused ones, is still
  // imported and listed as 3x4, being 4 wide and 3 high.
  EXPECT_EQ(prompts.Messages(),
            (std::vector<std::string>{
                "There was a problem importing the image.\r\narrow.gif - Image already exists in media library.\r\n",
                "There was problems importing the images.\r\na.gif - Unrecognized or invalid image file.\r\n"
                "b.jpg - Unrecognized or invalid image file.\r\n"}));
  EXPECT_EQ(Rows(dialog), std::vector<std::string>{"new (PNG, 3x4)"});
  EXPECT_FALSE(fs::exists(Category("Menu Pictures") + "a.gif"));

  // The cancelled import asked for files too, so three requests are recorded for two messages.
  ASSERT_EQ(prompts.fileRequests.size(), 3u);
  const FileDialogRequest& r = prompts.fileRequests[0];
  EXPECT_EQ(r.title, "Import Images");
  EXPECT_EQ(r.filter, "GIF Image Format (*.GIF)|*.gif|JPG Image Format (*.JPG)|*.jpg|PNG Image Format "
                      "(*.PNG)|*.png|SVG Image Format (*.SVG)|*.svg|All Files (*.*)|*.*");
  EXPECT_TRUE(r.multiSelect);
  EXPECT_EQ(r.initialDir, "/imports/");
}

// An SVG is imported, listed with the size its svg element gives, drawn in the preview and the
// image view; one with script is refused with the reason, and the preview never draws it.
TEST_F(MediaDialog, ImportsAndDrawsSvgAndRefusesScriptedOnes) {
  const std::string src = root + "incoming/";
  fs::create_directory(src);
  const std::string ns = "xmlns=\"http://www.w3.org/2000/svg\"";
  // Has no width or height, so its size must come from the viewBox: 16 wide and 20 high, listed as
  // 20x16.
  Text(src + "page.svg", "<svg " + ns + " viewBox=\"0 0 16 20\"><rect width=\"16\" height=\"20\" fill=\"#808080\"/></svg>");
  Text(src + "run.svg", "<svg " + ns + " viewBox=\"0 0 16 16\"><script>alert(1)</script></svg>");
  // Written straight into the category folder, so it never passes the import check. It holds its
  // script in an onload attribute and not in a script element, and listing has to catch that form
  // as well.
  Text(Category("Bullet Icons") + "sneaked.svg", "<svg " + ns + " width=\"16\" height=\"16\" onload=\"x()\"/>");

  frmMedia dialog(prompts, false);
  dialog.setMediaFolder(media);
  dialog.show();
  prompts.fileResults = {FileDialogResult{true, {src + "page.svg", src + "run.svg"}, 1}};
  dialog.importButton->click();
  // The wording is the plural one although a single file failed: two files were chosen, whereas
  // the singular text in the test before came from a choice of one.
  EXPECT_EQ(prompts.Messages(),
            std::vector<std::string>{"There was problems importing the images.\r\nrun.svg - The SVG image holds a "
                                     "script, which would run when it is opened as a page.\r\n"});
  EXPECT_FALSE(fs::exists(Category("Bullet Icons") + "run.svg"));
  EXPECT_EQ(Rows(dialog), (std::vector<std::string>{"2024 (GIF, 12x12)", "arrow (GIF, 16x16)", "arrow (PNG, 9x9)",
                                                    "beta (BMP, 20x16)", "notes (Invalid Image File)",
                                                    "page (SVG, 20x16)", "sneaked (Invalid Image File)",
                                                    "Zeta (JPG, 20x20)"}));

  Highlight(dialog, "page");
  QApplication::processEvents();
  // Compared in device-independent units, so the check holds on a screen with more than one pixel
  // per unit. The grey rectangle fills the picture, so the point read next lies inside it at such
  // a ratio too.
  EXPECT_EQ(dialog.previewPicture->pixmap().deviceIndependentSize().toSize(), QSize(16, 20));
  EXPECT_EQ(dialog.previewPicture->pixmap().toImage().pixelColor(8, 10), QColor(0x80, 0x80, 0x80));
  bool viewed = false;
  WhenModal([&](QWidget* modal) {
    viewed = true;
    EXPECT_EQ(static_cast<frmView*>(modal)->image->pixmap().deviceIndependentSize().toSize(), QSize(16, 20));
  });
  dialog.mnuView->trigger();
  EXPECT_TRUE(viewed);

  // One put into the folder by hand is listed as invalid and not drawn.
  Highlight(dialog, "sneaked");
  QApplication::processEvents();
  // The preview showed page.svg a moment ago, so this also proves that the old picture is cleared
  // and not left standing.
  EXPECT_TRUE(dialog.previewPicture->pixmap().isNull());
}

// The outline's pictures: an SVG is drawn at the size asked, sharp on a dense screen.
TEST_F(MediaDialog, SvgPicturesAreDrawnAtTheSizeAskedForTheScreen) {
  const std::string file = Category("Bullet Icons") + "dot.svg";
  Text(file, "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 4 4\"><circle cx=\"2\" cy=\"2\" r=\"2\"/></svg>");
  // A size of 16 at ratio 2 gives 32 real pixels a side, 8 for each viewBox unit. The circle's
  // centre falls at pixel 16,16 and has the default black fill; the corner lies outside the circle
  // and stays transparent.
  QPixmap dense = modPicture::Load(file, QSize(16, 16), 2);
  EXPECT_EQ(dense.size(), QSize(32, 32));
  EXPECT_EQ(dense.devicePixelRatio(), 2);
  EXPECT_EQ(dense.toImage().pixelColor(16, 16), QColor(Qt::black));
  EXPECT_EQ(dense.toImage().pixelColor(0, 0).alpha(), 0);
  // Without a size, the SVG keeps its own 4x4. The JPG below, 20x20 on disk, is scaled down to the
  // size asked.
  EXPECT_EQ(modPicture::Load(file).size(), QSize(4, 4));
  EXPECT_EQ(modPicture::Load(Category("Bullet Icons") + "Zeta.jpg", QSize(16, 16)).size(), QSize(16, 16));
}

// Spaces are trimmed from the list entry as well as from the text sought, so "backgrounds" finds "
// Backgrounds ". The whole name has to match: "Bullet" finds nothing, and an empty text gives -1.
TEST(FindListIndex, TrimmedAndCaseBlind) {
  QComboBox list;
  list.addItems({"Bullet Icons", "Menu Pictures", " Backgrounds "});
  struct {
    const char* text;
    int index;
  } cases[] = {{"Bullet Icons", 0}, {"  MENU pictures", 1}, {"backgrounds", 2}, {"Bullet", -1}, {"", -1}};
  for (const auto& c : cases) EXPECT_EQ(modList::FindListIndex(&list, c.text), c.index) << c.text;
}

// Coming back from another window (the image view, a message, the file manager) reads the folder
// again, but a Select right afterwards must still take the row the user chose.
TEST_F(MediaDialog, ReturningToTheWindowRereadsTheFolderAndKeepsTheRow) {
  frmMedia dialog(prompts, false);
  dialog.setMediaFolder(media);
  dialog.setSelected("Bullet Icons\\arrow.gif");
  dialog.show();
  Highlight(dialog, "beta");
  // "added" sorts above "beta" and moves it from the fourth row to the fifth, so a highlight kept
  // by row number would land on an arrow instead.
  GifHeader(Category("Bullet Icons") + "added.gif", 2, 2);
  // The events are sent by hand, which runs the handlers at once and does not depend on the
  // desktop giving or taking focus.
  QEvent away(QEvent::WindowDeactivate), back(QEvent::WindowActivate);
  QApplication::sendEvent(&dialog, &away);
  QApplication::sendEvent(&dialog, &back);
  EXPECT_EQ(Rows(dialog).size(), 7u);
  EXPECT_EQ(HighlightedName(dialog), "beta");
  dialog.selectButton->click();
  EXPECT_EQ(dialog.Value(), "Bullet Icons\\beta.bmp");
}

// The images show as a list with small pictures or, with Icons, as large pictures in a grid: the
// same rows, one highlight, and the choice kept in the settings for the next dialog. A file that
// draws no picture shows none.
TEST_F(MediaDialog, ListOrIconViewOfThePicturesKeptInTheSettings) {
  clsIniFile settings;
  frmMedia dialog(prompts, false);
  dialog.setSettings(&settings);
  dialog.setMediaFolder(media);
  dialog.resize(500, 400);
  dialog.show();
  // Looks the row up afresh on every call, by the start of its name: rfind with position 0 can
  // match only at the beginning. A null result means no such row, which the ASSERTs below rule out
  // before the rows are used.
  auto row = [&](const std::string& name) -> QTreeWidgetItem* {
    for (int i = 0; i < dialog.imageList->topLevelItemCount(); ++i)
      if (dialog.imageList->topLevelItem(i)->text(0).toStdString().rfind(name, 0) == 0) return dialog.imageList->topLevelItem(i);
    return nullptr;
  };
  ASSERT_NE(row("beta"), nullptr);
  ASSERT_NE(row("notes"), nullptr);
  EXPECT_TRUE(row("notes")->icon(0).isNull()) << "no picture for a file that draws none";
  // List, icons and list again, so the switch is tried in both directions. The first case needs no
  // click and checks the state the dialog starts in.
  struct Case {
    bool icons;
    QAbstractItemView* view;
    int size;
  } cases[] = {{false, dialog.imageList, 16}, {true, dialog.iconList, 48}, {false, dialog.imageList, 16}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.icons);
    if (dialog.iconsCheck->isChecked() != c.icons) QTest::mouseClick(dialog.iconsCheck, Qt::LeftButton);
    EXPECT_EQ(dialog.IconView(), c.icons);
    // The fallback passed is the opposite of the value expected, so a setting that was never
    // stored fails here and cannot pass by luck.
    EXPECT_EQ(settings.SettingBool("MediaIconView", !c.icons), c.icons);
    EXPECT_TRUE(c.view->isVisible());
    EXPECT_EQ(c.view->iconSize(), QSize(c.size, c.size));
    // The middle is worked out from the picture received, as an icon may return one smaller than
    // the 48 asked for.
    const QImage shown = row("beta")->icon(0).pixmap(c.size, c.size).toImage(); // lossless, unlike a JPG
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(shown.pixelColor(shown.width() / 2, shown.height() / 2), QColor(Qt::darkGreen));
  }
  EXPECT_EQ(dialog.iconList->viewMode(), QListView::IconMode);

  // A click on an icon highlights its image for both views.
  QTest::mouseClick(dialog.iconsCheck, Qt::LeftButton);
  // The index comes from the tree's model and is handed to the icon list, which works because both
  // views share that model. The loop ended in list view, so the click above has just turned icons
  // on again.
  const QModelIndex beta = dialog.imageList->model()->index(dialog.imageList->indexOfTopLevelItem(row("beta")), 0);
  // Moves the highlight away from beta first, so the click on its icon has something to change.
  dialog.imageList->setCurrentItem(row("notes"));
  ASSERT_EQ(dialog.Value().find("beta"), std::string::npos);
  QTest::mouseClick(dialog.iconList->viewport(), Qt::LeftButton, {}, dialog.iconList->visualRect(beta).center());
  EXPECT_NE(dialog.Value().find("beta"), std::string::npos) << dialog.Value();
  EXPECT_EQ(dialog.imageList->currentItem(), row("beta"));

  // The next dialog opens as the last one was left.
  frmMedia next(prompts, false);
  // Shares the settings object of the first dialog, whose last click left icons on; no click is
  // made in this one.
  next.setSettings(&settings);
  next.setMediaFolder(media);
  EXPECT_TRUE(next.IconView());
  EXPECT_TRUE(next.iconsCheck->isChecked());
}

// A return to the window decodes only the pictures whose files changed: the others keep the
// picture they had, and a changed file shows its new one.
TEST_F(MediaDialog, ReturningToTheWindowDecodesOnlyChangedPictures) {
  frmMedia dialog(prompts, false);
  dialog.setMediaFolder(media);
  dialog.show();
  // Returns an empty icon when no row matches, so the ASSERT below catches a missing row as well
  // as a missing picture.
  auto icon = [&](const std::string& name) {
    for (int i = 0; i < dialog.imageList->topLevelItemCount(); ++i)
      if (dialog.imageList->topLevelItem(i)->text(0).toStdString().rfind(name, 0) == 0)
        return dialog.imageList->topLevelItem(i)->icon(0);
    return QIcon();
  };
  auto comeBack = [&] {
    QEvent away(QEvent::WindowDeactivate), back(QEvent::WindowActivate);
    QApplication::sendEvent(&dialog, &away);
    QApplication::sendEvent(&dialog, &back);
  };
  // Copies of a QIcon share one cache key, and a newly built icon gets another. An equal key after
  // coming back therefore shows that the picture was kept and not decoded again.
  const QIcon beta = icon("beta");
  ASSERT_FALSE(beta.isNull());
  comeBack();
  EXPECT_EQ(icon("beta").cacheKey(), beta.cacheKey()) << "an unchanged file was decoded again";

  const std::string file = Category("Bullet Icons") + "beta.bmp";
  Picture(file, 5, 3);
  // Pushes the file time two seconds on, since a rewrite this soon could fall within the file
  // system's time resolution and look unchanged.
  std::filesystem::last_write_time(file, std::filesystem::last_write_time(file) + std::chrono::seconds(2));
  comeBack();
  EXPECT_NE(icon("beta").cacheKey(), beta.cacheKey()) << "a changed file kept its old picture";
}
