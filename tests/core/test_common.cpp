#include "core/files/modAtomicFile.h"
#include "core/model/ModelError.h"
#include "core/model/modCommon.h"
#include "core/model/modGUID.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace modCommon;
using modAtomicFile::WriteFileText;

TEST(SafeKey, TextKeysAreTrimmedCodedAndLowerCased) {
  struct Case {
    const char* key;
    const char* expected;
  } cases[] = {
      {" A/B C ", "a47b32c"},
      {"Bullets\\Arrow Blue.gif", "bullets92arrow32blue46gif"},
      {"UseTreeLines", "usetreelines"},
      {"|[]&%$,.-_+=!@#^*`~<>'\"", "124919338373644464595436133643594429612660623934"},
      {"(x)", "(x)"},
      {"", ""},
      {"12abc", "12abc"},
      {"1e", "1e"},
  };
  for (const Case& c : cases) {
    Key k = SafeKey(c.key);
    ASSERT_TRUE(std::holds_alternative<std::string>(k)) << c.key;
    EXPECT_EQ(std::get<std::string>(k), c.expected) << c.key;
    // A second application changes nothing (unless only digits are left, which read as a number).
    if (std::get<std::string>(k).find_first_not_of("0123456789") != std::string::npos) {
      EXPECT_EQ(KeyText(SafeKey(std::get<std::string>(k))), std::get<std::string>(k));
    }
  }
}

TEST(SafeKey, NumbersArePositionsRoundedHalfToEven) {
  struct Case {
    const char* key;
    int32_t expected;
  } cases[] = {{"2", 2},   {" 2 ", 2},  {"+3", 3},      {"-1", -1},   {"2.5", 2},  {"3.5", 4},
               {"0.5", 0}, {"1e2", 100}, {"1.5E+1", 15}, {"2D1", 20},  {".5", 0},   {"7.", 7}};
  for (const Case& c : cases) {
    Key k = SafeKey(c.key);
    ASSERT_TRUE(std::holds_alternative<int32_t>(k)) << c.key;
    EXPECT_EQ(std::get<int32_t>(k), c.expected) << c.key;
  }
  EXPECT_EQ(std::get<int32_t>(SafeKey(2.0)), 2);
}

TEST(SafeKey, NumbersOutsideThe32BitRangeOverflow) {
  for (const char* key : {"2147483648", "-2147483649", "1e300"}) {
    try {
      SafeKey(key);
      ADD_FAILURE() << key;
    } catch (const ModelError& e) {
      EXPECT_EQ(e.kind(), ModelError::Kind::Overflow);
    }
  }
  EXPECT_EQ(std::get<int32_t>(SafeKey("2147483647")), 2147483647);
}

namespace {
// Decodes onto a text already there, through both forms of the appending decoder (the zero
// ended form gets the text as the XML parser gives it), which must agree.
std::string DecodedOnto(const std::string& start, const std::string& encoded) {
  std::string viewed = start, terminated = start;
  AppendURLDecoded(viewed, std::string_view(encoded));
  AppendURLDecoded(terminated, encoded.c_str());
  EXPECT_EQ(viewed, terminated) << encoded;
  return viewed;
}
} // namespace

TEST(URLEscaping, EncodesAllButLettersAndDigitsAndDecodesBack) {
  struct Case {
    std::string plain, encoded;
  } cases[] = {
      {"a b+c", "a+b%2Bc"},
      {"index.html", "index%2Ehtml"},
      {"\t\\", "%09%5C"},
      {"Bullet Icons\\arrow.gif", "Bullet+Icons%5Carrow%2Egif"},
      {std::string("\xE9\x80\x00", 3), "%E9%80%00"},
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(URLEncode(c.plain), c.encoded);
    EXPECT_EQ(URLDecode(c.encoded), c.plain);
    EXPECT_EQ(DecodedOnto("kept", c.encoded), "kept" + c.plain) << c.encoded;
  }
  // Every byte survives the round trip.
  std::string all;
  for (int i = 0; i < 256; ++i) all += char(i);
  EXPECT_EQ(URLDecode(URLEncode(all)), all);
}

