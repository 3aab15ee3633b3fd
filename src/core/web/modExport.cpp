#include "core/model/modMedia.h"
#include "core/web/modExport.h"

#include "core/base/Prompts.h" // FailureText
#include "core/files/modAtomicFile.h"
#include "core/model/PropNames.h"
#include "core/model/modCommon.h"
#include "core/web/modMenuList.h"
#include "core/web/modPage.h"
#include "core/web/modScript.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <sys/stat.h>
#include <unordered_set>
#include <vector>

namespace modExport {
namespace {

std::string WithSeparator(std::string folder) {
  if (folder.empty() || (folder.back() != '/' && folder.back() != '\\')) folder += '/';
  return folder;
}

// The library file of a media value; a value that would leave the library fails.
std::string LibraryFile(const std::string& mediaPath, std::string_view value) {
  std::optional<std::string> file = modMedia::FileBelow(mediaPath, value);
  if (!file) throw std::runtime_error("Invalid image path [" + std::string(value) + "]");
  return *file;
}

// The place of a media value inside the export's Media folder: spelt exactly as the page
// refers to it, since a web server may tell case apart.
std::string ExportFile(const std::string& folder, std::string_view value) {
  if (!modMedia::IsSafeMediaValue(value)) throw std::runtime_error("Invalid image path [" + std::string(value) + "]");
  std::string path = folder + "Media/";
  for (char c : value) path += c == '\\' ? '/' : c;
  return path;
}

// A folder below the export folder. Only real folders are written into: a link in its place
// (planted to send the images elsewhere) is replaced by a real folder.
void MakeRealFolder(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode) && ::unlink(path.c_str()) != 0)
    throw std::runtime_error(std::string(std::strerror(errno)) + " [" + path + "]");
  MakeFolder(path);
}

// The folders of a media value inside the export's Media folder, made level by level.
void MakeMediaFolders(const std::string& folder, std::string_view value) {
  std::string path = folder + "Media";
  size_t start = 0;
  for (size_t i = 0; i < value.size(); ++i) {
    if (value[i] != '\\' && value[i] != '/') continue;
    path += '/';
    path += value.substr(start, i - start);
    MakeRealFolder(path);
    start = i + 1;
  }
}

// Whether copy is a regular file (not a link) with exactly the bytes of source.
bool SameBytes(const std::string& source, const std::string& copy) {
  struct stat a {}, b {};
  if (::stat(source.c_str(), &a) != 0 || ::lstat(copy.c_str(), &b) != 0 || !S_ISREG(b.st_mode) ||
      a.st_size != b.st_size)
    return false;
  modCommon::FileBytes x = modCommon::ReadFileBytes(source), y = modCommon::ReadFileBytes(copy);
  return x.size == y.size && std::memcmp(x.data.get(), y.data.get(), x.size) == 0;
}

// Copies a media value into the export. A copy already there is kept only when it holds the
// library's bytes: one cut short by a full disk or an interrupted export is replaced. Each copy
// goes to a temporary name first, so no partial image ever has the final name.
void ExportImage(const std::string& folder, const std::string& mediaPath, std::string_view value) {
  std::string target = ExportFile(folder, value);
  std::string source = LibraryFile(mediaPath, value);
  MakeMediaFolders(folder, value);
  if (!modCommon::FileExists(source, true)) throw std::runtime_error("File not found [" + source + "]");
  if (SameBytes(source, target)) return;
  modAtomicFile::CopyFileReplacing(source, target);
}

void ExportIcons(const clsItem& base, const std::string& folder, const std::string& mediaPath, std::string_view flag,
                 std::string_view colourName, const char* kind, const std::vector<const char*>& names) {
  if (!base.Bool(flag)) return;
  std::string colour = base.Text(colourName);
  for (const char* name : names) ExportImage(folder, mediaPath, std::string(kind) + "\\" + colour + "\\" + name);
}

} // namespace

bool IsFolderName(std::string_view label) {
  return !label.empty() && label != "." && label != ".." && label.find('/') == std::string_view::npos &&
         label.find('\0') == std::string_view::npos;
}

void MakeFolder(const std::string& path) {
  std::string folder = path;
  while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
  struct stat st {};
  if (::stat(folder.c_str(), &st) == 0) return;
  if (::mkdir(folder.c_str(), 0777) != 0)
    throw std::runtime_error(std::string(std::strerror(errno)) + " [" + folder + "]");
}

void ExportItemImage(const clsItem& item, const std::string& folder, const std::string& mediaPath,
                     const PropNames::ShownImage& image, std::unordered_set<std::string>& exported) {
  if (!item.Bool(image.use)) return;
  std::string value = item.Text(image.image);
  if (!exported.insert(value).second) return;
  ExportImage(WithSeparator(folder), mediaPath, value);
}

void ExportItemImages(const clsItem& item, const std::string& folder, const std::string& mediaPath,
                      std::unordered_set<std::string>& exported) {
  // Pre-order with an explicit stack, so that a deep tree costs no call stack.
  std::vector<const clsItem*> pending{&item};
  while (!pending.empty()) {
    const clsItem* next = pending.back();
    pending.pop_back();
    for (const PropNames::ShownImage& image : PropNames::ItemImages) ExportItemImage(*next, folder, mediaPath, image, exported);
    const auto& subs = next->SubItems();
    for (auto it = subs.rbegin(); it != subs.rend(); ++it) pending.push_back(it->get());
  }
}

Outcome ExportTree(const clsItem& base, const std::string& folder, const std::string& mediaPath, bool includeCustom,
                   bool includeCode, modPage::PageKind kind) {
  try {
    std::string target = WithSeparator(folder);
    MakeFolder(target);
    modPage::WriteTreePage(base, target, includeCustom, includeCode, kind);
    modAtomicFile::WriteFileTextIfChanged(target + modPage::kSnippetFile, modPage::SnippetText(base, includeCustom, includeCode), false);
    MakeRealFolder(target + "Media");
    ExportImage(target, mediaPath, "202.gif");
    ExportIcons(base, target, mediaPath, PropNames::UsePlusMinus, PropNames::PlusMinusColor, "PlusMinus",
                {"plus.gif", "minus.gif"});
    ExportIcons(base, target, mediaPath, PropNames::UseTreelines, PropNames::TreelineColor, "Treelines",
                {"vline.gif", "hline.gif", "btm.gif", "mid.gif", "top.gif"});
    // The page refers to its background image like to every other image, so it travels too.
    std::string background = base.Text(PropNames::BackImage);
    if (!background.empty()) ExportImage(target, mediaPath, background);
    std::unordered_set<std::string> exported;
    for (const ItemPtr& item : base.SubItems()) ExportItemImages(*item, target, mediaPath, exported);
    if (modScript::SiteLook(base)) {
      for (const std::string& value : modScript::DenseImages(base)) ExportImage(target, mediaPath, modScript::DenseValue(value));
      modAtomicFile::WriteFileTextIfChanged(target + modMenuList::kSiteListFile, modMenuList::SiteListCss(), false);
    }
    return Outcome::Done();
  } catch (const std::exception& e) {
    return Outcome::Failed(FailureText("export tree.", e.what()));
  }
}

} // namespace modExport
