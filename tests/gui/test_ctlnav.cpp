#include "core/app/clsDocument.h"
#include "MainFixture.h"

#include "gui/ui/ctlNav.h"

#include <QLineEdit>
#include <QTest>
#include <QTreeWidgetItem>

using namespace guitest;

namespace {

class NavTest : public MainFixture {
protected:
  // Base, a template, a blank item with a child, and A with two children.
  void SetUp() override {
    MainFixture::SetUp();
    base = MakeBase(folders.MediaPath);
    a = MakeItem("Item", "A", true, "Bullet Icons\\dot.gif");
    a1 = MakeItem("Item", "A1", false, "Bullet Icons\\missing.gif");
    a2 = MakeItem("Item", "A2", false, "Bullet Icons\\broken.gif");
    ItemPtr tmpl = MakeItem("Item Template", "T");
    ItemPtr blank = MakeItem("Blank", "Hidden");
    AddChild(blank, MakeItem("Item", "Under blank"));
    AddChild(base, tmpl);
    AddChild(base, blank);
    AddChild(base, a);
    AddChild(a, a1);
    AddChild(a, a2);
    nav.resize(300, 300);
    nav.setPictureFolder(folders.EnginePath + "Media/"); // as the windows hand it on
    nav.setMediaFolder(folders.MediaPath);
    // The window records opened branches in its document.
    document.Open(base);
    nav.Opening = [this](clsItem& item, bool opened) { document.SetOpened(item, opened); };
  }
  std::vector<std::string> Labels() {
    std::vector<std::string> out;
    for (QTreeWidgetItemIterator it(nav.nView()); *it; ++it) out.push_back(nav.ItemOf(*it)->Text("Label"));
    return out;
  }
  QString ImageKey(const ItemPtr& item) {
    return nav.NodeOf(item->Key())->data(0, ctlNav::ImageKeyRole).toString();
  }

  ctlNav nav;
  clsDocument document;
  ItemPtr base, a, a1, a2;
};

} // namespace

TEST_F(NavTest, OutlineLeavesOutTemplatesAndBlanksOrShowsOneLevel) {
  nav.Refresh(base, false, false);
  std::vector<std::string> outline = Labels();
  // The blank takes its sub-item with it: "Under blank" has no node either.
  EXPECT_EQ(outline.size(), 4u); // base, A, A1, A2
  EXPECT_EQ(outline[1], "A");
  EXPECT_EQ(nav.nView()->topLevelItem(0)->text(0).toStdString(), base->Display());
  EXPECT_EQ(nav.nView()->topLevelItemCount(), 1);

  // With the three items that SetUp adds to the base, the expected count is 1 + 3 - 1 = 3: the
  // base, T and A.
  nav.Refresh(base, true, false);
  // The shown item and its direct sub-items, templates too, blanks never, nothing deeper.
  EXPECT_EQ(Labels().size(), 1 + base->SubItems().size() - 1);
  EXPECT_EQ(nav.NodeOf(a->Key())->childCount(), 0);
}

// The style adds up 4 for lines, 2 for plus/minus and 1 for pictures: pictures with lines but no
// plus/minus give 1 + 4 = 5. Without pictures it is 6 whatever the two settings say, so {false,
// false, false} still shows both lines and plus/minus.
TEST_F(NavTest, StylesFollowTheTreeSettings) {
  struct Case {
    bool graphical, plusMinus, lines;
    int style;
  } cases[] = {
      {true, true, true, 7}, {true, false, true, 5}, {true, true, false, 3},
      {true, false, false, 1}, {false, false, false, 6}, {false, true, true, 6},
  };
  for (const Case& c : cases) {
    base->setValue("UsePlusMinus", c.plusMinus);
    base->setValue("UseTreelines", c.lines);
    nav.Refresh(base, false, c.graphical);
    EXPECT_EQ(nav.Style(), c.style);
    EXPECT_EQ(nav.nView()->TreeLines(), (c.style & 4) != 0) << c.style;
    EXPECT_EQ(nav.nView()->PlusMinus(), (c.style & 2) != 0) << c.style;
    EXPECT_EQ(nav.nView()->topLevelItem(0)->icon(0).isNull(), !c.graphical) << c.style;
  }
  // An item that is not a base leaves the style as it was.
  base->setValue("UsePlusMinus", true);
  // These settings give 3, while the last round of the loop left 6, so the 3 checked below must
  // come from the base's Refresh and have survived A's.
  base->setValue("UseTreelines", false);
  nav.Refresh(base, false, true);
  nav.Refresh(a, false, true);
  EXPECT_EQ(nav.Style(), 3);
}

TEST_F(NavTest, PicturesForBulletsBlankAndError) {
  base->setValue("Collapsed", std::string_view(""));
  nav.Refresh(base, false, true);
  EXPECT_EQ(ImageKey(base), "blank");
  EXPECT_EQ(ImageKey(a1), "error"); // missing from the library
  QString dot = QString::fromStdString(a->BulletKey(folders.MediaPath, true));
  EXPECT_EQ(ImageKey(a), dot);
  EXPECT_TRUE(nav.ImageKeys().contains(dot));
  // A file that is there but no picture shows the error picture under its own key.
  QString broken = QString::fromStdString(a2->BulletKey(folders.MediaPath, false));
  EXPECT_EQ(ImageKey(a2), broken);
  QImage errorPicture = nav.Image("error").pixmap(16, 16).toImage();
  EXPECT_EQ(nav.Image(broken).pixmap(16, 16).toImage(), errorPicture);
  EXPECT_NE(nav.Image(dot).pixmap(16, 16).toImage(), errorPicture);
}

