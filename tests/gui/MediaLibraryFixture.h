#pragma once
// A media library of its own in a temporary folder, and a way to act on a modal window that a
// test opens (its event loop runs while the test waits).
#include "core/media/modLibrary.h"
#include "support/FakePrompts.h"

#include <QApplication>
#include <QImage>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

class MediaLibraryFixture : public ::testing::Test {
protected:
  void SetUp() override {
    std::string tmpl = (std::filesystem::temp_directory_path() / "bw-media-XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    root = tmpl + "/";
    media = root + "Media/";
    for (const std::string& c : modLibrary::Categories())
      std::filesystem::create_directories(media + c);
  }
  void TearDown() override {
    std::filesystem::remove_all(root);
  }

  // A file holding only a GIF header: identified by its size, but no picture can be drawn from it.
  static void GifHeader(const std::string& path, int width, int height) {
    std::string bytes = "GIF89a";
    for (int v : {width, height}) bytes += {char(v & 0xFF), char(v >> 8)};
    std::ofstream(path, std::ios::binary) << bytes;
  }
  // A real picture written by the image encoder (the format follows the extension).
  static void Picture(const std::string& path, int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    ASSERT_TRUE(image.save(QString::fromStdString(path))) << path;
  }
  static void Text(const std::string& path, const std::string& text) { std::ofstream(path) << text; }
  std::string Category(const std::string& name) const { return media + name + "/"; }

  // Runs act on the next modal window to open, once it is up; a window that never opens fails
  // the test, and one that act leaves open is closed so the test cannot hang.
  static void WhenModal(std::function<void(QWidget*)> act, int tries = 200) {
    QTimer::singleShot(10, [act, tries] {
      QWidget* modal = QApplication::activeModalWidget();
      if (!modal) {
        if (tries > 0) WhenModal(act, tries - 1);
        else ADD_FAILURE() << "no modal window opened";
        return;
      }
      act(modal);
      if (modal->isVisible()) modal->close();
    });
  }

  FakePrompts prompts;
  std::string root, media; // media: the library, as the window hands it on
};
