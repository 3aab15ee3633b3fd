// Menus in every language: the exported menu, drawn and static, shows each text and tool tip as
// typed, and each link leads to the file named with those characters.
#include "MenuPage.h"
#include "support/Languages.h"
#include "support/TreeBuilder.h"

#include "core/model/modCodePage.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <fstream>

using namespace TreeBuilder;
using J = MenuPage;

namespace {

// A tool tip that only repeated the text would be left out, so it says a little more.
std::string Tip(const std::string& text) { return "Tip: " + text; }

ItemPtr SampleTree(bool staticView) {
  ItemPtr base = Base({{"StaticView", staticView ? "True" : "False"}});
  for (const languages::Sample& s : languages::Samples())
    Add(base, Item({{"Text", modCodePage::TextFromUtf8("<b>" + s.text + "</b>")},
                    {"LinkToolTip", modCodePage::TextFromUtf8(Tip(s.text))},
                    {"LinkURL", modCodePage::LinkFromUtf8(s.file)}}));
  return base;
}

// Each link's target: a page whose title names the sample, under the file name in UTF-8, as a
// web server that serves UTF-8 names finds it.
void WriteTargets(const std::string& folder) {
  for (size_t i = 0; i < languages::Samples().size(); ++i)
    std::ofstream(folder + languages::Samples()[i].file) << "<html><title>target " << i << "</title></html>";
}

// Loads the page and follows the link of the anchor that the script names; the title of the page
// it leads to.
std::string Follow(const std::string& page, const QString& anchor) {
  if (!J::Load(page)) return "page did not load";
  ExportedMenu::Probe();
  QEventLoop loop;
  auto connection = QObject::connect(&J::View(), &QWebEngineView::loadFinished, [&](bool) { loop.quit(); });
  QTimer::singleShot(15000, &loop, &QEventLoop::quit);
  J::Js(anchor + ".click()");
  loop.exec();
  QObject::disconnect(connection);
  return J::JsText("document.title");
}

} // namespace

TEST(MenuLanguages, TheDrawnMenuShowsEveryTextAndToolTipAsTypedAndItsLinksLeadToTheirFiles) {
  ExportedMenu menu;
  ASSERT_TRUE(menu.Show(*SampleTree(false)));
  const auto& samples = languages::Samples();
  for (size_t i = 0; i < samples.size(); ++i) {
    SCOPED_TRACE(samples[i].language);
    const QString n = QString::number(i);
    EXPECT_EQ(J::JsText("bwText(" + n + ").textContent"), samples[i].text);
    EXPECT_EQ(J::JsText("bwText(" + n + ").parentNode.title"), Tip(samples[i].text));
    EXPECT_EQ(J::JsText("decodeURIComponent(bwText(" + n + ").parentNode.pathname.split('/').pop())"), samples[i].file);
  }
  const std::string folder = menu.out.Path() + "menu/";
  WriteTargets(folder);
  for (size_t i = 0; i < samples.size(); ++i)
    EXPECT_EQ(Follow(folder + "tree.html", "bwText(" + QString::number(i) + ").parentNode"), "target " + std::to_string(i))
        << samples[i].language;
}

TEST(MenuLanguages, TheStaticMenuShowsEveryTextAndToolTipAsTypedAndItsLinksLeadToTheirFiles) {
  for (bool inlined : {false, true}) {
    SCOPED_TRACE(inlined ? "scripts in the page" : "scripts in files");
    ExportedMenu menu;
    ASSERT_TRUE(menu.Show(*SampleTree(true), inlined, inlined));
    const QJsonArray links = QJsonDocument::fromJson(J::JsText(R"JS(
      JSON.stringify(Array.prototype.map.call(document.querySelectorAll('a[href]'), function (a) {
        return [a.textContent, a.title, decodeURIComponent(a.pathname.split('/').pop())];
      })))JS").c_str()).array();
    const auto& samples = languages::Samples();
    ASSERT_EQ(size_t(links.size()), samples.size());
    for (size_t i = 0; i < samples.size(); ++i) {
      const QJsonArray link = links[qsizetype(i)].toArray();
      EXPECT_EQ(link[0].toString().trimmed().toStdString(), samples[i].text) << samples[i].language;
      EXPECT_EQ(link[1].toString().toStdString(), Tip(samples[i].text)) << samples[i].language;
      EXPECT_EQ(link[2].toString().toStdString(), samples[i].file) << samples[i].language;
    }
    if (inlined) continue;
    const std::string folder = menu.out.Path() + "menu/";
    WriteTargets(folder);
    EXPECT_EQ(Follow(folder + "tree.html", "document.querySelectorAll('a[href]')[5]"), "target 5");
  }
}

// Tool tips written by hand with references of any form read as a page reads them; a "&" that
// starts no reference stays.
TEST(MenuLanguages, ToolTipReferencesReadAsThePageReadsThem) {
  ExportedMenu menu;
  ItemPtr base = Base();
  Add(base, Item({{"Text", "A"}, {"LinkToolTip", "&#937;&#x3a9;&#233;&#150;&#128512; & &amp; &#0; &#55296; &#937"}}));
  ASSERT_TRUE(menu.Show(*base));
  EXPECT_EQ(J::JsText("bwText(0).parentNode.title"),
            "\xCE\xA9\xCE\xA9\xC3\xA9\xE2\x80\x93\xF0\x9F\x98\x80 & &amp; &#0; &#55296; &#937");
}
