// branchwork-cli export, run as the user runs it: a copy of the executable in a scratch
// application folder whose media library holds the tree's images.
#include "core/files/modTree.h"
#include "core/model/modCommon.h"
#include "support/FakePrompts.h"
#include "support/MediaLibrary.h"
#include "support/TreeBuilder.h"
#include "core/web/modScript.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sys/wait.h>

using namespace TreeBuilder;
using modCommon::FileExists;
using modCommon::ReadFileText;

namespace {

// Gives each test its own scratch folder with a copy of the program, a small media library and one
// saved tree. The tests run that copy through the shell and judge it by its exit code, its
// standard error and the files it leaves.
class CliExport : public ::testing::Test {
protected:
  // Declared before app and tree because their initialisers call scratch.Path(), and members are
  // initialised in the order they are declared.
  TempFolder scratch;
  std::string app = scratch.Path() + "app/";
  std::string tree = scratch.Path() + "My Menu.tree";

  void SetUp() override {
    // The pictures are written first: copy_file below creates no folders, so app/ has to exist by
    // then.
    scratch.Write("app/Engine/Media/202.gif", MakeGif(2, 2, 0xFFFFFF, true));
    scratch.Write("app/Engine/Media/Bullet Icons/ball.gif", MakeGif(10, 10));
    std::filesystem::copy_file(BW_APP_DIR "/branchwork-cli", app + "branchwork-cli");
    ItemPtr base = Base({{"Label", "Old label"}});
    Add(base, Item({{"Text", "Home"}, {"UseCollapsed", "True"}, {"Collapsed", "Bullet Icons\\ball.gif"}}));
    FakePrompts prompts;
    // A failed assertion here ends SetUp, and gtest then skips the test's body, so no test runs on
    // a half-made folder.
    ASSERT_TRUE(ShowOutcome(prompts, modTree::SaveTreeFile(tree, *base, app + "Engine/Media/")));
  }
  // Runs the command; the exit code, with standard error in err.
  int Run(const std::string& args, std::string& err) {
    // The program's path is quoted here, but args goes to the shell as it is, so callers quote
    // their own paths; "My Menu.tree" would otherwise split into two arguments. The redirection
    // empties err.txt first, so err holds the last run only.
    std::string command = "'" + app + "branchwork-cli' export " + args + " 2>'" + scratch.Path() + "err.txt'";
    int status = std::system(command.c_str());
    err = ReadFileText(scratch.Path() + "err.txt");
    // The status from system() is not the exit code itself and has to be unpacked. A shell that
    // did not end normally gives -1, which equals none of the codes the tests expect.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
};

} // namespace

// Exports the same tree with different options: a script put inline must not appear as a file as
// well, and the picture is copied in every case.
TEST_F(CliExport, WritesTheExportFolder) {
  struct Case {
    const char* options;
    std::vector<const char*> present, absent;
    const char* pageStart;
  } cases[] = {
      {"", {"tree.html", "head.js", "custom.js", "body.js"}, {}, "<!DOCTYPE html>\r\n"},
      {"--include-code", {"tree.html", "custom.js"}, {"head.js", "body.js"}, "<!DOCTYPE html>\r\n"},
      {"--include-custom --include-code", {"tree.html"}, {"head.js", "custom.js", "body.js"}, "<!DOCTYPE html>\r\n"},
      {"--classic-page --include-code", {"tree.html", "custom.js"}, {"head.js", "body.js"}, "<HTML>\r\n<HEAD>\r\n"},
  };
  for (const Case& c : cases) {
    std::string out = scratch.Path() + "Out/";
    std::string err;
    ASSERT_EQ(Run("'" + tree + "' '" + out + "' " + c.options, err), 0) << c.options << err;
    EXPECT_EQ(err, "");
    for (const char* f : c.present) EXPECT_TRUE(FileExists(out + f, true)) << c.options << f;
    for (const char* f : c.absent) EXPECT_FALSE(FileExists(out + f, true)) << c.options << f;
    EXPECT_EQ(ReadFileText(out + "Media/Bullet Icons/ball.gif"), MakeGif(10, 10));
    // rfind from position 0 can match only at the very start, so a result of 0 means the page
    // starts with this text.
    EXPECT_EQ(ReadFileText(out + "tree.html").rfind(c.pageStart, 0), 0u) << c.options;
    // Only the --include-custom case has "custom" in its options. There the item's text must stand
    // in the page itself, as no custom.js is written.
    if (std::string(c.options).find("custom") != std::string::npos) {
      EXPECT_NE(ReadFileText(out + "tree.html").find("\"Home\""), std::string::npos); // inline data
    }
    // The cases share one folder. Without this the head.js of the first case would still be there
    // when the second expects it absent.
    std::filesystem::remove_all(out);
  }
}

// --placement places the menu for one export, whatever the tree says.
TEST_F(CliExport, PlacementForOneExport) {
  struct Case {
    const char* options;
    bool inFlow;
  } cases[] = {{"", false}, {"--placement flow", true}, {"--placement page", false}};
  for (const Case& c : cases) {
    std::string out = scratch.Path() + "Out/", err;
    ASSERT_EQ(Run("'" + tree + "' '" + out + "' " + c.options, err), 0) << c.options << err;
    EXPECT_EQ(ReadFileText(out + "custom.js").find("menuBase.placement = \"flow\";") != std::string::npos, c.inFlow) << c.options;
    std::filesystem::remove_all(out);
  }
  // A tree that asks for the flow, exported at the page's Left and Top.
  ItemPtr base = Base({{"Placement", "Flow"}});
  FakePrompts prompts;
  // Saved over the fixture's tree, so the runs below read a tree that asks for the flow.
  ASSERT_TRUE(ShowOutcome(prompts, modTree::SaveTreeFile(tree, *base, app + "Engine/Media/")));
  std::string out = scratch.Path() + "Out/", err;
  ASSERT_EQ(Run("'" + tree + "' '" + out + "' --placement page", err), 0) << err;
  // Searches for the bare word, so no placement line of any value may be written.
  EXPECT_EQ(ReadFileText(out + "custom.js").find("placement"), std::string::npos);
  // The same tree without the option is in the flow again: the option changed that one export and
  // not the tree's file.
  ASSERT_EQ(Run("'" + tree + "' '" + out + "'", err), 0) << err;
  EXPECT_NE(ReadFileText(out + "custom.js").find("menuBase.placement = \"flow\";"), std::string::npos);
  // A missing value, an unknown one and one in the wrong case are all command line errors, with
  // exit code 2.
  for (const char* wrong : {"--placement", "--placement left", "--placement Flow"})
    EXPECT_EQ(Run("'" + tree + "' '" + out + "' " + wrong, err), 2) << wrong;
}

// --look and --keys draw the menu of one export in that look and keyboard mode.
TEST_F(CliExport, LookAndKeysForOneExport) {
  struct Case {
    const char* options;
    bool site;
    // True only when the Site look is asked for too: "--keys tree --look classic" is accepted but
    // writes no keys line.
    bool treeKeys;
  } cases[] = {{"", false, false}, {"--look site", true, false}, {"--look site --keys tree", true, true},
               {"--keys tree --look classic", false, false}, {"--look site --keys disclosure", true, false}};
  for (const Case& c : cases) {
    std::string out = scratch.Path() + "Out/", err;
    ASSERT_EQ(Run("'" + tree + "' '" + out + "' " + c.options, err), 0) << c.options << err;
    const std::string body = ReadFileText(out + "body.js"), custom = ReadFileText(out + "custom.js");
    EXPECT_EQ(body.find("in the Site look") != std::string::npos, c.site) << c.options;
    EXPECT_EQ(custom.find("menuBase.keys = \"tree\";") != std::string::npos, c.treeKeys) << c.options;
    std::filesystem::remove_all(out);
  }
  std::string out = scratch.Path() + "Out/", err;
  for (const char* wrong : {"--look", "--look Site", "--look modern", "--keys", "--keys arrows", "--look site --keys"})
    EXPECT_EQ(Run("'" + tree + "' '" + out + "' " + wrong, err), 2) << wrong;
}

// Exit code 1 means the export itself failed, 2 that the command line was wrong.
TEST_F(CliExport, FailuresExitWithTheMessage) {
  std::string err;
  EXPECT_EQ(Run("'" + tree + "' '" + scratch.Path() + "missing/Out'", err), 1);
  EXPECT_EQ(err.rfind("WARNING!! Unable to export tree.\nReason: ", 0), 0u) << err;
  // The parent of the output folder did not exist, and the failed export must not have created it.
  EXPECT_FALSE(FileExists(scratch.Path() + "missing"));
  EXPECT_EQ(Run("'" + tree + "'", err), 2);
  EXPECT_EQ(Run("'" + tree + "' '" + scratch.Path() + "Out' --bogus", err), 2);
  EXPECT_EQ(Run("'" + scratch.Path() + "none.tree' '" + scratch.Path() + "Out'", err), 1);
  EXPECT_NE(err, "");
}
