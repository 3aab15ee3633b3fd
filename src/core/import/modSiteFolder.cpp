#include "core/import/modSiteFolder.h"

#include "core/import/modCharset.h"
#include "core/import/modLeaveOut.h"
#include "core/import/modPageReader.h"
#include "core/import/modSiteWalk.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace modSiteFolder {

namespace {

// The sizes are compared first because std::equal takes its length from a alone and would run past
// a shorter b. The casts keep bytes above 127 from reaching tolower as negative values, which it
// does not accept.
bool EqualsNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// One page or folder found by the walk.
struct Entry {
  std::string name;     // file name as on disk
  std::string relative; // from the root, "/" separated
  bool folder = false;
  std::vector<Entry> children; // a folder's pages and folders, the index page not among them
  std::unique_ptr<Entry> index; // a folder's index page
  // Filled when a page is read.
  bool read = false;
  bool titled = false; // named by its title, not its first heading
  // Stays empty when the page has neither title nor heading; the outline then falls back to a file
  // or folder name.
  std::string title;
};

// The walk's visitor: the site's pages and folders as a tree of entries.
struct Walker : modSiteWalk::Visitor {
  Walker(std::string r, const ImportProgress& p) : root(std::move(r)), realRoot(RealPath(root)), progress(p) {
    open.emplace_back().folder = true;
  }
  std::string root;
  std::string realRoot; // the site's folder with its links resolved
  std::string exportFolder; // canonical, or empty
  std::vector<std::string> exclude; // the user's patterns of what to leave out
  const ImportProgress& progress;
  std::vector<OutcomeDetail> problems;
  std::vector<Entry> open; // the folders being walked, the site's own first
  bool cancelled = false;

  bool Stop() override {
    if (!cancelled && progress && !progress(0, 0)) cancelled = true;
    return cancelled;
  }

  void Problem(const std::string& relative, const std::string& reason, bool) override {
    problems.push_back({relative, reason});
  }

  static std::string RealPath(const std::string& path) {
    char* real = ::realpath(path.c_str(), nullptr);
    std::string out = real ? real : "";
    std::free(real);
    return out;
  }

  // Whether a link found in the site leads to a place inside it; told when it does not.
  bool LeadsInside(const modSiteWalk::Entry& found, const char* what) {
    if (!found.link) return true;
    std::string real = RealPath(found.path);
    // The site's folder itself counts: the walk tells a link that loops back on its own.
    if (!realRoot.empty() && real.compare(0, realRoot.size(), realRoot) == 0 &&
        (real.size() == realRoot.size() || real[realRoot.size()] == '/'))
      return true;
    Problem(found.relative, std::string(what) + " that leads outside the site's folder: not followed", false);
    return false;
  }

  void Page(const modSiteWalk::Entry& found) override {
    if (found.error) {
      Problem(found.relative, modSiteWalk::SystemReason(found.error), true);
      return;
    }
    if (!LeadsInside(found, "a link")) return;
    if (std::string pattern = modLeaveOut::MatchingPattern(found.relative, exclude); !pattern.empty()) {
      Problem(found.relative, modLeaveOut::ExcludedReason(pattern), false);
      return;
    }
    Entry page;
    page.name = found.name;
    page.relative = found.relative;
    open.back().children.push_back(std::move(page));
  }

  bool Skip(const modSiteWalk::Entry& folder) override {
    if (std::string pattern = modLeaveOut::MatchingPattern(folder.relative, exclude); !pattern.empty()) {
      Problem(folder.relative, modLeaveOut::ExcludedReason(pattern), false);
      return true;
    }
    if (!LeadsInside(folder, "a folder link")) return true;
    if (HoldsExport(folder.path)) return true;
    if (exportFolder.empty()) return false;
    char* canonical = ::realpath(folder.path.c_str(), nullptr);
    bool isExport = canonical && exportFolder == canonical;
    std::free(canonical);
    return isExport;
  }

  void Enter(const modSiteWalk::Entry& folder) override {
    Entry& sub = open.emplace_back();
    sub.name = folder.name;
    sub.relative = folder.relative;
    sub.folder = true;
  }

