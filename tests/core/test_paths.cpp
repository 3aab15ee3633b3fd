/*
 * Checks how the program finds its folders: the text rule for the application folder, the portable
 * and installed layouts, the XDG variables with their defaults, and the mapping of a media value
 * to a file. The installed-copy tests share a fixture that builds a prefix in a scratch folder and
 * passes it to InitPathsFor, which creates folders and seeds the media library, whereas FoldersFor
 * only computes the same paths. Folder paths are compared as exact text ending in a separator,
 * because callers append names to them directly. Tests that touch process-wide state, the path
 * globals or the environment, must restore it for the tests that follow.
 */
#include "core/app/modMain.h"
#include "core/files/modAtomicFile.h"
#include "core/model/modMedia.h"
#include "support/MediaLibrary.h"
#include "support/ScratchLibrary.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>

namespace fs = std::filesystem;

// The application-folder rule, on the texts of both kinds of system.
TEST(AppPath, FolderRule) {
  // The rows pin two different comparisons. Only a last part spelt exactly "Projects" triggers the
  // replacement, so "D:\Work\projects" just gains its separator; once triggered, parts in any case
  // are replaced, so "/opt/PROJECTS/x/Projects" becomes "/opt/Binary/x/Binary/". A root such as
  // "E:\" already ends in the separator and gets no second one.
  struct Case {
    const char* folder;
    // Passed in rather than taken from the platform, so that both path styles can be checked on
    // one system.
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

// Expected paths are built from AppPath, so the test does not depend on where its executable was
// built. In this layout everything, settings and recovery included, lies below that one folder.
TEST(InitPaths, FoldersDerivedFromTheExecutableFolder) {
  const AppFolders folders = modMain::InitPaths().value;
  const std::string app = modMain::AppPath();
  // Must stop the test here, since back() on an empty string is undefined.
  ASSERT_FALSE(app.empty());
  EXPECT_EQ(app.back(), '/');
  EXPECT_EQ(AppFolders::TreeExt, ".tree");
  EXPECT_EQ(AppFolders::ItemExt, ".item");
  EXPECT_EQ(folders.EnginePath, app + "Engine/");
  EXPECT_EQ(folders.MediaPath, app + "Engine/Media/");
  EXPECT_EQ(folders.TemplatePath, app + "Engine/Templates/");
  EXPECT_EQ(folders.BlankTreeFile, app + "Engine/Templates/Blank Tree.tree");
  EXPECT_EQ(folders.BlankItemFile, app + "Engine/Templates/Blank.item");
  EXPECT_EQ(folders.TreesPath, app + "My Trees/");
  EXPECT_EQ(folders.ExamplesPath, app + "My Trees/Examples/");
  EXPECT_EQ(folders.ExportPath, app + "My Trees/Export/");
  EXPECT_EQ(folders.SettingsFile, app + "Branchwork.ini");
  // The same folder that holds Media/, so a preview page finds its images beside it.
  EXPECT_EQ(folders.PreviewPath, app + "Engine/");
  EXPECT_EQ(folders.ImportPath, app);
  EXPECT_EQ(folders.RecoveryPath, app + "Recovery/"); // beside the settings
  // Compared byte for byte: each line ends in CR LF, the last one included.
  EXPECT_EQ(AppFolders::DefaultIniText,
            "ViewPreviewPane = True\r\nViewGraphicalEdit = False\r\nForceDimensions = False\r\n"
            "PromptForTemplate = True\r\nIncludeCustom = False\r\nIncludeCode = True\r\n");
}

namespace {

// Sets environment variables for one test and puts the old values back afterwards; a null value
// unsets the variable.
class Environment {
public:
  void Set(const char* name, const char* value) {
    // Only the first call for a name records the old value. A later call would otherwise save a
    // value set by the test itself, and the destructor would restore that one.
    if (!saved_.count(name)) {
      // Copied into a string at once, because the setenv below may invalidate the pointer getenv
      // returned.
      const char* old = std::getenv(name);
      saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    if (value) ::setenv(name, value, 1);
    else ::unsetenv(name);
  }
  // Restoring in the destructor also covers a test that a failed ASSERT leaves early.
  ~Environment() {
    for (const auto& [name, value] : saved_) {
      if (value) ::setenv(name.c_str(), value->c_str(), 1);
      else ::unsetenv(name.c_str());
    }
  }

private:
  // Value before the first Set, by variable name; nullopt means the variable was unset, which
  // differs from being set to an empty text.
  std::map<std::string, std::optional<std::string>> saved_;
};

// An installed copy: prefix/bin/ beside prefix/share/branchwork/ with a small shipped library,
// and the user's folders in their own scratch folder. The path globals are put back afterwards.
class InstalledLayout : public ::testing::Test {
protected:
  // Must stay the first member: the paths below are initialised from it in declaration order.
  TempFolder scratch;
  std::string prefix = scratch.Path() + "usr/";
  std::string share = prefix + "share/branchwork/";
  std::string home = scratch.Path() + "home/";
  // In the order Config, Data, Cache, Documents. None of these folders exists yet, so a test can
  // tell what the set-up creates.
  modMain::UserFolders user{home + "config/Branchwork/", home + "data/Branchwork/", home + "cache/Branchwork/",
                            home + "Documents/"};

  // Only the media files and one template are written. Blank.item and the examples are absent, so
  // tests can compare their paths but not read them.
  void SetUp() override {
    fs::create_directories(prefix + "bin");
    scratch.Write("usr/share/branchwork/Engine/Media/202.gif", "blank");
    scratch.Write("usr/share/branchwork/Engine/Media/Bullet Icons/dot.gif", "dot");
    scratch.Write("usr/share/branchwork/Engine/Templates/Blank Tree.tree", "<Tree/>");
    // Installed files are read-only, as a package leaves them.
    for (const auto& e : fs::recursive_directory_iterator(share))
      fs::permissions(e.path(), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                      fs::perm_options::remove);
  }
  // Folders lost their write permission too, and entries cannot be deleted from such a folder, so
  // it is given back before the scratch folder is removed.
  void TearDown() override {
    for (const auto& e : fs::recursive_directory_iterator(share))
      fs::permissions(e.path(), fs::perms::owner_write, fs::perm_options::add);
    modMain::InitPaths();
  }
  // The folders of the installed copy, set up; the setting up must succeed.
  AppFolders SetUpInstalled() {
    Made<AppFolders> made = modMain::InitPathsFor(prefix + "bin/", user);
    // An empty reason means success. This is EXPECT because ASSERT expands to a plain return,
    // which does not compile in a function that returns a value.
    EXPECT_EQ(made.outcome.reason(), "");
    return made.value;
  }
};

} // namespace

TEST_F(InstalledLayout, RecognisedOnlyForABinFolderBesideTheSharedContent) {
  // Holds an Engine folder of its own and is not named bin.
  scratch.Write("portable/Engine/About/About.html", "");
  scratch.Write("portable/bin/Engine/Media/202.gif", ""); // a portable folder that happens to be named bin
  scratch.Write("tools/x", "");
  scratch.Write("opt/bin/x", "");
  struct Case {
    std::string app;
    // Nullopt when the folder is not taken for an installed copy.
    std::optional<std::string> share;
  } cases[] = {
      {prefix + "bin/", share},
      {scratch.Path() + "portable/", std::nullopt},
      {scratch.Path() + "portable/bin/", std::nullopt},
      {scratch.Path() + "tools/", std::nullopt},
      {scratch.Path() + "opt/bin/", std::nullopt}, // no shared content beside it
  };
  for (const Case& c : cases) EXPECT_EQ(modMain::InstalledShare(c.app), c.share) << c.app;
}

TEST_F(InstalledLayout, ReadsTheSharedContentAndWritesOnlyToTheUserFolders) {
  const AppFolders folders = SetUpInstalled();
  EXPECT_EQ(folders.EnginePath, share + "Engine/");
  EXPECT_EQ(folders.TemplatePath, share + "Engine/Templates/");
  EXPECT_EQ(folders.BlankTreeFile, share + "Engine/Templates/Blank Tree.tree");
  EXPECT_EQ(folders.BlankItemFile, share + "Engine/Templates/Blank.item");
  // Examples stay with the shipped content here, while in the portable layout they lie below
  // TreesPath.
  EXPECT_EQ(folders.ExamplesPath, share + "My Trees/Examples/");
  // Media is the one part of Engine that moves to the user's data, because images are imported
  // into it and deleted from it.
  EXPECT_EQ(folders.MediaPath, home + "data/Branchwork/Media/");
  EXPECT_EQ(folders.TreesPath, home + "Documents/My Trees/");
  EXPECT_EQ(folders.ExportPath, home + "Documents/My Trees/Export/");
  EXPECT_EQ(folders.SettingsFile, home + "config/Branchwork/Branchwork.ini");
  EXPECT_EQ(folders.PreviewPath, home + "cache/Branchwork/Preview/");
  EXPECT_EQ(folders.ImportPath, home + "Documents/");
  EXPECT_EQ(folders.RecoveryPath, home + "data/Branchwork/Recovery/");
  EXPECT_TRUE(fs::is_directory(folders.ExportPath));
  EXPECT_TRUE(fs::is_directory(home + "config/Branchwork"));
  // The preview page finds its images through Media/ beside it.
  EXPECT_EQ(modCommon::ReadFileText(folders.PreviewPath + "Media/Bullet Icons/dot.gif"), "dot");
}

// The folders alone are a plain value: working them out makes and writes nothing, and setting them
// up gives the same value.
TEST_F(InstalledLayout, FoldersAreWorkedOutWithoutTouchingTheDisk) {
  const AppFolders planned = modMain::FoldersFor(prefix + "bin/", user);
  EXPECT_FALSE(fs::exists(home + "data")) << "the media library was seeded";
  EXPECT_FALSE(fs::exists(home + "config/Branchwork"));
  EXPECT_FALSE(fs::exists(planned.ExportPath));
  const AppFolders set = SetUpInstalled();
  // Goes through pointers to members, so one loop compares the same field of both values.
  for (auto field : {&AppFolders::EnginePath, &AppFolders::MediaPath, &AppFolders::TemplatePath, &AppFolders::TreesPath,
                     &AppFolders::ExportPath, &AppFolders::SettingsFile, &AppFolders::PreviewPath,
                     &AppFolders::RecoveryPath})
    EXPECT_EQ(planned.*field, set.*field);
  // This path was absent before SetUpInstalled, so the set-up is what made it.
  EXPECT_TRUE(fs::exists(planned.ExportPath));
}

TEST_F(InstalledLayout, FirstStartSeedsAWritableLibraryThatLaterStartsLeaveAlone) {
  const std::string media = SetUpInstalled().MediaPath;
  EXPECT_EQ(modCommon::ReadFileText(media + "202.gif"), "blank");
  EXPECT_EQ(modCommon::ReadFileText(media + "Bullet Icons/dot.gif"), "dot");
  // The user imports into and deletes from the seeded copy.
  modAtomicFile::WriteFileText(media + "Bullet Icons/own.gif", "own");
  // Deleting needs write permission on the folder itself. For an ordinary user this throws if
  // seeding carried over the read-only mode of the shipped folder.
  fs::remove(media + "202.gif");
  EXPECT_EQ(modCommon::ReadFileText(media + "Bullet Icons/own.gif"), "own");
  // The second start finds the library already there and must not merge the shipped files into it
  // again.
  SetUpInstalled();
  EXPECT_FALSE(fs::exists(media + "202.gif")) << "a deleted image came back";
  EXPECT_TRUE(fs::exists(media + "Bullet Icons/own.gif"));
  // Media must be the only entry: the Recovery folder, whose path also lies here, is not made by
  // the set-up.
  for (const auto& e : fs::directory_iterator(home + "data/Branchwork"))
    EXPECT_EQ(e.path().filename(), "Media") << "a seeding folder was left behind";
}

TEST_F(InstalledLayout, UserFoldersThatCannotBeMadeAreReported) {
  // A regular file in place of the parent folder makes creating anything below it fail.
  scratch.Write("home/data", "a file where the data folder belongs");
  const auto made = modMain::InitPathsFor(prefix + "bin/", user);
  std::string problem = made.outcome.reason();
  // With position 0, rfind works as a starts-with test, leaving the rest of the message open.
  EXPECT_EQ(problem.rfind("WARNING!! Unable to set up the media library - [" + home + "data/Branchwork/Media/]", 0), 0)
      << problem;
  // The value is filled in even when the outcome is a failure, and it must not fall back to the
  // shared folder.
  EXPECT_EQ(made.value.MediaPath, home + "data/Branchwork/Media/") << "the shipped library must never be written to";
}

// The folders branchwork-cli finds without the editor's toolkit.
TEST(XdgFolders, FromTheVariablesElseBelowHome) {
  TempFolder scratch;
  const std::string home = scratch.Path() + "h";
  scratch.Write("cfg/user-dirs.dirs", "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                                      "XDG_DOCUMENTS_DIR=\"$HOME/Papiere\"\n");
  // An absolute entry is used as it stands, whereas "$HOME/Papiere" above has its variable
  // replaced.
  scratch.Write("abs/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"/srv/docs\"\n");
  // Named strings, because the cases keep bare pointers into them.
  const std::string cfg = scratch.Path() + "cfg", abs = scratch.Path() + "abs";
  // The first row has nothing set and uses the defaults below HOME. In the third, an empty data
  // variable and a relative cache path count as unset. Documents comes from user-dirs.dirs in the
  // config folder, or is HOME/Documents when that file is missing.
  struct Case {
    const char *config, *data, *cache;
    modMain::UserFolders expected;
  } cases[] = {
      {nullptr, nullptr, nullptr,
       {home + "/.config/Branchwork/", home + "/.local/share/Branchwork/", home + "/.cache/Branchwork/",
        home + "/Documents/"}},
      {cfg.c_str(), "/x/data", "/x/cache",
       {cfg + "/Branchwork/", "/x/data/Branchwork/", "/x/cache/Branchwork/", home + "/Papiere/"}},
      {abs.c_str(), "", "relative/cache",
       {abs + "/Branchwork/", home + "/.local/share/Branchwork/", home + "/.cache/Branchwork/", "/srv/docs/"}},
  };
  Environment env;
  env.Set("HOME", home.c_str());
  for (const Case& c : cases) {
    // A null here unsets the variable, so no value leaks in from the previous row or the caller's
    // environment.
    env.Set("XDG_CONFIG_HOME", c.config);
    env.Set("XDG_DATA_HOME", c.data);
    env.Set("XDG_CACHE_HOME", c.cache);
    modMain::UserFolders got = modMain::XdgFolders();
    SCOPED_TRACE(c.config ? c.config : "(unset)");
    EXPECT_EQ(got.Config, c.expected.Config);
    EXPECT_EQ(got.Data, c.expected.Data);
    EXPECT_EQ(got.Cache, c.expected.Cache);
    EXPECT_EQ(got.Documents, c.expected.Documents);
  }
}

// A media value maps to the file spelt as the value, else to the entry that matches each part
// without regard to case; parts that match nothing stay as written. The existence flag agrees
// with the file system either way.
TEST(MediaFile, ExactSpellingFirstThenAnyCaseAndWhetherItExists) {
  ScratchLibrary media;
  media.Put("Media/Bullet Icons/arrow.gif", "a");
  media.Put("Media/Bullet Icons/Other.GIF", "b");
  // Each part is matched in turn: "bullet icons\ARROW.GIF" yields "Bullet Icons/arrow.gif", the
  // spelling on disk. In "NEW\Arrow.gif" the first part matches nothing, so both parts stay as
  // written. A value that climbs out with ".." or is empty is refused.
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
    // Starts as the opposite of the expected flag, so a call that never sets it fails the check
    // below.
    bool exists = !c.exists;
    std::optional<std::string> file = modMedia::MediaFile(media.Media(), c.value, &exists);
    // Leaving out the flag must not change the file found.
    EXPECT_EQ(modMedia::MediaFile(media.Media(), c.value), file);
    if (!c.file) {
      EXPECT_FALSE(file);
      // For a refused value the flag is not checked.
      continue;
    }
    ASSERT_TRUE(file);
    EXPECT_EQ(*file, media.Media() + c.file);
    EXPECT_EQ(exists, c.exists);
  }
  // Without a library nothing is found, not even below the working folder.
  EXPECT_FALSE(modMedia::MediaFile("", "Bullet Icons\\arrow.gif"));
}
