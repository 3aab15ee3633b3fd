#pragma once
// A throw-away application folder with the few installed files the main window reads, and tree
// documents built in code.
#include "gui/app/frmMain.h"
#include "core/app/modMain.h"
#include "core/files/modAtomicFile.h"
#include "core/files/modTree.h"
#include "core/model/clsItem.h"
#include "core/model/modCommon.h"
#include "core/model/modPaths.h"
#include "support/FakePrompts.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>
#include <fstream>
#include <memory>
#include <unistd.h>

namespace fs = std::filesystem;

namespace guitest {

inline std::string InstalledTemplate(const std::string& name) {
  return std::string(BW_APP_DIR) + "/Engine/Templates/" + name;
}

// An item made from the installed blank item, with the given settings.
inline ItemPtr MakeItem(const std::string& type, const std::string& label, bool opened = false,
                        const std::string& collapsed = "", const std::string& expanded = "",
                        bool useExpanded = true, bool useCollapsed = true) {
  ItemPtr item = NewItem();
  item->setXMLText(modCommon::ReadFileText(InstalledTemplate("Blank.item")));
  item->setValue("Type", std::string_view(type));
  item->setValue("Label", std::string_view(label));
  item->setValue("Opened", opened);
  item->setValue("UseCollapsed", useCollapsed);
  item->setValue("Collapsed", std::string_view(collapsed));
  item->setValue("UseExpanded", useExpanded);
  item->setValue("Expanded", std::string_view(expanded));
  item->setValue("UseText", false);
  return item;
}

// A base item read from the installed blank tree, with the given decorations; the images it
// embeds are restored into the test's media library.
inline ItemPtr MakeBase(bool plusMinus = true, bool treeLines = true) {
  FakePrompts quiet;
  ItemPtr base;
  const modTree::ReadContext restore{.mediaPath = modPaths::MediaPath};
  EXPECT_TRUE(ShowOutcome(quiet, modTree::ReadTreeFile(InstalledTemplate("Blank Tree.tree"), base, restore)));
  base->setValue("UsePlusMinus", plusMinus);
  base->setValue("UseTreelines", treeLines);
  base->setValue("Opened", true);
  return base;
}

// The labels of an item's sub-items, in order.
inline std::vector<std::string> Labels(const ItemPtr& parent) {
  std::vector<std::string> out;
  for (const ItemPtr& sub : parent->SubItems()) out.push_back(sub->Text("Label"));
  return out;
}

// The installed blank tree without the templates it brings.
inline ItemPtr BareBase() {
  ItemPtr base = MakeBase();
  base->ItemSet().TakeAll();
  return base;
}

inline void AddChild(const ItemPtr& parent, const ItemPtr& child) { parent->ItemSet().Append(child); }

inline std::string TreeText(const clsItem& base) {
  return "<Tree>\r\n" + base.XMLText() + "</Tree>";
}

// A small picture file; GIF is read by its content, so PNG bytes serve under a .gif name.
inline void WritePicture(const std::string& path, QColor colour) {
  QImage image(16, 16, QImage::Format_ARGB32);
  image.fill(colour);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  std::ofstream(path, std::ios::binary).write(bytes.constData(), bytes.size());
}

class MainFixture : public ::testing::Test {
public:
  AppFolders folders; // built for the test, as start-up builds them

protected:
  void SetUp() override {
    app = fs::temp_directory_path() / ("bw_gui_" + std::to_string(::getpid()));
    fs::remove_all(app);
    const std::string a = app.string() + "/";
    folders = modMain::InitPathsFor(a).value; // the portable layout, inside the scratch folder
    for (const std::string& d : {folders.EnginePath + "About", modPaths::MediaPath + "Bullet Icons",
                                 folders.TemplatePath, folders.ExamplesPath})
      fs::create_directories(d);
    std::ofstream(folders.EnginePath + "About/About.html") << "<html><title>About</title></html>";
    WritePicture(modPaths::MediaPath + "202.gif", Qt::transparent);
    WritePicture(modPaths::MediaPath + "404.gif", Qt::red);
    WritePicture(modPaths::MediaPath + "Bullet Icons/dot.gif", Qt::blue);
    std::ofstream(modPaths::MediaPath + "Bullet Icons/broken.gif") << "not a picture";
    Write(folders.BlankTreeFile, *MakeBase());
    iniFile = a + "Branchwork.ini";
    frmMain::UrlOpener = [](const QUrl&) { return Outcome::Failed("Unable to open site."); };
  }
  void TearDown() override {
    window.reset();
    fs::remove_all(app);
  }

  void Write(const std::string& path, const clsItem& base) { modAtomicFile::WriteFileText(path, TreeText(base)); }
  std::string Trees(const std::string& name) { return folders.TreesPath + name; }

  frmMain& Window() {
    if (!window) {
      window = std::make_unique<frmMain>(prompts, folders, iniFile);
      window->resize(800, 600);
    }
    return *window;
  }
  // A new document from the blank tree, without the template question.
  frmMain& NewDocument() {
    frmMain& w = Window();
    w.Settings().setSetting("PromptForTemplate", false);
    w.mnuNew->trigger();
    return w;
  }
  std::string Caption() { return window->windowTitle().toStdString(); }
  static FileDialogResult Chosen(const std::string& path) { return {true, {path}, 1}; }

  fs::path app;
  std::string iniFile;
  FakePrompts prompts;
  std::unique_ptr<frmMain> window;
};

} // namespace guitest
