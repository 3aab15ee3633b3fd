#pragma once
// A throw-away copy of the built application folder, with the path globals pointing into it, for
// tests that drive the whole editor.
#include "support/FakePrompts.h"

#include "gui/app/frmMain.h"
#include "core/app/modMain.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

class InstalledApp : public ::testing::Test {
protected:
  void SetUp() override {
    app = std::filesystem::temp_directory_path() / ("bw_app_" + std::to_string(::getpid()));
    std::filesystem::remove_all(app);
    std::filesystem::create_directories(app / "My Trees" / "Export");
    std::filesystem::copy(std::string(BW_APP_DIR) + "/Engine", app / "Engine",
                          std::filesystem::copy_options::recursive);
    folders = modMain::InitPathsFor(app.string() + "/").value; // the portable layout, inside the copy
    frmMain::UrlOpener = [](const QUrl&) { return Outcome::Failed("Unable to open site."); };
  }
  void TearDown() override { std::filesystem::remove_all(app); }

  std::filesystem::path app;
  FakePrompts prompts;
  AppFolders folders; // built for the test, as start-up builds them
};
