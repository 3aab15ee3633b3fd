/*
 * Resolves media values and categories to paths and runs the library's listing, import, deletion
 * and size check on them. Most paths come from modMedia::MediaFile, and an empty result from it
 * stops the operation or reads as not found. An import judges the source with modImage first, then
 * resolves the target, and only then copies, so a refused file leaves nothing in the library.
 * Problems come back as text lines, which ImportReport puts under one heading.
 */
#include "core/media/modLibrary.h"

#include "core/model/ModelError.h"
#include "core/model/modCommon.h"
#include "core/model/modMedia.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace modLibrary {
namespace {

// The file a category's file name stands for, or nothing when the name cannot be a library file.
std::optional<std::string> CategoryFile(const std::string& mediaPath, const std::string& category,
                                        const std::string& fileName) {
  return modMedia::MediaFile(mediaPath, MediaValue(category, fileName));
}

// The name must be longer than the extension: a file called just ".gif" has 4 characters, not more
// than 4, and does not match.
bool EndsWithNoCase(const std::string& name, const char* ext) {
  size_t n = std::strlen(ext);
  return name.size() > n && modCommon::EqualsNoCase(std::string_view(name).substr(name.size() - n), ext);
}

// Copies source to a new file at target; 0 or the system's error number. The target is created
// exclusively, so a file that appeared meanwhile is not overwritten either.
int CopyNew(const std::string& source, const std::string& target) {
  // The source is opened before the target is created, so an unreadable source leaves no empty
  // file in the library.
  int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return errno;
  int out = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (out < 0) {
    // Saved before the close below, which may change errno.
    int error = errno;
    ::close(in);
    return error;
  }
  int error = 0;
  char buf[65536];
  while (error == 0) {
    ssize_t got = ::read(in, buf, sizeof buf);
    // A signal interrupted the read before it delivered anything, so the same read is tried again.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) error = errno;
    if (got <= 0) break;
    // A write may take fewer bytes than offered: if 40000 of 65536 are taken, the next pass offers
    // the remaining 26536 minus 1000, that is 25536. An interrupted write leaves done unchanged
    // and is repeated.
    for (ssize_t done = 0; done < got && error == 0;) {
      ssize_t put = ::write(out, buf + done, size_t(got - done));
      if (put < 0 && errno != EINTR) error = errno;
      if (put > 0) done += put;
    }
  }
  // Some file systems report a failed write only on close, so its result counts too, but it does
  // not replace an earlier error.
  if (::close(out) != 0 && error == 0) error = errno;
  ::close(in);
  if (error != 0) ::unlink(target.c_str()); // no half-copied image stays in the library
  return error;
}

} // namespace

const std::vector<std::string>& Categories() {
  static const std::vector<std::string> names = {"Bullet Icons", "Menu Pictures", "Backgrounds"};
  return names;
}

std::string RowKey(const std::string& name) {
  if (!modCommon::ReadsAsNumber(name)) return modCommon::SafeTextKey(name);
  // A number too large for a position is still a key of its own.
  std::optional<modCommon::Key> key = modCommon::KeyIf(name);
  return "#" + (key ? modCommon::KeyText(*key) : modCommon::Trim(name));
}

// "logo.gif" in "Backgrounds" gives "Backgrounds\logo.gif", the form that MediaFile, ValueInfo and
// DeleteImage take.
std::string MediaValue(const std::string& category, const std::string& fileName) {
  return category.empty() ? fileName : category + "\\" + fileName;
}

