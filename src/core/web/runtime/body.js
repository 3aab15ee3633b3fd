// The body part of the menu runtime. It runs where the page places it, after the script data
// has built menuBase, and draws the menu: dynamically into a positioned container that is
// redrawn on clicks, or, in old browsers and when the tree asks for it, as a static list.
//
// Markup of the dynamic menu: the container "tree" holds one block per visible item (a row,
// H high, in normal flow; the item's anchor itself when it has only one) and, after the row of
// an open item, a group block with the rows of its sub-items. Every box of a row is positioned
// absolutely inside the row and its tree lines are the row's background, so a row's markup
// depends only on its item and its item number, and opening or closing an item touches only
// that item's row, the group below it and the numbers of the rows after it. Closing an item
// hides its group where it stands and keeps it with the item, so that opening it again shows
// the same rows, already laid out, instead of building them; while the page is idle, the
// groups of closed items are made ready the same way. A redraw of the whole menu starts afresh.
//
// For the keyboard and assistive technology the container is a tree, named by the page's
// title, and each row's last anchor (the one that follows the item's link; the row itself when
// it is an anchor) its tree item, with its name, level, position, open state and the
// current-page mark. One tree item at a time is in the tab order (the focus item); the arrow
// keys, Home, End and typed names move between visible items and open or close them, and Enter
// is the anchor's own: it follows the link or, like a click, opens or closes the item; Space
// does the same. A picture that stands for its item carries the item's name; every other image
// is decoration with an empty alternative text.

// Item number -> item object, for the items drawn by the last redraw or click.
var itemsPtr = new Array();

