#pragma once
#include <cstdint>
#include <string>

class QComboBox;
class QWidget;

// The value lists that the property dialogs offer, and the colours their boxes take when they
// are enabled or disabled.
namespace modValues {

constexpr uint32_t kEnabledColor = 16777215;  // white, 0xFFFFFF
constexpr uint32_t kDisabledColor = 14737632; // light grey, 0xE0E0E0

// Each clears the list, adds its entries and selects its usual first value.
void FillFontFamilies(QComboBox* list); // "Serif" selected
void FillColors(QComboBox* list);       // "Black" selected
void FillFontSizes(QComboBox* list);    // "2" selected
void FillHeights(QComboBox* list);      // "20" selected
// The colour folders of a folder ("Treelines" or "PlusMinus") of the media library mediaPath: every entry without a dot
// in its name, first letter upper-cased and the rest lower-cased, the first one selected. A
// missing folder leaves the list empty.
void FillMediaColors(const std::string& mediaPath, const std::string& folder, QComboBox* list);

// Enables a box and gives it white, or disables it and gives it light grey.
void EnableBox(QWidget* box, bool enabled);
// A colour number 0xBBGGRR on a box's background and text area.
void SetBackColor(QWidget* box, uint32_t color);

} // namespace modValues
