// The editor of an installed copy: the shipped content below prefix/share/branchwork is only
// read, and whatever the editor writes lands in the user's folders.
#include "MainFixture.h"

#include "gui/app/modStartup.h"
#include "gui/media/frmMedia.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>

#include <map>
#include <optional>

using namespace guitest;

namespace {

class InstalledEditor : public ::testing::Test {
protected:
  // root, prefix and share end in a slash and home does not, so a path below home has to bring its
  // own, as in home + "/Papers/".
  std::string root, prefix, share, home;

  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "bw-installed-XXXXXX").string();
    // mkdtemp puts the real name over the six X in place, so it needs a writable buffer, and
    // pattern holds the new folder's path afterwards.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root = pattern + "/";
    prefix = root + "usr/";
    share = prefix + "share/branchwork/";
    home = root + "home";
    fs::create_directories(prefix + "bin");
    fs::create_directories(share);
    for (const char* folder : {"Engine", "My Trees"})
      fs::copy(std::string(BW_APP_DIR) + "/" + folder, share + folder, fs::copy_options::recursive);
    Set("HOME", home);
    Set("XDG_CONFIG_HOME", root + "config");
    Set("XDG_DATA_HOME", root + "data");
    Set("XDG_CACHE_HOME", root + "cache");
    frmMain::UrlOpener = [](const QUrl&) { return Outcome::Failed("Unable to open site."); };
  }
  void TearDown() override {
    // The environment goes back before InitPaths runs, so that whatever it reads there is the
    // original again and not a folder below root, which is removed last.
    for (const auto& [name, value] : saved_) {
      if (value) qputenv(name.c_str(), QByteArray::fromStdString(*value));
      else qunsetenv(name.c_str());
    }
    modMain::InitPaths();
    fs::remove_all(root);
  }
  void Set(const std::string& name, const std::optional<std::string>& value) {
    // The first Set of a name keeps the original; a later one must not replace it. XDG_DATA_HOME,
    // say, is set in SetUp and unset again in a test, and TearDown still needs the value from
    // before both.
    if (!saved_.count(name)) {
      QByteArray old = qgetenv(name.c_str());
      saved_[name] = qEnvironmentVariableIsSet(name.c_str()) ? std::optional<std::string>(old.toStdString()) : std::nullopt;
    }
    if (value) qputenv(name.c_str(), QByteArray::fromStdString(*value));
    else qunsetenv(name.c_str());
  }
  // Every entry below the installation with its size and time of change.
  std::map<std::string, std::string> Snapshot() {
    // A folder's time changes when an entry is added or removed in it, so folders are recorded by
    // time alone and files by time and size. The map orders by path, which makes two snapshots
    // comparable whatever order the iterator gives.
    std::map<std::string, std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(prefix)) {
      std::string state = std::to_string(e.last_write_time().time_since_epoch().count());
      if (e.is_regular_file()) state += " " + std::to_string(e.file_size());
      out[e.path().string()] = state;
    }
    return out;
  }

private:
  std::map<std::string, std::optional<std::string>> saved_;
};

} // namespace

// The editor takes the folders from its toolkit, branchwork-cli from the XDG rules; both must
// find the same library and settings.
TEST_F(InstalledEditor, EditorAndCommandLineToolAgreeOnTheUserFolders) {
  fs::create_directories(root + "config");
  // This file counts only while XDG_CONFIG_HOME points at root + "config". With HOME alone the
  // configuration folder is another one without such a file, and the documents folder falls back
  // to home + "/Documents/". That case comes last because its unset variables are not set again.
  std::ofstream(root + "config/user-dirs.dirs") << "XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n";
  struct Case {
    const char* what;
    bool xdg;
  } cases[] = {{"XDG variables", true}, {"HOME alone", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (!c.xdg)
      for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) Set(name, std::nullopt);
    modMain::UserFolders qt = modStartup::StandardFolders(), xdg = modMain::XdgFolders();
    EXPECT_EQ(qt.Config, xdg.Config);
    EXPECT_EQ(qt.Data, xdg.Data);
    EXPECT_EQ(qt.Cache, xdg.Cache);
    EXPECT_EQ(qt.Documents, xdg.Documents);
    EXPECT_EQ(xdg.Documents, c.xdg ? home + "/Papers/" : home + "/Documents/");
  }
}

TEST_F(InstalledEditor, OpensImportsAndSavesWithoutWritingBelowTheInstallation) {
  const std::string picture = root + "incoming/mine.png";
  fs::create_directories(root + "incoming");
  WritePicture(picture, Qt::green);
  // Taken after SetUp has copied the content but before the paths are worked out, so anything
  // written while starting up counts as a change too.
  const auto before = Snapshot();

  const Made<AppFolders> folders = modMain::InitPathsFor(prefix + "bin/", modStartup::StandardFolders());
  ASSERT_EQ(folders.outcome.reason(), "");
  FakePrompts prompts;
  auto window = std::make_unique<frmMain>(prompts, folders.value);
  window->OpenAtStart(folders.value.ExamplesPath + "Menu Style.tree");
  EXPECT_EQ(window->windowTitle(), "Branchwork - [Menu Style]");
  EXPECT_EQ(window->LoadedPage(), root + "cache/Branchwork/Preview/tree.html");
  EXPECT_TRUE(fs::exists(window->LoadedPage()));

  {
    // The dialog is a local object with the window as its parent, so it must end with this block,
    // before window.reset(); a parent still holding it would delete it.
    frmMedia dialog(prompts, false, window.get());
    dialog.setImportFolder(folders.value.ImportPath); // as the window hands it on
    dialog.setMediaFolder(folders.value.MediaPath);
    dialog.setLibrary("Bullet Icons");
    prompts.fileResults.push_back({true, {picture}, 1});
    dialog.mnuImport->trigger();
  }
  EXPECT_TRUE(fs::exists(root + "data/Branchwork/Media/Bullet Icons/mine.png"));
  EXPECT_EQ(prompts.fileRequests.back().initialDir, home + "/Documents/");

  prompts.fileResults.push_back({true, {folders.value.TreesPath + "Mine"}, 1});
  window->mnuSaveAs->trigger();
  EXPECT_TRUE(fs::exists(home + "/Documents/My Trees/Mine.tree"));
  QCloseEvent close;
  QApplication::sendEvent(window.get(), &close);
  window.reset();
  EXPECT_TRUE(fs::exists(root + "config/Branchwork/Branchwork.ini"));
  // The message is read only when the check fails, and then there is at least one.
  EXPECT_TRUE(prompts.Messages().empty()) << prompts.Messages()[0];

  EXPECT_EQ(Snapshot(), before) << "something below the installation changed";
}
