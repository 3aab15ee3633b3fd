#include "core/import/modLeaveOut.h"

#include "core/import/modCharset.h"
#include "core/import/modPageReader.h"

namespace modLeaveOut {

namespace {

// Whether text matches the glob from the start to its end. "*" stops at "/", "**" does not.
bool Glob(std::string_view p, std::string_view t) {
  // Backtracking over the last star only: the classic linear-time glob, with "**" allowed past
  // "/" and "*" not.
  size_t pi = 0, ti = 0;
  size_t starP = std::string_view::npos, starT = 0;
  bool starCrosses = false;
  while (ti < t.size()) {
    if (pi < p.size() && p[pi] == '*') {
      starCrosses = pi + 1 < p.size() && p[pi + 1] == '*';
      while (pi < p.size() && p[pi] == '*') ++pi;
      starP = pi;
      starT = ti;
      continue;
    }
    if (pi < p.size() && (p[pi] == t[ti] || (p[pi] == '?' && t[ti] != '/'))) {
      ++pi;
      ++ti;
      continue;
    }
    // Let the last star take one more character, when it may.
    if (starP == std::string_view::npos || (!starCrosses && t[starT] == '/')) return false;
    pi = starP;
    ti = ++starT;
  }
  while (pi < p.size() && p[pi] == '*') ++pi;
  return pi == p.size();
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
