/*
 * Exercises clsIniFile by feeding it text and comparing what it renders back. Lines enter through
 * LoadIniFile, setIniText or setSetting and leave through IniText, whose exact text shows the
 * lower-case keys, the trimmed spaces and the current order. Loading and saving return an outcome,
 * which the tests mostly pass to ShowOutcome to get a success flag and have a failure recorded in
 * FakePrompts. The fixture gives a test its own temporary folder, so real files, folders and
 * permissions can be used to provoke errors.
 */
#include "core/app/clsIniFile.h"
#include "core/app/modMain.h"
#include "core/model/modCommon.h"
#include "support/FakePrompts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Mixed-case keys with spaces around the equals sign, so that a comparison with kDefaultsRendered
// also shows the normalising: "ViewPreviewPane = True" has to come back as "viewpreviewpane=True",
// with the case of the value kept.
const char* kDefaults =
    "ViewPreviewPane = True\r\n"
    "ViewGraphicalEdit = False\r\n"
    "ForceDimensions = False\r\n"
    "PromptForTemplate = True\r\n"
    "IncludeCustom = False\r\n"
    "IncludeCode = True\r\n";

const char* kDefaultsRendered =
    "viewpreviewpane=True\r\n"
    "viewgraphicaledit=False\r\n"
    "forcedimensions=False\r\n"
    "promptfortemplate=True\r\n"
    "includecustom=False\r\n"
    "includecode=True\r\n";

class IniFileTest : public ::testing::Test {
protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("bw_ini_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A folder left by an earlier process with the same id would otherwise bring its old ini file
    // into a test that expects none.
    fs::remove_all(dir);
    fs::create_directories(dir);
    file = (dir / "Branchwork.ini").string();
  }
  // Write permission is given back first, because entries cannot be removed from a folder without
  // it. The error_code overloads keep a failed clean-up from throwing out of TearDown.
  void TearDown() override {
    std::error_code ec;
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(dir, ec);
  }
  // Binary mode keeps lone CR and LF bytes as written, and the temporary stream closes at the end
  // of the statement, so the text is on disk before the next call reads it.
  void Write(const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

  fs::path dir;
  std::string file;
  FakePrompts prompts;
};

} // namespace

TEST_F(IniFileTest, MissingFileGivesExactlyTheDefaults) {
  clsIniFile ini;
  EXPECT_TRUE(ShowOutcome(prompts, ini.LoadIniFile(file, kDefaults)));
  EXPECT_EQ(ini.IniText(), kDefaultsRendered);
  EXPECT_TRUE(prompts.shown.empty());
}

TEST_F(IniFileTest, FileValuesReplaceDefaultsAndMoveBehindThem) {
  // The two CRs after the first IncludeCode end its line and then an empty one, so the key occurs
  // twice. The later line wins, in place and in value: "TRUE" is rendered, not "true".
  Write("  ViewPreviewPane   =   false  \r\nCustom=x\nIncludeCode=true\r\rincludecode = TRUE\r\n");
  clsIniFile ini;
  ASSERT_TRUE(ShowOutcome(prompts, ini.LoadIniFile(file, kDefaults)));
  EXPECT_EQ(ini.IniText(),
            "viewgraphicaledit=False\r\n"
            "forcedimensions=False\r\n"
            "promptfortemplate=True\r\n"
            "includecustom=False\r\n"
            "viewpreviewpane=false\r\n"
            "custom=x\r\n"
            "includecode=TRUE\r\n");
  EXPECT_EQ(ini.Setting("VIEWPREVIEWPANE"), clsIniFile::Value(false));
}

// Each line of a file, read on its own, and what it is written back as.
TEST_F(IniFileTest, LineForms) {
  // The first equals sign splits key from value, so "a = b = c" has the key "a" and the value "b =
  // c". A line without one, such as "Title", is a key with an empty value.
  struct Case {
    const char* text;
    const char* rendered;
  } cases[] = {
      {"a = b = c", "a=b = c\r\n"},
      {"Title", "title=\r\n"},
      {"Key\t= v", "key\t=v\r\n"}, // only spaces are trimmed, tabs stay
      {"=orphan", ""},             // a line without a key is dropped
      {"\r\n\r\n", ""},            // so are empty lines
      {"x=1\ry=2\nz=3\r\n\nw", "x=1\r\ny=2\r\nz=3\r\nw=\r\n"}, // CR, LF and CR LF all end a line
      {"dup=1\r\nDUP=2", "dup=2\r\n"},
  };
  for (const Case& c : cases) {
    clsIniFile ini;
    ini.setIniText(c.text);
    EXPECT_EQ(ini.IniText(), c.rendered) << c.text;
  }
}

TEST_F(IniFileTest, ValuesReadAsBooleansOnlyForTheTwoWords) {
  struct Case {
    const char* value;
    clsIniFile::Value expected;
  } cases[] = {
      {"TRUE", true},
      {" false ", false},
      {"True1", std::string("True1")},
      {"1", std::string("1")},
      {"yes", std::string("yes")},
      {"", std::string()},
  };
  for (const Case& c : cases) {
    clsIniFile ini;
    ini.setSetting("opt", std::string_view(c.value));
    EXPECT_EQ(ini.Setting("Opt"), c.expected) << c.value;
    // An option holding another text reads as its default, whichever that is.
    for (bool def : {false, true}) {
      // A value that is not a boolean leaves the decision to the caller: "yes" gives false with
      // the default false and true with the default true, while " false " gives false with both.
      bool expected = std::holds_alternative<bool>(c.expected) ? std::get<bool>(c.expected) : def;
      EXPECT_EQ(ini.SettingBool("opt", def), expected) << c.value;
    }
  }
}

