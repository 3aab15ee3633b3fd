/*
 * Turns outside sources into ImportNode outlines, outlines into tree items, and items back into an
 * outline. ReadSource chooses a reader by KindOf. SharedTitleAffix, TrimTitles and Warnings work
 * on the finished outline, so they belong before BuildItems, which copies each entry into an item
 * dressed from the ItemStyles of StylesOf or LoadTemplate. Outlines hold UTF-8 and items the
 * tree's own text form: Build converts one way, OutlineOf the other. Nothing is kept between
 * calls.
 */
#include "core/import/modImport.h"

#include "core/files/modTree.h"
#include "core/import/modOutlineFile.h"
#include "core/import/modPageReader.h"
#include "core/import/modSiteFolder.h"
#include "core/import/modSitemap.h"
#include "core/model/ModelError.h"
#include "core/model/PropNames.h"
#include "core/model/modCodePage.h"
#include "core/model/modCommon.h"

#include <sys/stat.h>

namespace modImport {

namespace {

// Matches anywhere in the Type, so "Item Template" counts as "template". Only the Type is lowered,
// so word must be given in lower case.
bool TypeHas(const clsItem& item, const char* word) {
  return modCommon::LCase(item.TextOr(PropNames::Type)).find(word) != std::string::npos;
}

bool OpenBullet(const clsItem& item) { return item.BoolOr(PropNames::UseExpanded); }

// Sets a property, adding it when the style lacks it.
void Set(clsItem& item, std::string_view name, const std::string& value) {
  if (item.Props().Exists(name)) item.setValue(name, std::string_view(value));
  else item.Props().Add(name, value);
}
void Set(clsItem& item, std::string_view name, bool value) {
  if (item.Props().Exists(name)) item.setValue(name, value);
  else item.Props().Add(name, value ? "True" : "False");
}

// The style's properties are copied first and then overwritten by what the entry brings, so the
// order matters. Only properties are copied, not the style's sub-items. Both styles must be set,
// since the chosen one is dereferenced unchecked.
ItemPtr Build(const ImportNode& node, const ItemStyles& styles) {
  ItemPtr item = NewItem();
  const ItemPtr& style = node.children.empty() ? styles.leaf : styles.branch;
  item->Props() = style->Props();
  std::string label = !node.label.empty() ? node.label : modPageReader::PlainText(node.text);
  if (label.empty()) {
    // An entry without text (a picture-only link) is named by its address.
    std::string link = node.link;
    while (!link.empty() && link.back() == '/') link.pop_back();
    // Trailing slashes are gone by now, so "/docs/" is named "docs". A link of nothing but slashes
    // is empty here and falls back to "Item", as a missing link does.
    label = link.empty() ? std::string("Item") : modCommon::FileNameOf(link);
  }
  // The value is wrapped in std::string on purpose: a bare literal would convert to bool and pick
  // the other overload.
  Set(*item, PropNames::Type, std::string("Item"));
  Set(*item, PropNames::Label, modCodePage::TextFromUtf8(label));
  if (!node.text.empty()) {
    Set(*item, PropNames::UseText, true);
    Set(*item, PropNames::Text, modCodePage::TextFromUtf8(node.text));
  } else {
    // The copied style may bring a text of its own, which would otherwise show up in this entry.
    Set(*item, PropNames::Text, std::string());
  }
  Set(*item, PropNames::LinkURL, modCodePage::LinkFromUtf8(node.link));
  Set(*item, PropNames::LinkToolTip, modCodePage::TextFromUtf8(node.toolTip));
  // An entry without a target keeps the style's switch and target.
  if (!node.target.empty()) {
    Set(*item, PropNames::UseLinkTarget, true);
    Set(*item, PropNames::LinkTarget, modCodePage::TextFromUtf8(node.target));
  }
  Set(*item, PropNames::Opened, false);
  for (const ImportNode& child : node.children) item->ItemSet().Append(Build(child, styles));
  return item;
}

} // namespace

// The folder test comes first, so a folder named "site.xml" is still a Folder. A path that does
// not exist is judged by its name alone, and the failure then comes from the reader.
SourceKind KindOf(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return SourceKind::Folder;
  std::string ext = modCommon::ExtensionOf(path, true);
  if (ext == ".xml") return SourceKind::Sitemap;
  if (ext == ".opml") return SourceKind::Opml;
  if (ext == ".json") return SourceKind::Json;
  if (modSiteFolder::IsPageName(modCommon::FileNameOf(path))) return SourceKind::Page;
  return SourceKind::Unknown;
}

Made<std::vector<modPageReader::CandidateList>> ListsOf(const std::string& pagePath) {
  Made<std::string> bytes = modSiteFolder::ReadPage(pagePath);
  if (!bytes) return {bytes.outcome};
  return modPageReader::CandidateLists(bytes.value);
}

// Folder and sitemap readers get the path and the progress callback. The other kinds are read
// whole and parsed from memory, without calling progress.
ImportResult ReadSource(const std::string& path, const ReadOptions& options, const ImportProgress& progress) {
  auto failure = [](std::string message) { return ImportResult{Outcome::Failed(std::move(message))}; };
  SourceKind kind = KindOf(path);
  if (kind == SourceKind::Folder) return modSiteFolder::ReadSiteFolder(path, progress, options.exportFolder, options.exclude);
  if (kind == SourceKind::Sitemap) return modSitemap::ReadSitemap(path, progress);
  if (kind == SourceKind::Unknown)
    return failure("not a folder, sitemap (.xml), web page, OPML (.opml) or JSON (.json) outline");
  // The kind may be an OPML or JSON outline, which is allowed four times a page's size; a page is
  // held to the single limit further down.
  Made<std::string> bytes = modSiteFolder::ReadPage(path, modSiteFolder::kMaxPageBytes * 4);
  if (!bytes) return failure(bytes.outcome.reason());
  if (kind == SourceKind::Opml) return modOutlineFile::ReadOpml(bytes.value);
  if (kind == SourceKind::Json) return modOutlineFile::ReadJson(bytes.value);
  // The message spells the limit out, so it has to change together with kMaxPageBytes.
  if (bytes.value.size() > modSiteFolder::kMaxPageBytes) return failure("larger than 16 MB");
  return modPageReader::ReadNavList(bytes.value, options.list);
}

namespace {

// What a site's name is set off from a page's own by, in titles.
constexpr std::string_view kSeparators[] = {" - ", " | ", ": ", " : ", " \xE2\x80\x94 ", " \xE2\x80\x93 ", " \xC2\xB7 ",
                                            " :: ", " \xC2\xBB ", " / ", " ~ ", " \xE2\x80\xA2 ", " -- "};

// Collects pointers to the labels inside the outline, which must not be changed while they are in
// use. Untitled entries are passed over, but their children are still visited.
void Titles(const ImportNode& node, std::vector<const std::string*>& out) {
  for (const ImportNode& c : node.children) {
    if (c.titled) out.push_back(&c.label);
    Titles(c, out);
  }
}

// The first test also covers a prefix and suffix that overlap: with 4 and 4 bytes in a title of 7,
// the unsigned subtraction below would wrap around.
bool HasOwnText(std::string_view title, size_t prefix, size_t suffix) {
  if (prefix + suffix >= title.size()) return false;
  return !modPageReader::CollapseSpaces(title.substr(prefix, title.size() - prefix - suffix)).empty();
}

} // namespace

// "Home | My Site" and "About | My Site" share no start, and their last 10 bytes, " | My Site",
// become the suffix. The affix holds copies, so it stays valid while TrimTitles rewrites the
// labels.
TitleAffix SharedTitleAffix(const ImportNode& root) {
  std::vector<const std::string*> titles;
  Titles(root, titles);
  TitleAffix affix;
  if (titles.size() < 2) return affix;
  // The longest start and end that all share.
  std::string_view first = *titles.front();
  // Both begin at the whole first title and can only shrink from one title to the next.
  size_t head = first.size(), tail = first.size();
  for (const std::string* t : titles) {
    size_t h = 0, e = 0;
    while (h < head && h < t->size() && (*t)[h] == first[h]) ++h;
    while (e < tail && e < t->size() && (*t)[t->size() - 1 - e] == first[first.size() - 1 - e]) ++e;
    head = h;
    tail = e;
  }
  // Cut back to the last separator inside each: what follows it differs from page to page.
  size_t prefix = 0, suffix = 0;
  // "Shop - Cart" and "Shop - Card" share "Shop - Car", which is cut back to "Shop - ". The last
  // separator in the head and the first in the tail give the longest affixes. The comparison goes
  // byte by byte and may stop inside a UTF-8 character, but cutting at a whole separator puts the
  // ends back on character boundaries.
  for (std::string_view sep : kSeparators) {
    if (size_t at = first.substr(0, head).rfind(sep); at != std::string_view::npos) prefix = std::max(prefix, at + sep.size());
    std::string_view end = first.substr(first.size() - tail);
    if (size_t at = end.find(sep); at != std::string_view::npos) suffix = std::max(suffix, end.size() - at);
  }
  bool prefixFits = prefix > 0, suffixFits = suffix > 0, bothFit = prefixFits && suffixFits;
  for (const std::string* t : titles) {
    prefixFits = prefixFits && HasOwnText(*t, prefix, 0);
    suffixFits = suffixFits && HasOwnText(*t, 0, suffix);
    bothFit = bothFit && HasOwnText(*t, prefix, suffix);
  }
  // When each fits alone but not both together, the prefix wins: two titles "A - B" could lose "A
  // - " or " - B", but losing both would leave nothing.
  if (bothFit || prefixFits) affix.prefix = first.substr(0, prefix);
  if (bothFit || (suffixFits && !prefixFits)) affix.suffix = first.substr(first.size() - suffix);
  return affix;
}

void TrimTitles(ImportNode& root, const TitleAffix& affix) {
  if (affix.empty()) return;
  for (ImportNode& c : root.children) {
    // Each title is tested again, so one that lacks the affix stays as it is. HasOwnText also
    // rules out an overlap, which keeps the length computed below from wrapping.
    if (c.titled && c.label.starts_with(affix.prefix) && c.label.ends_with(affix.suffix) &&
        HasOwnText(c.label, affix.prefix.size(), affix.suffix.size())) {
      c.label = modPageReader::CollapseSpaces(
          std::string_view(c.label).substr(affix.prefix.size(), c.label.size() - affix.prefix.size() - affix.suffix.size()));
      // The text may hold markup, so the plain label is escaped before it replaces it.
      c.text = modPageReader::EscapeText(c.label);
    }
    TrimTitles(c, affix);
  }
}

namespace {

// Changes ASCII letters only, so lengths and positions stay the same and UTF-8 bytes are
// untouched.
std::string Lowered(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  return out;
}

// The address's scheme when it is one that runs or holds a document of its own, as a browser
// reads the address: leading spaces and controls dropped, tabs and line breaks anywhere ignored.
std::string ScriptScheme(std::string_view link) {
  std::string plain;
  for (char c : link) {
    if (c == '\t' || c == '\n' || c == '\r') continue;
    // Without the cast, bytes from 0x80 up would be negative where char is signed and would be
    // dropped as controls.
    if (plain.empty() && static_cast<unsigned char>(c) <= 0x20) continue;
    plain += c;
    // The longest scheme looked for has 11 characters, so 13 are enough and a long data: address
    // is not copied whole.
    if (plain.size() > 12) break;
  }
  plain = Lowered(plain);
  for (const char* scheme : {"javascript:", "vbscript:", "data:"})
    if (plain.starts_with(scheme)) return scheme;
  return {};
}

// The first event handler's name (onclick) or "script" when the markup's tags hold one.
std::string ScriptInMarkup(std::string_view markup) {
  const std::string s = Lowered(markup);
  auto letter = [](char c) { return c >= 'a' && c <= 'z'; };
  for (size_t at = s.find('<'); at != std::string::npos; at = s.find('<', at + 1)) {
    // Passes over closing tags and a plain "a < b". A tag that is never closed runs to the end of
    // the markup.
    if (at + 1 >= s.size() || !letter(s[at + 1])) continue;
    size_t end = s.find('>', at);
    std::string_view tag = std::string_view(s).substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1);
    if (tag.starts_with("script")) return "script";
    for (size_t on = tag.find("on"); on != std::string_view::npos; on = tag.find("on", on + 2)) {
      char before = on ? tag[on - 1] : ' ';
      // A handler's name must start an attribute, so the "on" in "button" is passed over. At the
      // tag's start a space stands in for the missing character before it.
      if (before != ' ' && before != '\t' && before != '\n' && before != '\r' && before != '/' && before != '"' && before != '\'')
        continue;
      size_t name = on + 2;
      while (name < tag.size() && letter(tag[name])) ++name;
      size_t eq = name;
      while (eq < tag.size() && (tag[eq] == ' ' || tag[eq] == '\t' || tag[eq] == '\n' || tag[eq] == '\r')) ++eq;
      // At least one letter must follow "on", and then "=", with blanks allowed between: onClick =
      // f() yields "onclick". The name is copied because the tag is a view into the local string.
      if (name > on + 2 && eq < tag.size() && tag[eq] == '=') return std::string(tag.substr(on, name - on));
    }
  }
  return {};
}

} // namespace

