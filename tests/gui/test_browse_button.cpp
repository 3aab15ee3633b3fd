/*
 * Drives a BrowseButton with simulated mouse events and checks the signal it raises, the prompt it
 * opens, its look, its geometry and its stored properties. The dialogs are answered by a
 * FakePrompts that each test loads beforehand; it also records what was asked, so a test can check
 * both the request and the value that comes back through ButtonClick. The fixture gives each test
 * a fresh button and prompts.
 */
#include "gui/web/BrowseButton.h"

#include "support/FakePrompts.h"

#include <QCursor>
#include <QDir>
#include <QLabel>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

namespace {

// Keeps a cancelled prompt apart from a click that raised nothing: value is empty in both, and
// only raised differs.
struct Clicked {
  bool raised;
  QString value;
};

class BrowseButtonTest : public ::testing::Test {
protected:
  // Presses at one point and releases at another; returns what ButtonClick carried, if raised.
  Clicked Click(QPoint press = {5, 5}, QPoint release = {5, 5}) {
    // The spy lives for one call, so signals of earlier clicks in the same test are not counted.
    QSignalSpy spy(&button, &BrowseButton::ButtonClick);
    QTest::mousePress(&button, Qt::LeftButton, {}, press);
    QTest::mouseRelease(&button, Qt::LeftButton, {}, release);
    if (spy.isEmpty()) return {false, {}};
    EXPECT_EQ(spy.size(), 1);
    return {true, spy.front().front().toString()};
  }
  FakePrompts prompts;
  // Declared after prompts because it is given their address; members are destroyed in reverse
  // order, so the button goes first.
  BrowseButton button{&prompts};
};

} // namespace

TEST_F(BrowseButtonTest, DefaultClickPicksAFolderTitledBrowse) {
  // One answer for each click, in order: the first loses its closing slash on the way out, the
  // empty one stands for a cancelled dialog.
  prompts.folders = {"/srv/Web/", ""};
  Clicked first = Click();
  ASSERT_TRUE(first.raised);
  EXPECT_EQ(first.value, "/srv/Web");
  ASSERT_EQ(prompts.shown.size(), 1u);
  EXPECT_EQ(prompts.shown[0].kind, "folder");
  EXPECT_EQ(prompts.shown[0].text, "Browse");
  Clicked cancelled = Click();
  EXPECT_TRUE(cancelled.raised);
  EXPECT_EQ(cancelled.value, "");
}

TEST_F(BrowseButtonTest, ReleasingOutsideRaisesNothing) {
  // The button is 21 pixels wide, so x = 60 lies past its right edge and x = -1 just before its
  // left one.
  EXPECT_FALSE(Click({5, 5}, {60, 5}).raised);
  EXPECT_FALSE(Click({5, 5}, {-1, 5}).raised);
  EXPECT_TRUE(prompts.shown.empty());
  // The pressed look does not outlast the release.
  EXPECT_EQ(button.CurrentLook(), BrowseButton::Look::Flat);
}

TEST_F(BrowseButtonTest, BrowseActionsChooseWhatAClickShows) {
  button.setBrowseAction(-1);
  Clicked plain = Click();
  EXPECT_TRUE(plain.raised);
  EXPECT_EQ(plain.value, "");
  EXPECT_TRUE(prompts.shown.empty());

  button.setBrowseAction(0);
  button.setBrowseTitle("Pick a page");
  button.setFileFilter("Pages|*.htm;*.html|All Files|*.*");
  button.setFileFilterIndex(2);
  prompts.fileResults = {{true, {"/srv/Web/index.html"}, 2}, {false, {}, 1}};
  EXPECT_EQ(Click().value, "/srv/Web/index.html");
  ASSERT_EQ(prompts.fileRequests.size(), 1u);
  EXPECT_EQ(prompts.fileRequests[0].title, "Pick a page");
  EXPECT_EQ(prompts.fileRequests[0].filter, "Pages|*.htm;*.html|All Files|*.*");
  EXPECT_EQ(prompts.fileRequests[0].filterIndex, 2);
  EXPECT_EQ(Click().value, "");
}

TEST_F(BrowseButtonTest, ADisabledButtonTakesNoClick) {
  button.setEnabled(false);
  EXPECT_FALSE(Click().raised);
  EXPECT_TRUE(prompts.shown.empty());
}

