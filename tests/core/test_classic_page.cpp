// The classic page: tree.html as the program has always written it, kept byte for byte for the
// pages that webmasters have built around it. The fixtures hold the page of one tree in both
// forms; the inline one stands its runtime and script data in as {head.js}, {custom.js} and
// {body.js}, since those texts grow with the runtime while the page round them must not change.
#include "core/web/modPage.h"
#include "core/web/modScript.h"
#include "core/web/RuntimeScripts.h"

#include "core/model/modCommon.h"
#include "support/FakePrompts.h"
#include "support/MediaLibrary.h"
#include "support/TreeBuilder.h"

#include <gtest/gtest.h>

using namespace TreeBuilder;

namespace {

ItemPtr FixtureTree() {
  ItemPtr base = Base({{"Label", "Classic \"menu\" <1>"}, {"BackColor", "White"},
                       {"BackImage", "Backgrounds\\paper 1.gif"}, {"FontColor", "#000080"}});
  ItemPtr docs = Add(base, Item({{"Text", "Docs & <b>notes</b>"}, {"LinkURL", "docs.html?a=1&b=2"}}));
  Add(docs, Item({{"Text", "Guide"}, {"LinkURL", "guide.html"}, {"LinkToolTip", "The \"guide\""}}));
  return base;
}

std::string Fixture(const char* name) {
  return modCommon::ReadFileText(std::string(BW_FIXTURES) + "/classic/" + name);
}

void Replace(std::string& text, std::string_view marker, std::string_view with) {
  size_t at = text.find(marker);
  ASSERT_NE(at, std::string::npos) << marker;
  text.replace(at, marker.size(), with);
}

// The classic page as written into a folder, with its scripts in files or inline.
std::string ClassicPage(const clsItem& base, bool inlined) {
  TempFolder folder;
  modPage::WriteTreePage(base, folder.Path(), "", inlined, inlined, modPage::PageKind::Classic);
  return modCommon::ReadFileText(folder.Path() + "tree.html");
}

} // namespace

TEST(ClassicPage, ByteForByteAsAlwaysWritten) {
  ItemPtr base = FixtureTree();
  std::string files = Fixture("files.html");
  ASSERT_FALSE(files.empty());
  EXPECT_EQ(ClassicPage(*base, false), files);

  std::string inlined = Fixture("inline.html");
  ASSERT_FALSE(inlined.empty());
  Replace(inlined, "{head.js}", RuntimeScripts::HeadJs);
  Replace(inlined, "{custom.js}", modScript::TreeScript(*base, ""));
  Replace(inlined, "{body.js}", RuntimeScripts::BodyJs);
  EXPECT_EQ(ClassicPage(*base, true), inlined);
}