std::vector<OutcomeDetail> Warnings(const ImportNode& root) {
  std::vector<OutcomeDetail> warnings;
  std::vector<const ImportNode*> pending;
  // Children are pushed last to first, so they are popped in outline order, each entry before its
  // own children.
  for (auto it = root.children.rbegin(); it != root.children.rend(); ++it) pending.push_back(&*it);
  while (!pending.empty()) {
    const ImportNode& node = *pending.back();
    pending.pop_back();
    const std::string& name = !node.label.empty() ? node.label : !node.text.empty() ? node.text : node.link;
    if (std::string scheme = ScriptScheme(node.link); !scheme.empty())
      warnings.push_back({name, "its link is a " + scheme + " address, kept as it came"});
    // Handler names begin with "on", so "script" cannot be mistaken for one. An entry can get two
    // warnings, one for its link and one for its text.
    if (std::string script = ScriptInMarkup(node.text); script == "script")
      warnings.push_back({name, "its text holds a script element, kept as it came"});
    else if (!script.empty())
      warnings.push_back({name, "its text holds an event handler (" + script + "), kept as it came"});
    for (auto it = node.children.rbegin(); it != node.children.rend(); ++it) pending.push_back(&*it);
  }
  return warnings;
}

ItemStyles StylesOf(const clsItem& templateBase, const ItemPtr& blankItem) {
  ItemStyles styles;
  for (const ItemPtr& sub : templateBase.SubItems()) {
    if (!TypeHas(*sub, "template")) continue;
    // The reference picks the slot to fill, and filling it only while it is empty makes the first
    // match win.
    ItemPtr& slot = OpenBullet(*sub) ? styles.branch : styles.leaf;
    if (!slot) slot = sub;
  }
  if (!styles.leaf && !styles.branch) {
    for (const ItemPtr& sub : templateBase.SubItems()) {
      if (TypeHas(*sub, "template") || TypeHas(*sub, "blank")) continue;
      ItemPtr& slot = sub->SubItems().empty() ? styles.leaf : styles.branch;
      if (!slot) slot = sub;
    }
  }
  // The leaf is settled first, since the branch may fall back on it. Afterwards both are set, or
  // both are empty when there is no blank item either.
  if (!styles.leaf) styles.leaf = styles.branch ? styles.branch : blankItem;
  if (!styles.branch) styles.branch = styles.leaf;
  return styles;
}

