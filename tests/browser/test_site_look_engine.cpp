// The Site look in engines started for a reader's settings: a dark colour scheme, forced
// (high-contrast) colours, a screen of twice the density and a coarse pointer. The engine takes
// them only when it starts, so each runs in a process of its own: this binary again, with the
// engine's switches set and only the test below it.
#include "SiteLookPage.h"

#include "support/RunAgain.h"

using namespace sitelook;

namespace {

// A colour as the page computes it ("ButtonText" -> "rgb(0, 0, 0)").
QString Computed(const QString& colour) {
  return QString("(function () { var p = document.createElement('i'); p.style.color = '%1'; document.body.appendChild(p);"
                 "  var c = getComputedStyle(p).color; p.remove(); return c; })()").arg(colour);
}

} // namespace

TEST(SiteLookEngine, DarkForcedColoursDensityAndTouch) {
  struct Case {
    const char* name;
    const char* variable;
    const char* value;
  } cases[] = {
      {"dark", "QTWEBENGINE_CHROMIUM_FLAGS", "--force-dark-mode"},
      {"forced", "QTWEBENGINE_CHROMIUM_FLAGS", "--force-high-contrast"},
      {"dense", "QT_SCALE_FACTOR", "2"},
      {"coarse", "QTWEBENGINE_CHROMIUM_FLAGS", "--blink-settings=primaryPointerType=2,availablePointerTypes=2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RunAgain({{"BW_ENGINE_CASE", c.name}, {c.variable, c.value}}, "SiteLookInEngine.*");
  }
}

// Runs only in the processes started above.
TEST(SiteLookInEngine, Draws) {
  const std::string which = qgetenv("BW_ENGINE_CASE").toStdString();
  if (which.empty()) GTEST_SKIP() << "runs in a process of its own";
  SiteLookPage site;
  site.menu.media.Image("Bullet Icons/ball@2x.gif", 20, 20, 0x00FF00);
  ItemPtr base = GardenTree({{"UseTreelines", "True"}});
  ASSERT_TRUE(site.Show(*base, ""));
  J::JsText("bwOpenAll()");
  const QString tree = "getComputedStyle(document.getElementById('tree'))";
  if (which == "dark") {
    // The menu's colours for a dark scheme.
    EXPECT_EQ(J::Js("matchMedia('(prefers-color-scheme: dark)').matches").toBool(), true);
    EXPECT_EQ(J::JsText(tree + ".getPropertyValue('--bw-focus').trim()"), "#a8c7fa");
    EXPECT_EQ(J::JsText(tree + ".getPropertyValue('--bw-current-back').trim()"), "rgba(255,255,255,0.12)");
  } else if (which == "forced") {
    // Signs, lines, the current page's bar and the focus frame in the system's colours.
    EXPECT_EQ(J::Js("matchMedia('(forced-colors: active)').matches").toBool(), true);
    EXPECT_EQ(J::JsText("getComputedStyle(bwRowOf('Guide').previousElementSibling, '::before').borderLeftColor"),
              J::JsText(Computed("ButtonText")));
    EXPECT_EQ(J::JsText("getComputedStyle(bwRowOf('Start').closest('ul')).borderLeftColor"), J::JsText(Computed("CanvasText")));
    EXPECT_EQ(J::JsText("getComputedStyle(document.querySelector('#tree .bw-current > .bw-a')).borderLeftColor"),
              J::JsText(Computed("Highlight")));
    FocusPage();
    Press(Qt::Key_Tab);
    EXPECT_EQ(J::JsText("var f = getComputedStyle(document.activeElement); [f.outlineStyle, f.outlineColor].join()"),
              "solid," + J::JsText(Computed("Highlight")));
  } else if (which == "dense") {
    // The bullet's twice-as-large file, shown at the size of the other, and signs and lines that
    // are no pictures at all.
    EXPECT_EQ(J::Js("devicePixelRatio").toInt(), 2);
    EXPECT_EQ(J::JsText("var b = bwRowOf('Home').querySelector('img'); b.complete; b.currentSrc.split('/').pop()"), "ball@2x.gif");
    // Its 20 pixels count as 10 at the screen's density: drawn at the first file's size, never
    // scaled up past its pixels.
    EXPECT_EQ(J::JsText("var b = bwRowOf('Home').querySelector('img'); [b.naturalWidth, getComputedStyle(b).objectFit].join()"),
              "10,scale-down");
    EXPECT_EQ(J::Js("document.querySelectorAll('#tree .bw-s img, #tree .bw-s svg').length").toInt(), 0);
  } else if (which == "coarse") {
    // Targets for a finger.
    EXPECT_EQ(J::JsText("bwRows().concat(Array.from(document.querySelectorAll('#tree .bw-s'))).filter(function (e) {"
                        "  var r = e.getBoundingClientRect(); return r.width < 44 || r.height < 44; }).length"),
              "0");
  } else {
    ADD_FAILURE() << "unknown case " << which;
  }
}
