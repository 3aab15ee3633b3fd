#include "core/web/modPage.h"

#include "core/files/modAtomicFile.h"
#include "core/model/PropNames.h"
#include "core/model/modCommon.h"
#include "core/web/RuntimeScripts.h"
#include "core/web/modHtml.h"
#include "core/web/modMenuList.h"
#include "core/web/modScript.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace modPage {
namespace {

const char* const kCRLF = "\r\n";

// An attribute value in double quotes.
std::string AttributeValue(std::string_view value) {
  std::string out = "\"";
  for (char c : value) {
    if (c == '"') out += "&quot;";
    else if (c == '&') out += "&amp;";
    else out += c;
  }
  return out + "\"";
}

void DeleteIfPresent(const std::string& path) {
  if (!modCommon::FileExists(path, true)) return;
  if (std::remove(path.c_str()) != 0)
    throw std::runtime_error(std::string(std::strerror(errno)) + " [" + path + "]");
}

std::string WithSeparator(std::string folder) {
  if (folder.empty() || (folder.back() != '/' && folder.back() != '\\')) folder += '/';
  return folder;
}

// How each kind of page writes its parts.
struct Markup {
  std::string (*start)(const clsItem& base);
  std::string (*inlineBlock)(std::string_view text);
  std::string (*fileLine)(const char* file);
  std::string (*headEnd)();
  std::string (*bodyTag)(const clsItem& base);
  std::string (*list)(const clsItem& base);
  std::string (*end)();
};

// The classic page: the same bytes as ever.
namespace classic {

std::string Start(const clsItem&) {
  return "<HTML>\r\n<HEAD>\r\n<META HTTP-EQUIV=\"Content-Style-Type\" CONTENT=\"text/css\">\r\n";
}

std::string InlineBlock(std::string_view text) {
  std::string block = "<SCRIPT LANGUAGE=\"JavaScript\">\r\n<!--\r\n";
  block += text;
  block += "\r\n// -->\r\n</SCRIPT>\r\n";
  return block;
}

std::string FileLine(const char* file) {
  return std::string("<SCRIPT LANGUAGE=\"JavaScript\" SRC=\"") + file + "\"></SCRIPT>\r\n";
}

std::string HeadEnd() { return "</HEAD>\r\n"; }

// The body tag: colours written as stored, the background image quoted because its path may
// hold spaces.
std::string BodyTag(const clsItem& base) {
  std::string tag = "<BODY";
  std::string backColor = base.Text(PropNames::BackColor);
  if (!backColor.empty()) tag += " BGCOLOR=" + backColor;
  std::string background = BackgroundRef(base);
  if (!background.empty()) tag += " BACKGROUND=" + AttributeValue(background);
  std::string textColor = base.Text(PropNames::FontColor);
  if (!textColor.empty()) tag += " TEXT=" + textColor;
  return tag + ">\r\n";
}

std::string NoList(const clsItem&) { return {}; }

std::string End() { return "</BODY>\r\n</HTML>\r\n"; }

const Markup kMarkup{Start, InlineBlock, FileLine, HeadEnd, BodyTag, NoList, End};

} // namespace classic

// The page of today. It holds no script or style of its own, so a site may serve it under a
// policy that forbids inline ones; only the runtime and the script data are inline, and only
// when the user asks for it. Every script declares the character set it is written in, so a
// server that names another one for .js files changes nothing.
namespace modern {

std::string Start(const clsItem& base) {
  std::string s = "<!DOCTYPE html>\r\n<html lang=\"en\">\r\n<head>\r\n";
  s += std::string("<meta charset=\"") + kCharset + "\">\r\n";
  s += "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\r\n";
  s += "<title>" + modHtml::Escaped(base.Text(PropNames::Label)) + "</title>\r\n";
  return s;
}

std::string InlineBlock(std::string_view text) {
  std::string block = "<script>\r\n";
  block += text;
  if (text.empty() || text.back() != '\n') block += kCRLF;
  return block + "</script>\r\n";
}

std::string FileLine(const char* file) {
  return std::string("<script src=\"") + file + "\" charset=\"" + kCharset + "\"></script>\r\n";
}

std::string HeadEnd() { return "</head>\r\n"; }

// The page's colours and background image, as attributes: a policy that forbids inline styles
// leaves them alone, and the menu draws on them as in the classic page.
std::string BodyTag(const clsItem& base) {
  std::string tag = "<body";
  auto attribute = [&](const char* name, const std::string& value) {
    if (!value.empty()) tag += std::string(" ") + name + "=\"" + modHtml::Escaped(value) + "\"";
  };
  attribute("bgcolor", base.Text(PropNames::BackColor));
  std::string background = BackgroundRef(base);
  if (!background.empty()) tag += " background=\"" + modHtml::EscapedAddress(background) + "\"";
  attribute("text", base.Text(PropNames::FontColor));
  return tag + ">\r\n";
}

std::string End() { return "</body>\r\n</html>\r\n"; }

const Markup kMarkup{Start, InlineBlock, FileLine, HeadEnd, BodyTag, modMenuList::MenuList, End};

} // namespace modern

// The parts of a page that the snippet shares with it.
struct Parts {
  std::string head;  // the runtime's head part and the script data
  std::string list;  // the menu for visitors without scripts
  std::string body;  // the runtime's body part, which draws the menu where it stands
};

// Builds the parts in the page's order; with a folder, also writes and deletes the script files
// as they are reached.
Parts BuildParts(const Markup& m, const clsItem& base, const std::string* folder, bool includeCustom,
                 bool includeCode) {
  Parts parts;
  auto part = [&](std::string& into, const char* file, std::string_view text, bool inlined) {
    if (inlined) {
      if (folder) DeleteIfPresent(*folder + file);
      into += m.inlineBlock(text);
    } else {
      into += m.fileLine(file);
      if (folder) modAtomicFile::WriteFileTextIfChanged(*folder + file, text, false);
    }
  };
  part(parts.head, "head.js", RuntimeScripts::HeadJs, includeCode);
  part(parts.head, "custom.js", modScript::TreeScript(base), includeCustom);
  parts.list = m.list(base);
  part(parts.body, "body.js", modScript::SiteLook(base) ? RuntimeScripts::SiteBodyJs : RuntimeScripts::BodyJs,
       includeCode);
  return parts;
}

std::string Build(const clsItem& base, const std::string* folder, bool includeCustom, bool includeCode,
                  PageKind kind) {
  const Markup& m = kind == PageKind::Classic ? classic::kMarkup : modern::kMarkup;
  std::string page = m.start(base);
  Parts parts = BuildParts(m, base, folder, includeCustom, includeCode);
  page += parts.head;
  page += m.headEnd();
  page += m.bodyTag(base);
  page += parts.list;
  page += parts.body;
  page += m.end();
  return page;
}

} // namespace

std::string BackgroundRef(const clsItem& base) {
  std::string value = base.Text(PropNames::BackImage);
  if (value.empty()) return {};
  for (char& c : value)
    if (c == '\\') c = '/';
  return "Media/" + value;
}

std::string SnippetText(const clsItem& base, bool includeCustom, bool includeCode) {
  Parts parts = BuildParts(modern::kMarkup, base, nullptr, includeCustom, includeCode);
  std::string s = "<!-- The menu for a page of your own site, ready to paste. The scripts and the menu's\r\n"
                  "     pictures are found relative to the page: put the page into this folder, or copy\r\n"
                  "     this folder's scripts and its Media folder beside the page.\r\n\r\n"
                  "     First part: into the page's head. -->\r\n";
  s += parts.head;
  s += "<!-- Second part: where the menu is to stand. -->\r\n";
  s += parts.list;
  s += parts.body;
  return s;
}

void WriteTreePage(const clsItem& base, const std::string& folder, bool includeCustom, bool includeCode,
                   PageKind kind) {
  std::string target = WithSeparator(folder);
  std::string page = Build(base, &target, includeCustom, includeCode, kind);
  modAtomicFile::WriteFileTextIfChanged(target + "tree.html", page, false);
}

} // namespace modPage