// The extension is added only for the check, not to the name returned. A folder of that name does
// not count, and the fallback is returned without looking for it.
std::string DefaultTemplateName(const std::string& templatePath, const std::string& treeExt) {
  struct stat st {};
  const std::string site = "Site Sidebar";
  return ::stat((templatePath + site + treeExt).c_str(), &st) == 0 && S_ISREG(st.st_mode) ? site : "Blank Tree";
}

Made<Template> LoadTemplate(const std::string& templateFile, const std::string& blankItemFile) {
  Made<Template> made;
  Template& t = made.value;
  t.base = NewItem();
  Outcome read = modTree::ReadTreeFile(templateFile, t.base); // restores no image
  if (!read) return {read};
  // Without a blank item the template's own items are the styles.
  t.styles = StylesOf(*t.base, modTree::ReadItemFile(blankItemFile).value);
  // StylesOf fills both styles or neither, so testing the leaf is enough.
  if (!t.styles.leaf) return {Outcome::Failed("Neither the template nor the blank item holds an item to copy.")};
  // Styles outlive the template's ordinary items, which a new document does not keep.
  for (ItemPtr& sub : t.base->ItemSet().TakeAll())
    if (TypeHas(*sub, "template") || TypeHas(*sub, "blank")) t.base->ItemSet().Append(std::move(sub));
  return made;
}

