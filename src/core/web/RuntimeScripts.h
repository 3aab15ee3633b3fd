#pragma once
#include <string_view>

// The menu's runtime script, embedded from web/runtime/*.js when the core is built: the head part
// and the body part of each look, either of which the export writes as body.js.
namespace RuntimeScripts {
extern const std::string_view HeadJs;
extern const std::string_view BodyJs;      // the Classic look
extern const std::string_view SiteBodyJs;  // the Site look
}