TEST(URLEscaping, DecodingIsLenientWithBrokenEscapes) {
  struct Case {
    std::string encoded, plain;
  } cases[] = {
      {"%4a", "J"},                       // lower-case digits
      {"%4", std::string("\x04", 1)},     // runs off the end
      {"%G1x", std::string("\0x", 2)},   // no digit reads as 0 and still skips three characters
      {"%4Gz", std::string("\x04z", 2)}, // reads up to the first non-digit
      {"%", std::string("\0", 1)},
      {"ab+%", std::string("ab \0", 4)},
      {"plain text, long enough to leave the short string buffer", "plain text, long enough to leave the short string buffer"},
      {"%41%42%43%44%45%46%47%48%49%4A%4B%4C%4D%4E%4F%50%51%52", "ABCDEFGHIJKLMNOPQR"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(URLDecode(c.encoded), c.plain) << c.encoded;
    EXPECT_EQ(DecodedOnto("kept", c.encoded), "kept" + c.plain) << c.encoded;
  }
}

TEST(PathPieces, FolderFileBaseAndExtension) {
  struct Case {
    const char *path, *folder, *file, *base, *ext;
  } cases[] = {
      {"C:\\Trees\\Menu.tree", "C:\\Trees", "Menu.tree", "Menu", ".tree"},
      {"/home/u/My Trees/site.menu.TREE", "/home/u/My Trees", "site.menu.TREE", "site", ".tree"},
      {"/x.gif", "/", "x.gif", "x", ".gif"},
      {"Menu", "", "Menu", "Menu", ""},
      {"Bullet Icons\\arrow.gif", "Bullet Icons", "arrow.gif", "arrow", ".gif"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FolderOf(c.path), c.folder) << c.path;
    EXPECT_EQ(FileNameOf(c.path), c.file) << c.path;
    EXPECT_EQ(BaseName(c.path), c.base) << c.path;
    EXPECT_EQ(ExtensionOf(c.path), c.ext) << c.path;
  }
  EXPECT_EQ(ExtensionOf("a/b.GIF", false, 1), "GIF");
}

class FileHelpers : public ::testing::Test {
protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() / ("bw-files-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::filesystem::path dir;
};

TEST_F(FileHelpers, ReadWriteAndExistence) {
  std::string path = (dir / "a.txt").string();
  EXPECT_EQ(ReadFileText(path), "");
  EXPECT_FALSE(FileExists(path));
  std::string bytes("x\0\xFF\r\n", 5);
  WriteFileText(path, bytes);
  EXPECT_EQ(ReadFileText(path), bytes);
  EXPECT_TRUE(FileExists(path, true));
  EXPECT_TRUE(FileExists(dir.string(), false));
  EXPECT_FALSE(FileExists(dir.string(), true));
  EXPECT_FALSE(FileExists("a.txt")); // no folder part
  EXPECT_EQ(ReadFileText(dir.string()), "");
  // Writing again replaces the whole content, and leaves no temporary file behind.
  WriteFileText(path, "short");
  EXPECT_EQ(ReadFileText(path), "short");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);
}

TEST_F(FileHelpers, ReadFileBytesMatchesReadFileText) {
  std::string path = (dir / "b.bin").string();
  struct Case {
    const char* what;
    std::string path;
    std::string content; // written first unless the path is the folder or missing
    bool write;
  } cases[] = {
      {"missing", path + ".none", "", false},
      {"folder", dir.string(), "", false},
      {"empty", path, "", true},
      {"bytes", path, std::string("x\0\xFF\r\n\t", 6), true},
      {"large", path, std::string(300000, '\x9C') + "end", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.write) WriteFileText(c.path, c.content);
    FileBytes bytes = ReadFileBytes(c.path);
    ASSERT_NE(bytes.data, nullptr);
    EXPECT_EQ(std::string(bytes.data.get(), bytes.size), c.content);
    EXPECT_EQ(std::string(bytes.data.get(), bytes.size), ReadFileText(c.path));
  }
}

// A filter sees the file in whole pieces at their offsets, and what it keeps of each piece
// follows what it kept of the pieces before.
TEST_F(FileHelpers, ReadFileBytesFiltersEachPiece) {
  std::string path = (dir / "c.txt").string();
  std::string content;
  for (int i = 0; i < 300; ++i) content += "\t\t<Data>" + std::string(size_t(i % 37), 'A') + "</Data>\r\n";
  WriteFileText(path, content);
  std::string expected = content;
  expected.resize(RemoveTabsAndBreaksByByte(expected.data(), expected.size()));
  for (size_t pieceSize : {1, 2, 15, 16, 17, 4096, 1 << 20}) {
    SCOPED_TRACE(pieceSize);
    size_t next = 0;
    FileBytes bytes = ReadFileBytes(
        path,
        [&](char* piece, size_t size, size_t offset) {
          EXPECT_EQ(offset, next);
          EXPECT_EQ(std::string(piece, size), content.substr(offset, size));
          EXPECT_TRUE(size == pieceSize || offset + size == content.size());
          next = offset + size;
          return RemoveTabsAndBreaks(piece, size);
        },
        pieceSize);
    EXPECT_EQ(next, content.size());
    EXPECT_EQ(std::string(bytes.data.get(), bytes.size), expected);
  }
  // A filter is never called for an empty or missing file.
  WriteFileText(path, "");
  for (const std::string& p : {path, path + ".none"}) {
    FileBytes bytes = ReadFileBytes(p, [](char*, size_t, size_t) -> size_t { throw std::logic_error("called"); });
    EXPECT_EQ(bytes.size, 0u);
  }
}

namespace {
// The names in a folder, sorted.
std::vector<std::string> Names(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

struct stat Stat(const std::filesystem::path& path) {
  struct stat st {};
  EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
  return st;
}
} // namespace

// Saving replaces the file, but what the user set on it stays: its mode, its owner, and a link
// that stands for it (the file it names is written, beside itself).
TEST_F(FileHelpers, ReplacingAFileKeepsItsModeOwnerAndLink) {
  std::filesystem::create_directory(dir / "real");
  std::string own = (dir / "own.tree").string(), target = (dir / "real" / "t.tree").string(), link = (dir / "link.tree").string();
  WriteFileText(own, "old");
  ASSERT_EQ(::chmod(own.c_str(), 0600), 0);
  bool root = ::geteuid() == 0;
  if (root) {
    ASSERT_EQ(::chown(own.c_str(), 4321, 4321), 0);
  }
  WriteFileText(own, "new");
  EXPECT_EQ(ReadFileText(own), "new");
  EXPECT_EQ(Stat(own).st_mode & 07777, 0600u);
  if (root) {
    EXPECT_EQ(Stat(own).st_uid, 4321u);
  }

  WriteFileText(target, "old");
  ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
  std::filesystem::create_symlink("real/t.tree", link);
  WriteFileText(link, "through the link");
  EXPECT_TRUE(S_ISLNK(Stat(link).st_mode));
  EXPECT_EQ(ReadFileText(target), "through the link");
  EXPECT_EQ(Stat(target).st_mode & 07777, 0640u);
  // A link that names no file yet: the file is made where it points.
  std::filesystem::create_symlink("real/later.tree", dir / "dangling.tree");
  WriteFileText((dir / "dangling.tree").string(), "made");
  EXPECT_EQ(ReadFileText((dir / "real" / "later.tree").string()), "made");
  EXPECT_EQ(Names(dir), (std::vector<std::string>{"dangling.tree", "link.tree", "own.tree", "real"}));
  EXPECT_EQ(Names(dir / "real"), (std::vector<std::string>{"later.tree", "t.tree"}));

  // A generated file replaces a link in its place and leaves the file it named alone.
  WriteFileText(link, "generated", false);
  EXPECT_TRUE(S_ISREG(Stat(link).st_mode));
  EXPECT_EQ(ReadFileText(target), "through the link");
}

// Whatever makes a write fail, the previous file stays as it was and no temporary file is left.
TEST_F(FileHelpers, FailedWritesKeepThePreviousFileAndLeaveNothing) {
  std::string path = (dir / "keep.txt").string();
  std::filesystem::create_directory(dir / "sub");
  ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
  struct Case {
    const char* what;
    std::string target;
    int mode; // of keep.txt while writing
    rlim_t sizeLimit; // of files this process writes (a full disk), or none
  } cases[] = {
      {"read-only file", path, 0444, RLIM_INFINITY},
      {"disk full", path, 0644, 4},
      {"folder", (dir / "sub").string(), 0644, RLIM_INFINITY},
      {"named pipe", (dir / "pipe").string(), 0644, RLIM_INFINITY},
      {"missing folder", (dir / "missing" / "x.txt").string(), 0644, RLIM_INFINITY},
  };
  std::signal(SIGXFSZ, SIG_IGN); // a write past the limit fails instead of ending the process
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ::chmod(path.c_str(), 0644);
    WriteFileText(path, "previous");
    ASSERT_EQ(::chmod(path.c_str(), mode_t(c.mode)), 0);
    rlimit saved {};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    rlimit limit = saved;
    limit.rlim_cur = c.sizeLimit;
    ::setrlimit(RLIMIT_FSIZE, &limit);
    EXPECT_THROW(WriteFileText(c.target, "a longer text than the limit"), std::runtime_error);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    EXPECT_EQ(ReadFileText(path), "previous");
    EXPECT_EQ(Names(dir), (std::vector<std::string>{"keep.txt", "pipe", "sub"}));
  }
  std::signal(SIGXFSZ, SIG_DFL);
}

// The temporary file must fit wherever the final name fits.
TEST_F(FileHelpers, ANameAtTheSystemsLimitIsWritten) {
  long max = ::pathconf(dir.c_str(), _PC_NAME_MAX);
  ASSERT_GT(max, 5);
  std::string path = (dir / (std::string(size_t(max) - 5, 'n') + ".tree")).string();
  WriteFileText(path, "first");
  WriteFileText(path, "second");
  EXPECT_EQ(ReadFileText(path), "second");
  EXPECT_EQ(Names(dir).size(), 1u);
}

// Removing tabs and line breaks in place, a block at a time, must give exactly what removing
// every such byte one by one gives: on texts of every short length (the blocks' edges), with
// the three bytes dense, sparse or absent, and at any offset into the buffer.
TEST(RemoveTabsAndBreaks, MatchesTheSimpleRule) {
  std::mt19937 gen(7);
  auto check = [](std::string text, size_t offset) {
    std::string expected = text.substr(offset);
    expected.erase(std::remove_if(expected.begin(), expected.end(),
                                  [](char c) { return c == '\t' || c == '\r' || c == '\n'; }),
                   expected.end());
    std::string fast = text, bytewise = text;
    size_t n = RemoveTabsAndBreaks(fast.data() + offset, fast.size() - offset);
    size_t m = RemoveTabsAndBreaksByByte(bytewise.data() + offset, bytewise.size() - offset);
    ASSERT_EQ(std::string(fast.data() + offset, n), expected) << text.size() << " at " << offset;
    ASSERT_EQ(std::string(bytewise.data() + offset, m), expected) << text.size() << " at " << offset;
    // The bytes before the text are never touched.
    EXPECT_EQ(fast.substr(0, offset), text.substr(0, offset));
  };
  const std::string alphabet[] = {
      std::string("\t\r\n"),                  // nothing but the three
      std::string("\t\r\nab<>", 8),            // dense
      std::string("0123456789ABCDEF\n"),       // sparse, as image data lines
      std::string("abc\x89\x8D\x8A\0 \x0B\x0C"), // none of the three, but their neighbours and high bytes
  };
  for (const std::string& letters : alphabet) {
    for (size_t length = 0; length <= 150; ++length) {
      for (int round = 0; round < 4; ++round) {
        std::string text(length, ' ');
        for (char& c : text) c = letters[gen() % letters.size()];
        check(text, 0);
        if (length > 0) check(text, gen() % length);
      }
    }
  }
  // Long texts: lines of data between line breaks, and a break that runs over a block edge.
  for (int round = 0; round < 20; ++round) {
    std::string text;
    while (text.size() < 5000) {
      text.append(gen() % 90, 'F');
      text += (gen() % 2) ? "\r\n\t\t" : "\n";
    }
    check(text, 0);
    check(text, 1 + gen() % 15);
  }
}

TEST(GUID, VersionFourAndFresh) {
  std::set<std::string> seen;
  for (int i = 0; i < 200; ++i) {
    unsigned char bytes[16];
    ASSERT_TRUE(modGUID::NewGUIDBytes(bytes));
    EXPECT_EQ(bytes[6] >> 4, 4);
    EXPECT_EQ(bytes[8] >> 6, 2);
    EXPECT_TRUE(seen.insert(std::string(reinterpret_cast<const char*>(bytes), 16)).second);
  }
}
