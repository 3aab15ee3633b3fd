#pragma once
#include "core/import/ImportNode.h"
#include "core/import/modPageReader.h"
#include "core/model/clsItem.h"

#include <string>
#include <vector>

// A tree from what the user already has (a site's folder, its sitemap, a page's navigation list,
// an OPML or JSON outline), and a tree as an outline for other tools.
namespace modImport {

enum class SourceKind { Folder, Sitemap, Page, Opml, Json, Unknown };
// What a source is: a folder, else by its extension (.xml a sitemap, .opml, .json, a web page).
SourceKind KindOf(const std::string& path);

// What the user says of a read beyond the source itself.
struct ReadOptions {
  std::string exportFolder;             // left out of a site's folder, when given
  std::vector<std::string> exclude;     // patterns of files and folders a site's folder leaves out
  modPageReader::ListChoice list;       // which of a page's lists is read
};

// Reads any source into an outline.
ImportResult ReadSource(const std::string& path, const ReadOptions& options = {}, const ImportProgress& progress = {});

// A page's lists that may be its navigation, for the user to choose from; fails, saying why,
// when the page cannot be read.
Made<std::vector<modPageReader::CandidateList>> ListsOf(const std::string& pagePath);

// What every titled entry's text shares at its start and at its end ("SB Admin 2 - ", " | My
// Site"), a site's name beside each page's own: each ends (or starts) at a separator (" - ",
// " | ", ": ", " \u2014 " and the like) and leaves every title something of its own. Empty
// when fewer than two entries are titled, or they share nothing so.
struct TitleAffix {
  std::string prefix;
  std::string suffix;
  bool empty() const { return prefix.empty() && suffix.empty(); }
};
TitleAffix SharedTitleAffix(const ImportNode& root);
// Takes the affix off every titled entry's label and text.
void TrimTitles(ImportNode& root, const TitleAffix& affix);

// The items whose look (bullets, fonts, target) imported items take: branches (items with
// sub-items) from branch, the others from leaf.
struct ItemStyles {
  ItemPtr leaf;
  ItemPtr branch;
};
// A template's styles: its item templates, the first with an open bullet for branches and the
// first without one for leaves, each standing in for the other when missing; without item
// templates its first ordinary items with and without sub-items; else blankItem for both.
ItemStyles StylesOf(const clsItem& templateBase, const ItemPtr& blankItem);

// The template a new tree from a site is dressed as unless the user chooses another: the Site
// look's sidebar, whose items take the site's own type and colours, so that the menu reads on a
// dark sidebar as on a light page (the blank tree's black text would not). The blank tree where
// the template folder (templatePath, ending with its separator) lacks it.
std::string DefaultTemplateName(const std::string& templatePath, const std::string& treeExt);

// What a tree template gives a new document: the base it starts from (the template's base item
// with its item templates, its ordinary items taken out) and the styles.
struct Template {
  ItemPtr base;
  ItemStyles styles;
};
// Reads a tree template and the blank item; fails, saying why, when the template cannot be read
// or neither holds an item to copy.
Made<Template> LoadTemplate(const std::string& templateFile, const std::string& blankItemFile);

// The outline's entries as new items, in the tree's text form: texts in the tree's code page with
// characters it cannot hold as character references, links escaped. Every branch starts closed,
// whatever the style's: a visitor sees the path to the page, not the whole site at once.
std::vector<ItemPtr> BuildItems(const ImportNode& root, const ItemStyles& styles);

// What in an outline could run a script in a visitor's browser once published: links with a
// javascript:, vbscript: or data: address, and texts whose markup holds an event handler
// (onclick=...) or a script element. Nothing is changed: the user decides, told by entry (its
// label, or its text) and reason.
std::vector<OutcomeDetail> Warnings(const ImportNode& root);

// The items below item (templates and hidden items left out) as an outline in UTF-8.
ImportNode OutlineOf(const clsItem& item);

} // namespace modImport
