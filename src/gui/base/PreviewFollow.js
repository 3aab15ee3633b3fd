// The preview pane's side of the outline and the preview following each other. The editor puts
// this script into the preview page only; exported and published pages never carry it. It works
// on what the menu's runtime already offers: the item objects under menuBase, and in the Classic
// look the item number of each drawn row (itemsPtr, the pictures named "imageNum" + n).
//
// An item is named by its place: its position in menuBase.menuItems, then in each subMenu down to
// it, which the editor computes from the document the same way.
//
// - bwPreview.show(place) opens the branches on the item's way, marks its row and scrolls it
//   into view; the menu is not drawn again.
// - A click on an item (no Ctrl or Command key held) is told to the editor on the console as
//   "branchwork:select " and the place ("0.3.1"), and follows no link; the menu still opens and
//   closes its branches as it would. With Ctrl or Command held the click is the page's own.
(function () {
  if (window.bwPreview) return;
  var markName = "data-bw-preview-mark";
  var marked = null;
  var place = null;
  var ruled = false;

  function site() {
    return document.querySelector("#tree ul.bw-l") != null;
  }

  // The mark is drawn by a rule of its own, set through the style sheet's object model so that
  // a page under a policy without inline styles shows it too; it looks like neither the
  // pointer's hover nor the current page's mark.
  function rule() {
    if (ruled || !document.head) return;
    ruled = true;
    var sheet = document.createElement("style");
    document.head.appendChild(sheet);
    try {
      sheet.sheet.insertRule("[" + markName + "]{outline:2px dashed #c05800 !important;outline-offset:-2px !important;" +
                             "background-color:rgba(255,190,60,0.35) !important}", 0);
    } catch (e) {
    }
  }

  // The element that stands for the item at place, its way opened; null when there is none.
  function classicRow(path) {
    if (typeof menuBase != "object" || typeof itemsPtr == "undefined") return null;
    var items = menuBase.menuItems, item = null;
    for (var i = 0; i < path.length; i++) {
      item = items[path[i]];
      if (item == null || itemsPtr[item.bwNum] !== item) return null;
      if (i < path.length - 1 && !item.expanded) window.menuItemClick(item.bwNum);
      items = item.subMenu;
    }
    if (item == null) return null;
    var pic = document.images["imageNum" + item.bwNum];
    if (pic == null) return null;
    var row = pic.parentNode;
    return ("" + row.className).indexOf("bwr") == 0 ? row : row.parentNode;
  }

  function siteRow(path) {
    var list = document.querySelector("#tree ul.bw-l"), li = null;
    for (var i = 0; i < path.length; i++) {
      li = list != null ? list.children[path[i]] : null;
      if (li == null) return null;
      if (i < path.length - 1) {
        if (!/\bbw-open\b/.test(li.className)) {
          var sign = li.querySelector(":scope>.bw-s");
          if (sign == null) return null;
          sign.click();
        }
        list = li.querySelector(":scope>ul");
      }
    }
    return li == null ? null : li.querySelector(":scope>.bw-a");
  }

  function mark(row) {
    if (marked != null && marked !== row) marked.removeAttribute(markName);
    marked = row;
    if (row != null) row.setAttribute(markName, "");
  }

  function show(path) {
    rule();
    place = path;
    var row = path.length == 0 ? null : site() ? siteRow(path) : classicRow(path);
    mark(row);
    if (row != null && row.scrollIntoView) row.scrollIntoView({block: "nearest", inline: "nearest"});
    return row != null;
  }

  // The place of the item that a click in the menu hit, or null.
  function classicPlace(target) {
    var row = target;
    while (row != null && row.nodeType == 1 && ("" + row.className).indexOf("bwr") != 0) row = row.parentNode;
    if (row == null || row.nodeType != 1) return null;
    var pic = row.querySelector('img[name^="imageNum"]');
    var item = pic != null ? itemsPtr[parseInt(pic.name.substring(8), 10)] : null;
    return item != null ? find(menuBase.menuItems, item) : null;
  }

  function find(items, item) {
    for (var i = 0; i < items.length; i++) {
      if (items[i] === item) return [i];
      var below = find(items[i].subMenu, item);
      if (below != null) return [i].concat(below);
    }
    return null;
  }

  function sitePlace(target) {
    var path = [];
    for (var li = target.closest("li.bw-i"); li != null; li = li.parentNode.closest("li.bw-i")) {
      var pos = 0;
      for (var c = li.previousElementSibling; c != null; c = c.previousElementSibling) pos++;
      path.unshift(pos);
    }
    return path.length > 0 ? path : null;
  }

  window.addEventListener("click", function (e) {
    if (!e.isTrusted || e.ctrlKey || e.metaKey || e.button != 0) return;
    var tree = document.getElementById("tree");
    if (tree == null || typeof menuBase != "object" || !(e.target instanceof Element) || !tree.contains(e.target)) return;
    var path = site() ? sitePlace(e.target) : classicPlace(e.target);
    if (path == null) return;
    e.preventDefault();
    console.log("branchwork:select " + path.join("."));
    // Opening or closing a row may draw it again, without its mark.
    setTimeout(function () { if (place != null && place.join(".") == path.join(".")) show(place); }, 0);
  }, true);

  window.bwPreview = {show: show};
})();
