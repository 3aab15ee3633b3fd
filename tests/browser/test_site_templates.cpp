// The New dialog's templates in the Site look, exported with the shipped media library and drawn
// in a site's page: every picture loads, and on a screen of twice the density no raster picture
// is drawn larger than its pixels (the templates' bullets are SVG, sharp at any density).
#include "SiteLookPage.h"

#include "core/files/modTree.h"

#include "support/RunAgain.h"

using namespace sitelook;

namespace {

const char* const kSiteTemplates[] = {"Site Sidebar", "Documentation Menu"};

// Per picture of the menu: "name.svg" when it is an SVG, "name.gif:<drawn>/<pixels>" for a raster
// one whose device pixels drawn exceed the pixels of its file, "name:broken" when it did not load.
const QString kPictureFaults = QStringLiteral(R"JS(
  Array.from(document.querySelectorAll('#tree img')).filter(function (i) { return i.getClientRects().length > 0; })
    .map(function (i) {
      var name = i.currentSrc.split('/').pop();
      if (!i.complete || i.naturalWidth == 0) return name + ':broken';
      if (/\.svg$/i.test(name)) return 'svg';
      // The picture drawn in its box: a box wider than the picture draws it at its own size
      // when the box only scales it down.
      var box = i.getBoundingClientRect().width, fit = getComputedStyle(i).objectFit;
      var shown = fit == 'scale-down' || fit == 'none' ? Math.min(box, i.naturalWidth) : box;
      var pixels = i.naturalWidth * (/@2x\./.test(name) ? 2 : 1), drawn = shown * devicePixelRatio;
      return drawn > pixels + 0.01 ? name + ':' + drawn + '/' + pixels : 'raster';
    }).join()
)JS");

} // namespace

TEST(SiteTemplates, DrawAtTwiceTheDensity) {
  RunAgain({{"BW_TEMPLATES_DENSE", "1"}, {"QT_SCALE_FACTOR", "2"}}, "SiteTemplates.Draw");
}

// Runs in this process's engine, and in the dense one started above.
TEST(SiteTemplates, Draw) {
  const bool dense = !qgetenv("BW_TEMPLATES_DENSE").isEmpty();
  for (const char* name : kSiteTemplates) {
    SCOPED_TRACE(name);
    SiteLookPage site;
    site.mediaPath = std::string(BW_APP_DIR) + "/Engine/Media/"; // the shipped library
    ItemPtr base; // read without a library: nothing is restored
    ASSERT_TRUE(ShowOutcome(site.menu.prompts,
                            modTree::ReadTreeFile(std::string(BW_APP_DIR) + "/Engine/Templates/" + name + ".tree", base)));
    ASSERT_TRUE(site.Show(*base, ""));
    EXPECT_EQ(J::Js("devicePixelRatio").toInt(), dense ? 2 : 1);
    J::JsText("bwOpenAll()");
    for (int i = 0; i < 300 && !J::Js("Array.from(document.images).every(function (i) { return i.complete; })").toBool(); ++i)
      J::Wait(10);
    const std::string faults = J::JsText(kPictureFaults);
    EXPECT_NE(faults.find("svg"), std::string::npos) << faults;
    for (const std::string bad : {":broken", ".gif:", ".png:", ".jpg:", ".bmp:"})
      EXPECT_EQ(faults.find(bad), std::string::npos) << faults;
    // Every visible row shows its bullet.
    EXPECT_EQ(J::JsText("bwRows().filter(function (a) { return !a.parentNode.querySelector('img'); }).length"), "0");
  }
}