std::vector<LibraryImage> ListImages(const std::string& mediaPath, const std::string& category) {
  // The empty category uses mediaPath itself, because an empty media value names nothing in the
  // library.
  std::optional<std::string> folder =
      category.empty() ? std::optional<std::string>(mediaPath) : modMedia::MediaFile(mediaPath, category);
  std::vector<std::string> names;
  if (folder) {
    std::string dir = *folder;
    if (!dir.empty() && dir.back() != '/') dir += '/';
    // When the folder cannot be opened, names stays empty and so does the list. Entries such as
    // "." and ".." are collected too and drop out at the extension test.
    if (DIR* d = ::opendir(dir.c_str())) {
      while (dirent* e = ::readdir(d)) names.emplace_back(e->d_name);
      ::closedir(d);
    }
    // readdir promises no order. The sort compares bytes, so "B.gif" comes before "a.gif"; the
    // loop over extensions then puts "b.gif" ahead of "a.png".
    std::sort(names.begin(), names.end());
    std::vector<LibraryImage> images;
    for (const char* ext : {".gif", ".jpg", ".bmp", ".png", ".svg"}) {
      for (const std::string& name : names) {
        if (!EndsWithNoCase(name, ext)) continue;
        modImage::ImageInfo info = modImage::GetImageInfo(dir + name);
        if (!info.Exists) continue; // a folder named like an image
        // A damaged image is listed as well, with IsValid false. Name ends at the first dot, so
        // "logo.gif" and "logo.png" get the same key: a key need not be unique in the list.
        images.push_back({info, RowKey(info.Name)});
      }
    }
    return images;
  }
  return {};
}

modImage::ImageInfo ValueInfo(const std::string& mediaPath, const std::string& value) {
  std::optional<std::string> file = modMedia::MediaFile(mediaPath, value);
  return file ? modImage::GetImageInfo(*file) : modImage::NotFoundInfo(value);
}

std::string ImportFile(const std::string& mediaPath, const std::string& source, const std::string& category) {
  modImage::ImageInfo info = modImage::GetImageInfo(source);
  const std::string& name = info.FileName;
  // Problem is filled for SVG files only, so its specific reason goes before the general line,
  // which also covers a source that does not exist.
  if (!info.IsValid && !info.Problem.empty()) return name + " - " + info.Problem + "\r\n";
  if (!info.IsValid) return name + " - Unrecognized or invalid image file.\r\n";
  std::optional<std::string> target = CategoryFile(mediaPath, category, name);
  if (!target) return name + " - Error copying image: the file name cannot be used in the media library\r\n";
  if (modCommon::FileExists(*target)) return name + " - Image already exists in media library.\r\n";
  int error = CopyNew(source, *target);
  // The file may have appeared after the check above; the exclusive creation in CopyNew notices
  // it, and the user gets the same line.
  if (error == EEXIST) return name + " - Image already exists in media library.\r\n";
  if (error != 0) return name + " - Error copying image: " + std::strerror(error) + "\r\n";
  return {};
}

// chosen counts the files picked, not those that failed: one failure among three picks still gets
// the plural sentence.
std::string ImportReport(size_t chosen, const std::string& problemLines) {
  if (problemLines.empty()) return {};
  return (chosen == 1 ? "There was a problem importing the image." : "There was problems importing the images.") +
         std::string("\r\n") + problemLines;
}

void DeleteImage(const std::string& mediaPath, const std::string& value) {
  if (std::optional<std::string> file = modMedia::MediaFile(mediaPath, value)) ::unlink(file->c_str());
}

std::string SizeProblem(bool force, const std::string& dimensions, const std::string& required) {
  if (!force) return {};
  const char* tail = " pixels for the current tree.\r\nThis is defined by the 'Height of Each Item' value in the "
                     "main tree properties.";
  // Height comes first in both texts. Against "16x0", an image of "16x20" is accepted and one of
  // "20x16" is refused for its height. A required part that is not a number reads as 0 and so
  // demands nothing.
  int32_t height = modImage::DimensionHeight(required);
  if (height != 0 && modImage::DimensionHeight(dimensions) != height)
    return "The height of the image you whish to select must be " + std::to_string(height) + tail;
  int32_t width = modImage::DimensionWidth(required);
  if (width != 0 && modImage::DimensionWidth(dimensions) != width)
    return "The width of the image you whish to select must be " + std::to_string(width) + tail;
  return {};
}

} // namespace modLibrary
