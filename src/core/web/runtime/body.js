// The body part of the menu runtime. It runs where the page places it, after the script data
// has built menuBase, and draws the menu: dynamically into a positioned container that is
// redrawn on clicks, or, in old browsers and when the tree asks for it, as a static list.
//
// Markup of the dynamic menu: the container "tree" holds one block per visible item (a row,
// H high, in normal flow) and, after the row of an open item, a group block with the rows of
// its sub-items. Every box of a row is positioned absolutely inside the row, so a row's markup
// depends only on its item and its item number, and opening or closing an item touches only
// that item's row, the group below it and the numbers of the rows after it.

// Item number -> item object, for the items drawn by the last redraw or click.
var itemsPtr = new Array();
// Drawing state.
var menuItemNum = 0;
var menuMarkup = "";
var menuP = 0;
var menuL = 0;
// Whether every row element and picture of itemsPtr is known to its item (see menuBind).
var menuRowsBound = false;
var menuListening = false;
var menuResizeState = 0;

// Whether an image object stands for "no image".
function menuBlank(image) {
  return image == trans2x2 || image.src == trans2x2.src;
}

// A text as an attribute value (without the quotes).
function menuAttr(text) {
  text = "" + text;
  if (!/[&"<>]/.test(text)) return text;
  return text.replace(/&/g, "&amp;").replace(/"/g, "&quot;").replace(/</g, "&lt;").replace(/>/g, "&gt;");
}

// The escaped source of an image object, kept on the object.
function menuSrc(image) {
  if (image.bwFor != image.src) {
    image.bwFor = image.src;
    image.bwSrc = menuAttr(image.src);
  }
  return image.bwSrc;
}

// An image positioned inside its box.
function menuImg(image, left, top, width, height) {
  return '<img class="bwi" src="' + menuSrc(image) + '" style="left:' + left + 'px;top:' + top +
         'px;width:' + width + 'px;height:' + height + 'px">';
}

// The start tag of one of an item's anchors, which is also the box it stands in. toggle marks
// the anchors whose link preference is off (plus/minus sign and bullet).
function menuAnchor(item, kind, left, top, width, height) {
  var s = '<a class="bwb ' + kind + '" style="left:' + left + 'px;top:' + top + 'px;';
  if (width != null) s += 'width:' + width + 'px;';
  return s + 'height:' + height + 'px"' + item.bwLink + '>';
}

// href, target and title of an item's anchors.
function menuLinkAttrs(item) {
  var s = ' href="' + (item.menuLink == "" ? "#" : menuAttr(item.menuLink)) + '"';
  if (item.menuLinkTarget != "") s += ' target="' + menuAttr(item.menuLinkTarget) + '"';
  if (item.menuDescription != "") s += ' title="' + menuAttr(item.menuDescription) + '"';
  return s;
}

function menuSizes() {
  var H = menuBase.itemHeight;
  menuP = Math.round(pmPercent / 100 * H);
  menuL = Math.round((H - menuP) / 2);
}

function menuConnectors() {
  return menuBase.usePlusMinus || menuBase.useTreelines;
}

// The boxes of one row, positioned inside the row: connector column, ancestor columns,
// bullet, picture and text.
function menuRowInner(item, n) {
  var b = menuBase, H = b.itemHeight, P = menuP, L = menuL;
  var X = b.treeLeft + item.bwDepth * H;
  var s = "";
  if (menuConnectors()) {
    if (item.subMenu.length > 0 && b.usePlusMinus) {
      var vLine = !menuBlank(b.vLineIcon);
      if (!item.bwFirst && vLine) s += menuImg(b.vLineIcon, X + L, 0, P, L);
      s += menuAnchor(item, "bwt bwm", X, L, H, P) +
           menuImg(item.expanded ? b.minusIcon : b.plusIcon, L, 0, P, P);
      if (!menuBlank(b.hLineIcon)) s += menuImg(b.hLineIcon, L + P, 0, L, P);
      s += '</a>';
      if (!item.bwLast && vLine) s += menuImg(b.vLineIcon, X + L, L + P, P, L);
    } else {
      var joint = item.bwFirst ? (b.menuItems.length > 1 ? b.topJointIcon : trans2x2)
                               : (item.bwLast ? b.endJointIcon : b.midJointIcon);
      if (!menuBlank(joint)) s += menuImg(joint, X, 0, H, H);
    }
    s += item.bwAnc;
    X += H;
  }
  if (!menuBlank(item.menuBullet)) {
    var bullet = (item.expanded && !menuBlank(item.expandedBullet)) ? item.expandedBullet : item.menuBullet;
    var w = bullet.width, h = bullet.height;
    s += menuAnchor(item, "bwt bwu", X + Math.round((H - w) / 2), Math.round((H - h) / 2), H, H) +
         (b.stretchBullets ? menuImg(bullet, 0, 0, H, H) : menuImg(bullet, 0, 0, w, h)) + '</a>';
    X += H;
  }
  X += 2;
  s += menuAnchor(item, "bwp", X, 0, null, H) + '<img class="bwi" name="imageNum' + n + '" src="' +
       menuSrc(item.menuPic) + '"></a>';
  if (item.menuText != "") {
    s += menuAnchor(item, "bwx", X, 0, null, H) + '<font';
    if (item.menuTextFont != "") s += ' style="font-family:' + menuAttr(item.menuTextFont) + '"';
    if (item.menuTextSize != "") s += ' size="' + menuAttr(item.menuTextSize) + '"';
    if (item.menuTextColor != "") s += ' color="' + menuAttr(item.menuTextColor) + '"';
    s += '>' + item.menuText + '</font></a>';
  }
  return s;
}

// The ancestor column that an item leaves for the rows of its sub-items.
function menuColumn(item) {
  var b = menuBase;
  if (item.bwLast || menuBlank(b.vLineIcon)) return "";
  return menuImg(b.vLineIcon, b.treeLeft + item.bwDepth * b.itemHeight + menuL, 0, menuP, b.itemHeight);
}

// Draws an array of items and their open sub-items into menuMarkup, numbering them from
// menuItemNum and listing them in drawn.
function menuDraw(items, depth, anc, drawn) {
  var last = items.length - 1;
  for (var i = 0; i <= last; i++) {
    var item = items[i];
    item.bwDepth = depth;
    item.bwFirst = (depth == 0 && i == 0);
    item.bwLast = (i == last);
    item.bwAnc = anc;
    item.bwLink = menuLinkAttrs(item);
    item.bwRow = null;
    if (document.layers) item.picPtr = "null";
    var n = menuItemNum++;
    item.bwNum = n;
    drawn[drawn.length] = item;
    menuMarkup += '<div class="bwr">' + menuRowInner(item, n) + '</div>';
    if (item.expanded && item.subMenu.length > 0) {
      menuMarkup += '<div class="bwg">';
      menuDraw(item.subMenu, depth + 1, menuConnectors() ? anc + menuColumn(item) : anc, drawn);
      menuMarkup += '</div>';
    }
  }
}

// Puts the markup into the container with whatever the browser offers.
function menuPaint(markup) {
  if (document.getElementById) {
    var tree = document.getElementById("tree");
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
  menuItemNum = 0;
  menuMarkup = "";
  menuSizes();
  itemsPtr = new Array();
  menuDraw(menuBase.menuItems, 0, "", itemsPtr);
  if (menuMarkup != "") menuMarkup = '<div class="bws" style="top:' + menuBase.treeTop + 'px">' + menuMarkup + '</div>';
  menuPaint(menuMarkup);
  menuItemNum = 0;
  menuMarkup = "";
  menuRowsBound = false;
  menuListen();
  return true;
}

// Whether the browser can change parts of the drawn menu; otherwise clicks redraw it whole.
function menuCanUpdate() {
  if (document.layers || !document.getElementById) return false;
  var tree = document.getElementById("tree");
  return tree != null && tree.insertAdjacentHTML != null && tree.getElementsByClassName != null;
}

// The picture image of a row.
function menuPicOf(row) {
  for (var c = row.lastChild; c != null; c = c.previousSibling)
    if (c.className == "bwb bwp") return c.firstChild;
  return null;
}

function menuBindRows(rows, items) {
  for (var i = 0; i < items.length && i < rows.length; i++) {
    var item = items[i];
    item.bwRow = rows[i];
    rows[i].bwItem = item;
    item.bwPic = menuPicOf(rows[i]);
  }
}

// Joins every drawn row to its item, once after a redraw, when the first click or pointer
// movement needs it.
function menuBind() {
  if (menuRowsBound) return;
  menuBindRows(document.getElementById("tree").getElementsByClassName("bwr"), itemsPtr);
  menuRowsBound = true;
}

// Opens or closes the item with item number n.
function menuItemClick(n) {
  var item = itemsPtr[n];
  if (item == null) return false;
  item.expanded = !item.expanded;
  if (!menuCanUpdate()) {
    refreshTree();
    return false;
  }
  menuBind();
  menuSizes();
  var row = item.bwRow;
  var from = n + 1;
  var group = row.nextSibling;
  if (group != null && group.className == "bwg") {
    var end = from;
    while (end < itemsPtr.length && itemsPtr[end].bwDepth > item.bwDepth) end++;
    group.parentNode.removeChild(group);
    itemsPtr.splice(from, end - from);
  }
  if (item.expanded && item.subMenu.length > 0) {
    var drawn = new Array();
    menuItemNum = from;
    menuMarkup = "";
    menuDraw(item.subMenu, item.bwDepth + 1, menuConnectors() ? item.bwAnc + menuColumn(item) : item.bwAnc, drawn);
    row.insertAdjacentHTML("afterend", '<div class="bwg">' + menuMarkup + '</div>');
    menuBindRows(row.nextSibling.getElementsByClassName("bwr"), drawn);
    itemsPtr.splice.apply(itemsPtr, [from, 0].concat(drawn));
    menuItemNum = 0;
    menuMarkup = "";
  }
  // The rows after the change keep their markup; only their numbers move.
  for (var i = from; i < itemsPtr.length; i++) {
    var next = itemsPtr[i];
    if (next.bwNum == i) continue;
    next.bwNum = i;
    if (next.bwPic != null) next.bwPic.name = "imageNum" + i;
  }
  row.innerHTML = menuRowInner(item, n);
  item.bwPic = menuPicOf(row);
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
  if (pic != null) pic.src = image.src;
  return true;
}

// The anchor of a drawn item that an event happened in, or null.
function menuAnchorOf(node) {
  while (node != null && node.parentNode != null && node.parentNode.className != "bwr") node = node.parentNode;
  if (node == null || node.parentNode == null || node.nodeName.toUpperCase() != "A") return null;
  menuBind();
  return node;
}

function menuOnClick(e) {
  e = e || window.event;
  var anchor = menuAnchorOf(e.target || e.srcElement);
  if (anchor == null) return true;
  var item = anchor.parentNode.bwItem;
  if (item.subMenu.length > 0 && (anchor.className != "bwb bwp" && anchor.className != "bwb bwx" || item.menuLink == "")) {
    menuItemClick(item.bwNum);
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
  var item = anchor.parentNode.bwItem;
  if (!menuBlank(item.menuPicOver)) menuItemChange(item.bwNum, over ? item.menuPicOver : item.menuPic);
  return true;
}

// One set of handlers on the container serves every anchor of the menu.
function menuListen() {
  if (menuListening || document.layers || !document.getElementById) return;
  var tree = document.getElementById("tree");
  if (tree == null) return;
  tree.onclick = menuOnClick;
  tree.onmouseover = function (e) { return menuOnHover(e, true); };
  tree.onmouseout = function (e) { return menuOnHover(e, false); };
  menuListening = true;
}

// The static menu: one line per item, every item whether open or not.
function menuStaticLines(items, indent) {
  var s = "";
  for (var i = 0; i < items.length; i++) {
    var item = items[i];
    s += indent + '<font';
    if (item.menuTextColor != "") s += ' color="' + menuAttr(item.menuTextColor) + '"';
    if (item.menuTextSize != "") s += ' size="' + menuAttr(item.menuTextSize) + '"';
    s += '>';
    if (item.menuLink != "") {
      s += '<a href="' + menuAttr(item.menuLink) + '"';
      if (item.menuLinkTarget != "") s += ' target="' + menuAttr(item.menuLinkTarget) + '"';
      if (item.menuDescription != "") s += ' title="' + menuAttr(item.menuDescription) + '"';
      s += '>';
    }
    if (!menuBlank(item.menuBullet)) s += '<img src="' + menuSrc(item.menuBullet) + '" border="0">&nbsp;';
    s += menuBlank(item.menuPic) ? item.menuText : '<img src="' + menuSrc(item.menuPic) + '" border="0">';
    if (item.menuLink != "") s += '</a>';
    s += '</font><br>';
    s += menuStaticLines(item.subMenu, indent + "&nbsp;&nbsp;&nbsp;&nbsp;");
  }
  return s;
}

if (bVersion > 3 && !menuBase.staticTree) {
  document.write('<style type="text/css">' +
                 '#tree .bws{position:relative;margin:0;padding:0}' +
                 '#tree .bwr{position:relative;height:' + menuBase.itemHeight + 'px;margin:0;padding:0}' +
                 '#tree .bwg{margin:0;padding:0}' +
                 '#tree .bwb{position:absolute;display:block;margin:0;padding:0}' +
                 '#tree .bwx{white-space:nowrap}' +
                 '#tree .bwi{position:absolute;left:0;top:0;border:0;margin:0;padding:0}' +
                 '</style>');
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
} else {
  document.write(menuStaticLines(menuBase.menuItems, ""));
}
