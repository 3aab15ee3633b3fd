#pragma once
#include <array>
#include <string_view>

// The names of the properties the program reads and writes, spelled here once. Names compare
// without regard to case, so these also find the proper-cased spellings a file holds
// ("Linkurl"); a file writes each name as its own item held it.
namespace PropNames {

// Every item, the base item too
inline constexpr std::string_view Type = "Type";
inline constexpr std::string_view Label = "Label";
inline constexpr std::string_view Opened = "Opened";
inline constexpr std::string_view UseCollapsed = "UseCollapsed";
inline constexpr std::string_view Collapsed = "Collapsed";
inline constexpr std::string_view UseExpanded = "UseExpanded";
inline constexpr std::string_view Expanded = "Expanded";

// The items of the menu
inline constexpr std::string_view UseMouseOut = "UseMouseOut";
inline constexpr std::string_view MouseOut = "MouseOut";
inline constexpr std::string_view UseMouseOver = "UseMouseOver";
inline constexpr std::string_view MouseOver = "MouseOver";
inline constexpr std::string_view UseText = "UseText";
inline constexpr std::string_view Text = "Text";
inline constexpr std::string_view UseFont = "UseFont";
inline constexpr std::string_view FontFamily = "FontFamily"; // also the tree's default font
inline constexpr std::string_view FontColor = "FontColor";
inline constexpr std::string_view FontSize = "FontSize";
inline constexpr std::string_view LinkURL = "LinkURL";
inline constexpr std::string_view LinkToolTip = "LinkToolTip";
inline constexpr std::string_view UseLinkTarget = "UseLinkTarget";
inline constexpr std::string_view LinkTarget = "LinkTarget"; // also the tree's default target

// The tree-wide ones, on the base item
inline constexpr std::string_view Left = "Left";
inline constexpr std::string_view Top = "Top";
inline constexpr std::string_view Height = "Height";
inline constexpr std::string_view StaticView = "StaticView";
inline constexpr std::string_view StretchBullets = "StretchBullets";
inline constexpr std::string_view SaveImages = "SaveImages";
inline constexpr std::string_view UseTreelines = "UseTreelines";
inline constexpr std::string_view TreelineColor = "TreelineColor";
inline constexpr std::string_view UsePlusMinus = "UsePlusMinus";
inline constexpr std::string_view PlusMinusColor = "PlusMinusColor";
inline constexpr std::string_view BackColor = "BackColor";
inline constexpr std::string_view BackImage = "BackImage";
// Options that older trees lack, read as their default when missing
inline constexpr std::string_view Placement = "Placement"; // "Page" or "Flow"
inline constexpr std::string_view OpenAtPage = "OpenAtPage";
inline constexpr std::string_view RememberOpen = "RememberOpen";
inline constexpr std::string_view Look = "Look";         // "Classic" or "Site"
inline constexpr std::string_view Keyboard = "Keyboard"; // "Disclosure" or "Tree"
// What a publish writes besides the menu: the site's address, from which its sitemap lists the
// pages, and whether each page's trail also carries schema.org BreadcrumbList data.
inline constexpr std::string_view SiteAddress = "SiteAddress";
inline constexpr std::string_view TrailData = "TrailData";

// The prefix of an image property's element in a file ("imgCollapsed"), which gives it its type.
inline constexpr std::string_view ImagePrefix = "img";

// An image of an item with the switch that shows it.
struct ShownImage {
  std::string_view use;
  std::string_view image;
};
inline constexpr ShownImage CollapsedBullet{UseCollapsed, Collapsed};
inline constexpr ShownImage ExpandedBullet{UseExpanded, Expanded};
inline constexpr ShownImage MouseOutPicture{UseMouseOut, MouseOut};
inline constexpr ShownImage MouseOverPicture{UseMouseOver, MouseOver};
inline constexpr std::array<ShownImage, 4> ItemImages{CollapsedBullet, ExpandedBullet, MouseOutPicture,
                                                      MouseOverPicture};

// The properties that always hold plain text, whatever their value reads as: a label or text
// such as "Yes" stays text when it is read back, instead of turning into a switch.
inline constexpr std::array<std::string_view, 16> TextProps{
    Type,     Label,    Text,   FontFamily,    FontColor,      FontSize, LinkURL, LinkToolTip,
    LinkTarget, Left, Top, Height, TreelineColor, PlusMinusColor, BackColor, SiteAddress};

} // namespace PropNames
