#include "core/import/modLeaveOut.h"

#include "core/import/modCharset.h"
#include "core/import/modPageReader.h"

#include <utility>
#include <vector>

namespace modLeaveOut {

namespace {

// Whether text matches the glob from the start to its end. "*" and "?" stop at "/", "**" does not,
// and a "**/" that begins a folder's name also stands for no folder at all ("a/**/b" matches "a/b").
bool Glob(std::string_view p, std::string_view t) {
  // next[i]: whether p from i matches t from j + 1; here[i]: whether it matches t from j. Filled
  // from both ends backwards, so that any star may give characters back to an earlier one: time
  // |p| * |t|, room |p|.
  std::vector<char> next(p.size() + 1, 0), here(p.size() + 1, 0);
  for (size_t j = t.size() + 1; j-- > 0;) {
    here[p.size()] = j == t.size();
    for (size_t i = p.size(); i-- > 0;) {
      if (p[i] != '*') {
        here[i] = j < t.size() && (p[i] == t[j] || (p[i] == '?' && t[j] != '/')) && next[i + 1];
        continue;
      }
      if (i > 0 && p[i - 1] == '*') continue; // only the first star of a run is looked at
      size_t run = 1;
      while (i + run < p.size() && p[i + run] == '*') ++run;
      const bool crosses = run > 1;
      const bool noFolder = crosses && (i == 0 || p[i - 1] == '/') && i + run < p.size() && p[i + run] == '/' &&
                            (j == 0 || t[j - 1] == '/');
      here[i] = here[i + run] || (noFolder && here[i + run + 1]) ||
                (j < t.size() && (crosses || t[j] != '/') && next[i]);
    }
    std::swap(here, next);
  }
  return next[0];
}

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

// Whether the tag at "<" at names name (lower case), in any case.
bool StartsTag(std::string_view text, size_t at, std::string_view name) {
  if (text.size() - at - 1 < name.size()) return false;
  for (size_t i = 0; i < name.size(); ++i)
    if (Lower(text[at + 1 + i]) != name[i]) return false;
  size_t after = at + 1 + name.size();
  if (after >= text.size()) return true;
  char c = text[after];
  return c == '>' || c == '/' || c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// Whether the markup is a page's own, not a piece of one: it has a document type, or an html,
// head, title or body tag (not one inside a comment).
bool IsWholePage(std::string_view start) {
  std::string decoded;
  std::string_view text = start;
  if (std::string_view bom = modCharset::BomCharset(start); bom == "utf-16le" || bom == "utf-16be") {
    modCharset::ToUtf8(start.substr(2), bom, decoded);
    text = decoded;
  }
  for (size_t at = text.find('<'); at != std::string_view::npos; at = text.find('<', at + 1)) {
    if (text.compare(at, 4, "<!--") == 0) {
      at = modPageReader::CommentEnd(text, at);
      if (at == std::string_view::npos) return false;
      --at;
      continue;
    }
    for (std::string_view name : {"!doctype", "html", "head", "title", "body"})
      if (StartsTag(text, at, name)) return true;
  }
  return false;
}

} // namespace

std::string MatchingPattern(std::string_view path, const std::vector<std::string>& patterns) {
  for (const std::string& raw : patterns) {
    std::string_view pattern = raw;
    while (!pattern.empty() && pattern.back() == '/') pattern.remove_suffix(1);
    if (pattern.empty()) continue;
    const bool rooted = pattern.find('/') != std::string_view::npos;
    if (pattern.front() == '/') pattern.remove_prefix(1);
    // The path, then each folder it lies in: a match of a folder is a match of what it holds.
    for (size_t end = path.size(); end != std::string_view::npos && end > 0; end = path.rfind('/', end - 1)) {
      std::string_view part = path.substr(0, end);
      if (!rooted) part = part.substr(part.rfind('/') == std::string_view::npos ? 0 : part.rfind('/') + 1);
      if (Glob(pattern, part)) return raw;
    }
  }
  return {};
}

bool MatchesExclude(std::string_view path, const std::vector<std::string>& patterns) {
  return !MatchingPattern(path, patterns).empty();
}

std::string ExcludedReason(std::string_view pattern) { return "excluded by the pattern " + std::string(pattern); }

std::string LeftOutReason(std::string_view path, std::string_view start, const std::vector<std::string>& patterns) {
  if (std::string pattern = MatchingPattern(path, patterns); !pattern.empty()) return ExcludedReason(pattern);
  if (!IsWholePage(start)) return std::string(kFragment);
  if (modPageReader::IsRedirectStub(start)) return std::string(kRedirect);
  return {};
}

std::vector<std::string> SplitPatterns(std::string_view line) {
  std::vector<std::string> out;
  std::string current;
  for (char c : line) {
    if (c == ' ' || c == ',' || c == ';' || c == '\t' || c == '\n' || c == '\r') {
      if (!current.empty()) out.push_back(std::move(current));
      current.clear();
    } else {
      current += c;
    }
  }
  if (!current.empty()) out.push_back(std::move(current));
  return out;
}

} // namespace modLeaveOut
