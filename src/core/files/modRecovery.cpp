/*
 * Turns a document into a recovery copy on disk and back, and finds the copies whose editor has
 * ended. Take freezes the items in a Snapshot, Text or the second Write lays them out as a tree
 * file with the Recovery element last, and CopyPath gives the name to write under. Orphans goes
 * the other way: it picks files by the process in their name and only then parses them with Read.
 * The process is thus recorded twice, in the name and in the element, and the two forms must stay
 * readable by modProcess::FromText.
 */
#include "core/files/modRecovery.h"

#include "core/base/Prompts.h"
#include "core/files/modAtomicFile.h"
#include "core/files/modTree.h"
#include "core/model/modCommon.h"
#include "core/model/modXml.h"

#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <stdexcept>

namespace fs = std::filesystem;

namespace modRecovery {
namespace {

// CopyPath writes this prefix and EditorOfName looks for it; copies under another prefix are
// passed over by Orphans.
constexpr const char* kPrefix = "recovery-";

// An empty folder stays empty, so the path is then relative to the working folder and not to "/".
std::string WithSlash(std::string folder) {
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

int64_t Now() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// The editor a copy's name gives: "recovery-PID-START-N.tree".
std::optional<modProcess::ProcessId> EditorOfName(const std::string& name) {
  if (name.rfind(kPrefix, 0) != 0) return std::nullopt;
  std::string rest = name.substr(std::char_traits<char>::length(kPrefix));
  // For "recovery-412-98765-2.tree" rest is "412-98765-2.tree", the dashes are at 3 and 9, and
  // FromText gets "412 98765".
  size_t first = rest.find('-');
  size_t second = first == std::string::npos ? first : rest.find('-', first + 1);
  if (second == std::string::npos) return std::nullopt;
  return modProcess::FromText(rest.substr(0, first) + " " + rest.substr(first + 1, second - first - 1));
}

// True only when the whole text is one number that fits. "12x" fails but has already put 12 in
// value, so go by the result.
bool ReadNumber(const std::string& text, int64_t& value) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size() && !text.empty();
}

// A copy of item and its descendants, sharing nothing with them. An explicit stack spares deep
// documents the call stack.
ItemPtr CloneTree(const clsItem& item) {
  ItemPtr root = NewItem();
  std::vector<std::pair<const clsItem*, clsItem*>> pending{{&item, root.get()}};
  while (!pending.empty()) {
    auto [from, to] = pending.back();
    pending.pop_back();
    to->Props() = from->Props();
    for (const ItemPtr& sub : from->SubItems()) {
      // Each copy is appended while its parent is visited, so sub-items keep their order although
      // the stack takes the last one first.
      ItemPtr copy = NewItem();
      to->ItemSet().Append(copy);
      pending.emplace_back(sub.get(), copy.get());
    }
  }
  return root;
}

} // namespace

// The time is fixed here, so the copy tells when the document looked like this, not when it was
// written. Images are not part of the snapshot, only the path they are read from later.
Snapshot Take(const clsItem& base, const std::string& fileName, const std::string& mediaPath) {
  return {CloneTree(base), fileName, Now(), modProcess::Current(), mediaPath};
}

std::string RecoveryElement(const std::string& fileName, int64_t made, const modProcess::ProcessId& editor) {
  // Tabs and line breaks are layout only: ReadTreeFile removes them before parsing.
  return "\t<Recovery>\r\n\t\t<File>" + modCommon::URLEncode(fileName) + "</File>\r\n\t\t<Made>" +
         std::to_string(made) + "</Made>\r\n\t\t<Editor>" + modProcess::Text(editor) + "</Editor>\r\n\t</Recovery>\r\n";
}

// Reads and scrambles every distinct image; a caller that already holds that block spares the work
// with the overload below.
std::string Text(const Snapshot& snapshot) { return Text(snapshot, modTree::ImagesText(*snapshot.base, snapshot.mediaPath)); }

std::string Text(const Snapshot& snapshot, const std::string& imagesText) {
  return modTree::TreeText(snapshot.base->XMLText(1), imagesText,
                           RecoveryElement(snapshot.fileName, snapshot.made, snapshot.editor));
}

std::string CopyPath(const std::string& folder, int number) {
  // The same number gives the same path for as long as this process runs, so each write replaces
  // the document's previous copy.
  const modProcess::ProcessId self = modProcess::Current();
  return WithSlash(folder) + kPrefix + std::to_string(self.pid) + "-" + std::to_string(self.start) + "-" +
         std::to_string(number) + ".tree";
}

std::string WriteFailure(const std::string& path, const std::string& reason) {
  return FailureText("keep the recovery copy - [" + path + "]", reason);
}

Outcome Write(const std::string& path, const std::string& text) {
  // A copy of the user's work is the user's alone, like its folder.
  try {
    modAtomicFile::MakeFolders(fs::path(path).parent_path().string(), modAtomicFile::Access::Private);
    modAtomicFile::WriteFileText(path, text, true, modAtomicFile::Access::Private);
  } catch (const std::exception& e) {
    return Outcome::Failed(WriteFailure(path, e.what()));
  }
  return Outcome::Done();
}

Outcome Write(const std::string& path, const Snapshot& snapshot, const std::vector<std::string_view>& imageEntries) {
  // The same text as Text(snapshot), in its pieces.
  const std::string items = snapshot.base->XMLText(1);
  const std::string element = RecoveryElement(snapshot.fileName, snapshot.made, snapshot.editor);
  // The pieces are views: items, element and the texts behind imageEntries must live until the
  // write returns. Their order must stay that of modTree::TreeText.
  std::vector<std::string_view> pieces{"<Tree>\r\n", items};
  pieces.insert(pieces.end(), imageEntries.begin(), imageEntries.end());
  pieces.push_back(element);
  pieces.push_back("</Tree>");
  try {
    modAtomicFile::MakeFolders(fs::path(path).parent_path().string(), modAtomicFile::Access::Private);
    modAtomicFile::WriteFilePieces(path, pieces, true, modAtomicFile::Access::Private);
  } catch (const std::exception& e) {
    return Outcome::Failed(WriteFailure(path, e.what()));
  }
  return Outcome::Done();
}

Copy Read(const std::string& path, ItemPtr& base, const std::string& mediaPath) {
  Copy copy;
  copy.path = path;
  bool found = false, made = false, editor = false;
  modTree::ReadContext context;
  context.mediaPath = mediaPath;
  // ReadTreeFile calls this for each element under the root that is neither an item nor an image,
  // so other names are passed over here.
  auto recoveryElement = [&](const pugi::xml_node& node) {
    if (!modCommon::EqualsNoCase(modXml::BaseNameOf(node), "Recovery")) return;
    found = true;
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
      if (child.type() != pugi::node_element) continue;
      const std::string_view name = modXml::BaseNameOf(child);
      const std::string text = modXml::ElementText(child);
      if (modCommon::EqualsNoCase(name, "File")) {
        copy.fileName = modCommon::URLDecode(text);
      } else if (modCommon::EqualsNoCase(name, "Made")) {
        made = ReadNumber(text, copy.made);
      } else if (modCommon::EqualsNoCase(name, "Editor")) {
        std::optional<modProcess::ProcessId> id = modProcess::FromText(text);
        editor = id.has_value();
        if (id) copy.editor = *id;
      }
    }
  };
  copy.outcome = modTree::ReadTreeFile(path, base, context, recoveryElement);
  // A missing File element is no failure, since an untitled document has no name either. On this
  // failure base may already hold the items read.
  if (copy.outcome && (!found || !made || !editor)) {
    copy.outcome = Outcome::Failed(FailureText("read the recovery copy - [" + modCommon::FileNameOf(path) + "]",
                               "It is not a recovery copy, or it is incomplete."));
  }
  return copy;
}

