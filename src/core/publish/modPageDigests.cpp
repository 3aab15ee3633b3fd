/*
 * Writes the pages' digests and dates as lines of text and reads them back, where one malformed
 * line fails the whole text, so the writer skips entries the reader would refuse.
 */
#include "core/publish/modPageDigests.h"

namespace modPageDigests {
namespace {
constexpr std::string_view kHead = "branchwork page digests 1\n";
constexpr char kHexDigits[] = "0123456789abcdef";

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// A date as DigestText writes it: no spaces, not empty, plain ASCII.
bool PlainWord(std::string_view word) {
  if (word.empty()) return false;
  for (unsigned char c : word)
    if (c <= 0x20 || c >= 0x7F) return false;
  return true;
}
} // namespace

std::string DigestText(const Digests& digests) {
  std::string s(kHead);
  for (const auto& [page, d] : digests) {
    if (page.empty() || page.find('\n') != std::string::npos || !PlainWord(d.lastmod)) continue;
    // Sixteen digits, highest four bits first and zeros kept, so the date starts at a fixed
    // column: 0xab becomes fourteen zeros and ab.
    for (int shift = 60; shift >= 0; shift -= 4) s += kHexDigits[(d.digest >> shift) & 15];
    s += ' ';
    s += d.lastmod;
    s += ' ';
    s += page;
    s += '\n';
  }
  return s;
}

Made<Digests> ReadDigestText(std::string_view text) {
  if (text.substr(0, kHead.size()) != kHead) return {Outcome::Failed("it is not a digest file of this program")};
  Digests digests;
  for (size_t at = kHead.size(); at < text.size();) {
    size_t end = text.find('\n', at);
    if (end == std::string_view::npos) return {Outcome::Failed("it is damaged")};
    std::string_view line = text.substr(at, end - at);
    at = end + 1;
    PageDigest d;
    // The shortest prefix is 16 digits, a space, one date character and a space, 19 in all; an
    // empty path is caught below.
    if (line.size() < 19 || line[16] != ' ') return {Outcome::Failed("it is damaged")};
    for (size_t k = 0; k < 16; ++k) {
      int v = HexValue(line[k]);
      if (v < 0) return {Outcome::Failed("it is damaged")};
      d.digest = d.digest << 4 | static_cast<uint64_t>(v);
    }
    // The date holds no space, so the first one from column 17 on ends it, and the path may hold
    // spaces itself.
    size_t space = line.find(' ', 17);
    if (space == std::string_view::npos || space + 1 >= line.size()) return {Outcome::Failed("it is damaged")};
    d.lastmod = line.substr(17, space - 17);
    if (!PlainWord(d.lastmod)) return {Outcome::Failed("it is damaged")};
    digests[std::string(line.substr(space + 1))] = std::move(d);
  }
  return {Outcome::Done(), std::move(digests)};
}

} // namespace modPageDigests
