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

// Image objects by source: the items that show the same file share one preloaded object, so
// that a large menu makes one object and one load per file instead of one per item.
var menuImages = new Object();

// An image object preloaded from src, or the blank image for an empty source.
function menuImage(src, use) {
  if (!use || src == "") return trans2x2;
  var image = menuImages["=" + src];
  if (image != null) return image;
  image = new Image();
  image.src = src;
  image.bwFor = image.src;
  image.bwSrc = menuAttr(src);
  menuImages["=" + src] = image;
  return image;
}

function menuObject(treeTop, treeLeft, itemHeight, staticTree, blankImage, stretchBullets,
                    usePlusMinus, plusIconSrc, minusIconSrc, useTreelines, topJointIconSrc,
                    midJointIconSrc, endJointIconSrc, hLineIconSrc, vLineIconSrc) {
  trans2x2.src = blankImage;
  trans2x2.bwFor = trans2x2.src;
  trans2x2.bwSrc = menuAttr(blankImage);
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
  this.menuDescription = menuDescription;
  this.expanded = (isExpanded == true);
  this.picPtr = "null";
}

// Opens the way to the first item, depth first, that links to tItem + ".html": every item on
// the path to it, the item itself excepted, is opened. Lets a page open the menu at its own
// entry before the menu is drawn.
function expandTreeItem(menuItems, tItem) {
  var target = tItem + ".html";
  for (var i = 0; i < menuItems.length; i++) {
    var item = menuItems[i];
    if (item.menuLink == target) {
      menuPageName = tItem;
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
// The body part shares the attribute quoting.
menuObject.attr = menuAttr;
})();