// Everything else lives in this closure, so that the page's own names and the menu's do not
// meet. The functions that the page may call are handed to it at the end.
(function () {
var menuAttr = menuObject.attr;
var menuAddress = menuObject.address;
var menuNamesPage = menuObject.namesPage;
// Drawing state.
var menuItemNum = 0;
var menuMarkup = "";
var menuP = 0;
var menuL = 0;
// Whether every row element and picture of itemsPtr is known to its item (see menuBind).
var menuRowsBound = false;
var menuListening = false;
var menuResizeState = 0;
// Positions and tree lines as classes of the menu's style sheet: declarations -> class (see
// menuClass).
var menuPosClass = new Object();
var menuPosCount = 0;
var menuSheet = null;
// Whether the last redraw drew a part whose image had no size yet.
var menuSizesPending = false;
// Counts the full redraws; a group kept from before the last one is not used again.
var menuRedraws = 0;
// The item that holds the menu's one tab stop, and the item that links to this page.
var menuFocusItem = null;
var menuCurrentItem = null;

// Whether an image object stands for "no image".
function menuBlank(image) {
  return image == trans2x2 || image.src == trans2x2.src;
}

// The escaped source of an image object, kept on the object: the source as the script data
// gave it, short and relative, unless a script has changed it since.
function menuSrc(image) {
  if (image.bwFor != image.src) {
    image.bwFor = image.src;
    image.bwSrc = menuAttr(image.src);
  }
  return image.bwSrc;
}

// The class text that gives a box the declarations css. Every text in use is one rule of the
// menu's style sheet, so boxes carry a short class instead of a style of their own, which the
// browser reads and lays out faster, and which a page's security policy may forbid. The
// declarations are set through the rule's style object, as a script sets an element's style:
// a value the tree's author typed (a font family) cannot reach beyond its rule. A browser
// that cannot build a style sheet gets the declarations as a style: the returned text then
// closes the class attribute and opens a style.
function menuClass(css) {
  var c = menuPosClass[css];
  if (c != null) return c;
  var rule = menuRule("#tree .bp" + menuPosCount);
  if (rule != null) {
    c = " bp" + menuPosCount++;
    rule.style.cssText = css;
  } else {
    c = '" style="' + menuAttr(css);
  }
  menuPosClass[css] = c;
  return c;
}

// The menu's own style sheet, built by the script: a sheet adopted by the document where the
// browser offers that, else a style element's sheet; false when there is none.
function menuStyleSheet() {
  if (menuSheet != null) return menuSheet;
  menuSheet = false;
  try {
    if (window.CSSStyleSheet && document.adoptedStyleSheets && new CSSStyleSheet().insertRule) {
      var adopted = new CSSStyleSheet();
      document.adoptedStyleSheets = document.adoptedStyleSheets.concat([adopted]);
      return menuSheet = adopted;
    }
  } catch (e) {
  }
  if (!document.createElement || !document.getElementsByTagName) return menuSheet;
  var style = document.createElement("style");
  var head = document.head || document.getElementsByTagName("head")[0] || document.documentElement;
  head.appendChild(style);
  if (style.sheet && style.sheet.insertRule) menuSheet = style.sheet;
  return menuSheet;
}

// Adds the empty rule of selector to the menu's style sheet and returns it; null when the
// browser has no such sheet or does not know the selector.
function menuRule(selector) {
  var sheet = menuStyleSheet();
  if (!sheet) return null;
  try {
    var at = sheet.insertRule(selector + "{}", sheet.cssRules.length);
    return sheet.cssRules[at];
  } catch (e) {
    return null;
  }
}

// Adds a whole rule, or a block of rules, of the menu's own text; one the browser does not
// understand is left out.
function menuAddRule(text) {
  var sheet = menuStyleSheet();
  if (!sheet) return;
  try {
    sheet.insertRule(text, sheet.cssRules.length);
  } catch (e) {
  }
}

// The class text that places a box at (left, top) inside its row.
function menuPos(left, top) {
  if (left == 0 && top == 0) return "";
  return menuClass("left:" + left + "px;top:" + top + "px");
}

// The tree lines and joints of a row are drawn as background layers of the row, each image at
// the place and in the size it would have as an image of its own; no script addresses them, and
// a row without them has far fewer elements to lay out. A set of layers is kept as the texts of
// its background lists; adding a layer returns a new set.
function menuLayer(layers, image, left, top, width, height) {
  if (image.bwUrlFor != image.src) {
    image.bwUrlFor = image.src;
    image.bwUrl = 'url("' + image.src.replace(/["\\\n\r\f]/g, function (c) { return "\\" + c.charCodeAt(0).toString(16) + " "; }) + '")';
  }
  var url = image.bwUrl, more = layers.image != "";
  return {image: layers.image + (more ? "," : "") + url,
          pos: layers.pos + (more ? "," : "") + left + "px " + top + "px",
          size: layers.size + (more ? "," : "") + width + "px " + height + "px",
          right: Math.max(layers.right, left + width)};
}

var menuNoLayers = {image: "", pos: "", size: "", right: 0};

// The class text of a row: its connector column and the columns of its ancestors, and the
// width they take, which is the row's (a row is otherwise as wide as nothing: its parts lie
// over its edge).
function menuRowClass(item) {
  if (!menuConnectors()) return "";
  var b = menuBase, H = b.itemHeight, P = menuP, L = menuL;
  var X = b.treeLeft + item.bwDepth * H, layers = item.bwAnc;
  if (item.subMenu.length > 0 && b.usePlusMinus) {
    if (!menuBlank(b.vLineIcon)) {
      if (!item.bwFirst) layers = menuLayer(layers, b.vLineIcon, X + L, 0, P, L);
      if (!item.bwLast) layers = menuLayer(layers, b.vLineIcon, X + L, L + P, P, L);
    }
  } else {
    var joint = item.bwFirst ? (b.menuItems.length > 1 ? b.topJointIcon : trans2x2)
                             : (item.bwLast ? b.endJointIcon : b.midJointIcon);
    if (!menuBlank(joint)) layers = menuLayer(layers, joint, X, 0, H, H);
  }
  if (layers.image == "") return "";
  return menuClass("width:" + layers.right + "px;background-image:" + layers.image + ";background-position:" + layers.pos +
                   ";background-size:" + layers.size + ";background-repeat:no-repeat");
}

// An image positioned inside its row. Sizes go into attributes, which the browser lays out
// faster than the same sizes in a style.
function menuImg(image, left, top, width, height) {
  return '<img class="bwi' + menuPos(left, top) + '" src="' + menuSrc(image) + '" width="' + width + '" height="' + height + '" alt="">';
}

// The picture image of item number n, at its own size. It names the item when the item has no
// text (see menuNaming). With later, a blank picture comes without its source, which it gets
// once the page is idle (see menuFillBlanks): it shows nothing either way, and a browser gives
// a picture with a source far more work, which in a large menu is most pictures. The source
// comes last, where giving it later puts it too, so that both pictures have the same shape.
function menuPicture(item, n, left, later) {
  var image = item.menuPic, w = image.width, h = image.height;
  // The blank image is a transparent picture of 2 by 2 pixels: it has that size before it has
  // loaded. Any other picture that has not loaded yet is drawn again with its size once the
  // page has loaded (see menuStart).
  if (!(w > 0 && h > 0) && menuBlank(image)) w = h = 2;
  var s = '<img class="bwi' + menuPos(left, 0) + '" name="imageNum' + n + '"';
  if (w > 0 && h > 0) s += ' width="' + w + '" height="' + h + '"';
  else menuSizesPending = true;
  s += ' alt="' + (item.bwNameFrom == "picture" ? menuAttr(item.bwName) : "") + '"';
  return s + (later && menuBlank(image) ? '>' : ' src="' + menuSrc(image) + '">');
}

// The name an item goes by, for assistive technology and for typing its first letters: its
// text, else what its picture shows (the picture's file name made readable), else its tool
// tip, else its bullet's file name made readable, else its link's. Kept on the item as bwName,
// with where it comes from as bwNameFrom; pos is the item's place among its siblings, the
// name of last resort.
function menuNaming(item, pos) {
  var name = menuPlainText(item), from = "text";
  if (name == "") {
    if (!menuBlank(item.menuPic)) {
      name = menuReadable(item.menuPic.src);
      from = "picture";
    } else if (menuTrim(item.menuDescription) != "") {
      name = menuTrim(item.menuDescription);
      from = "tip";
    } else {
      name = !menuBlank(item.menuBullet) ? menuReadable(item.menuBullet.src) : menuReadable(item.menuLink.replace(/[?#].*$/, ""));
      from = "label";
    }
  }
  if (name == "") name = "Item " + pos;
  item.bwName = name;
  item.bwNameFrom = from;
}

function menuTrim(text) {
  return ("" + text).replace(/^\s+|\s+$/g, "");
}

// The item's text as it reads, without markup; the empty text when it shows nothing to read.
// Markup is read in a document of its own, where nothing loads and no script runs.
var menuInert = null;
function menuPlainText(item) {
  var text = item.menuText;
  if (item.bwTextFor === text) return item.bwText;
  var plain = text;
  if (/[<&]/.test(text)) {
    if (menuInert == null && document.implementation && document.implementation.createHTMLDocument)
      menuInert = document.implementation.createHTMLDocument("");
    if (menuInert != null) {
      var box = menuInert.createElement("div");
      box.innerHTML = text;
      plain = box.textContent;
    } else {
      plain = text.replace(/<[^>]*>/g, "").replace(/&nbsp;/g, " ");
    }
  }
  item.bwTextFor = text;
  item.bwText = menuTrim(plain).replace(/\s+/g, " ");
  return item.bwText;
}

// A file name made readable: without folder and extension, with its escapes decoded and with
// "_" and "-" read as spaces ("site_map.gif" reads "site map").
function menuReadable(src) {
  return menuTrim(menuFileTitle(src).replace(/[_\s-]+/g, " "));
}

// The label of an item's tree item, for an item whose content does not name it. An item named
// by its tool tip needs none: the anchor's title names it.
function menuLabelAttr(item) {
  return item.bwNameFrom == "label" ? ' aria-label="' + menuAttr(item.bwName) + '"' : "";
}

// The file name of an image address without folder and extension.
function menuFileTitle(src) {
  var name = menuFileOf(src);
  var dot = name.lastIndexOf(".");
  return dot > 0 ? name.substring(0, dot) : name;
}

// The start tag of an item's anchor. kind "bwt" marks the anchor whose link preference is off
// (plus/minus sign and bullet) and "bwl" the one that follows the link (picture and text); an
// item that behaves the same from every part (a leaf, or an item without a link), or that has
// no sign and no bullet, has a single anchor for all its parts, of kind "bwa" or "bwl". A row
// with a single anchor is that anchor, and rowClass, the class text of its tree lines, makes it
// one: a block that takes no clicks itself. Otherwise each anchor is a box without width at
// the row's corner, the tree item's as high as the row. Either way the images and the text
// inside are boxes positioned in the row, so only they take clicks.
function menuAnchor(item, kind, rowClass) {
  var c = rowClass != null ? "bwr " + kind + rowClass : "bwb " + kind;
  if (kind == "bwt") return '<a class="' + c + '"' + item.bwLink + ' tabindex="-1" aria-hidden="true">';
  var s = '<a class="' + c + '"' + item.bwLink + ' role="treeitem" aria-level="' + (item.bwDepth + 1) +
          '" aria-setsize="' + item.bwSize + '" aria-posinset="' + item.bwPos + '"';
  if (item.subMenu.length > 0) s += ' aria-expanded="' + (item.expanded ? "true" : "false") + '"';
  if (item === menuCurrentItem) s += ' aria-current="page"';
  return s + menuLabelAttr(item) + ' tabindex="' + (item === menuFocusItem ? "0" : "-1") + '">';
}

// href, target and title of an item's anchors.
function menuLinkAttrs(item) {
  var s = ' href="' + (item.menuLink == "" ? "#" : menuAttr(menuAddress(item.menuLink))) + '"';
  if (item.menuLinkTarget != "") s += ' target="' + menuAttr(item.menuLinkTarget) + '"';
  return s + menuTitleAttr(item);
}

// The tool tip as the title: it describes the item, or names an item named by its tool tip.
// A tool tip that only repeats the item's name is left out, so as not to be read twice.
function menuTitleAttr(item) {
  if (item.menuDescription == "") return "";
  if (item.bwNameFrom != "tip" && menuTrim(item.menuDescription).toLowerCase() == item.bwName.toLowerCase()) return "";
  return ' title="' + menuAttr(item.menuDescription) + '"';
}

function menuSizes() {
  var H = menuBase.itemHeight;
  menuP = Math.round(pmPercent / 100 * H);
  menuL = Math.round((H - menuP) / 2);
}

function menuConnectors() {
  return menuBase.usePlusMinus || menuBase.useTreelines;
}

// The row of item number n: the boxes of its parts positioned inside it (plus/minus sign,
// bullet, picture and text) and its tree lines as its background (see menuRowClass). later:
// see menuPicture.
function menuRow(item, n, later) {
  var b = menuBase, H = b.itemHeight, P = menuP, L = menuL;
  var X = b.treeLeft + item.bwDepth * H;
  var single = item.subMenu.length == 0 || item.menuLink == "";
  var s = "", toggle = "";
  var rowClass = menuRowClass(item);
  if (menuConnectors()) {
    if (item.subMenu.length > 0 && b.usePlusMinus) {
      toggle += menuImg(item.expanded ? b.minusIcon : b.plusIcon, X + L, L, P, P);
      if (!menuBlank(b.hLineIcon)) toggle += menuImg(b.hLineIcon, X + L + P, L, L, P);
    }
    X += H;
  }
  if (!menuBlank(item.menuBullet)) {
    var bullet = (item.expanded && !menuBlank(item.expandedBullet)) ? item.expandedBullet : item.menuBullet;
    var w = bullet.width, h = bullet.height;
    if (!(w > 0 && h > 0)) menuSizesPending = true; // centred once it has loaded
    var bx = X + Math.round((H - w) / 2), by = Math.round((H - h) / 2);
    toggle += b.stretchBullets ? menuImg(bullet, bx, by, H, H) : menuImg(bullet, bx, by, w, h);
    X += H;
  }
  X += 2;
  if (toggle != "" && !single) s += '<div class="bwr' + rowClass + '">' + menuAnchor(item, "bwt") + toggle + '</a>' + menuAnchor(item, "bwl");
  else s += menuAnchor(item, single ? "bwa" : "bwl", rowClass) + toggle;
  s += menuPicture(item, n, X, later);
  if (item.menuText != "") {
    s += '<font class="bwx' + menuPos(X, 0) + (item.menuTextFont != "" ? menuClass("font-family:" + item.menuTextFont) : "") + '"';
    if (item.menuTextSize != "") s += ' size="' + menuAttr(item.menuTextSize) + '"';
    if (item.menuTextColor != "") s += ' color="' + menuAttr(item.menuTextColor) + '"';
    s += '>' + item.menuText + '</font>';
  }
  return s + (toggle != "" && !single ? '</a></div>' : '</a>');
}

// The ancestor columns of the rows of an item's sub-items: those of the item's own row and the
// column the item leaves for them.
function menuColumns(item) {
  var b = menuBase;
  if (!menuConnectors()) return menuNoLayers;
  if (item.bwLast || menuBlank(b.vLineIcon)) return item.bwAnc;
  return menuLayer(item.bwAnc, b.vLineIcon, b.treeLeft + item.bwDepth * b.itemHeight + menuL, 0, menuP, b.itemHeight);
}

// Draws an array of items and their open sub-items into menuMarkup, numbering them from
// menuItemNum and listing them in drawn. later: see menuPicture.
function menuDraw(items, depth, anc, drawn, later) {
  var last = items.length - 1;
  for (var i = 0; i <= last; i++) {
    var item = items[i];
    item.bwDepth = depth;
    item.bwFirst = (depth == 0 && i == 0);
    item.bwPos = i + 1;
    item.bwSize = last + 1;
    item.bwLast = (i == last);
    item.bwAnc = anc;
    menuNaming(item, i + 1);
    item.bwLink = menuLinkAttrs(item);
    item.bwRow = null;
    item.bwPic = null;
    item.bwGroup = null;
    if (document.layers) item.picPtr = "null";
    var n = menuItemNum++;
    item.bwNum = n;
    drawn[drawn.length] = item;
    menuMarkup += menuRow(item, n, later);
    if (item.expanded && item.subMenu.length > 0) {
      menuMarkup += '<div class="bwg">';
      menuDraw(item.subMenu, depth + 1, menuColumns(item), drawn, later);
      menuMarkup += '</div>';
    }
  }
}

// Puts the markup into the container with whatever the browser offers.
function menuPaint(markup) {
  if (document.getElementById) {
    var tree = menuContainer || document.getElementById("tree");
    tree.innerHTML = "";
    tree.innerHTML = markup;
  } else if (document.all) {
    document.all["tree"].innerHTML = markup;
  } else if (document.layers) {
    var doc = document.layers["tree"].document;
    doc.open();
    doc.write("<p>" + markup + "</p>");
    doc.close();
  }
}

// Redraws the whole menu as one text put into the page at once.
function refreshTree() {
  menuRedraws++;
  menuItemNum = 0;
  menuMarkup = "";
  menuSizes();
  menuSizesPending = false;
  menuDrawnExpands = menuObject.expands;
  var hadFocus = menuHasFocus();
  menuCurrentItem = menuFindCurrent(menuBase.menuItems);
  itemsPtr = new Array();
  // Blank pictures get their source later only where the menu can change in place.
  menuDraw(menuBase.menuItems, 0, menuNoLayers, itemsPtr, menuCanUpdate());
  // The rows' block: Top down inside the container, which at Left and Top of the page sits
  // there itself; in the flow, it is the room the container leaves above the rows.
  if (menuMarkup != "")
    menuMarkup = '<div class="bws' + menuClass((menuInFlow ? "margin-top:" : "top:") + menuBase.treeTop + "px") + '">' + menuMarkup + '</div>';
  menuBlanks = new Array();
  menuBlanksDone = 0;
  menuPaint(menuMarkup);
  menuPresent(itemsPtr.length > 0);
  menuFit();
  menuItemNum = 0;
  menuMarkup = "";
  menuRowsBound = false;
  // The tab stop stays with its item while that shows; else it goes to the current page's
  // entry, else to the first item.
  if (!menuShows(menuFocusItem)) menuSetTabStop(menuShows(menuCurrentItem) ? menuCurrentItem : itemsPtr[0]);
  if (hadFocus) menuFocus(menuFocusItem);
  menuListen();
  menuSchedulePrepare();
  return true;
}

// The item that links to this page. When the page has opened the menu at its own entry with
// expandTreeItem, that is the item expandTreeItem found: the first, depth first, whose link is
// the name it looked for, folders and all. Otherwise it is the first item whose link, without
// the part after "#", leads to this page's address.
function menuFindCurrent(items) {
  if (menuPageName != null) {
    var found = menuFindLink(items, function (link) { return menuNamesPage(link, menuPageName); });
    if (found != null) return found;
  }
  var here = menuWithoutAnchor("" + location.href);
  var file = menuFileOf(here);
  var probe = document.createElement ? document.createElement("a") : null;
  return menuFindLink(items, function (link) {
    if (link.charAt(0) == "#") return false; // a place on the page it is on
    // Only a link to a file of this page's name can lead here: the others are not resolved.
    if (menuFileOf(link) != file || probe == null) return false;
    probe.href = menuAddress(link);
    return menuWithoutAnchor("" + probe.href) == here;
  });
}

function menuWithoutAnchor(address) {
  var hash = address.indexOf("#");
  return hash < 0 ? address : address.substring(0, hash);
}

// The file name of an address, without folder, query and anchor, decoded.
function menuFileOf(address) {
  var path = address.replace(/[?#].*$/, "");
  var name = path.substring(path.lastIndexOf("/") + 1);
  try {
    name = decodeURIComponent(name);
  } catch (e) {
  }
  return name;
}

// The first item, depth first, whose link passes the test.
function menuFindLink(items, leadsHere) {
  for (var i = 0; i < items.length; i++) {
    if (items[i].menuLink != "" && leadsHere(items[i].menuLink)) return items[i];
    var found = menuFindLink(items[i].subMenu, leadsHere);
    if (found != null) return found;
  }
  return null;
}

// The container is a tree, named by the page's title or else "Menu", while it shows items; an
// empty menu presents no tree at all.
function menuPresent(shown) {
  var tree = document.getElementById ? document.getElementById("tree") : null;
  if (tree == null || !tree.setAttribute) return;
  if (!shown) {
    tree.removeAttribute("role");
    tree.removeAttribute("aria-label");
    return;
  }
  var title = document.title ? menuTrim(document.title) : "";
  tree.setAttribute("role", "tree");
  tree.setAttribute("aria-label", title != "" ? title : "Menu");
}

// Whether item is drawn now, as the item of its item number.
function menuShows(item) {
  return item != null && itemsPtr[item.bwNum] === item;
}

// The tree item (the anchor that follows the link) of an item's row, also of a row that a
// closed group keeps; null when the item has no row.
function menuTreeItemOf(item) {
  if (item == null) return null;
  var pic = item.bwPic;
  if (pic == null && menuShows(item) && document.images) pic = document.images["imageNum" + item.bwNum];
  return pic == null ? null : pic.parentNode;
}

// Gives the menu's one tab stop to item.
function menuSetTabStop(item) {
  var anchor = menuTreeItemOf(menuFocusItem);
  if (menuFocusItem !== item && anchor != null) anchor.setAttribute("tabindex", "-1");
  menuFocusItem = item == null ? null : item;
  anchor = menuTreeItemOf(item);
  if (anchor != null) anchor.setAttribute("tabindex", "0");
}

// Focuses item's tree item and scrolls no further than needed to show its whole row: the
// anchor is as high as the row and starts it, and its text or picture ends it. A browser that
// cannot scroll that way is left to bring the anchor into view itself.
function menuFocus(item) {
  menuSetTabStop(item);
  var anchor = menuTreeItemOf(item);
  if (anchor == null || !anchor.focus) return;
  var nearest = anchor.scrollIntoView && "scrollBehavior" in document.documentElement.style;
  if (!nearest) {
    anchor.focus();
    return;
  }
  anchor.focus({preventScroll: true});
  anchor.scrollIntoView({block: "nearest", inline: "nearest"});
  if (anchor.lastChild != null) anchor.lastChild.scrollIntoView({block: "nearest", inline: "nearest"});
}

function menuHasFocus() {
  var tree = document.getElementById ? document.getElementById("tree") : null;
  var active = document.activeElement;
  return tree != null && active != null && active !== tree && tree.contains != null && tree.contains(active);
}

// Whether the browser can change parts of the drawn menu; otherwise clicks redraw it whole.
function menuCanUpdate() {
  if (document.layers || !document.getElementById) return false;
  var tree = document.getElementById("tree");
  return tree != null && tree.insertAdjacentHTML != null && tree.getElementsByClassName != null;
}

// The picture image of a row: in its last anchor (the row itself when it is one), before the
// text.
function menuPicOf(row) {
  var anchor = row.nodeName.toUpperCase() == "A" ? row : row.lastChild;
  for (var c = anchor.lastChild; c != null; c = c.previousSibling)
    if (c.nodeName.toUpperCase() == "IMG" && c.name.indexOf("imageNum") == 0) return c;
  return null;
}

function menuBindRows(rows, items) {
  for (var i = 0; i < items.length && i < rows.length; i++) {
    var item = items[i];
    item.bwRow = rows[i];
    rows[i].bwItem = item;
    item.bwPic = menuPicOf(rows[i]);
    if (item.bwPic != null && item.bwPic.getAttribute("src") == null) menuBlanks[menuBlanks.length] = item.bwPic;
  }
}

// The blank pictures drawn without their source, in drawing order, and how many of them have
// been given it.
var menuBlanks = new Array();
var menuBlanksDone = 0;

// Gives the blank pictures their source while left() tells that time is left; true when all
// have it.
function menuFillBlanks(left) {
  while (menuBlanksDone < menuBlanks.length) {
    if (left() < 2) return false;
    var end = Math.min(menuBlanksDone + 100, menuBlanks.length);
    while (menuBlanksDone < end) menuFillBlank(menuBlanks[menuBlanksDone++]);
  }
  menuBlanks = new Array();
  menuBlanksDone = 0;
  return true;
}

// Gives a blank picture drawn without a source the source of the blank image its item shows.
function menuFillBlank(pic) {
  if (pic.getAttribute("src") != null) return;
  var item = menuItemOf(pic.parentNode);
  var image = item != null && menuBlank(item.menuPic) ? item.menuPic : trans2x2;
  pic.setAttribute("src", image.getAttribute("src") || trans2x2.getAttribute("src") || "");
}

// Joins every drawn row to its item, once after a redraw, when the first click or pointer
// movement needs it.
function menuBind() {
  if (menuRowsBound) return;
  menuBindRows(document.getElementById("tree").getElementsByClassName("bwr"), itemsPtr);
  menuRowsBound = true;
}

// The group block of an item's sub-items, when it has been drawn: the block after its row,
// open or closed.
function menuGroupOf(row) {
  var group = row.nextSibling;
  return (group != null && group.className.indexOf("bwg") == 0) ? group : null;
}

// The group block after a row when it shows.
function menuOpenGroupOf(row) {
  var group = menuGroupOf(row);
  return (group != null && group.className == "bwg") ? group : null;
}

// Closes or opens a group in place. A closed group stays in the page, hidden: the browser
// keeps its layout, so that opening it again costs next to nothing. Its pictures answer to
// no item number while it is closed.
function menuHideGroup(group, items) {
  group.className = "bwg bwc";
  group.setAttribute("aria-hidden", "true");
  for (var i = 0; i < items.length; i++) {
    items[i].bwNum = -1;
    if (items[i].bwPic != null) items[i].bwPic.name = "";
  }
}

function menuShowGroup(group) {
  group.className = "bwg";
  group.removeAttribute("aria-hidden");
}

// Lists, in drawing order, the sub-items of item that show while it is open.
function menuShownBelow(item, list) {
  for (var i = 0; i < item.subMenu.length; i++) {
    var sub = item.subMenu[i];
    list[list.length] = sub;
    if (sub.expanded && sub.subMenu.length > 0) menuShownBelow(sub, list);
  }
  return list;
}

// Whether the rows of a kept group still show the items' open states (a script may have
// changed them while the group was out of the page).
function menuGroupCurrent(shown) {
  for (var i = 0; i < shown.length; i++) {
    var sub = shown[i];
    if (sub.bwRow == null || sub.bwPic == null) return false;
    if ((sub.expanded && sub.subMenu.length > 0) != (menuOpenGroupOf(sub.bwRow) != null)) return false;
  }
  return true;
}

// Makes the children of old what the children of now are, keeping every element whose tag and
// attribute names stay the same: only changed attributes and texts are written, and the
// elements themselves (the anchor that has the focus, the picture under the pointer) stay.
function menuMorph(old, now) {
  var a = old.firstChild, b = now.firstChild;
  while (a != null || b != null) {
    var nextA = a == null ? null : a.nextSibling, nextB = b == null ? null : b.nextSibling;
    if (b == null) old.removeChild(a);
    else if (a == null) old.appendChild(b);
    else if (!menuSameShape(a, b)) old.replaceChild(b, a);
    else if (a.nodeType == 1) menuMorphElement(a, b);
    else if (a.nodeValue != b.nodeValue) a.nodeValue = b.nodeValue;
    a = nextA;
    b = nextB;
  }
}

// Makes the element a, of the same shape as b, what b is.
function menuMorphElement(a, b) {
  for (var i = 0; i < b.attributes.length; i++) {
    var attr = b.attributes[i];
    if (a.getAttribute(attr.name) != attr.value) a.setAttribute(attr.name, attr.value);
  }
  menuMorph(a, b);
}

// Makes the drawn row of item what fresh is: in place when both have the same shape, else by
// putting fresh in its place. Returns the row.
function menuMorphRow(row, fresh, item) {
  if (menuSameShape(row, fresh)) {
    menuMorphElement(row, fresh);
    return row;
  }
  row.parentNode.replaceChild(fresh, row);
  fresh.bwItem = item;
  item.bwRow = fresh;
  return fresh;
}

function menuSameShape(a, b) {
  if (a.nodeType != b.nodeType || a.nodeName != b.nodeName) return false;
  if (a.nodeType != 1) return true;
  if (a.attributes.length != b.attributes.length) return false;
  for (var i = 0; i < a.attributes.length; i++)
    if (a.attributes[i].name != b.attributes[i].name) return false;
  return true;
}

// Builds, outside the page, the group block of the sub-items that show below item while it is
// open, numbering them from n and listing them in shown, and joins its rows to their items.
function menuBuildGroup(item, n, shown) {
  menuItemNum = n;
  menuMarkup = "";
  menuDraw(item.subMenu, item.bwDepth + 1, menuColumns(item), shown, true);
  var box = document.createElement("div");
  box.innerHTML = '<div class="bwg">' + menuMarkup + '</div>';
  var group = box.firstChild;
  box.removeChild(group);
  menuBindRows(group.getElementsByClassName("bwr"), shown);
  menuItemNum = 0;
  menuMarkup = "";
  return group;
}

// Whether the closed item keeps, after its row, a group that opening it can show as it is;
// shown, when given, lists what shows below the item once open.
function menuKeepsGroup(item, shown) {
  var group = item.bwGroup;
  return group != null && group.bwRedraw == menuRedraws && item.bwRow != null && menuGroupOf(item.bwRow) === group &&
         menuGroupCurrent(shown != null ? shown : menuShownBelow(item, new Array()));
}

// While the page is idle, the groups of the closed items that show are built in advance,
// closed, and laid out, so that opening one only shows it. A group larger than
// menuPrepareLimit rows is left to the click that opens it. Then the blank pictures get their
// source.
var menuPrepareLimit = 400;
var menuPreparing = false;

function menuSchedulePrepare() {
  if (menuPreparing || !menuCanUpdate()) return;
  menuPreparing = true;
  if (window.requestIdleCallback) window.requestIdleCallback(menuPrepare);
  else setTimeout(function () { menuPrepare(null); }, 100);
}

function menuPrepare(deadline) {
  menuPreparing = false;
  menuBind();
  menuWarmNames();
  var start = new Date().getTime();
  var left = function () { return deadline != null ? deadline.timeRemaining() : 10 - (new Date().getTime() - start); };
  var more = false; // a group built now is laid out in a later turn
  for (var i = 0; i < itemsPtr.length; i++) {
    var item = itemsPtr[i];
    if (item.expanded || item.subMenu.length == 0 || item.bwRow == null) continue;
    var shown = menuShownBelow(item, new Array());
    var group = menuKeepsGroup(item, shown) ? item.bwGroup : null;
    if (group != null && group.bwLaidOut) continue;
    if (left() < 4) {
      menuSchedulePrepare();
      return;
    }
    if (group == null) {
      if (shown.length > menuPrepareLimit) continue;
      var stale = menuGroupOf(item.bwRow);
      if (stale != null) stale.parentNode.removeChild(stale);
      var built = new Array();
      group = menuBuildGroup(item, item.bwNum + 1, built);
      menuHideGroup(group, built);
      group.bwRedraw = menuRedraws;
      item.bwRow.parentNode.insertBefore(group, item.bwRow.nextSibling);
      item.bwGroup = group;
      more = true;
    } else {
      // Asking where a row of the closed group lies makes the browser lay it out now.
      if (group.lastChild != null) group.lastChild.getBoundingClientRect();
      group.bwLaidOut = true;
    }
  }
  // The blank pictures come after the groups: they show the same without their source.
  if (more || !menuFillBlanks(left)) menuSchedulePrepare();
}

// The browser makes the first renaming of pictures after a page is built slow: about 1 ms a
// picture in that task, so that the first opening after the page loaded took hundreds of
// milliseconds to renumber the rows below. One picture renamed and named back while the page
// is idle, once per redraw, spares the first click that.
var menuNamesWarm = -1;

function menuWarmNames() {
  if (menuNamesWarm == menuRedraws || itemsPtr.length == 0 || itemsPtr[0].bwPic == null) return;
  var pic = itemsPtr[0].bwPic, name = pic.name;
  pic.name = "";
  pic.name = name;
  menuNamesWarm = menuRedraws;
}

// Opens or closes the item with item number n.
function menuItemClick(n) {
  var item = itemsPtr[n];
  if (item == null) return false;
  item.expanded = !item.expanded;
  if (!menuCanUpdate()) {
    refreshTree();
    menuRemember(item);
    return false;
  }
  menuBind();
  menuSizes();
  var hadFocus = menuHasFocus();
  var row = item.bwRow;
  var from = n + 1;
  var group = menuOpenGroupOf(row), focusLost = false;
  if (group != null) {
    // Closing: the group stays after the row, hidden, and with the item; the tab stop, when it
    // was inside, comes to the item.
    var end = from;
    while (end < itemsPtr.length && itemsPtr[end].bwDepth > item.bwDepth) end++;
    if (menuShows(menuFocusItem) && menuFocusItem.bwNum >= from && menuFocusItem.bwNum < end) menuSetTabStop(item);
    focusLost = hadFocus && group.contains(document.activeElement);
    menuHideGroup(group, itemsPtr.splice(from, end - from));
    group.bwRedraw = menuRedraws;
    group.bwLaidOut = true;
    item.bwGroup = group;
  }
  if (item.expanded && item.subMenu.length > 0) {
    var shown = menuShownBelow(item, new Array());
    if (menuKeepsGroup(item, shown)) {
      group = item.bwGroup;
      menuShowGroup(group);
    } else {
      // A group kept from before a change that a script made is drawn afresh.
      group = menuGroupOf(row);
      if (group != null) group.parentNode.removeChild(group);
      shown = new Array();
      group = menuBuildGroup(item, from, shown);
      row.parentNode.insertBefore(group, row.nextSibling);
    }
    item.bwGroup = null;
    itemsPtr.splice.apply(itemsPtr, [from, 0].concat(shown));
  }
  // The rows after the change keep their markup; only their numbers move.
  for (var i = from; i < itemsPtr.length; i++) {
    var next = itemsPtr[i];
    if (next.bwNum == i) continue;
    next.bwNum = i;
    next.bwPic.name = "imageNum" + i;
  }
  // The row is drawn with its picture's source; the picture keeps its element only if it has it.
  if (item.bwPic != null) menuFillBlank(item.bwPic);
  var redrawn = document.createElement("div");
  redrawn.innerHTML = menuRow(item, n, false);
  row = menuMorphRow(row, redrawn.firstChild, item);
  item.bwPic = menuPicOf(row);
  if (hadFocus && (focusLost || !menuHasFocus())) menuFocus(menuFocusItem);
  menuFit();
  menuRemember(item);
  menuSchedulePrepare();
  return false;
}

// The picture element named "imageNum" + n among the images of the layers of the first layer.
function menuLayerImage(name) {
  var layers = document.layers[0].document.layers;
  for (var i = 0; i < layers.length; i++) {
    var image = layers[i].document.images[name];
    if (image != null) return image;
  }
  return null;
}

// Shows the given image object as the picture of the item with item number n.
function menuItemChange(n, image) {
  if (document.layers) {
    var item = itemsPtr[n];
    if (item.picPtr == "null") item.picPtr = menuLayerImage("imageNum" + n);
    if (item.picPtr != null) item.picPtr.src = image.src;
    return true;
  }
  var pic = document.images["imageNum" + n];
  if (pic != null) menuShowImage(pic, image);
  return true;
}

// Shows image in the picture element pic at the image's own size: the size of the picture it
// replaces would squeeze or stretch it. An image still loading has no size yet; without size
// attributes the element takes the image's size when it arrives.
function menuShowImage(pic, image) {
  pic.src = image.src;
  var w = image.naturalWidth || image.width, h = image.naturalHeight || image.height;
  if (w > 0 && h > 0) {
    pic.width = w;
    pic.height = h;
  } else {
    pic.removeAttribute("width");
    pic.removeAttribute("height");
  }
}

// Whether node is a row: its class is "bwr", followed by the class of its tree lines if any.
function menuIsRow(node) {
  return ("" + node.className).indexOf("bwr") == 0;
}

// The anchor of a drawn item that an event happened in, or null: the outermost anchor round
// node inside its row, or the row when it is the anchor.
function menuAnchorOf(node) {
  var anchor = null;
  for (; node != null && node.nodeName != null; node = node.parentNode) {
    if (node.nodeName.toUpperCase() == "A") anchor = node;
    if (menuIsRow(node)) break;
  }
  if (node == null || node.nodeName == null || anchor == null) return null;
  menuBind();
  return anchor;
}

// The item of an anchor that menuAnchorOf found.
function menuItemOf(anchor) {
  return (menuIsRow(anchor) ? anchor : anchor.parentNode).bwItem;
}

function menuOnClick(e) {
  e = e || window.event;
  var anchor = menuAnchorOf(e.target || e.srcElement);
  if (anchor == null) return true;
  var item = menuItemOf(anchor);
  // A clicked item takes the tab stop, and the focus when the click gave it to its sign.
  if (item !== menuFocusItem) menuSetTabStop(item);
  if (document.activeElement === anchor && anchor.className == "bwb bwt") menuFocus(item);
  var toggles = item.subMenu.length > 0 && (anchor.className == "bwb bwt" || item.menuLink == "");
  if (toggles) menuItemClick(item.bwNum);
  // A leaf without a link keeps "#" as its address but goes nowhere.
  if (toggles || item.menuLink == "") {
    if (e.preventDefault) e.preventDefault();
    e.returnValue = false;
    return false;
  }
  return true;
}

// Swaps the picture when the pointer enters or leaves an item's anchor.
function menuOnHover(e, over) {
  e = e || window.event;
  var anchor = menuAnchorOf(e.target || e.srcElement);
  if (anchor == null) return true;
  var related = e.relatedTarget || (over ? e.fromElement : e.toElement);
  if (related != null && menuAnchorOf(related) == anchor) return true;
  var item = menuItemOf(anchor);
  if (!menuBlank(item.menuPicOver)) menuItemChange(item.bwNum, over ? item.menuPicOver : item.menuPic);
  return true;
}

// The keys of a tree: Up and Down to the previous and next visible item, Home and End to the
// first and the last, Right opens a closed item or goes to the first sub-item of an open one,
// Left closes an open item or goes to the parent, and letters typed in quick succession go to
// the next visible item whose name starts with them. Enter is left to the anchor; Space does
// what Enter does instead of scrolling the page.
function menuOnKey(e) {
  e = e || window.event;
  if (e.ctrlKey || e.altKey || e.metaKey) return true;
  var anchor = menuAnchorOf(e.target || e.srcElement);
  if (anchor == null) return true;
  var item = menuItemOf(anchor), n = item.bwNum, next = null;
  var key = e.key != null ? e.key : ({32: " ", 35: "End", 36: "Home", 37: "Left", 38: "Up", 39: "Right", 40: "Down"})[e.keyCode];
  if (key == null) return true;
  if (key == "ArrowDown" || key == "Down") next = itemsPtr[n + 1];
  else if (key == "ArrowUp" || key == "Up") next = itemsPtr[n - 1];
  else if (key == "Home") next = itemsPtr[0];
  else if (key == "End") next = itemsPtr[itemsPtr.length - 1];
  else if (key == "ArrowRight" || key == "Right") {
    if (item.subMenu.length > 0 && !item.expanded) menuItemClick(n);
    else if (item.subMenu.length > 0) next = itemsPtr[n + 1];
  } else if (key == "ArrowLeft" || key == "Left") {
    if (item.subMenu.length > 0 && item.expanded) menuItemClick(n);
    else for (var i = n - 1; i >= 0 && next == null; i--) if (itemsPtr[i].bwDepth < item.bwDepth) next = itemsPtr[i];
  } else if (key == " " || key == "Spacebar") {
    anchor.click();
  } else if (key.length == 1) {
    next = menuItemByTyping(n, key.toLowerCase());
  } else return true;
  if (next != null) menuFocus(next);
  if (e.preventDefault) e.preventDefault();
  e.returnValue = false;
  return false;
}

// What has been typed so far, and when its last letter came; a pause of menuTypingPause
// milliseconds starts over.
var menuTyped = "";
var menuTypedAt = 0;
var menuTypingPause = 1000;

// The item that the letters typed so far lead to from item number n, the focus item: the first
// visible item, from the focus item on and wrapping round, whose name starts with them. A
// first letter, or the same letter again and again, looks from the item after the focus item,
// so that it steps through the items with that initial.
function menuItemByTyping(n, letter) {
  var now = new Date().getTime();
  menuTyped = (now - menuTypedAt > menuTypingPause ? "" : menuTyped) + letter;
  menuTypedAt = now;
  var found = menuItemNamed(menuTyped, n, menuTyped.length == 1 ? 1 : 0);
  if (found == null && menuTyped.split(letter).join("") == "") found = menuItemNamed(letter, n, 1);
  return found;
}

function menuItemNamed(start, n, from) {
  for (var k = from; k < itemsPtr.length + from; k++) {
    var item = itemsPtr[(n + k) % itemsPtr.length];
    if (item.bwName != null && item.bwName.substring(0, start.length).toLowerCase() == start) return item;
  }
  return null;
}

// One set of handlers on the container serves every anchor of the menu.
function menuListen() {
  if (menuListening || document.layers || !document.getElementById) return;
  var tree = document.getElementById("tree");
  if (tree == null) return;
  if (tree.addEventListener) {
    // Beside whatever a page's own element "tree" listens to.
    tree.addEventListener("click", menuOnClick, false);
    tree.addEventListener("keydown", menuOnKey, false);
    tree.addEventListener("mouseover", function (e) { return menuOnHover(e, true); }, false);
    tree.addEventListener("mouseout", function (e) { return menuOnHover(e, false); }, false);
  } else {
    tree.onclick = menuOnClick;
    tree.onkeydown = menuOnKey;
    tree.onmouseover = function (e) { return menuOnHover(e, true); };
    tree.onmouseout = function (e) { return menuOnHover(e, false); };
  }
  menuListening = true;
}

// The static menu: one line per item, every item whether open or not.
function menuStaticLines(items, indent) {
  var s = "";
  for (var i = 0; i < items.length; i++) {
    var item = items[i];
    menuNaming(item, i + 1);
    s += indent + '<font';
    if (item.menuTextColor != "") s += ' color="' + menuAttr(item.menuTextColor) + '"';
    if (item.menuTextSize != "") s += ' size="' + menuAttr(item.menuTextSize) + '"';
    s += '>';
    if (item.menuLink != "") {
      s += '<a href="' + menuAttr(menuAddress(item.menuLink)) + '"';
      if (item.menuLinkTarget != "") s += ' target="' + menuAttr(item.menuLinkTarget) + '"';
      // The blank space after a bullet would name a link that shows nothing else to read, so
      // a link named by its tool tip is labelled with it, as one named by a file name is.
      s += menuTitleAttr(item) + (item.bwNameFrom == "tip" ? ' aria-label="' + menuAttr(item.bwName) + '"' : menuLabelAttr(item)) + '>';
    }
    // The bullet decorates; the picture stands for the item and carries its name.
    if (!menuBlank(item.menuBullet)) s += '<img src="' + menuSrc(item.menuBullet) + '" border="0" alt="">&nbsp;';
    s += menuBlank(item.menuPic) ? item.menuText
                                 : '<img src="' + menuSrc(item.menuPic) + '" border="0" alt="' + menuAttr(item.bwName) + '">';
    if (item.menuLink != "") s += '</a>';
    s += '</font><br>';
    s += menuStaticLines(item.subMenu, indent + "&nbsp;&nbsp;&nbsp;&nbsp;");
  }
  return s;
}

// Every picture's name becomes a property of the page's document object. Some engines copy
// the object's whole property table for each new name until it holds about a thousand, which
// for a large menu cost more than the rest of its first draw together. An object that has
// lost a property other than its last one keeps its properties in a table that grows in
// place; two properties added and deleted again leave the document that way, and as it was.
function menuPrepareNames() {
  try {
    document.bwNamesA = 1;
    document.bwNamesB = 1;
    delete document.bwNamesA;
    delete document.bwNamesB;
  } catch (e) {
  }
}

// The rules of the menu's style sheet that every menu shares.
function menuBaseRules() {
  var H = menuBase.itemHeight;
  var rules = [
    "#tree .bws{position:relative;margin:0;padding:0}",
    "#tree .bwr{display:block;position:relative;width:0;height:" + H + "px;margin:0;padding:0}",
    // A row that is its item's anchor takes clicks only on its parts.
    "#tree a.bwr{outline:none;pointer-events:none}", "#tree a.bwr>*{pointer-events:auto}",
    "#tree .bwg{margin:0;padding:0}",
    // A closed group that the menu keeps: hidden with its layout kept where the browser can,
    // else simply not displayed.
    "#tree .bwc{display:none}",
    "@supports (content-visibility:hidden){#tree .bwc{display:block;content-visibility:hidden}}",
    "#tree .bwb{position:absolute;left:0;top:0;width:0;height:0;margin:0;padding:0}",
    "#tree .bwa,#tree .bwl{height:" + H + "px}",
    "#tree .bwx{position:absolute;left:0;top:0;height:" + H + "px;white-space:nowrap;margin:0;padding:0}",
    "#tree .bwi{position:absolute;left:0;top:0;border:0;margin:0;padding:0}",
    // The focus item shows a frame round its text, or round its picture when it has no text;
    // where the browser tells keyboard focus apart, only that.
    "#tree .bwb{outline:none}",
    "#tree a:focus>.bwx,#tree a:focus>img:last-child{outline:1px dotted}",
    "#tree a:focus:not(:focus-visible)>.bwx,#tree a:focus:not(:focus-visible)>img:last-child{outline:none}",
    "#tree a:focus-visible>.bwx,#tree a:focus-visible>img:last-child{outline:2px solid Highlight;outline-offset:1px}"];
  // The rows' block is as wide as nothing: its rows are placed by their own parts, and in the
  // flow its overflow tells the width of the widest row (see menuFit).
  rules[rules.length] = "#tree .bws{width:0}";
  for (var i = 0; i < rules.length; i++) menuAddRule(rules[i]);
}

// The container of the menu and whether it stands in the flow of the page.
var menuContainer = null;
var menuInFlow = false;
var menuFitWidth = -1;

// The script element of the body part while it runs: the page's current script, or, in a
// browser that does not tell, the last script element parsed so far.
function menuScriptElement() {
  if (document.currentScript !== undefined) return document.currentScript;
  if (document.readyState != "loading" || !document.getElementsByTagName) return null;
  var scripts = document.getElementsByTagName("script");
  return scripts.length > 0 ? scripts[scripts.length - 1] : null;
}

// Puts node where the body part stands: right after its script element, as if the script had
// written it there; at the start of the page's body when the script stands in the head or
// cannot be told.
function menuPlace(node, script) {
  var parent = script != null ? script.parentNode : null;
  if (parent != null && parent.nodeType == 1 && parent !== document.head && parent.nodeName.toUpperCase() != "HEAD" &&
      parent !== document.documentElement) {
    parent.insertBefore(node, script.nextSibling);
  } else {
    document.body.insertBefore(node, document.body.firstChild);
  }
}

// The container: the page's element with the id "tree" when it has one (a page that wants the
// menu in a place of its own gives it an empty element of that id), else a new block where
// the body part stands. At Left and Top of the page it is positioned there, as high as the page
// and as wide as nothing (its rows place their own parts, and a block as wide as the page costs
// the first layout of a long menu a third more); in the flow it is a block of its own that takes
// the room of its rows, offset by Left and Top inside it.
function menuMakeContainer(script) {
  var tree = document.getElementById("tree");
  if (tree == null) {
    tree = document.createElement("div");
    tree.id = "tree";
    menuPlace(tree, script);
  }
  var st = tree.style;
  if (menuInFlow) {
    st.position = "relative";
    st.display = "flow-root";
    st.width = "0px";
    menuFitWidth = 0;
  } else {
    st.position = "absolute";
    st.left = menuBase.treeLeft + "px";
    st.top = menuBase.treeTop + "px";
    st.width = "0px";
    st.height = "100%";
  }
  return tree;
}

// In the flow, the container takes the width of the widest row, with Left before it; its
// height is that of its rows already.
function menuFit() {
  if (!menuInFlow || menuContainer == null) return;
  var rows = menuContainer.firstChild;
  var w = rows != null && rows.nodeType == 1 ? rows.scrollWidth : 0;
  if (w == menuFitWidth) return;
  menuFitWidth = w;
  menuContainer.style.width = w + "px";
}

// How many times expandTreeItem had opened the way to an entry when the menu was last drawn.
var menuDrawnExpands = 0;

// Draws the menu where the body part stands, at once: the script data is complete. A page
// may still open the menu at its own entry with expandTreeItem while the rest of it loads, and
// images whose size places a part may still be loading; once the page is parsed and once it
// has loaded, the menu is drawn again when either happened.
function menuStart() {
  var script = menuScriptElement();
  if (document.body == null) {
    // The body part stands in the head of a page that is still loading: the page's body is
    // not there yet.
    document.addEventListener("DOMContentLoaded", function () { menuStartIn(script); }, false);
    return;
  }
  menuStartIn(script);
}

function menuStartIn(script) {
  menuInFlow = menuBase.placement == "flow";
  menuBaseRules();
  menuContainer = menuMakeContainer(script);
  menuRecall();
  if (menuBase.openAtPage) menuOpenTo(menuBase.menuItems, menuFindCurrent(menuBase.menuItems));
  refreshTree();
  var catchUp = function () {
    if (menuSizesPending || menuObject.expands != menuDrawnExpands) refreshTree();
    else menuFit();
  };
  if (document.readyState == "loading") document.addEventListener("DOMContentLoaded", catchUp, false);
  if (document.readyState != "complete") window.addEventListener("load", catchUp, false);
}

// Opens every item on the way to item, the item itself excepted; true when item is below items.
function menuOpenTo(items, item) {
  if (item == null) return false;
  for (var i = 0; i < items.length; i++) {
    if (items[i] === item) return true;
    if (menuOpenTo(items[i].subMenu, item)) {
      items[i].expanded = true;
      return true;
    }
  }
  return false;
}

// The open and closed branches that a visitor chose, remembered for the visit when the tree
// asks for it: in the session's storage, shared by the site's pages, under each branch's way
// from the top (the texts and links of the branch and its ancestors). A branch that the tree
// no longer has at that place, or that no longer has sub-items, is not found and takes the
// state the tree gives it.
var menuMemoryKey = "branchwork.branches";

function menuMemory() {
  if (!menuBase.rememberOpen || !window.JSON) return null;
  try {
    var text = window.sessionStorage ? window.sessionStorage.getItem(menuMemoryKey) : null;
    var memory = text ? JSON.parse(text) : {};
    return memory != null && typeof memory == "object" ? memory : {};
  } catch (e) {
    return null;
  }
}

// Names every branch by its way from the top and gives it the state remembered for that way.
function menuRecall() {
  var memory = menuMemory();
  if (memory != null) menuRecallIn(menuBase.menuItems, "", memory);
}

function menuRecallIn(items, way, memory) {
  var seen = {};
  for (var i = 0; i < items.length; i++) {
    var item = items[i];
    if (item.subMenu.length == 0) continue;
    var own = item.menuText + "\t" + item.menuLink;
    seen[own] = (seen[own] || 0) + 1; // siblings alike are told apart by their order
    item.bwWay = way + "\n" + own + (seen[own] > 1 ? "\t" + seen[own] : "");
    var state = memory[item.bwWay];
    if (state === 1 || state === 0) item.expanded = state == 1;
    menuRecallIn(item.subMenu, item.bwWay, memory);
  }
}

// Remembers the state of a branch that the visitor opened or closed.
function menuRemember(item) {
  if (item.bwWay == null) return;
  var memory = menuMemory();
  if (memory == null) return;
  memory[item.bwWay] = item.expanded ? 1 : 0;
  try {
    window.sessionStorage.setItem(menuMemoryKey, JSON.stringify(memory));
  } catch (e) {
  }
}

// The menu of an old browser, drawn where its script stands by writing it into the page.
function menuStartOld() {
  document.write('<div id="tree" style="position:absolute;left:' + menuBase.treeLeft + 'px;top:' +
                 menuBase.treeTop + 'px;width:100%;height:100%"> </div>');
  if (window.addEventListener) window.addEventListener("load", refreshTree, false);
  else window.onload = refreshTree;
  // A browser with layers loses positioned content on resizing; it reloads the page instead.
  if (document.layers) {
    window.onresize = function () {
      if (menuResizeState == 0) {
        menuResizeState = 1;
        location.reload();
      } else {
        menuResizeState = 0;
      }
      return false;
    };
  }
}

// The static menu, in the page's element "tree" when it has one, else where the body part
// stands.
function menuStartStatic() {
  var markup = menuStaticLines(menuBase.menuItems, "");
  var script = menuScriptElement();
  var host = document.getElementById("tree");
  if (host != null) host.innerHTML = markup;
  else if (script != null && script.insertAdjacentHTML && script.parentNode !== document.head) script.insertAdjacentHTML("afterend", markup);
  else if (document.body != null) document.body.insertAdjacentHTML("afterbegin", markup);
}

if (bVersion > 3 && !menuBase.staticTree && document.getElementById && document.createElement && window.addEventListener) {
  menuPrepareNames();
  menuStart();
} else if (bVersion > 3 && !menuBase.staticTree) {
  menuStartOld();
} else if (document.getElementById && document.createElement && document.body != null && document.body.insertAdjacentHTML) {
  menuStartStatic();
} else {
  document.write(menuStaticLines(menuBase.menuItems, ""));
}

window.menuItemClick = menuItemClick;
window.menuItemChange = menuItemChange;
window.refreshTree = refreshTree;
})();