  void Leave(const modSiteWalk::Entry&) override {
    Entry sub = std::move(open.back());
    open.pop_back();
    TakeIndex(sub);
    if (sub.index || !sub.children.empty()) open.back().children.push_back(std::move(sub));
  }

  // The folder's index page leaves the list to be the folder's own link; without one, a page
  // named as the folder is (patterns/patterns.html).
  static void TakeIndex(Entry& folder) {
    auto take = [&](auto matches) {
      auto it = std::find_if(folder.children.begin(), folder.children.end(), [&](const Entry& e) { return !e.folder && matches(e); });
      if (it == folder.children.end()) return false;
      folder.index = std::make_unique<Entry>(std::move(*it));
      folder.children.erase(it);
      return true;
    };
    for (std::string_view index : kIndexNames)
      if (take([&](const Entry& e) { return EqualsNoCase(e.name, index); })) return;
    if (folder.name.empty()) return; // the site's own folder
    take([&](const Entry& e) {
      size_t dot = e.name.rfind('.');
      return dot != std::string::npos && EqualsNoCase(std::string_view(e.name).substr(0, dot), folder.name);
    });
  }

  // Collects pointers into the tree, index page first at each level. They hold only while no
  // children vector changes, so the walk must be complete.
  void Pages(Entry& folder, std::vector<Entry*>& out) {
    if (folder.index) out.push_back(folder.index.get());
    for (Entry& e : folder.children)
      if (e.folder) Pages(e, out);
      else out.push_back(&e);
  }

  void Read(Entry& page) {
    // Naming needs the page's head, not the rest of it.
    Made<std::string> bytes = ReadPageStart(root + "/" + page.relative);
    Made<modPageReader::PageHead> head = bytes ? modPageReader::ReadPageHead(bytes.value) : Made<modPageReader::PageHead>{bytes.outcome};
    if (!head) {
      Problem(page.relative, head.outcome.reason(), true);
      return;
    }
    // Pieces of pages and pages that only send the visitor on are no entries of a menu.
    if (std::string reason = modLeaveOut::LeftOutReason(page.relative, bytes.value, {}); !reason.empty()) {
      Problem(page.relative, reason, false);
      return;
    }
    page.read = true;
    page.titled = !head.value.title.empty();
    page.title = page.titled ? head.value.title : head.value.heading;
  }

  static ImportNode PageNode(const Entry& page) {
    ImportNode node;
    node.label = !page.title.empty() ? page.title : ReadableName(page.name);
    node.text = modPageReader::EscapeText(node.label);
    node.link = EscapePath(page.relative);
    node.titled = page.titled;
    return node;
  }

  // The outline of a folder's contents; its index page is its own.
  static void Build(const Entry& folder, std::vector<ImportNode>& out) {
    for (const Entry& e : folder.children) {
      if (!e.folder) {
        if (e.read) out.push_back(PageNode(e));
        continue;
      }
      ImportNode branch;
      if (e.index && e.index->read) {
        branch = PageNode(*e.index);
        if (e.index->title.empty()) {
          branch.label = ReadableName(e.name);
          branch.text = modPageReader::EscapeText(branch.label);
        }
      } else {
        branch.label = ReadableName(e.name);
        branch.text = modPageReader::EscapeText(branch.label);
      }
      Build(e, branch.children);
      if (branch.link.empty() && branch.children.empty()) continue;
      // A folder of one page, without a page of its own, is that page: no branch that holds only
      // itself ("Acknowledgements > Acknowledgements").
      if (branch.link.empty() && branch.children.size() == 1 && branch.children.front().children.empty() &&
          !branch.children.front().link.empty()) {
        out.push_back(std::move(branch.children.front()));
        continue;
      }
      out.push_back(std::move(branch));
    }
  }
};

} // namespace