// The root is only a container and gets no item of its own.
std::vector<ItemPtr> BuildItems(const ImportNode& root, const ItemStyles& styles) {
  std::vector<ItemPtr> items;
  items.reserve(root.children.size());
  for (const ImportNode& node : root.children) items.push_back(Build(node, styles));
  return items;
}

ImportNode OutlineOf(const clsItem& item) {
  ImportNode out;
  auto text = [](const clsItem& i, std::string_view name) {
    return i.Props().Exists(name) ? i.Text(name) : std::string();
  };
  for (const ItemPtr& sub : item.SubItems()) {
    if (TypeHas(*sub, "template") || TypeHas(*sub, "blank")) continue;
    // The recursive call fills in the children only; the entry's own fields are set from sub
    // below.
    ImportNode node = OutlineOf(*sub);
    bool useText = sub->Props().Exists(PropNames::UseText) && sub->Bool(PropNames::UseText);
    if (useText) node.text = modCodePage::TextToUtf8(text(*sub, PropNames::Text));
    std::string label = modCodePage::TextToUtf8(text(*sub, PropNames::Label));
    // The label is kept only where the text does not already yield it: "<b>Home</b>" labelled
    // "Home" leaves it empty, and Build derives it again. The text must therefore be set first.
    if (label != modPageReader::PlainText(node.text)) node.label = label;
    node.link = modCodePage::LinkToUtf8(text(*sub, PropNames::LinkURL));
    node.toolTip = modCodePage::TextToUtf8(text(*sub, PropNames::LinkToolTip));
    if (sub->Props().Exists(PropNames::UseLinkTarget) && sub->Cast(PropNames::UseLinkTarget) == 'b' &&
        sub->Bool(PropNames::UseLinkTarget))
      node.target = modCodePage::TextToUtf8(text(*sub, PropNames::LinkTarget));
    out.children.push_back(std::move(node));
  }
  return out;
}


} // namespace modImport

// Adds up the children of each entry visited, which leaves the root out. The explicit stack keeps
// deep outlines off the call stack.
size_t CountNodes(const ImportNode& root) {
  size_t count = 0;
  std::vector<const ImportNode*> pending{&root};
  while (!pending.empty()) {
    const ImportNode* n = pending.back();
    pending.pop_back();
    count += n->children.size();
    for (const ImportNode& c : n->children) pending.push_back(&c);
  }
  return count;
}
