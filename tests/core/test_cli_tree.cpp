// branchwork-cli outline and convert, run as the user runs them: a copy of the executable in a
// scratch application folder, so restored images land in that folder's own media library.
#include "core/files/modScramble.h"
#include "core/model/modCommon.h"
#include "support/ScratchLibrary.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>

using modScramble::Scramble;
using modCommon::URLEncode;

namespace {

struct CliResult {
  int code;
  std::string out, err;
};

class Cli : public ::testing::Test {
protected:
  void SetUp() override {
    std::filesystem::create_directories(app + "Engine/Media/Bullet Icons");
    std::filesystem::copy_file(BW_APP_DIR "/branchwork-cli", app + "branchwork-cli");
  }
  // env: assignments the command runs with, after the locale's variables are cleared.
  CliResult RunCli(const std::string& args, const std::string& env = "") {
    std::string command = (env.empty() ? "" : "env -u LC_ALL -u LC_CTYPE -u LANG " + env + " ") + "'" + app + "branchwork-cli' " + args + " >'" + scratch.Root() + "out.txt' 2>'" +
                          scratch.Root() + "err.txt'";
    int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, scratch.Get("out.txt"), scratch.Get("err.txt")};
  }
  std::string Quoted(const std::string& name) { return "'" + scratch.Root() + name + "'"; }

  ScratchLibrary scratch;
  std::string app = scratch.Root() + "app/";
};

// The closing tag of the tree is left off so that a test can add an image section before it or
// just close it. The items cover a text that differs from its label, one equal to it, no text at
// all, a template with a child, and a blank item.
const char* const kTree =
    "<Tree>\r\n\t<Item>\r\n\t\t<Type>Base</Type>\r\n\t\t<Label>Menu</Label>\r\n"
    "<Item><Type>Item</Type><Label>One</Label><Text>First</Text><UseText>True</UseText>"
    "<imgCollapsed>Bullet%20Icons\\Arrow.GIF</imgCollapsed>"
    "<Item><Type>Item</Type><Label>Inner</Label><Text></Text><UseText>False</UseText></Item></Item>"
    "<Item><Type>Template</Type><Label>Tpl</Label><Text></Text><UseText>False</UseText>"
    "<Item><Type>Item</Type><Label>Under template</Label><Text></Text><UseText>False</UseText></Item></Item>"
    "<Item><Type>Blank</Type><Label>Gap</Label><Text></Text><UseText>False</UseText></Item>"
    "<Item><Type>Item</Type><Label>Two</Label><Text>Two</Text><UseText>True</UseText></Item>"
    "\t</Item>\r\n";

} // namespace

TEST_F(Cli, OutlineLeavesOutTemplatesAndBlankItems) {
  scratch.Put("doc.tree", std::string(kTree) + "</Tree>");
  CliResult r = RunCli("outline " + Quoted("doc.tree"));
  EXPECT_EQ(r.code, 0) << r.err;
  // An item shows its text, followed by its label in brackets when the two differ: "First -
  // [One]". With the same text and label it shows once, as Two does, and without text only the
  // label appears. The child of the template goes with its parent.
  EXPECT_EQ(r.out, "(Menu)\n  First - [One]\n    [Inner]\n  Two\n");
  EXPECT_EQ(r.err, "");
}

TEST_F(Cli, OutlineWritesNothingIntoTheMediaLibrary) {
  // The same tree, now carrying an image: its name is URL-encoded and its bytes are scrambled.
  scratch.Put("doc.tree", std::string(kTree) + "\t<Image>\r\n\t\t<Name>" + URLEncode("Bullet Icons\\Arrow.GIF") +
                              "</Name>\r\n\t\t<Data>" + Scramble("ARROW BYTES") + "</Data>\r\n\t</Image>\r\n</Tree>");
  CliResult r = RunCli("outline " + Quoted("doc.tree"));
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, "(Menu)\n  First - [One]\n    [Inner]\n  Two\n");
  // Reading the outline must not restore the image, although the tree carries it; the convert test
  // below expects the opposite from the same data.
  EXPECT_FALSE(std::filesystem::exists(app + "Engine/Media/Bullet Icons/Arrow.GIF"));
}