TEST_F(BrowseButtonTest, StoredPropertiesLeaveDefaultsOutAndComeBackInFull) {
  EXPECT_TRUE(button.WriteProperties().isEmpty());
  // At 15 twips to the pixel, 312 is 20.8 pixels; reading 312 back below shows that the dimension
  // is stored unrounded.
  button.setButtonDimension(312);
  button.setBrowseTitle("Export folder");
  button.setBorderStyle(1);
  button.setEnabled(false);
  button.setToolTipText("Choose");
  const QVariantMap stored = button.WriteProperties();
  // A QVariantMap sorts its keys, so this order is alphabetical, not the order of the calls above.
  EXPECT_EQ(stored.keys(), QStringList({"bBrowseTitle", "bEnabled", "bToolTipText", "pBorderStyle", "pButtonDimension"}));
  BrowseButton loaded(&prompts);
  loaded.ReadProperties(stored);
  EXPECT_EQ(loaded.ButtonDimension(), 312);
  EXPECT_EQ(loaded.BrowseTitle(), "Export folder");
  EXPECT_EQ(loaded.BorderStyle(), 1);
  EXPECT_FALSE(loaded.Enabled());
  EXPECT_EQ(loaded.toolTip(), "Choose");
  // This and the two file filter values were not stored, so they must come from the defaults.
  EXPECT_EQ(loaded.BrowseAction(), 1);
  EXPECT_EQ(loaded.FileFilter(), "All Files|*.*");
  EXPECT_EQ(loaded.FileFilterIndex(), 1);
  EXPECT_EQ(loaded.WriteProperties(), stored);
}

TEST_F(BrowseButtonTest, TheButtonStaysSquareAtItsDimension) {
  EXPECT_EQ(button.size(), QSize(21, 21)); // 315 twips
  button.setButtonDimension(480);
  EXPECT_EQ(button.size(), QSize(32, 32));
  // Qt puts off the resize event of a hidden widget, so the button must be shown for the sizes
  // below to be corrected at once.
  button.show();
  button.resize(40, 32);
  EXPECT_EQ(button.size(), QSize(32, 32));
  button.resize(10, 50);
  EXPECT_EQ(button.size(), QSize(32, 32));
  EXPECT_EQ(button.faceImage->geometry(), QRect(2, 2, 30, 30));
  EXPECT_EQ(button.bottomLine->geometry(), QRect(0, 31, 32, 1));
  EXPECT_EQ(button.rightLine->geometry(), QRect(31, 0, 1, 32));
}

TEST_F(BrowseButtonTest, BorderStylesSetTheLookAndTheHoverTimer) {
  struct Case {
    int style;
    BrowseButton::Look look;
    bool lines, timer;
  } cases[] = {
      {0, BrowseButton::Look::Flat, false, false},
      {1, BrowseButton::Look::Raised, true, false},
      {2, BrowseButton::Look::Flat, false, true},
  };
  // isVisible is false for a child of a hidden widget, so without this the line checks would mean
  // nothing.
  button.show();
  for (const Case& c : cases) {
    button.setBorderStyle(c.style);
    EXPECT_EQ(button.CurrentLook(), c.look) << c.style;
    EXPECT_EQ(button.leftLine->isVisible(), c.lines) << c.style;
    EXPECT_EQ(button.TimerActive(), c.timer) << c.style;
  }
  // Pressed: the face moves one pixel down and right.
  QTest::mousePress(&button, Qt::LeftButton, {}, {5, 5});
  EXPECT_EQ(button.CurrentLook(), BrowseButton::Look::Pressed);
  EXPECT_EQ(button.faceImage->pos(), QPoint(3, 3));
  EXPECT_TRUE(button.leftLine->isVisible());
  // Style 2 is still set from the last case. Releasing outside puts the face back without opening
  // a prompt.
  QTest::mouseRelease(&button, Qt::LeftButton, {}, {50, 50});
  EXPECT_EQ(button.faceImage->pos(), QPoint(2, 2));
}

TEST_F(BrowseButtonTest, HoverRaisesTheButtonUntilTheMouseLeaves) {
  QWidget window;
  window.resize(200, 100);
  BrowseButton hover(&prompts, &window);
  hover.move(50, 30);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  QCursor::setPos(hover.mapToGlobal(QPoint(10, 10)));
  QTest::mouseMove(&hover, {10, 10});
  EXPECT_TRUE(QTest::qWaitFor([&] { return hover.CurrentLook() == BrowseButton::Look::Raised; }, 500));
  EXPECT_TRUE(hover.leftLine->isVisible());
  // Only the cursor moves here, to a point clear of the button, which spans x 50 to 70 and y 30 to
  // 50.
  QCursor::setPos(window.mapToGlobal(QPoint(190, 90)));
  EXPECT_TRUE(QTest::qWaitFor([&] { return !hover.TimerActive(); }, 500));
  EXPECT_EQ(hover.CurrentLook(), BrowseButton::Look::Flat);
  EXPECT_FALSE(hover.leftLine->isVisible());
}
