#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace modCommon {
// WriteFileText for a text given in pieces, written one after the other into the same temporary
// file and renamed like it: a text of many megabytes made of pieces kept elsewhere (a recovery
// copy's embedded images) is written without being joined first.
void WriteFilePieces(const std::string& path, const std::vector<std::string_view>& pieces, bool durable = true);
} // namespace modCommon