std::vector<Copy> Orphans(const std::string& folder) {
  std::vector<Copy> out;
  std::error_code ec;
  // A folder that is missing or cannot be read ends the loop at once and gives an empty list.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (modCommon::ExtensionOf(name) != ".tree") continue;
    std::optional<modProcess::ProcessId> owner = EditorOfName(name);
    if (!owner) continue; // not a copy of ours
    if (modProcess::Running(*owner)) continue;
    std::error_code st;
    if (!fs::is_regular_file(it->path(), st)) continue;
    ItemPtr base;
    Copy copy = Read(it->path().string(), base, {}); // listing restores no image
    // A copy removed meanwhile (its file was saved by an editor closing) is simply gone.
    if (!copy.outcome && !fs::exists(it->path(), st)) continue;
    out.push_back(std::move(copy));
  }
  // A damaged copy whose time was not read has made 0 and so comes first; the path settles equal
  // times.
  std::sort(out.begin(), out.end(), [](const Copy& a, const Copy& b) {
    return a.made != b.made ? a.made < b.made : a.path < b.path;
  });
  return out;
}

void Discard(const std::string& path) {
  std::error_code ec;
  fs::remove(path, ec);
}

Made<std::string> SetAside(const std::string& path) {
  // With "a.tree.damaged" taken the next try is "a.tree.2.damaged". The search matters because a
  // rename would replace a file already there, and the new ending keeps Orphans from listing it.
  std::string target = path + ".damaged";
  for (int n = 2; fs::exists(target); ++n) target = path + "." + std::to_string(n) + ".damaged";
  std::error_code ec;
  fs::rename(path, target, ec);
  if (ec) return {Outcome::Failed(ec.message() + " [" + path + "]"), path};
  return {Outcome::Done(), target};
}

std::string TimeText(int64_t made) {
  std::time_t t = static_cast<std::time_t>(made);
  std::tm local {};
  // A time that has no calendar form is shown as its plain count of seconds.
  if (!::localtime_r(&t, &local)) return std::to_string(made);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
  return text;
}

} // namespace modRecovery
