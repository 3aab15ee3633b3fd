#pragma once
// A scratch media library beside the installed templates, for the property and export dialogs.
#include "core/app/modMain.h"
#include "core/files/modTree.h"
#include "core/model/clsItem.h"
#include "core/model/modCommon.h"
#include "support/FakePrompts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace dialogtest {

namespace fs = std::filesystem;

inline const std::string kInstalled = std::string(BW_APP_DIR) + "/Engine/";

class DialogFixture : public ::testing::Test {
protected:
  void SetUp() override {
    folders = modMain::InitPaths().value;
    root = fs::temp_directory_path() / ("bw_dialogs_" + std::to_string(::getpid()));
    fs::remove_all(root);
    folders.MediaPath = root.string() + "/Media/";
    const std::string installed = kInstalled + "Media/";
    for (const char* f : {"Bullet Icons/arrow_20.gif", "Bullet Icons/dot_16.gif", "Menu Pictures/home.gif",
                          "Backgrounds/paper.gif"}) {
      fs::create_directories(fs::path(folders.MediaPath + f).parent_path());
      fs::copy_file(installed + f, folders.MediaPath + f);
    }
    for (const char* d : {"Treelines/Black", "Treelines/DarkBlue", "Treelines/gray", "Treelines/Old.Blue",
                          "PlusMinus/Gray"})
      fs::create_directories(folders.MediaPath + d);
    std::ofstream(folders.MediaPath + "Treelines/readme.txt") << "x";
  }
  void TearDown() override { fs::remove_all(root); }

  // The installed blank item, and the base item of the installed blank tree (without its
  // sub-items' influence on anything but pass-through).
  static std::string BlankItem() { return modCommon::ReadFileText(kInstalled + "Templates/Blank.item"); }
  ItemPtr BlankBase() {
    ItemPtr base = NewItem();
    EXPECT_TRUE(ShowOutcome(prompts, modTree::ReadTreeFile(kInstalled + "Templates/Blank Tree.tree", base)));
    return base;
  }
  // An item read from its text.
  static ItemPtr Read(const std::string& xml) {
    ItemPtr item = NewItem();
    item->setXMLText(xml);
    return item;
  }
  // An item holding the properties a dialog gives back.
  template <class Dialog> static ItemPtr Edited(Dialog& dialog) {
    ItemPtr item = NewItem();
    item->Props() = dialog.Props();
    return item;
  }

  fs::path root;
  FakePrompts prompts;
  AppFolders folders; // built for the test, as start-up builds them
};

} // namespace dialogtest
