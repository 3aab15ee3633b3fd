#pragma once
#include <string_view>

// The menu's runtime script, embedded from web/runtime/head.js and body.js when the core is built.
namespace RuntimeScripts {
extern const std::string_view HeadJs;
extern const std::string_view BodyJs;
}
