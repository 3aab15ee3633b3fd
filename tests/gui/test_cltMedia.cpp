/*
 * Exercises an image field against a scratch library of GIF headers and small SVGs, covering the
 * text it shows, the value it reads back, clearing, browsing and layout. Tests that assign a value
 * first set the media folder, then the category and dimensions, so a name can be looked up under
 * that category. Answers to questions are queued in the shared fake prompts before a click. A
 * handler for the modal library window is likewise scheduled before the click, which does not
 * return until that window closes.
 */
#include "gui/MediaLibraryFixture.h"
#include "gui/media/frmMedia.h"
#include "gui/ui/cltMedia.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <filesystem>

namespace {

// Supplies the library files that the cases name: usable pictures, one in another category, and an
// SVG holding a script element.
class MediaField : public MediaLibraryFixture {
protected:
  void SetUp() override {
    MediaLibraryFixture::SetUp();
    // GifHeader takes width before height, whereas the field shows height first: logo, written as
    // 30 by 40, reads "40x30".
    GifHeader(Category("Bullet Icons") + "arrow.gif", 16, 16);
    GifHeader(Category("Bullet Icons") + "wide.gif", 16, 20); // 20 high, 16 wide
    GifHeader(Category("Menu Pictures") + "logo.gif", 30, 40);
    Text(Category("Bullet Icons") + "page.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1em\" height=\"1em\"/>");
    Text(Category("Bullet Icons") + "run.svg",
         "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"16\"><script/></svg>");
  }
  // The point (5, 5) lies inside the 20 by 19 area that each image occupies.
  void Click(QWidget* image) { QTest::mouseClick(image, Qt::LeftButton, {}, QPoint(5, 5)); }
};

} // namespace

TEST_F(MediaField, ValueRules) {
  // The value read back keeps the file name even when the file is missing or rejected; only the
  // shown text reports the problem. Folder parts are replaced, so "..\..\outside.gif" reads back
  // as "Bullet Icons\outside.gif".
  struct {
    const char *assigned, *text, *read;
  } cases[] = {
      {"", "(Blank)", ""},
      {"Bullet Icons\\arrow.gif", "arrow (GIF, 16x16)", "Bullet Icons\\arrow.gif"},
      // The category part always comes from the field's own category.
      {"Menu Pictures\\logo.gif", "logo (GIF, 40x30)", "Bullet Icons\\logo.gif"},
      {"Bullet Icons\\gone.gif", "gone (Image Not Found)", "Bullet Icons\\gone.gif"},
      {"Bullet Icons\\page.svg", "page (SVG, 16x16)", "Bullet Icons\\page.svg"},
      {"Bullet Icons\\run.svg", "run (Invalid Image File)", "Bullet Icons\\run.svg"},
      {"..\\..\\outside.gif", "outside (Image Not Found)", "Bullet Icons\\outside.gif"},
  };
  for (const auto& c : cases) {
    cltMedia field(prompts);
    field.setMediaFolder(media);
    // Assigning does not enforce these dimensions: logo is 40x30 and is still accepted.
    field.Inititialize("Bullet Icons", "16x16");
    // Starting from a valid image proves that each assignment replaces the earlier state;
    // otherwise the empty case could pass on an untouched field.
    field.setValue("Bullet Icons\\arrow.gif");
    field.setValue(c.assigned);
    EXPECT_EQ(field.nameEdit->text().toStdString(), c.text) << c.assigned;
    EXPECT_EQ(field.Value(), c.read) << c.assigned;
  }

  // A file deleted after it was assigned keeps its value.
  cltMedia field(prompts);
  field.setMediaFolder(media);
  field.Inititialize("Bullet Icons", "0x0");
  field.setValue("Bullet Icons\\arrow.gif");
  std::filesystem::remove(Category("Bullet Icons") + "arrow.gif");
  // Assigning the field its own value makes it look at the disk again, so the text changes while
  // the value stays.
  field.setValue(field.Value());
  EXPECT_EQ(field.nameEdit->text(), "arrow (Image Not Found)");
  EXPECT_EQ(field.Value(), "Bullet Icons\\arrow.gif");
}

// A field too narrow for its text shows where the text starts, the image's name, not its size.
TEST_F(MediaField, ANarrowFieldShowsTheStartOfItsTextAndAllOfItAsATip) {
  GifHeader(Category("Bullet Icons") + "triangle_closed_long_name.gif", 16, 16);
  cltMedia field(prompts);
  field.setMediaFolder(media);
  field.Inititialize("Bullet Icons", "0x0");
  field.resize(90, 21);
  field.show();
  field.setValue("Bullet Icons\\triangle_closed_long_name.gif");
  const QString text = "triangle_closed_long_name (GIF, 16x16)";
  EXPECT_EQ(field.nameEdit->text(), text);
  EXPECT_EQ(field.nameEdit->cursorPosition(), 0);
  // A cursor at position 0 that is drawn within 8 pixels of the left edge shows that the text has
  // not scrolled.
  EXPECT_LT(field.nameEdit->inputMethodQuery(Qt::ImCursorRectangle).toRect().left(), 8)
      << "the text is scrolled away from its start";
  EXPECT_EQ(field.nameEdit->toolTip(), text);
  // Wide enough for the whole text beside its two images when there is room.
  EXPECT_GE(field.sizeHint().width(), field.nameEdit->fontMetrics().horizontalAdvance(text) + 40);
}

