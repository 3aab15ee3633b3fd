// branchwork-cli outline FILE.tree: the document's outline as the editor's navigator shows it.
#include "cli/CliPrompts.h"
#include "cli/Commands.h"

#include "core/files/modTree.h"
#include "core/model/modCodePage.h"

#include <cctype>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <langinfo.h>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

bool NamesUtf8(std::string_view codeset) {
  std::string lower;
  for (char c : codeset)
    if (c != '-' && c != '_') lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower.find("utf8") != std::string::npos;
}

// Whether the user's terminal takes UTF-8, as the locale says. The command's own locale is left
// as it was; a locale the system does not have is judged by the name the environment gives it.
bool TerminalIsUtf8() {
  const char* current = std::setlocale(LC_CTYPE, nullptr);
  const std::string before = current ? current : "C";
  if (std::setlocale(LC_CTYPE, "")) {
    const bool utf8 = NamesUtf8(nl_langinfo(CODESET));
    std::setlocale(LC_CTYPE, before.c_str());
    return utf8;
  }
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"})
    if (const char* value = std::getenv(name); value && *value) return NamesUtf8(value);
  return false;
}

int Outline(const std::vector<std::string>& args, const AppFolders&) {
  if (args.size() != 1) return UsageError("outline");
  CliPrompts prompts;
  ItemPtr base = NewItem();
  // Looking at a tree writes nothing: its images are not restored into the media library.
  if (!ShowOutcome(prompts, modTree::ReadTreeFile(args[0], base))) return 1;
  try {
    // The root, then every item below it but templates and blank items, which are left out
    // together with everything under them.
    std::string out;
    std::vector<std::pair<const clsItem*, size_t>> pending{{base.get(), 0}};
    while (!pending.empty()) {
      auto [item, depth] = pending.back();
      pending.pop_back();
      out.append(depth * 2, ' ');
      out += item->Display();
      out += '\n';
      const auto& subs = item->SubItems();
      for (auto it = subs.rbegin(); it != subs.rend(); ++it)
        if (!(*it)->IsBlank() && !(*it)->IsTemplate()) pending.emplace_back(it->get(), depth + 1);
    }
    // The document's bytes are its code page; a UTF-8 terminal is given the characters.
    if (TerminalIsUtf8()) out = modCodePage::TextToUtf8(out);
    std::fwrite(out.data(), 1, out.size(), stdout);
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "branchwork-cli: %s: %s\n", args[0].c_str(), e.what());
    return 1;
  }
}

const Command command("outline", "outline FILE.tree",
                      "print the tree's outline, one item a line, two spaces a level", Outline);

} // namespace
