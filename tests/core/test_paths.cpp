#include "app/modMain.h"
#include "model/modPaths.h"
#include "support/ScratchLibrary.h"

#include <gtest/gtest.h>

// The application-folder rule, on the texts of both kinds of system.
TEST(AppPath, FolderRule) {
  struct Case {
    const char* folder;
    char sep;
    const char* expected;
  } cases[] = {
      {"D:\\Apps\\Tool", '\\', "D:\\Apps\\Tool\\"},
      {"E:\\", '\\', "E:\\"},
      {"D:\\Work\\Projects", '\\', "D:\\Work\\Binary\\"},
      {"D:\\projects\\Projects", '\\', "D:\\Binary\\Binary\\"},
      {"D:\\Work\\projects", '\\', "D:\\Work\\projects\\"},
      {"/home/u/Work/Projects", '/', "/home/u/Work/Binary/"},
      {"/home/u/Work/Projects/", '/', "/home/u/Work/Binary/"},
      {"/", '/', "/"},
      {"/opt/PROJECTS/x/Projects", '/', "/opt/Binary/x/Binary/"},
      {"/opt/Projectsx", '/', "/opt/Projectsx/"},
  };
  for (const Case& c : cases) EXPECT_EQ(modMain::AppPathFrom(c.folder, c.sep), c.expected) << c.folder;
}

TEST(InitPaths, GlobalsDerivedFromTheExecutableFolder) {
  modMain::InitPaths();
  const std::string app = modMain::AppPath();
  ASSERT_FALSE(app.empty());
  EXPECT_EQ(app.back(), '/');
  EXPECT_EQ(modMain::TreeExt, ".tree");
  EXPECT_EQ(modMain::ItemExt, ".item");
  EXPECT_EQ(modMain::EnginePath, app + "Engine/");
  EXPECT_EQ(modMain::MediaPath, app + "Engine/Media/");
  EXPECT_EQ(modMain::TemplatePath, app + "Engine/Templates/");
  EXPECT_EQ(modMain::BlankTreeFile, app + "Engine/Templates/Blank Tree.tree");
  EXPECT_EQ(modMain::BlankItemFile, app + "Engine/Templates/Blank.item");
  EXPECT_EQ(modMain::TreesPath, app + "My Trees/");
  EXPECT_EQ(modMain::ExamplesPath, app + "My Trees/Examples/");
  EXPECT_EQ(modMain::ExportPath, app + "My Trees/Export/");
  EXPECT_EQ(modMain::DefaultIniText,
            "ViewPreviewPane = True\r\nViewGraphicalEdit = False\r\nForceDimensions = False\r\n"
            "PromptForTemplate = True\r\nIncludeCustom = False\r\nIncludeCode = True\r\n");
}

// A media value maps to the file spelt as the value, else to the entry that matches each part
// without regard to case; parts that match nothing stay as written. The existence flag agrees
// with the file system either way.
TEST(MediaFile, ExactSpellingFirstThenAnyCaseAndWhetherItExists) {
  ScratchLibrary media;
  media.Put("Media/Bullet Icons/arrow.gif", "a");
  media.Put("Media/Bullet Icons/Other.GIF", "b");
  struct Case {
    const char* value;
    const char* file; // below the library; null: refused
    bool exists;
  } cases[] = {
      {"Bullet Icons\\arrow.gif", "Bullet Icons/arrow.gif", true},
      {"Bullet Icons/arrow.gif", "Bullet Icons/arrow.gif", true},
      {"bullet icons\\ARROW.GIF", "Bullet Icons/arrow.gif", true},
      {"Bullet Icons\\other.gif", "Bullet Icons/Other.GIF", true},
      {"Bullet Icons", "Bullet Icons", true},
      {"Bullet Icons\\new.gif", "Bullet Icons/new.gif", false},
      {"NEW\\Arrow.gif", "NEW/Arrow.gif", false},
      {"..\\arrow.gif", nullptr, false},
      {"", nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    bool exists = !c.exists;
    std::optional<std::string> file = modMedia::MediaFile(c.value, &exists);
    EXPECT_EQ(modMedia::MediaFile(c.value), file);
    if (!c.file) {
      EXPECT_FALSE(file);
      continue;
    }
    ASSERT_TRUE(file);
    EXPECT_EQ(*file, media.Media() + c.file);
    EXPECT_EQ(exists, c.exists);
  }
}
