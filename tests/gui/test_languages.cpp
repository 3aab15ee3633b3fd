// Texts in every language typed into each text field of Item and Tree Properties: the document
// keeps them in its code page without a "?", and the dialog shows them as typed again.
#include "DialogFixture.h"
#include "support/Languages.h"

#include "gui/ui/frmItem.h"
#include "gui/ui/frmTree.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include <functional>

using namespace dialogtest;

namespace {

// Types the text as a keyboard does: one key per character, a character outside the basic
// plane in one key of two halves.
void Type(QWidget* box, const QString& text) {
  if (auto* combo = qobject_cast<QComboBox*>(box)) box = combo->lineEdit();
  ASSERT_TRUE(box && box->isEnabled());
  box->setFocus();
  qobject_cast<QLineEdit*>(box)->clear();
  for (char32_t ch : text.toUcs4()) {
    const QString key = QString::fromUcs4(&ch, 1);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, key);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, key);
    QApplication::sendEvent(box, &press);
    QApplication::sendEvent(box, &release);
  }
}

QString Shown(QWidget* box) {
  if (auto* combo = qobject_cast<QComboBox*>(box)) return combo->currentText();
  return qobject_cast<QLineEdit*>(box)->text();
}

QString Q(const std::string& utf8) { return QString::fromStdString(utf8); }

bool InAscii(const std::string& bytes) {
  for (char c : bytes)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

template <class Dialog> struct Field {
  const char* prop;
  std::function<QWidget*(Dialog&)> box;
  bool link = false;
};

class Languages : public DialogFixture {
protected:
  // Types each sample into each field of a fresh dialog and checks what the dialog hands back,
  // what it shows when opened on that again, and that the item's text form reads back the same.
  template <class Dialog>
  void TypeEverywhere(const std::string& xml, const std::vector<Field<Dialog>>& fields,
                      const std::function<std::unique_ptr<Dialog>()>& make,
                      const std::function<void(Dialog&)>& enable, const std::function<void(Dialog&)>& ok) {
    for (const languages::Sample& sample : languages::Samples()) {
      for (const Field<Dialog>& field : fields) {
        SCOPED_TRACE(std::string(sample.language) + " in " + field.prop);
        const QString typed = Q(field.link ? sample.file : sample.text);
        auto dialog = make();
        dialog->setProps(Read(xml)->Props());
        enable(*dialog);
        Type(field.box(*dialog), typed);
        ASSERT_EQ(Shown(field.box(*dialog)), typed) << "the field took the keys";
        ok(*dialog);
        ASSERT_TRUE(dialog->IsOk());
        ItemPtr edited = Edited(*dialog);
        const std::string stored = edited->Text(field.prop);
        EXPECT_EQ(stored.find('?'), std::string::npos) << stored;
        if (field.link) {
          EXPECT_TRUE(InAscii(stored)) << stored;
        }
        // Saved and opened again: the item's text form reads back to the same bytes.
        ItemPtr reread = Read(edited->XMLText());
        EXPECT_EQ(reread->Text(field.prop), stored);
        auto again = make();
        again->setProps(reread->Props());
        enable(*again);
        EXPECT_EQ(Shown(field.box(*again)), typed);
      }
    }
    EXPECT_TRUE(prompts.shown.empty());
  }
};

} // namespace

TEST_F(Languages, EveryTextFieldOfItemPropertiesKeepsEveryLanguage) {
  using F = Field<frmItem>;
  const std::vector<F> fields = {
      {"Label", [](frmItem& d) { return d.labelEdit; }},
      {"Text", [](frmItem& d) { return d.textEdit; }},
      {"FontFamily", [](frmItem& d) { return d.fontFamilyCombo; }},
      {"FontColor", [](frmItem& d) { return d.fontColorCombo; }},
      {"FontSize", [](frmItem& d) { return d.fontSizeCombo; }},
      {"LinkURL", [](frmItem& d) { return d.linkUrlEdit; }, true},
      {"LinkToolTip", [](frmItem& d) { return d.linkToolTipEdit; }},
      {"LinkTarget", [](frmItem& d) { return d.linkTargetEdit; }},
  };
  TypeEverywhere<frmItem>(
      BlankItem(), fields, [this] {
        auto d = std::make_unique<frmItem>(prompts, "20", false);
        d->setMediaFolder(folders.MediaPath);
        return d;
      },
      [](frmItem& d) {
        d.fontDefaultCheck->setChecked(false);
        d.fontCheck->setChecked(true);
        d.linkTargetDefaultCheck->setChecked(false);
        d.EnableForm();
      },
      [](frmItem& d) { d.okButton->click(); });
}

TEST_F(Languages, EveryTextFieldOfTreePropertiesKeepsEveryLanguage) {
  using F = Field<frmTree>;
  const std::vector<F> fields = {
      {"Left", [](frmTree& d) { return d.leftEdit; }},
      {"Top", [](frmTree& d) { return d.topEdit; }},
      {"BackColor", [](frmTree& d) { return d.backColorEdit; }},
      {"LinkTarget", [](frmTree& d) { return d.linkTargetEdit; }},
      {"FontFamily", [](frmTree& d) { return d.fontFamilyCombo; }},
      {"FontColor", [](frmTree& d) { return d.fontColorCombo; }},
      {"FontSize", [](frmTree& d) { return d.fontSizeCombo; }},
  };
  // (The height is a number chosen from its list; a value outside the list shows empty.)
  const std::string xml = BlankBase()->XMLText();
  TypeEverywhere<frmTree>(
      xml, fields, [this] {
        auto d = std::make_unique<frmTree>(prompts, false);
        d->setMediaFolder(folders.MediaPath);
        return d;
      }, [](frmTree&) {},
      [](frmTree& d) { d.okButton->click(); });
}

// What earlier versions wrote stays as it was when the dialog only opens and closes: references
// of every form, the code page's own characters and escapes in links.
TEST_F(Languages, OlderTextsComeBackByteForByteThroughTheDialog) {
  ItemPtr item = Read(BlankItem());
  const std::string text = "&#937; &#x3A9; &#0937; &#233; &amp; & &#937 Caf\xE9 \x80";
  const std::string link = "%E6%9C%83%e6%9c%83%20a%2Fb.html";
  item->setValue("Text", std::string_view(text));
  item->setValue("Label", std::string_view(text));
  item->setValue("LinkToolTip", std::string_view(text));
  item->setValue("LinkURL", std::string_view(link));
  frmItem d(prompts, "20", false);
  d.setMediaFolder(folders.MediaPath);
  d.setProps(item->Props());
  EXPECT_EQ(d.textEdit->text(), Q("\xCE\xA9 &#x3A9; &#0937; &#233; &amp; & &#937 Caf\xC3\xA9 \xE2\x82\xAC"));
  EXPECT_EQ(d.linkUrlEdit->text(), Q("\xE6\x9C\x83%e6%9c%83%20a%2Fb.html"));
  d.okButton->click();
  ItemPtr edited = Edited(d);
  for (const char* prop : {"Text", "Label", "LinkToolTip"}) EXPECT_EQ(edited->Text(prop), text) << prop;
  EXPECT_EQ(edited->Text("LinkURL"), link);
}