// The document's bytes are Windows-1252: a UTF-8 terminal is given the characters (an em dash,
// a character the document holds as a reference), any other the bytes as they are.
TEST_F(Cli, OutlinePrintsUtf8WhereTheLocaleIsUtf8) {
  scratch.Put("doc.tree", "<Tree><Item><Type>Base</Type><Label>Menu</Label>"
                          "<Item><Type>Item</Type><Label>A \x97 &amp;#937;</Label><Text></Text><UseText>False</UseText></Item>"
                          "</Item></Tree>");
  const struct {
    const char* env;
    const char* line;
  } cases[] = {
      {"LC_ALL=C.UTF-8", "  [A \xe2\x80\x94 \xce\xa9]\n"},
      {"LANG=C.utf8", "  [A \xe2\x80\x94 \xce\xa9]\n"},
      {"LC_CTYPE=C.UTF-8 LANG=C", "  [A \xe2\x80\x94 \xce\xa9]\n"},
      // A locale the system lacks is judged by its name.
      {"LANG=xx_XX.UTF-8", "  [A \xe2\x80\x94 \xce\xa9]\n"},
      {"LC_ALL=C", "  [A \x97 &#937;]\n"},
      {"LC_ALL=C LANG=C.UTF-8", "  [A \x97 &#937;]\n"},
      {"LANG=xx_XX.ISO-8859-1", "  [A \x97 &#937;]\n"},
  };
  for (const auto& c : cases) {
    CliResult r = RunCli("outline " + Quoted("doc.tree"), c.env);
    EXPECT_EQ(r.code, 0) << c.env << ": " << r.err;
    EXPECT_EQ(r.out, std::string("(Menu)\n") + c.line) << c.env;
  }
}

TEST_F(Cli, ReadFailureGoesToStandardError) {
  for (std::string command : {"outline " + Quoted("missing.tree"), "convert " + Quoted("missing.tree") + " " + Quoted("out.tree")}) {
    CliResult r = RunCli(command);
    EXPECT_EQ(r.code, 1) << command;
    EXPECT_EQ(r.out, "") << command;
    // The message names only the file, not the folder it was given in, and a missing file is
    // reported as having no document element.
    EXPECT_EQ(r.err, "WARNING!! Unable to open tree file - [missing.tree]\nReason: No document element found\n") << command;
  }
  // A convert that cannot read its source must stop before it creates the target.
  EXPECT_FALSE(std::filesystem::exists(scratch.Root() + "out.tree"));
}

TEST_F(Cli, ConvertWritesThePlainFormAndRestoresImages) {
  std::string plain = std::string(kTree) + "\t<Image>\r\n\t\t<Name>" + URLEncode("Bullet Icons\\Arrow.GIF") +
                      "</Name>\r\n\t\t<Data>" + Scramble("ARROW BYTES") + "</Data>\r\n\t</Image>\r\n</Tree>";
  // The whole document is scrambled behind the prefix QZ, so the image data inside it is scrambled
  // twice. The convert has to undo both layers to get the bytes checked below.
  scratch.Put("in.tree", "QZ" + Scramble(plain));
  CliResult r = RunCli("convert " + Quoted("in.tree") + " " + Quoted("out.tree"));
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(scratch.Get("app/Engine/Media/Bullet Icons/Arrow.GIF"), "ARROW BYTES");
  std::string out = scratch.Get("out.tree");
  EXPECT_EQ(out.substr(0, 8), "<Tree>\r\n");
  // The restored image is also carried over into the new file, not dropped once it is in the
  // library.
  EXPECT_NE(out.find("<Name>" + URLEncode("Bullet Icons\\Arrow.GIF") + "</Name>"), std::string::npos);
  // Reading the result back proves that the plain form is a complete tree, not just text with the
  // right start.
  EXPECT_EQ(RunCli("outline " + Quoted("out.tree")).out, "(Menu)\n  First - [One]\n    [Inner]\n  Two\n");

  // A file that cannot be written: the save message, and a failure code.
  r = RunCli("convert " + Quoted("in.tree") + " " + Quoted("no/folder/out.tree"));
  EXPECT_EQ(r.code, 1);
  // The first 50 characters end two letters into the word Reason, so the message is fixed while
  // the reason itself may differ.
  EXPECT_EQ(r.err.substr(0, 50), "WARNING!! Unable to save tree file - [out.tree]\nRe");
}

TEST_F(Cli, HelpAndWrongArguments) {
  for (const char* command : {"outline", "convert"}) {
    CliResult help = RunCli(std::string(command) + " --help");
    EXPECT_EQ(help.code, 0);
    EXPECT_NE(help.out.find(std::string("Usage: branchwork-cli ") + command), std::string::npos);
    // Without arguments the usage goes to standard error with code 2; when asked for with --help
    // it goes to standard output with code 0.
    CliResult wrong = RunCli(command);
    EXPECT_EQ(wrong.code, 2);
    EXPECT_NE(wrong.err.find("Usage:"), std::string::npos);
  }
  // The export options are listed where a user looks for them first.
  CliResult help = RunCli("--help");
  EXPECT_EQ(help.code, 0);
  for (const char* option : {"--include-code", "--include-custom", "--classic-page"})
    EXPECT_NE(help.out.find(option), std::string::npos) << option << help.out;
}
