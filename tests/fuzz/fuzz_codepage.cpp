// Reads arbitrary bytes as a document's text and link and as typed or pasted UTF-8. What a file
// holds must come back from its field unchanged; what is typed must come out as the code page's
// bytes with no broken UTF-8 left when shown again.
#include "core/model/modCodePage.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {
bool IsAscii(std::string_view text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

bool IsUtf8(std::string_view text) {
  for (size_t at = 0; at < text.size();) {
    const size_t start = at;
    const char32_t ch = modCodePage::NextUtf8(text, at);
    if (ch == 0xFFFD && text.compare(start, at - start, "\xEF\xBF\xBD") != 0) return false;
  }
  return true;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);

  const std::string shown = modCodePage::TextToUtf8(input);
  if (!IsUtf8(shown) || modCodePage::TextFromUtf8(shown) != input) std::abort();

  const std::string stored = modCodePage::TextFromUtf8(input);
  if (modCodePage::TextFromUtf8(modCodePage::TextToUtf8(stored)) != stored) std::abort();

  const std::string link = modCodePage::LinkToUtf8(input);
  if (!IsUtf8(link)) std::abort();
  if (IsAscii(input) && modCodePage::LinkFromUtf8(link) != input) std::abort();

  const std::string typedLink = modCodePage::LinkFromUtf8(input);
  if (!IsAscii(typedLink) || modCodePage::LinkFromUtf8(modCodePage::LinkToUtf8(typedLink)) != typedLink) std::abort();
  return 0;
}
