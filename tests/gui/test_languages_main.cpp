// A tree named and written in every language, in the main window: the outline and the caption show
// each text as typed, and saving, opening, copying and pasting keep every byte.
#include "MainFixture.h"
#include "support/Languages.h"

#include "core/model/modCodePage.h"
#include "gui/ui/ctlNav.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

using namespace guitest;

namespace {

QString Q(const std::string& utf8) { return QString::fromStdString(utf8); }

// One item per sample, its texts and link as the dialog stores them.
ItemPtr SampleTree(const std::string& mediaPath) {
  ItemPtr base = BareBase(mediaPath);
  for (const languages::Sample& s : languages::Samples()) {
    ItemPtr item = MakeItem("Item", modCodePage::TextFromUtf8(s.text));
    item->setValue("UseText", true);
    item->setValue("Text", std::string_view(modCodePage::TextFromUtf8("<b>" + s.text + "</b>")));
    item->setValue("LinkToolTip", std::string_view(modCodePage::TextFromUtf8(s.text)));
    item->setValue("LinkURL", std::string_view(modCodePage::LinkFromUtf8(s.file)));
    AddChild(base, item);
  }
  return base;
}

std::vector<QString> Outline(frmMain& w) {
  std::vector<QString> out;
  QTreeWidget* view = w.nTree()->nView();
  for (int i = 0; i < view->topLevelItemCount(); ++i)
    for (int k = 0; k < view->topLevelItem(i)->childCount(); ++k) out.push_back(view->topLevelItem(i)->child(k)->text(0));
  return out;
}

// The outline shows an item's text and, beside it, its label.
std::vector<QString> SampleTexts(int times = 1) {
  std::vector<QString> out;
  for (int i = 0; i < times; ++i)
    for (const languages::Sample& s : languages::Samples()) out.push_back(Q("<b>" + s.text + "</b> - [" + s.text + "]"));
  return out;
}

const char* const kTexts[] = {"Label", "Text", "LinkToolTip", "LinkURL"};

} // namespace

TEST_F(MainFixture, TextsInEveryLanguageShowInTheOutlineAndSurviveSaveOpenCopyAndPaste) {
  const ItemPtr written = SampleTree(folders.MediaPath);
  const std::string greek = languages::Samples()[0].text;
  const std::string file = Trees(greek + ".tree"); // a file name in Greek, in the system's encoding
  Write(file, *written);
  frmMain& w = Window();
  w.OpenFile(file);
  ASSERT_TRUE(w.nBase());
  EXPECT_EQ(Outline(w), SampleTexts());
  EXPECT_EQ(Caption(), "Branchwork - [" + greek + "]");
  // The tree's label comes from its file name: stored in the code page, shown as named.
  EXPECT_EQ(w.nBase()->Text("Label"), modCodePage::TextFromUtf8(greek));
  EXPECT_EQ(w.nTree()->nView()->topLevelItem(0)->text(0), Q("(" + greek + ")"));

  // Saved under another name in another script, and opened again: every byte is kept.
  const std::string other = Trees(languages::Samples()[2].text + ".tree");
  prompts.fileResults.push_back(Chosen(other));
  w.mnuSaveAs->trigger();
  EXPECT_TRUE(prompts.Messages().empty());
  EXPECT_EQ(Caption(), "Branchwork - [" + languages::Samples()[2].text + "]");
  w.OpenFile(other);
  ASSERT_TRUE(w.nBase());
  ASSERT_EQ(w.nBase()->SubItems().size(), written->SubItems().size());
  for (size_t i = 0; i < written->SubItems().size(); ++i)
    for (const char* prop : kTexts)
      EXPECT_EQ(w.nBase()->SubItems()[i]->Text(prop), written->SubItems()[i]->Text(prop)) << prop << " " << i;
  EXPECT_EQ(Outline(w), SampleTexts());

  // Copied and pasted through the system's clipboard, each item comes back the same.
  QGuiApplication::clipboard()->clear();
  const size_t count = written->SubItems().size();
  for (size_t i = 0; i < count; ++i) {
    w.nTree()->setSelectedKey(w.nBase()->SubItems()[i]->Key());
    w.mnuCopyItem->trigger();
    w.nTree()->setSelectedKey(w.nBase()->Key());
    w.mnuPasteItem->trigger();
  }
  ASSERT_EQ(w.nBase()->SubItems().size(), 2 * count);
  for (size_t i = 0; i < count; ++i)
    for (const char* prop : kTexts)
      EXPECT_EQ(w.nBase()->SubItems()[count + i]->Text(prop), written->SubItems()[i]->Text(prop)) << prop << " " << i;
  EXPECT_EQ(Outline(w), SampleTexts(2));
  EXPECT_TRUE(prompts.Messages().empty());
}

// The text edited in place in the outline (F2) is kept and shown again like the dialog's.
TEST_F(MainFixture, TextsInEveryLanguageEditInPlaceInTheOutline) {
  const std::string file = Trees("edit.tree");
  ItemPtr base = BareBase(folders.MediaPath);
  AddChild(base, MakeItem("Item", "A"));
  Write(file, *base);
  frmMain& w = Window();
  w.OpenFile(file);
  ASSERT_TRUE(w.nBase());
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  const ItemPtr item = w.nBase()->SubItems().front();
  for (const languages::Sample& s : languages::Samples()) {
    SCOPED_TRACE(s.language);
    w.nTree()->setSelectedKey(item->Key());
    QTest::keyClick(w.nTree()->nView(), Qt::Key_F2);
    auto* editor = w.nTree()->nView()->findChild<QLineEdit*>();
    ASSERT_TRUE(editor);
    editor->setText(Q(s.text));
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(item->Text("Text"), modCodePage::TextFromUtf8(s.text));
    EXPECT_EQ(w.nTree()->nView()->topLevelItem(0)->child(0)->text(0), Q("[" + s.text + "]")); // the text is not shown
  }
  EXPECT_TRUE(prompts.Messages().empty());
}
