// The head part of the menu runtime: page-wide values and the constructors that the tree's
// script data calls. The body part, loaded after the script data, draws the menu.

// The browser's major version; only very old browsers fall back to the static menu.
var bVersion = parseInt(navigator.appVersion, 10);
// Edge of the plus and minus signs, in percent of the item height.
var pmPercent = 50;
// The shared blank image: every image a tree or an item does not have.
var trans2x2 = new Image();
// The base name of the page the menu stands in, once expandTreeItem has found its entry; the
// menu marks that entry as the current page.
var menuPageName = null;

// Everything else lives in this closure, so that the page's own names and the menu's do not
// meet. The constructors and expandTreeItem are handed to the page at its end.
(function () {

// A size or position from the script data. Plain numbers come bare; anything else the user
// typed comes as a text and counts as 0 unless it starts with a number.
function menuNumber(value) {
  var n = parseFloat(value);
  return isNaN(n) ? 0 : n;
}

// A text as an attribute value (without the quotes).
function menuAttr(text) {
  text = "" + text;
  if (!/[&"<>]/.test(text)) return text;
  return text.replace(/&/g, "&amp;").replace(/"/g, "&quot;").replace(/</g, "&lt;").replace(/>/g, "&gt;");
}

// The tool tip is plain text that becomes an attribute, where a reference would show as written.
// The editor keeps a character the code page cannot hold as a numeric reference, so numeric
// references are read as the characters they stand for, as a page reads them (0x80-0x9F name
// the code page's characters there); every other "&" stays as written.
var menuHighChars = [0x20AC, 0x81, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                     0x2039, 0x0152, 0x8D, 0x017D, 0x8F, 0x90, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                     0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D, 0x017E, 0x0178];
function menuCharacters(text) {
  text = "" + text;
  if (text.indexOf("&#") < 0) return text;
  return text.replace(/&#(?:([0-9]{1,7})|[xX]([0-9a-fA-F]{1,6}));/g, function (reference, decimal, hex) {
    var n = decimal ? parseInt(decimal, 10) : parseInt(hex, 16);
    if (n == 0 || n > 0x10FFFF || (n >= 0xD800 && n <= 0xDFFF)) return reference;
    if (n >= 0x80 && n <= 0x9F) n = menuHighChars[n - 0x80];
    if (n < 0x10000) return String.fromCharCode(n);
    n -= 0x10000;
    return String.fromCharCode(0xD800 + (n >> 10), 0xDC00 + (n & 0x3FF));
  });
}

// The script data names its images, and the pages its items link to, relative to the folder
// of the menu's files, as the exported page beside them reads them. A page in another folder
// of the site, which loads the files from there, reads them in that folder too: the folder of
// this script when it is a file of its own and not the page's folder, else nothing.
var menuFolder = "";
(function () {
  var script = document.currentScript;
  if (script == null || !script.src) return;
  var folderOf = function (address) { return ("" + address).replace(/[?#].*$/, "").replace(/[^\/]*$/, ""); };
  var own = folderOf(script.src);
  if (own != folderOf(location.href)) menuFolder = own;
})();

// An address of the script data as the page reads it. An address with a scheme, one from the
// site's root and a place on the page itself stay as they are.
function menuAddress(address) {
  return menuFolder != "" && address != "" && !/^([a-z][a-z0-9+.-]*:|[\/#])/i.test(address) ? menuFolder + address : address;
}

// Image objects by source: the items that show the same file share one preloaded object, so
// that a large menu makes one object and one load per file instead of one per item.
var menuImages = new Object();

// An image object preloaded from src, or the blank image for an empty source.
function menuImage(src, use) {
  if (!use || src == "") return trans2x2;
  var image = menuImages["=" + src];
  if (image != null) return image;
  image = new Image();
  image.src = menuAddress(src);
  image.bwFor = image.src;
  image.bwSrc = menuAttr(menuAddress(src));
  menuImages["=" + src] = image;
  return image;
}

function menuObject(treeTop, treeLeft, itemHeight, staticTree, blankImage, stretchBullets,
                    usePlusMinus, plusIconSrc, minusIconSrc, useTreelines, topJointIconSrc,
                    midJointIconSrc, endJointIconSrc, hLineIconSrc, vLineIconSrc) {
  trans2x2.src = menuAddress(blankImage);
  trans2x2.bwFor = trans2x2.src;
  trans2x2.bwSrc = menuAttr(menuAddress(blankImage));
  this.treeTop = menuNumber(treeTop);
  this.treeLeft = menuNumber(treeLeft);
  this.itemHeight = menuNumber(itemHeight);
  this.staticTree = (staticTree == true);
  this.stretchBullets = (stretchBullets == true);
  this.menuItems = new Array();
  this.usePlusMinus = (usePlusMinus == true);
  this.plusIcon = menuImage(plusIconSrc, this.usePlusMinus);
  this.minusIcon = menuImage(minusIconSrc, this.usePlusMinus);
  this.useTreelines = (useTreelines == true);
  this.topJointIcon = menuImage(topJointIconSrc, this.useTreelines);
  this.midJointIcon = menuImage(midJointIconSrc, this.useTreelines);
  this.endJointIcon = menuImage(endJointIconSrc, this.useTreelines);
  this.hLineIcon = menuImage(hLineIconSrc, this.useTreelines);
  this.vLineIcon = menuImage(vLineIconSrc, this.useTreelines);
  // Set by the lines of the script data that follow, for a tree that asks for them: "flow"
  // draws the menu in the flow of the page, where its body part stands, instead of at Left
  // and Top of the page; openAtPage opens the menu at the item that links to the page it
  // stands in; rememberOpen keeps the branches a visitor opens and closes for the visit.
  this.placement = "page";
  this.openAtPage = false;
  this.rememberOpen = false;
}

function menuItemObject(bulletIconSrc, expandedBulletSrc, menuPicSrc, menuPicOverSrc, menuText,
                        menuTextFont, menuTextSize, menuTextColor, menuLink, menuLinkTarget,
                        menuDescription, isExpanded) {
  this.subMenu = new Array();
  this.menuBullet = menuImage(bulletIconSrc, true);
  this.expandedBullet = menuImage(expandedBulletSrc, true);
  this.menuPic = menuImage(menuPicSrc, true);
  this.menuPicOver = menuImage(menuPicOverSrc, true);
  this.menuText = menuText;
  this.menuTextFont = menuTextFont;
  this.menuTextSize = menuTextSize;
  this.menuTextColor = menuTextColor;
  this.menuLink = menuLink;
  this.menuLinkTarget = menuLinkTarget;
  this.menuDescription = menuCharacters(menuDescription);
  this.expanded = (isExpanded == true);
  this.picPtr = "null";
}

// A text with its escapes (%C3%A9) decoded; as it is when they do not decode.
function menuDecoded(text) {
  try {
    return decodeURIComponent(text);
  } catch (e) {
    return text;
  }
}

// Whether a link leads to the page named name + ".html", folders and all: as written, or with
// the escapes of either decoded, so that a page naming itself in its own characters
// ("l\u00e9gumes") finds the link that the editor writes escaped ("l%C3%A9gumes.html").
function menuNamesPage(link, name) {
  var target = name + ".html";
  return link == target || menuDecoded(link) == menuDecoded(target);
}

// Opens the way to the first item, depth first, that links to tItem + ".html": every item on
// the path to it, the item itself excepted, is opened. Lets a page open the menu at its own
// entry before the menu is drawn.
function expandTreeItem(menuItems, tItem) {
  for (var i = 0; i < menuItems.length; i++) {
    var item = menuItems[i];
    if (menuNamesPage(item.menuLink, tItem)) {
      menuPageName = tItem;
      menuObject.expands++;
      return true;
    }
    if (expandTreeItem(item.subMenu, tItem)) {
      item.expanded = true;
      return true;
    }
  }
  return false;
}

window.menuObject = menuObject;
window.menuItemObject = menuItemObject;
window.expandTreeItem = expandTreeItem;
// The body part shares the attribute quoting, and learns from the count of the entries that
// expandTreeItem has found whether the page has opened the menu since it was drawn.
menuObject.attr = menuAttr;
menuObject.address = menuAddress;
menuObject.namesPage = menuNamesPage;
menuObject.expands = 0;
})();
