#pragma once
#include "cli/Printable.h"

#include "core/publish/modSiteCheck.h"

#include <cstdio>

// The site check's findings, one line each, and its summary on standard output, as check and
// publish --dry-run print them. The dry run has told each page's markers already: with markers
// false, those lines are not repeated.
inline void PrintSiteReport(const modSiteCheck::Report& report, bool markers = true) {
  for (const modSiteCheck::Finding& f : report.findings)
    if (markers || f.kind != modSiteCheck::FindingKind::NoMarkers) std::printf("%s\n", Printable(modSiteCheck::Line(f)).c_str());
  if (report.outcome) std::printf("%s\n", modSiteCheck::Summary(report).c_str());
}