TEST_F(NavTest, ExpandAndCollapseWriteOpenedAndSwapPictures) {
  a2->setValue("Expanded", std::string_view("Bullet Icons\\dot.gif"));
  a2->setValue("Collapsed", std::string_view(""));
  AddChild(a2, MakeItem("Item", "A2a"));
  nav.Refresh(base, false, true);
  QTreeWidgetItem* node = nav.NodeOf(a2->Key());
  EXPECT_EQ(ImageKey(a2), "blank");
  node->setExpanded(true);
  EXPECT_TRUE(a2->Bool("Opened"));
  EXPECT_EQ(ImageKey(a2), QString::fromStdString(a2->BulletKey(folders.MediaPath, true)));
  // Closing with UseCollapsed off keeps the picture; Opened still follows.
  a2->setValue("UseCollapsed", false);
  node->setExpanded(false);
  EXPECT_FALSE(a2->Bool("Opened"));
  EXPECT_EQ(ImageKey(a2), QString::fromStdString(a2->BulletKey(folders.MediaPath, true)));
  // UseExpanded off: the closed picture also when open.
  a2->setValue("UseExpanded", false);
  a2->setValue("UseCollapsed", true);
  nav.Refresh(base, false, true);
  nav.NodeOf(a2->Key())->setExpanded(true);
  EXPECT_EQ(ImageKey(a2), "blank");
}

TEST_F(NavTest, SelectedKeyFallsBackToTheRoot) {
  nav.Refresh(base, false, false);
  // Refresh selects nothing by itself: the key is empty and the item null until a key is set.
  EXPECT_EQ(nav.SelectedKey(), "");
  EXPECT_FALSE(nav.SelectedItem());
  nav.setSelectedKey(a1->Key());
  EXPECT_EQ(nav.SelectedItem(), a1);
  // With true the parent of the selection is returned: A for A1. The base has no parent, which is
  // why the same call gives null further down.
  EXPECT_EQ(nav.SelectedItem(true), a);
  EXPECT_EQ(nav.SelectedNode(true), nav.NodeOf(a->Key()));
  nav.setSelectedKey("no such key");
  EXPECT_EQ(nav.SelectedKey(), base->Key());
  EXPECT_FALSE(nav.SelectedNode(true));
  // Refreshing with null empties the view, so there is no root left to fall back to.
  nav.Refresh(nullptr, false, false);
  nav.setSelectedKey(base->Key()); // no nodes: ignored
  EXPECT_EQ(nav.SelectedKey(), "");
}

TEST_F(NavTest, DoubleClickRaisesOnlyForLeavesAndFlipsOpened) {
  nav.show();
  nav.Refresh(base, false, false);
  int raised = 0;
  QObject::connect(&nav, &ctlNav::DblClick, [&] { ++raised; });
  // Sends a plain click before the double click, as a real mouse does. The position comes from the
  // node's rectangle in the view, so the control has to be shown and refreshed first.
  auto dclick = [&](const ItemPtr& item) {
    nav.setSelectedKey(item->Key());
    QRect r = nav.nView()->visualItemRect(nav.NodeOf(item->Key()));
    QTest::mouseClick(nav.nView()->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(nav.nView()->viewport(), Qt::LeftButton, {}, r.center());
  };
  dclick(a1);
  EXPECT_EQ(raised, 1);
  EXPECT_TRUE(a1->Bool("Opened"));
  // A has sub-items, so the double click toggles it. The state before is read, not assumed, since
  // the check is about the change.
  bool wasOpen = a->Bool("Opened");
  dclick(a);
  EXPECT_EQ(raised, 1);
  EXPECT_NE(a->Bool("Opened"), wasOpen); // the view opened or closed it itself
}

TEST_F(NavTest, KeyDownCanSwallowTheKey) {
  nav.show();
  nav.Refresh(base, false, false);
  nav.setSelectedKey(a->Key());
  // No modifier state is reported as -1, so a handler that was not called cannot pass the check.
  int seenShift = -1;
  // Both arguments are references: setting code to 0 keeps the key from the view. Key_Up passes
  // through unchanged and moves the selection from A to the base, the node right above it.
  QObject::connect(&nav, &ctlNav::KeyDown, [&](int& code, int& shift) {
    seenShift = shift;
    if (code == Qt::Key_Down) code = 0;
  });
  QTest::keyClick(nav.nView(), Qt::Key_Down, Qt::ShiftModifier);
  EXPECT_EQ(seenShift, ctlNav::ShiftKey);
  EXPECT_EQ(nav.SelectedItem(), a); // the view did not move
  QTest::keyClick(nav.nView(), Qt::Key_Up);
  EXPECT_EQ(nav.SelectedItem(), base);
}

// An outline built without its find field (a dialog's preview of a tree) shows no field that
// Ctrl+F could never reach: the rows take the whole height.
TEST_F(NavTest, AnOutlineWithoutItsFindFieldGivesTheViewItsPlace) {
  struct Case {
    ctlNav::FindField field;
    bool shown;
  } cases[] = {{ctlNav::FindField::Shown, true}, {ctlNav::FindField::None, false}};
  for (const Case& c : cases) {
    ctlNav outline(nullptr, c.field);
    outline.resize(300, 300);
    outline.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&outline));
    EXPECT_EQ(outline.nFind()->isVisible(), c.shown);
    EXPECT_EQ(outline.nView()->geometry().top() == 0, !c.shown);
    EXPECT_EQ(outline.nView()->height() == 300, !c.shown);
  }
}