// Reading adds nothing: a key read but never set does not reach the settings file.
TEST_F(IniFileTest, ReadingAMissingKeyGivesItsDefaultAndAddsNothing) {
  clsIniFile ini;
  ini.setIniText("a=1");
  EXPECT_EQ(ini.Setting(" Missing "), clsIniFile::Value(std::string()));
  EXPECT_EQ(ini.Setting("missing", true), clsIniFile::Value(true));
  EXPECT_TRUE(ini.SettingBool("Other", true));
  EXPECT_EQ(ini.IniText(), "a=1\r\n");
}

// A set key is taken out and appended under its lower-case name: from a=1, b=2, setting "A" leaves
// b=2, a=True. Order is therefore the order of last setting.
TEST_F(IniFileTest, SettingAKeyAgainMovesItToTheEnd) {
  clsIniFile ini;
  ini.setIniText("a=1\r\nb=2\r\n");
  ini.setSetting("A", true);
  EXPECT_EQ(ini.IniText(), "b=2\r\na=True\r\n");
  ini.setSetting("b", false);
  EXPECT_EQ(ini.IniText(), "a=True\r\nb=False\r\n");
}

TEST_F(IniFileTest, SaveThenLoadKeepsEveryKey) {
  clsIniFile ini;
  ShowOutcome(prompts, ini.LoadIniFile(file, kDefaults));
  ini.setSetting("ViewPreviewPane", false);
  ini.setSetting("WebSite", "http://example.invalid/");
  ASSERT_TRUE(ShowOutcome(prompts, ini.SaveIniFile(file)));
  EXPECT_EQ(modCommon::ReadFileText(file), ini.IniText());
  clsIniFile again;
  ASSERT_TRUE(ShowOutcome(prompts, again.LoadIniFile(file, kDefaults)));
  // The order survives because the saved text names each default key too: on loading, those keys
  // move behind the defaults one by one, in file order, until no default is left in front.
  EXPECT_EQ(again.IniText(), ini.IniText());
}

TEST_F(IniFileTest, ReadErrorIsReportedAndTheDefaultsStay) {
  fs::create_directories(file); // a folder where the file should be
  clsIniFile ini;
  EXPECT_FALSE(ShowOutcome(prompts, ini.LoadIniFile(file, kDefaults)));
  ASSERT_EQ(prompts.Messages().size(), 1u);
  // rfind with position 0 can match only at the start, so this tests the prefix and leaves the
  // system's own wording after it open.
  EXPECT_EQ(prompts.Messages()[0].rfind("Error reading INI file: ", 0), 0u) << prompts.Messages()[0];
  EXPECT_EQ(prompts.shown[0].icon, PromptIcon::Critical);
  EXPECT_EQ(ini.IniText(), kDefaultsRendered);

  FakePrompts quiet;
  quiet.messagesExpected = false;
  // The outcome is examined with ok() instead of being passed to ShowOutcome, so the failure must
  // be readable from the return value alone.
  EXPECT_FALSE(ini.LoadIniFile(file, kDefaults).ok());
}

TEST_F(IniFileTest, WriteErrorIsReportedAndKeepsThePreviousFile) {
  Write("old=1\r\n");
  clsIniFile ini;
  ini.setIniText("new=2");
  // The existing file itself stays writable; only adding, renaming or removing entries in the
  // folder is blocked. The expected failure thus depends on saving needing a new entry there, and
  // a save that overwrote the file in place would break this test.
  fs::permissions(dir, fs::perms::owner_write, fs::perm_options::remove);
  bool writable = ::access(dir.c_str(), W_OK) == 0; // root writes anyway
  bool saved = ShowOutcome(prompts, ini.SaveIniFile(file));
  // Given back before the assertions, since an ASSERT that fails leaves the test at once.
  fs::permissions(dir, fs::perms::owner_write, fs::perm_options::add);
  if (!writable) {
    EXPECT_FALSE(saved);
    ASSERT_EQ(prompts.Messages().size(), 1u);
    EXPECT_EQ(prompts.Messages()[0].rfind("Error writing INI file: ", 0), 0u);
    EXPECT_EQ(modCommon::ReadFileText(file), "old=1\r\n");
  }
  // A folder in the file's place fails for every user.
  FakePrompts more;
  std::string folder = (dir / "sub").string();
  fs::create_directories(folder);
  EXPECT_FALSE(ShowOutcome(more, ini.SaveIniFile(folder)));
  ASSERT_EQ(more.Messages().size(), 1u);
  EXPECT_EQ(more.Messages()[0].rfind("Error writing INI file: ", 0), 0u);
  FakePrompts quiet;
  quiet.messagesExpected = false;
  EXPECT_FALSE(ini.SaveIniFile(folder).ok());
}