ImportResult ReadSiteFolder(const std::string& rootPath, const ImportProgress& progress, const std::string& exportFolder,
                            const std::vector<std::string>& exclude) {
  ImportResult result;
  std::string root = rootPath;
  while (root.size() > 1 && root.back() == '/') root.pop_back();
  Walker walker(root, progress);
  walker.exclude = exclude;
  if (!exportFolder.empty()) {
    std::string folder = exportFolder;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    if (char* canonical = ::realpath(folder.c_str(), nullptr)) {
      walker.exportFolder = canonical;
      std::free(canonical);
    }
  }
  Outcome walked = modSiteWalk::Walk(root, walker);
  if (!walked) {
    result.outcome.fail(walked.reason());
    return result;
  }
  if (walker.cancelled) {
    result.outcome = Outcome::Cancelled();
    return result;
  }
  Entry& top = walker.open.front();
  Walker::TakeIndex(top);
  std::vector<Entry*> pages;
  walker.Pages(top, pages);
  for (size_t i = 0; i < pages.size(); ++i) {
    if (progress && !progress(i, pages.size())) {
      result.outcome = Outcome::Cancelled();
      return result;
    }
    walker.Read(*pages[i]);
  }
  if (progress) progress(pages.size(), pages.size());
  // Problems in the order of their paths, as the folder is listed.
  std::stable_sort(walker.problems.begin(), walker.problems.end(),
                   [](const OutcomeDetail& a, const OutcomeDetail& b) { return NaturalLess(a.entry, b.entry); });
  for (OutcomeDetail& problem : walker.problems) result.outcome.addDetail(std::move(problem.entry), std::move(problem.reason));
  // The site's home page comes first, then its folders and pages.
  if (top.index && top.index->read) result.value.children.push_back(Walker::PageNode(*top.index));
  Walker::Build(top, result.value.children);
  if (result.value.children.empty()) {
    result.outcome.fail(pages.empty() ? "the folder holds no web pages" : "none of its web pages could be read");
  }
  return result;
}

Made<ImportNode> ReadPageNode(const std::string& path, const std::string& relative) {
  Made<std::string> bytes = ReadPageStart(path);
  if (!bytes) return {bytes.outcome, {}};
  Made<modPageReader::PageHead> head = modPageReader::ReadPageHead(bytes.value);
  if (!head) return {head.outcome, {}};
  if (std::string reason = modLeaveOut::LeftOutReason(relative, bytes.value, {}); !reason.empty())
    return {Outcome::Failed(reason), {}};
  Entry page;
  page.relative = relative;
  page.name = relative.substr(relative.find_last_of('/') + 1);
  page.read = true;
  page.titled = !head.value.title.empty();
  page.title = page.titled ? head.value.title : head.value.heading;
  return {Outcome::Done(), Walker::PageNode(page)};
}

bool HoldsExport(const std::string& folder) {
  struct stat st {};
  auto has = [&](const char* name) { return ::stat((folder + "/" + name).c_str(), &st) == 0 && S_ISREG(st.st_mode); };
  return has("tree.html") && (has("body.js") || has("custom.js"));
}

// Only the last extension counts, in any case: "a.b.HTML" is a page. A name whose only dot comes
// first, such as ".html", is not.
bool IsPageName(std::string_view name) {
  size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return false;
  std::string ext = Lower(name.substr(dot + 1));
  return ext == "html" || ext == "htm" || ext == "php" || ext == "shtml";
}

// "getting-started_guide.html" becomes "Getting started guide". File names are raw bytes, so one
// that isn't valid UTF-8 is read as Windows-1252. Only a first letter from a to z is capitalised.
std::string ReadableName(std::string_view fileName) {
  size_t dot = fileName.rfind('.');
  std::string_view base = dot == std::string_view::npos || dot == 0 ? fileName : fileName.substr(0, dot);
  std::string spaced;
  for (char c : base) spaced += (c == '-' || c == '_') ? ' ' : c;
  std::string text = modPageReader::CollapseSpaces(spaced);
  if (!modCharset::IsUtf8(text)) text = modCharset::Cp1252ToUtf8(text);
  if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 32);
  if (text.empty()) {
    // A name of dashes and spaces alone reads as it is; an item always has a text.
    text = modPageReader::CollapseSpaces(fileName);
    if (!modCharset::IsUtf8(text)) text = modCharset::Cp1252ToUtf8(text);
    if (text.empty()) text = "Page";
  }
  return text;
}

