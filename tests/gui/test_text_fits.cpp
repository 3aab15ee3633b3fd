// Every window and dialog shows its texts whole: at the default font, at a larger font and (in a
// second run of this program) at twice the scale.
#include "MainFixture.h"
#include "TextRoom.h"

#include "gui/app/frmNew.h"
#include "gui/media/frmMedia.h"
#include "core/media/modLibrary.h"
#include "gui/ui/cltMedia.h"
#include "gui/ui/frmItem.h"
#include "gui/ui/frmTree.h"
#include "gui/web/frmExport.h"
#include "support/RunAgain.h"

#include <QApplication>
#include <QDir>
#include <QTest>

#include <functional>

using namespace guitest;

namespace {

// Opens each window and dialog with long library texts in it and fails with a list of the texts it
// cuts. The fixture sets the application font for the current case, and the test fills a base and
// an item and runs a table of openers. Each opener builds its window and passes it to Shown, which
// shows, measures and hides it. A separate test starts the program again with a scale factor of 2
// and repeats both font cases there.
const std::string kInstalled = std::string(BW_APP_DIR) + "/";

// The library image of a category whose field text is the longest.
std::string LongestValue(const std::string& mediaPath, const std::string& category) {
  std::string best, bestText;
  for (const modLibrary::LibraryImage& image : modLibrary::ListImages(mediaPath, category)) {
    const std::string text = image.Info.Name + " " + image.Info.Description;
    // Length is counted in bytes, and on a tie the first image listed stays. The joining space
    // makes even a nameless image count, so the result is empty only when the category lists no
    // image.
    if (text.size() > bestText.size()) {
      bestText = text;
      best = modLibrary::MediaValue(category, image.Info.FileName);
    }
  }
  return best;
}

struct FontCase {
  // Becomes part of the test's name, where googletest takes only letters, digits and underscores,
  // and of the picture's file name.
  const char* name;
  double scale; // of the default point size
};

class TextFits : public MainFixture, public ::testing::WithParamInterface<FontCase> {
protected:
  void SetUp() override {
    MainFixture::SetUp();
    // The installed library, templates and examples: the names the user actually sees.
    folders.TemplatePath = kInstalled + "Engine/Templates/";
    folders.ExportPath = folders.TreesPath + "Export/";
    defaultFont = QApplication::font();
    QFont font = defaultFont;
    // Scales the saved font, so factors never build up from case to case: 10 points become 12.5 at
    // 1.25.
    font.setPointSizeF(defaultFont.pointSizeF() * GetParam().scale);
    QApplication::setFont(font);
  }
  void TearDown() override {
    // The font belongs to the whole application; left enlarged, it would carry over into the tests
    // that run next.
    QApplication::setFont(defaultFont);
    MainFixture::TearDown();
  }

  // Shows the window as the user gets it, keeps a picture of it when BW_SHOTS names a folder,
  // and lists what it cuts.
  std::vector<std::string> Shown(QWidget& window, const std::string& name) {
    window.show();
    // Lets the pending show and layout events run, so that the sizes measured below are the final
    // ones.
    QCoreApplication::processEvents();
    if (const QByteArray scale = qgetenv("QT_SCALE_FACTOR"); !scale.isEmpty()) {
      // Without this check a run whose scale was ignored would pass while measuring plain size.
      EXPECT_EQ(window.devicePixelRatio(), scale.toDouble()) << "the scale did not take";
    }
    if (const QByteArray shots = qgetenv("BW_SHOTS"); !shots.isEmpty()) {
      const QString scale = qEnvironmentVariable("QT_SCALE_FACTOR", "1");
      // For example, frmTree-larger-x2.png in the named folder.
      window.grab().save(QString("%1/%2-%3-x%4.png").arg(shots, QString::fromStdString(name), GetParam().name, scale));
    }
    // Measured while the window is still showing, so before hide().
    std::vector<std::string> cuts = TextRoom::Cuts(&window);
    window.hide();
    return cuts;
  }