TEST_F(MediaField, ClearAsksAndOnlyYesBlanks) {
  cltMedia field(prompts);
  field.setMediaFolder(media);
  field.Inititialize("Bullet Icons", "0x0");
  field.setValue("Bullet Icons\\arrow.gif");
  field.show();
  // Answers are used in order, so the first click is refused and the second confirmed.
  prompts.answers = {PromptAnswer::No, PromptAnswer::Yes};
  Click(field.clearImage);
  EXPECT_EQ(field.Value(), "Bullet Icons\\arrow.gif");
  Click(field.clearImage);
  EXPECT_EQ(field.Value(), "");
  EXPECT_EQ(field.nameEdit->text(), "(Blank)");
  // Stops the test here if a question is missing, before the entries are indexed.
  ASSERT_EQ(prompts.shown.size(), 2u);
  EXPECT_EQ(prompts.shown[0].text, "Are you sure you want to clear this image field?");
  EXPECT_EQ(prompts.shown[0].icon, PromptIcon::Question);
  EXPECT_EQ(prompts.shown[0].buttons, PromptButtons::YesNo);
}

TEST_F(MediaField, DisabledFieldIgnoresBothImages) {
  cltMedia field(prompts);
  field.setMediaFolder(media);
  field.Inititialize("Bullet Icons", "0x0");
  field.setValue("Bullet Icons\\arrow.gif");
  field.setEnabled(false);
  // 14737632 is 0xE0E0E0; its three bytes are equal, so this check does not depend on red and blue
  // order.
  field.setBackColor(14737632);
  field.show();
  EXPECT_FALSE(field.Enabled());
  EXPECT_FALSE(field.nameEdit->isEnabled());
  EXPECT_EQ(field.nameEdit->palette().color(QPalette::Base), QColor(0xE0, 0xE0, 0xE0));
  // Should a library window open anyway, close it so the failure shows instead of a hang.
  bool opened = false;
  // A modal window would run its own event loop inside the click, and this timer still fires there
  // to close it.
  QTimer guard;
  QObject::connect(&guard, &QTimer::timeout, [&] {
    if (QWidget* modal = QApplication::activeModalWidget()) {
      opened = true;
      modal->close();
    }
  });
  guard.start(10);
  Click(field.browseImage);
  Click(field.clearImage);
  EXPECT_FALSE(opened);
  EXPECT_TRUE(prompts.shown.empty()); // FakePrompts also fails on an unexpected question
  EXPECT_EQ(field.Value(), "Bullet Icons\\arrow.gif");
}

TEST_F(MediaField, BrowseOpensTheLibraryOnTheFieldsCategory) {
  cltMedia field(prompts, true);
  field.setMediaFolder(media);
  // Height comes first and 0 leaves the width free, so wide passes at 20 high and 16 wide.
  field.Inititialize("Bullet Icons", "20x0");
  field.setValue("Bullet Icons\\arrow.gif");
  field.show();

  // Cancel leaves the field as it was.
  WhenModal([](QWidget* modal) {
    auto* dialog = qobject_cast<frmMedia*>(modal);
    // A failed assertion leaves only this handler; WhenModal then closes the window, so the click
    // can still return.
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->Value(), "Bullet Icons\\arrow.gif"); // the current value is preselected
    EXPECT_EQ(dialog->ForcedDimensions(), "20x0");
    EXPECT_FALSE(dialog->categoryCombo->isEnabled());
    dialog->closeButton->click();
  });
  Click(field.browseImage);
  EXPECT_EQ(field.Value(), "Bullet Icons\\arrow.gif");

  // The size check holds with the setting on: arrow is refused, wide is taken.
  WhenModal([](QWidget* modal) {
    auto* dialog = qobject_cast<frmMedia*>(modal);
    ASSERT_NE(dialog, nullptr);
    dialog->selectButton->click(); // arrow, 16 high
    // A refused choice must keep the library open, so that another image can be picked in the same
    // visit.
    EXPECT_TRUE(dialog->isVisible());
    // If the name is not found, value(0) gives a null item instead of reading past the end of the
    // list.
    dialog->imageList->setCurrentItem(dialog->imageList->findItems("wide", Qt::MatchExactly).value(0));
    dialog->selectButton->click();
  });
  Click(field.browseImage);
  EXPECT_EQ(field.Value(), "Bullet Icons\\wide.gif");
  EXPECT_EQ(field.nameEdit->text(), "wide (GIF, 20x16)");
  // The single message belongs to arrow's refusal; choosing wide adds none.
  ASSERT_EQ(prompts.Messages().size(), 1u);
  EXPECT_EQ(prompts.Messages()[0].rfind("The height of the image you whish to select must be 20 pixels", 0), 0u);
}

TEST_F(MediaField, ImagesStayAtTheRightEdge) {
  cltMedia field(prompts);
  field.setMediaFolder(media);
  field.resize(200, 50);
  field.show();
  // Two images of 20 pixels each take the right end of 200, at 180 and 160, leaving 160 for the
  // text.
  EXPECT_EQ(field.clearImage->geometry(), QRect(180, 0, 20, 19));
  EXPECT_EQ(field.browseImage->geometry(), QRect(160, 0, 20, 19));
  EXPECT_EQ(field.nameEdit->geometry().topLeft(), QPoint(0, 0));
  EXPECT_EQ(field.nameEdit->width(), 160);
  EXPECT_EQ(field.height(), field.nameEdit->height()); // the field is as high as its text box
  // Resizing while shown must lay the parts out again: 120 less 40 leaves 80 for the text.
  field.resize(120, 50);
  EXPECT_EQ(field.clearImage->x(), 100);
  EXPECT_EQ(field.nameEdit->width(), 80);
}