// Orders runs of digits by value and other characters without case, so "page2" comes before
// "page10".
bool NaturalLess(std::string_view a, std::string_view b) {
  size_t i = 0, j = 0;
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  while (i < a.size() && j < b.size()) {
    if (digit(a[i]) && digit(b[j])) {
      size_t si = i, sj = j;
      while (si < a.size() && a[si] == '0') ++si;
      while (sj < b.size() && b[sj] == '0') ++sj;
      size_t ei = si, ej = sj;
      while (ei < a.size() && digit(a[ei])) ++ei;
      while (ej < b.size() && digit(b[ej])) ++ej;
      // With leading zeros skipped, the longer run is the larger number, and runs of equal length
      // compare digit by digit. Nothing is converted to an integer, so long numbers can't
      // overflow.
      if (ei - si != ej - sj) return ei - si < ej - sj;
      int c = a.substr(si, ei - si).compare(b.substr(sj, ej - sj));
      if (c != 0) return c < 0;
      i = ei;
      j = ej;
      continue;
    }
    int ca = std::tolower(static_cast<unsigned char>(a[i])), cb = std::tolower(static_cast<unsigned char>(b[j]));
    if (ca != cb) return ca < cb;
    ++i;
    ++j;
  }
  // At least one string is used up here, and the one with nothing left goes first.
  if ((a.size() - i) != (b.size() - j)) return a.size() - i < b.size() - j;
  // Separates names equal so far, such as "page02" and "page2" or "A" and "a", so only identical
  // names tie.
  return a < b;
}

// Works byte by byte on the UTF-8 or other bytes of the name: a space becomes %20 and é in UTF-8
// becomes %C3%A9. The slash stays as separator, while %, ? and # are encoded so that they don't
// change what the link means.
std::string EscapePath(std::string_view path) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(path.size());
  for (char ch : path) {
    auto c = static_cast<unsigned char>(ch);
    bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                std::strchr("/-._~!$()*+,;=@", c) != nullptr;
    // strchr also finds the zero that ends its string, so a zero byte has to be ruled out
    // separately.
    if (keep && c != 0) {
      out += ch;
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

namespace {

// The page's bytes, all of them or (whole false) its first maxBytes.
Made<std::string> ReadBytes(const std::string& path, size_t maxBytes, bool whole) {
  // Without waiting: opening a named pipe would block until something writes to it.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return {Outcome::Failed(modSiteWalk::SystemReason(errno))};
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat st {};
  if (::fstat(fd, &st) != 0) return {Outcome::Failed(modSiteWalk::SystemReason(errno))};
  if (!S_ISREG(st.st_mode)) return {Outcome::Failed("not a regular file")};
  if (whole && static_cast<unsigned long long>(st.st_size) > maxBytes)
    return {Outcome::Failed("larger than " + std::to_string(maxBytes >> 20) + " MB")};
  const size_t size = static_cast<unsigned long long>(st.st_size) > maxBytes ? maxBytes : static_cast<size_t>(st.st_size);
  Made<std::string> read{Outcome::Done(), std::string(size, '\0')};
  std::string& bytes = read.value;
  size_t got = 0;
  while (got < bytes.size()) {
    ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return {Outcome::Failed(modSiteWalk::SystemReason(errno))};
    if (n == 0) break; // the file shrank
    got += static_cast<size_t>(n);
  }
  bytes.resize(got);
  return read;
}

} // namespace

Made<std::string> ReadPage(const std::string& path, size_t maxBytes) { return ReadBytes(path, maxBytes, true); }

Made<std::string> ReadPageStart(const std::string& path, size_t maxBytes) {
  Made<std::string> read = ReadBytes(path, maxBytes, false);
  std::string& bytes = read.value;
  if (!read || bytes.size() < maxBytes) return read;
  // Cut short: before the last tag, which may be broken, and so after whole characters in any
  // encoding that writes "<" as its one byte.
  const bool utf16 = bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF");
  if (size_t open = bytes.rfind('<'); open != std::string::npos && open > 0) bytes.resize(open);
  if (utf16) bytes.resize(bytes.size() & ~size_t(1));
  return read;
}

} // namespace modSiteFolder
