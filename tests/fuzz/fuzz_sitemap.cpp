// A sitemap's text on any bytes, with no site folder to look pages up in: reading must not fail,
// and every entry it makes has a text.
#include "core/import/modSitemap.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  ImportResult result = modSitemap::ReadSitemapText(text, {});
  std::vector<const ImportNode*> pending{&result.value};
  while (!pending.empty()) {
    const ImportNode* n = pending.back();
    pending.pop_back();
    if (n != &result.value && n->text.empty() && n->label.empty()) std::abort();
    for (const ImportNode& c : n->children) pending.push_back(&c);
  }
  (void)modSitemap::LocalFile("/nonexistent-site", text.substr(0, 200));
  return 0;
}
