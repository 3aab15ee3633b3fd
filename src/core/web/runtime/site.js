// The body part of the menu runtime in the Site look. It runs where the page places it, after
// the script data has built menuBase, and draws the menu as nested lists of links in the flow of
// its container (the page's element "tree", else a block where this script stands): as wide as
// the container, in the page's own type and colours, sized in em, its text wrapping. The menu's
// style sheet is built here through the CSSOM, so the menu works under a policy that forbids
// inline styles; its colours are custom properties that a site sets on #tree.
//
// Markup: the container holds a list (ul.bw-l), one li.bw-i per item, with a branch's sign
// (.bw-s) and the item's link (.bw-a, with its bullet and picture before its text); an open
// branch's sub-items follow as a list of their own inside its li, which is built the first time
// the branch opens and then kept. A branch is li.bw-branch, open li.bw-open; the current page's
// item li.bw-current, its ancestors li.bw-ancestor.
//
// Two ways to use it by keyboard (menuBase.keys): links and buttons (the default: each branch's
// sign is a button that tells whether its branch is open and which list it opens, a branch
// without a link is that button, and every link and button is in the tab order), or an ARIA tree
// ("tree": one tab stop, the arrow keys, Home, End, "*" and typed names move and open).

// Item number -> item object is Classic's; this look has none.
(function () {
var menuAttr = menuObject.attr;
var menuAddress = menuObject.address;
var menuNamesPage = menuObject.namesPage;
var menuTreeKeys = menuBase.keys == "tree";
var menuSheet = null;
var menuContainer = null;
var menuCurrentItem = null;
var menuFocusItem = null;
var menuRtl = false;
// Branch number -> item, for the branches drawn so far; a branch's li carries its number.
var menuBranches = new Array();
// Font declarations -> class (see menuFontClass).
var menuFontClass = new Object();
var menuFontCount = 0;
// The escaped source of a picture that has a twice-as-large file beside it -> that file's.
var menuDense = new Object();

function menuBlank(image) {
  return image == trans2x2 || image.src == trans2x2.src;
}

//@ body.js: // The menu's own style sheet, built by the script @@ // The class text that places a box
//@ body.js: // The name an item goes by, for assistive technology @@ // The start tag of an item's anchor.
//@ body.js: // The tool tip as the title: it describes the item @@ function menuSizes() {
// The class text of an item's own font: family, colour and the HTML size 1 to 7 (or +n, -n from
// 3) as the matching em, so that it follows the page's own size.
var menuEm = [0.625, 0.8125, 1, 1.125, 1.5, 2, 3];
function menuFont(item) {
  var css = "";
  if (item.menuTextFont != "") css += "font-family:" + item.menuTextFont + ";";
  if (item.menuTextColor != "") css += "color:" + item.menuTextColor + ";";
  var size = ("" + item.menuTextSize).replace(/\s+/g, "");
  if (size != "") {
    var n = parseInt(size, 10);
    if (!isNaN(n)) {
      if (/^[+-]/.test(size)) n += 3;
      css += "font-size:" + menuEm[Math.max(1, Math.min(7, n)) - 1] + "em;";
    }
  }
  if (css == "") return "";
  var c = menuFontClass[css];
  if (c != null) return c;
  c = "";
  var rule = menuRule("#tree .bw-f" + menuFontCount);
  if (rule != null) {
    rule.style.cssText = css; // a value the author typed cannot reach beyond its rule
    c = " bw-f" + menuFontCount++;
  }
  menuFontClass[css] = c;
  return c;
}

// A picture element: the image's source, with its twice-as-large file for dense screens where
// the tree has one (menuBase.dense lists the sources that have a "@2x" file beside them).
function menuPictureTag(image, cls, alt) {
  var s = '<img class="' + cls + '" src="' + image.bwSrc + '"';
  // A picture whose size is known keeps its room while it loads.
  if (cls == "bw-p" && image.width > 0 && image.height > 0) s += ' width="' + image.width + '" height="' + image.height + '"';
  var dense = menuDense["=" + image.bwSrc];
  if (dense != null) s += ' srcset="' + menuSrcset(image.bwSrc, dense) + '"';
  return s + ' alt="' + menuAttr(alt) + '">';
}

// A source set of a picture and its twice-as-large file; spaces and commas in their addresses
// are escapes there, where they would part the addresses.
function menuSrcset(once, twice) {
  var url = function (address) { return address.replace(/ /g, "%20").replace(/,/g, "%2C"); };
  return url(once) + " 1x, " + url(twice) + " 2x";
}

// The item's link (or, for an item without one, its button or its name): its bullet, its
// picture and its text.
function menuLinkTag(item, branch, n) {
  var inner = "";
  if (!menuBlank(item.menuBullet)) {
    var bullet = item.expanded && branch && !menuBlank(item.expandedBullet) ? item.expandedBullet : item.menuBullet;
    inner += menuPictureTag(bullet, "bw-u", "");
  }
  if (!menuBlank(item.menuPic)) {
    inner += menuPictureTag(item.menuPic, "bw-p", item.bwNameFrom == "picture" ? item.bwName : "");
  }
  inner += item.menuText;
  var attrs = menuTitleAttr(item) + (item.bwNameFrom == "label" || item.bwNameFrom == "tip" ? ' aria-label="' + menuAttr(item.bwName) + '"' : "");
  var cls = "bw-a" + menuFont(item);
  if (item === menuCurrentItem) attrs += ' aria-current="page"';
  var link = item.menuLink != "";
  if (link) {
    attrs = ' href="' + menuAttr(menuAddress(item.menuLink)) + '"' +
            (item.menuLinkTarget != "" ? ' target="' + menuAttr(item.menuLinkTarget) + '"' : "") + attrs;
  }
  if (menuTreeKeys) {
    attrs += ' role="treeitem" aria-level="' + (item.bwDepth + 1) + '" aria-setsize="' + item.bwSize + '" aria-posinset="' +
             item.bwPos + '"' + (branch ? ' aria-expanded="' + item.expanded + '"' : "") + ' tabindex="' +
             (item === menuFocusItem ? "0" : "-1") + '"';
    return '<a class="' + cls + '"' + attrs + '>' + inner + '</a>';
  }
  if (link) return '<a class="' + cls + '"' + attrs + '>' + inner + '</a>';
  // A branch without a link opens and closes from its text too: sign and text are one button.
  if (branch) return '<button type="button" class="bw-s bw-t ' + cls + '"' + menuToggleAttrs(item, n) + attrs + '>' + inner + '</button>';
  return '<span class="' + cls + '"' + attrs + '>' + inner + '</span>';
}

// What a branch's button tells: whether its branch is open, and the list it opens once that has
// been drawn.
function menuToggleAttrs(item, n) {
  return ' aria-expanded="' + item.expanded + '"' + (item.expanded ? ' aria-controls="bw-g' + n + '"' : "");
}

// The markup of a list of items, at depth (0 for the top list); a sub-list carries its branch's
// number.
var menuRowCount = 0;
function menuList(items, depth, n) {
  var rows = menuRowCount, s = "";
  for (var i = 0; i < items.length; i++) s += menuItem(items[i], i, items.length, depth);
  rows = menuRowCount - rows;
  var start = '<ul class="bw-l' + (depth > 0 && rows >= menuLongList ? menuSizeClass(rows) : "") + '"';
  if (n != null) start += ' id="bw-g' + n + '"';
  if (menuTreeKeys) start += depth == 0 ? ' role="tree" aria-label="' + menuAttr(menuLabel()) + '"' : ' role="group"';
  return start + '>' + s + '</ul>';
}

// The class of a long sub-list that shows count rows, its own and those of its open branches. The browser lays out and paints such a list only
// when it comes near the window (which makes the first draw of a long menu many times faster)
// and, until then, takes it for as high as rows of one line would be: about the next power of
// two of its rows, so that a few rules serve every list. (The estimate is not made to remember
// the list's real height: in the engine of Qt 6.4 that makes the page report errors of its
// resize observers.) Shorter lists are laid out at once.
var menuLongList = 50;
var menuSizeClasses = new Object();
function menuSizeClass(count) {
  var k = 0;
  while ((1 << k) < count && k < 20) k++;
  var c = menuSizeClasses[k];
  if (c != null) return c;
  var rule = menuRule("#tree .bw-z" + k);
  c = "";
  if (rule != null) {
    rule.style.cssText = "content-visibility:auto;contain-intrinsic-size:calc(" + (0.75 * (1 << k)) + " * max(var(--bw-target),1.6em))";
    c = " bw-z" + k;
  }
  return menuSizeClasses[k] = c;
}

function menuItem(item, i, size, depth) {
  menuRowCount++;
  item.bwDepth = depth;
  item.bwPos = i + 1;
  item.bwSize = size;
  menuNaming(item, i + 1);
  var branch = item.subMenu.length > 0;
  var s = '<li class="bw-i';
  var n = -1;
  if (branch) {
    n = item.bwN != null ? item.bwN : (item.bwN = menuBranches.length);
    menuBranches[n] = item;
    s += item.expanded ? " bw-branch bw-open" : " bw-branch";
  }
  if (item === menuCurrentItem) s += " bw-current";
  else if (item.bwAncestor) s += " bw-ancestor";
  s += '"';
  if (branch) s += ' id="bw-i' + n + '"';
  if (menuTreeKeys) s += ' role="none"';
  s += '>';
  var link = menuLinkTag(item, branch, n);
  if (branch && menuTreeKeys) s += '<span class="bw-s" aria-hidden="true"></span>';
  else if (branch && link.indexOf("<button") != 0)
    s += '<button type="button" class="bw-s"' + menuToggleAttrs(item, n) + ' aria-label="' + menuAttr(item.bwName) + '"></button>';
  s += link;
  if (branch && item.expanded) s += menuList(item.subMenu, depth + 1, n);
  return s + '</li>';
}

// The tree's label, which names the menu; "Menu" for a tree without one.
function menuLabel() {
  var label = menuBase.label != null ? menuTrim(menuBase.label) : "";
  return label != "" ? label : "Menu";
}

// The rules every menu of this look shares. The colours are custom properties, set where they
// weigh nothing (:where), so that any rule of the site's own for #tree wins.
function menuBaseRules() {
  var rules = [
    ":where(#tree){--bw-target:max(24px,1.5em);--bw-lines:rgba(128,128,128,.55);--bw-sign:currentColor;--bw-current:currentColor;" +
      "--bw-current-back:rgba(0,0,0,.06);--bw-hover-back:rgba(0,0,0,.04);--bw-focus:#0b57d0}",
    "@media (prefers-color-scheme:dark){:where(#tree){--bw-current-back:rgba(255,255,255,.12);" +
      "--bw-hover-back:rgba(255,255,255,.08);--bw-focus:#a8c7fa}}",
    "#tree .bw-l{display:block;list-style:none;margin:0;padding:0;min-width:0;overflow-wrap:anywhere}",
    "#tree .bw-l .bw-l{margin-inline-start:calc(var(--bw-target)/2);padding-inline-start:0}",
    "#tree .bw-i{display:grid;grid-template-columns:var(--bw-target) minmax(0,1fr);margin:0;padding:0}",
    "#tree .bw-i:not(.bw-open)>.bw-l{display:none}",
    "#tree .bw-i>.bw-l{grid-column:1/-1}",
    // The sign: a triangle drawn with borders in the sign's colour, pointing along the line,
    // and down once its branch is open.
    "#tree .bw-s{grid-column:1;display:flex;align-items:center;justify-content:center;box-sizing:border-box;" +
      "min-width:var(--bw-target);min-height:var(--bw-target);margin:0;padding:0;border:0;background:none;" +
      "color:var(--bw-sign);font:inherit;cursor:pointer}",
    "#tree .bw-s::before{content:\"\";flex:none;width:0;height:0;border-block:.3125em solid transparent;" +
      "border-inline-start:.4375em solid var(--bw-sign)}",
    "#tree .bw-open>.bw-s::before{transform:rotate(90deg)}",
    "#tree .bw-rtl .bw-open>.bw-s::before{transform:rotate(-90deg)}",
    // A branch without a link is one button, sign and text, the sign in a box as wide as the
    // column of the signs.
    "#tree .bw-i>.bw-t{grid-column:1/-1;display:flex;align-items:flex-start;justify-content:flex-start;text-align:start}",
    "#tree .bw-i>.bw-t::before{margin:calc((var(--bw-target) - .625em)/2 - .1875em) calc((var(--bw-target) - .4375em)/2);" +
      "margin-inline-end:calc((var(--bw-target) - .4375em)/2 + .5625em)}",
    "#tree .bw-a{grid-column:2;display:block;box-sizing:border-box;min-height:var(--bw-target);margin:0;" +
      "padding:.1875em .375em;border:0;border-inline-start:.1875em solid transparent;color:var(--bw-text);" +
      "text-decoration:none;font:inherit;line-height:inherit;letter-spacing:inherit;word-spacing:inherit}",
    "#tree .bw-i>.bw-t{padding-inline-start:0;border:0}",
    "#tree a.bw-a:hover,#tree .bw-t:hover{color:var(--bw-hover);background:var(--bw-hover-back);text-decoration:underline}",
    "#tree .bw-i.bw-ancestor>.bw-a{font-weight:600}",
    "#tree .bw-i.bw-current>.bw-a{font-weight:700;background:var(--bw-current-back);border-inline-start-color:var(--bw-current)}",
    "#tree .bw-u,#tree .bw-p{vertical-align:middle;border:0;max-width:100%}",
    // A bullet has a box of its own, which its picture fills no larger than it is: the row does
    // not move when the picture arrives.
    "#tree .bw-u{width:1.25em;height:1.25em;object-fit:scale-down;margin-inline-end:.25em}",
    "#tree .bw-a:focus{outline:none}",
    "#tree .bw-a:focus-visible,#tree .bw-s:focus-visible{outline:2px solid var(--bw-focus);outline-offset:-2px}",
    "#tree .bw-lines .bw-l{border-inline-start:1px solid var(--bw-lines)}",
    "@media (pointer:coarse){:where(#tree){--bw-target:max(44px,1.5em)}}",
    // High contrast: the system's colours, which the page's scheme does not reach.
    "@media (forced-colors:active){#tree .bw-s::before{forced-color-adjust:none;border-inline-start-color:ButtonText}" +
      "#tree .bw-i.bw-current>.bw-a{border-inline-start-color:Highlight}" +
      "#tree .bw-lines .bw-l{border-inline-start-color:CanvasText}" +
      "#tree .bw-a:focus-visible,#tree .bw-s:focus-visible{outline-color:Highlight}}"];
  for (var i = 0; i < rules.length; i++) menuAddRule(rules[i]);
}

//@ body.js: // The item that links to this page. @@ // The container is a tree, named
//@ body.js: // The script element of the body part while it runs @@ // The container: the page's element
//@ body.js: // Opens every item on the way to item @@ // The menu of an old browser

// The container: the page's element "tree", else a new block where this script stands. The menu
// is named by the tree's label, and so is the navigation it is: the page's own that holds it
// (which keeps a name of its own, naming the list instead), or the container, made one.
function menuMakeContainer(script) {
  var tree = document.getElementById("tree");
  if (tree == null) {
    tree = document.createElement("div");
    tree.id = "tree";
    menuPlace(tree, script);
  }
  return tree;
}

function menuPresent(tree, shown) {
  var named = tree.bwNamed;
  if (named != null) {
    named.removeAttribute("aria-label");
    if (named === tree) tree.removeAttribute("role");
    tree.bwNamed = null;
  }
  if (!shown) return;
  // The page's own navigation that holds the menu takes its name, unless it has one; a tree is
  // a navigation too, named like it.
  var nav = tree.closest ? tree.closest("nav,[role=navigation]") : null;
  if (nav != null && nav !== tree && (nav.hasAttribute("aria-label") || nav.hasAttribute("aria-labelledby"))) {
    if (!menuTreeKeys) tree.firstChild.setAttribute("aria-label", menuLabel());
    return;
  }
  named = nav || tree;
  if (named === tree && tree.nodeName.toUpperCase() != "NAV") tree.setAttribute("role", "navigation");
  named.setAttribute("aria-label", menuLabel());
  tree.bwNamed = named;
}

// Marks the ancestors of the current page's item.
function menuMarkAncestors(items, item) {
  for (var i = 0; i < items.length; i++) {
    items[i].bwAncestor = false;
    if (menuMarkAncestors(items[i].subMenu, item) || items[i] === item) items[i].bwAncestor = items[i] !== item;
  }
  for (var j = 0; j < items.length; j++) if (items[j].bwAncestor || items[j] === item) return true;
  return false;
}

// Draws the whole menu as one text put into the page at once.
function refreshTree() {
  var tree = menuContainer;
  menuCurrentItem = menuFindCurrent(menuBase.menuItems);
  menuOpenTo(menuBase.menuItems, menuCurrentItem);
  menuMarkAncestors(menuBase.menuItems, menuCurrentItem);
  if (menuFocusItem == null) menuFocusItem = menuCurrentItem || menuBase.menuItems[0] || null;
  menuRtl = window.getComputedStyle && getComputedStyle(tree).direction == "rtl";
  var markup = menuBase.menuItems.length > 0 ? menuList(menuBase.menuItems, 0, null) : "";
  var lists = (menuBase.useTreelines ? " bw-lines" : "") + (menuRtl ? " bw-rtl" : "");
  if (lists != "") markup = markup.replace('<ul class="bw-l"', '<ul class="bw-l' + lists + '"');
  // A published page's list, laid out as these rows are, makes room for them (see site.css).
  if (tree.classList) tree.classList.remove("bw-static");
  tree.innerHTML = markup;
  menuPresent(tree, markup != "");
  menuShowCurrent();
  return true;
}

// Scrolls the current page's item into view inside the container that scrolls the menu, when
// one does; the page itself is never scrolled. The browser scrolls it there itself, since long
// lists above it may not be laid out yet, and the page is put back where it was.
function menuShowCurrent() {
  if (menuCurrentItem == null || !window.getComputedStyle) return;
  var row = menuRowOf(menuCurrentItem);
  if (row == null || !row.firstElementChild.scrollIntoView) return;
  for (var box = menuContainer; box != null && box !== document.body && box !== document.documentElement; box = box.parentElement) {
    var overflow = getComputedStyle(box).overflowY;
    if ((overflow == "auto" || overflow == "scroll") && box.scrollHeight > box.clientHeight) {
      var x = window.pageXOffset, y = window.pageYOffset;
      row.firstElementChild.scrollIntoView({block: "center", inline: "nearest"});
      if (window.pageXOffset != x || window.pageYOffset != y) window.scrollTo(x, y);
      return;
    }
  }
}

// The li of a drawn item: found through its link's current-page mark, or, for a branch, its number.
function menuRowOf(item) {
  if (item === menuCurrentItem) {
    var marked = menuContainer.querySelector('[aria-current="page"]');
    return marked != null ? marked.parentNode : null;
  }
  return item.bwN != null ? document.getElementById("bw-i" + item.bwN) : null;
}

function menuItemOfRow(li) {
  return li != null && li.id.indexOf("bw-i") == 0 ? menuBranches[parseInt(li.id.substring(4), 10)] : null;
}

// Opens or closes a drawn branch in place: its list is built the first time it opens.
function menuToggle(li) {
  var item = menuItemOfRow(li);
  if (item == null) return;
  item.expanded = !item.expanded;
  var n = item.bwN;
  var group = document.getElementById("bw-g" + n);
  if (item.expanded && group == null) li.insertAdjacentHTML("beforeend", menuList(item.subMenu, item.bwDepth + 1, n));
  li.className = li.className.replace(/ bw-open/g, "") + (item.expanded ? " bw-open" : "");
  for (var c = li.firstElementChild; c != null && c.nodeName.toUpperCase() != "UL"; c = c.nextElementSibling) {
    if (c.getAttribute("aria-expanded") == null) continue;
    c.setAttribute("aria-expanded", "" + item.expanded);
    if (!menuTreeKeys) c.setAttribute("aria-controls", "bw-g" + n);
  }
  if (!menuBlank(item.expandedBullet)) {
    var bullet = li.querySelector(".bw-a>.bw-u");
    var image = item.expanded ? item.expandedBullet : item.menuBullet;
    if (bullet != null) {
      var dense = menuDense["=" + image.bwSrc];
      bullet.src = image.src;
      if (dense != null) bullet.setAttribute("srcset", menuSrcset(image.bwSrc, dense).replace(/&amp;/g, "&"));
      else bullet.removeAttribute("srcset");
    }
  }
  menuRemember(item);
}

function menuOnClick(e) {
  var target = e.target;
  var sign = target.closest ? target.closest(".bw-s,a.bw-a:not([href])") : null;
  if (sign == null || !menuContainer.contains(sign)) return;
  var li = sign.parentNode;
  if (li.className.indexOf("bw-branch") < 0) return;
  menuToggle(li);
  if (menuTreeKeys) menuFocus(li.querySelector(".bw-a"));
  if (e.preventDefault) e.preventDefault();
}

// The picture of an item with a picture for the pointer swaps while the pointer is over it.
function menuOnHover(e, over) {
  var a = e.target.closest ? e.target.closest(".bw-a") : null;
  if (a == null || (e.relatedTarget != null && a.contains(e.relatedTarget))) return;
  var pic = a.querySelector(".bw-p");
  if (pic == null) return;
  var item = menuItemByLink(a);
  if (item == null || menuBlank(item.menuPicOver)) return;
  pic.src = (over ? item.menuPicOver : item.menuPic).src;
}

// The item whose link is a: walked from the top list down the items' places.
function menuItemByLink(a) {
  var way = new Array();
  for (var li = a.parentNode; li != null && li !== menuContainer; li = li.parentNode)
    if (li.nodeName.toUpperCase() == "LI") way.unshift(li);
  var items = menuBase.menuItems, item = null;
  for (var i = 0; i < way.length; i++) {
    var pos = 0;
    for (var c = way[i].previousElementSibling; c != null; c = c.previousElementSibling) pos++;
    item = items[pos];
    if (item == null) return null;
    items = item.subMenu;
  }
  return item;
}

// The tree items that show, in order: those in no closed branch. Told from the classes, so that
// a key press lays out no long list that waits for it.
function menuVisible() {
  var all = menuContainer.querySelectorAll('[role="treeitem"]'), shown = new Array();
  for (var i = 0; i < all.length; i++)
    if (all[i].parentNode.parentNode.closest(".bw-i:not(.bw-open)") == null) shown[shown.length] = all[i];
  return shown;
}

function menuFocus(anchor) {
  if (anchor == null) return;
  var old = menuContainer.querySelector('[role="treeitem"][tabindex="0"]');
  if (old != null && old !== anchor) old.setAttribute("tabindex", "-1");
  anchor.setAttribute("tabindex", "0");
  anchor.focus({preventScroll: true});
  menuScrollNearest(anchor);
}

// Brings a row into view inside the container that scrolls the menu, or else the page, no
// further than needed.
function menuScrollNearest(anchor) {
  if (anchor.scrollIntoView) anchor.scrollIntoView({block: "nearest", inline: "nearest"});
}

// The tree's keys. Left and Right follow the page's direction.
var menuTyped = "";
var menuTypedAt = 0;
function menuOnKey(e) {
  var a = e.target;
  if (!menuTreeKeys || a.getAttribute("role") != "treeitem" || e.altKey || e.ctrlKey || e.metaKey) return;
  var key = e.key, li = a.parentNode, branch = li.className.indexOf("bw-branch") >= 0;
  var open = li.className.indexOf("bw-open") >= 0;
  if (menuRtl && key == "ArrowLeft") key = "ArrowRight";
  else if (menuRtl && key == "ArrowRight") key = "ArrowLeft";
  var shown = menuVisible(), at = shown.indexOf(a), next = null;
  if (key == "ArrowDown") next = shown[at + 1];
  else if (key == "ArrowUp") next = shown[at - 1];
  else if (key == "Home") next = shown[0];
  else if (key == "End") next = shown[shown.length - 1];
  else if (key == "ArrowRight") {
    if (branch && !open) menuToggle(li);
    else if (branch) next = shown[at + 1];
  } else if (key == "ArrowLeft") {
    if (branch && open) menuToggle(li);
    else {
      var up = li.parentNode.parentNode;
      if (up != null && up.nodeName.toUpperCase() == "LI") next = up.querySelector(".bw-a");
    }
  } else if (key == "Enter" && !a.hasAttribute("href")) {
    if (branch) menuToggle(li);
  } else if (key == " " || key == "Spacebar") {
    a.click();
  } else if (key == "*") {
    for (var s = li.parentNode.firstElementChild; s != null; s = s.nextElementSibling)
      if (s.className.indexOf("bw-branch") >= 0 && s.className.indexOf("bw-open") < 0) menuToggle(s);
  } else if (key.length == 1 && /\S/.test(key)) {
    next = menuByTyping(shown, at, key.toLowerCase());
  } else return;
  if (next != null) menuFocus(next);
  e.preventDefault();
}

// The tree item that the letters typed so far lead to, from the one after the focus item on,
// wrapping round; a pause of a second starts over.
function menuByTyping(shown, at, letter) {
  var now = new Date().getTime();
  menuTyped = (now - menuTypedAt > 1000 ? "" : menuTyped) + letter;
  menuTypedAt = now;
  var start = menuTyped.length == 1 ? 1 : 0;
  for (var k = start; k < shown.length + start; k++) {
    var a = shown[(at + k) % shown.length];
    if (menuTrim(a.textContent || a.getAttribute("aria-label") || "").toLowerCase().indexOf(menuTyped) == 0) return a;
  }
  return null;
}

function menuStartIn(script) {
  menuBaseRules();
  menuContainer = menuMakeContainer(script);
  for (var i = 0; menuBase.dense != null && i < menuBase.dense.length; i++) {
    var src = menuBase.dense[i];
    menuDense["=" + menuAttr(menuAddress(src))] = menuAttr(menuAddress(src.replace(/(\.[^.\/]*)$/, "@2x$1")));
  }
  menuRecall();
  refreshTree();
  menuContainer.addEventListener("click", menuOnClick, false);
  menuContainer.addEventListener("keydown", menuOnKey, false);
  menuContainer.addEventListener("mouseover", function (e) { menuOnHover(e, true); }, false);
  menuContainer.addEventListener("mouseout", function (e) { menuOnHover(e, false); }, false);
  // A page that opens the menu at its own entry with expandTreeItem after this script has run
  // gets the menu drawn again once it is parsed.
  var drawn = menuObject.expands;
  if (document.readyState == "loading")
    document.addEventListener("DOMContentLoaded", function () { if (menuObject.expands != drawn) refreshTree(); }, false);
}

if (document.getElementById && document.createElement && window.addEventListener && document.querySelector) {
  var script = menuScriptElement();
  if (document.body == null) document.addEventListener("DOMContentLoaded", function () { menuStartIn(script); }, false);
  else menuStartIn(script);
}

window.refreshTree = function () { return menuContainer != null && refreshTree(); };
})();