  QFont defaultFont;
  const std::string library = kInstalled + "Engine/Media/";
};

using Cuts = std::vector<std::string>;

TEST_P(TextFits, EveryDialogShowsItsTextsWhole) {
  frmMain& main = NewDocument();
  const ItemPtr base = BareBase(folders.MediaPath);
  base->setValue("Label", "Explorer Style");
  base->setValue("BackImage", std::string_view(LongestValue(library, "Backgrounds")));
  ItemPtr item = MakeItem("Item", "About our products");
  const char* const images[4] = {"Collapsed", "Expanded", "MouseOut", "MouseOver"};
  // The first two images come from Bullet Icons, the two mouse images from Menu Pictures.
  for (int i = 0; i < 4; ++i)
    item->setValue(images[i], std::string_view(LongestValue(library, i < 2 ? "Bullet Icons" : "Menu Pictures")));

  // The openers capture this test's locals by reference and so must run before it returns. Each
  // dialog lives only inside its own call.
  const std::vector<std::pair<const char*, std::function<Cuts()>>> windows = {
      {"frmItem",
       [&] {
         frmItem d(prompts, "20", false, &main);
         d.setMediaFolder(library);
         d.setProps(item->Props());
         return Shown(d, "frmItem");
       }},
      {"frmTree",
       [&] {
         frmTree d(prompts, false, &main);
         d.setMediaFolder(library);
         d.setProps(base->Props());
         return Shown(d, "frmTree");
       }},
      {"frmExport",
       [&] {
         clsIniFile settings;
         frmExport d(prompts, settings, folders.ExportPath, library, &main);
         d.ShowForm(base);
         return Shown(d, "frmExport");
       }},
      {"frmNew tree",
       [&] {
         frmNew d(prompts, folders, &main);
         // Guards against a pass over a nearly empty list, which would have few texts to cut.
         EXPECT_GT(d.SetupTree(), 1);
         return Shown(d, "frmNew-tree");
       }},
      {"frmNew item",
       [&] {
         frmNew d(prompts, folders, &main);
         EXPECT_GT(d.SetupItem(MakeBase(folders.MediaPath)), 0);
         return Shown(d, "frmNew-item");
       }},
      {"frmMedia, every category",
       [&] {
         frmMedia d(prompts, false, &main);
         d.setMediaFolder(library);
         Cuts cuts;
         // One dialog serves every category; it is shown afresh for each, and the cuts add up into
         // one list.
         for (int i = 0; i < d.categoryCombo->count(); ++i) {
           d.categoryCombo->setCurrentIndex(i);
           for (const std::string& cut : Shown(d, "frmMedia-" + std::to_string(i))) cuts.push_back(cut);
         }
         return cuts;
       }},
      {"frmMedia selecting",
       [&] {
         frmMedia d(prompts, false, &main);
         d.setMediaFolder(library);
         d.setLibrary("Menu Pictures");
         d.setForcedDimensions("20x0");
         d.setSelected(LongestValue(library, "Menu Pictures"));
         return Shown(d, "frmMedia-select");
       }},
      {"frmMain", [&] { return Shown(main, "frmMain"); }},
  };
  for (const auto& [name, open] : windows) {
    const Cuts cuts = open();
    // An expectation, not an assertion, so one failing window does not hide the results of those
    // after it.
    EXPECT_TRUE(cuts.empty()) << name << " cuts " << cuts.size() << " texts:\n" << testing::PrintToString(cuts);
  }
}

INSTANTIATE_TEST_SUITE_P(Fonts, TextFits, ::testing::Values(FontCase{"default", 1.0}, FontCase{"larger", 1.25}),
                         [](const auto& info) { return std::string(info.param.name); });

// The same windows at twice the scale, in a second run of this program: the scale is read once,
// when Qt starts.
TEST(TextFitsScaled, EveryDialogShowsItsTextsWholeAtDoubleScale) {
  // A scale already set, by RunAgain or by the caller, means the cases above are running scaled,
  // so no further run is started.
  if (!qEnvironmentVariableIsEmpty("QT_SCALE_FACTOR")) GTEST_SKIP() << "this is the scaled run";
  // The 2 is the number of font cases that must pass; it has to follow the list given to Fonts.
  // Both share a limit of 180000 ms, three minutes.
  RunAgain({{"QT_SCALE_FACTOR", "2"}}, "Fonts/TextFits.*", 2, 180000);
}

} // namespace
