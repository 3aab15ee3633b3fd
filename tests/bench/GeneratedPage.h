#pragma once
// A page of a generated site: some 3 KB of ordinary text in the shape of a real page, its title
// naming it, with the menu's markers in its sidebar, and with navigation the trail's markers above
// its text and the pager's below.
#include <string>

inline std::string GeneratedPage(int page, bool navigation = false) {
  std::string text;
  for (int i = 0; i < 16; ++i)
    text += "<p>Gardening &amp; tools: a paragraph of ordinary text about page content, with a <a href=\"x.html\">link</a>.</p>\n";
  return "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>Page " + std::to_string(page) +
         " \xE2\x80\x93 Caf\xC3\xA9</title>\n</head>\n<body>\n<header><h1>Heading</h1></header>\n"
         "<nav id=\"side\"><!-- branchwork menu --><!-- /branchwork menu --></nav>\n<main>\n" +
         (navigation ? "<!-- branchwork trail --><!-- /branchwork trail -->\n" : "") + text +
         (navigation ? "<!-- branchwork pager --><!-- /branchwork pager -->\n" : "") + "</main>\n<footer>Footer</footer>\n</body>\n</html>\n";
}
