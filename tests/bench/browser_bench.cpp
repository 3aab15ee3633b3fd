// Speed of the exported menu in the browser engine, in two parts (name one as the argument to
// run only that part), and a third run on its own:
// - "peers": the first draw, the time from navigation to a laid-out menu (and within it, to the
//   parsed document and to the load event) and to the first frame that shows it, and closing and
//   opening a branch, for menus of 1,000 and 5,000 text items with plus/minus signs and tree
//   lines, placed at Left and Top of the page and in the flow of the page, beside two widely used
//   tree scripts (jsTree and Fancytree, fetched from npm when the benchmark is built) showing the
//   same tree on the same engine in the same run; each figure is also given as a ratio to the
//   faster of the two.
// - "literal": opening and closing a branch of a 1,000-item menu with bullets and pictures, and
//   the first draw of 1,000 and 5,000 such items, beside a literal full rebuild of the same
//   menu's markup (about 20 elements and 11 images per item, rebuilt whole on every click).
// - "chromium" (only when named): the Classic and the Site look beside the peers at 1,000, 5,000
//   and 20,000 items in Debian's Chromium, the browser visitors use, driven from outside through
//   a client fetched from npm when the benchmark is built (see chromium/menu_bench.mjs).
#include "support/QtEnvironment.h"
#include "support/MediaLibrary.h"
#include "support/TreeBuilder.h"
#include "core/web/modExport.h"
#include "core/base/Prompts.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

using namespace TreeBuilder;

namespace {

class ErrPrompts : public Prompts {
public:
  PromptAnswer Question(const std::string& text, PromptButtons, PromptIcon, const std::string&) override {
    std::cerr << text << "\n";
    return PromptAnswer::Cancel;
  }
  void Message(const std::string& text, PromptIcon, const std::string&) override { std::cerr << text << "\n"; }
  FileDialogResult OpenFileDialog(const FileDialogRequest&) override { return {}; }
  FileDialogResult SaveFileDialog(const FileDialogRequest&) override { return {}; }
  std::string PickFolder(const std::string&, const std::string&) override { return {}; }
};

QVariant Js(QWebEngineView& view, const QString& code) {
  QEventLoop loop;
  QVariant result;
  view.page()->runJavaScript(code, [&](const QVariant& v) {
    result = v;
    loop.quit();
  });
  QTimer::singleShot(120000, &loop, &QEventLoop::quit);
  loop.exec();
  return result;
}

bool Load(QWebEngineView& view, const std::string& file) {
  QEventLoop loop;
  bool ok = false;
  auto c = QObject::connect(&view, &QWebEngineView::loadFinished, [&](bool done) {
    ok = done;
    loop.quit();
  });
  QTimer::singleShot(60000, &loop, &QEventLoop::quit);
  view.load(QUrl::fromLocalFile(QString::fromStdString(file)));
  loop.exec();
  QObject::disconnect(c);
  return ok;
}

// A menu of about count items, all open unless asked: five top-level branches of equal size,
// each holding a fifth of the items in two levels below it, with texts and links, and with
// pictures, also bullets and mouse-over pictures. closedBranch, when given, is exported closed.
ItemPtr Menu(int count, bool pictures = true, int closedBranch = -1) {
  ItemPtr base = Base({{"UsePlusMinus", "True"}, {"UseTreelines", "True"}, {"Height", "18"}});
  int perBranch = count / 5 - 1, mids = 9, leaves = perBranch / mids - 1;
  auto item = [pictures](const std::string& text, bool link, bool open = true) {
    Values values{{"Text", text}, {"Opened", open ? "True" : "False"}, {"LinkURL", link ? text + ".html" : ""},
                  {"LinkToolTip", "Tip " + text}};
    if (pictures)
      values.insert(values.end(), {{"UseCollapsed", "True"}, {"Collapsed", "Bullet Icons\\ball.gif"}, {"UseMouseOut", "True"},
                                   {"MouseOut", "Menu Pictures\\pic.gif"}, {"UseMouseOver", "True"},
                                   {"MouseOver", "Menu Pictures\\over.gif"}});
    return Item(values);
  };
  for (int b = 0; b < 5; ++b) {
    ItemPtr branch = Add(base, item("Branch " + std::to_string(b), false, b != closedBranch));
    for (int m = 0; m < mids; ++m) {
      ItemPtr mid = Add(branch, item("Section " + std::to_string(m), false));
      for (int l = 0; l < leaves; ++l) Add(mid, item("Page " + std::to_string(l), true));
    }
  }
  return base;
}

// The literal drawing: every part a box of its own with its blank spacer images, inline
// handlers, and the whole menu rebuilt as one text on every click.
const char* kLiteral = R"JS(
window.literalNum = 0;
window.literalItems = [];
function literalBlank(image) { return image == trans2x2 || image.src == trans2x2.src; }
function literalAnchor(item, n, pref) {
  var s = '<a href="' + (item.menuLink == '' ? '#' : item.menuLink) + '"';
  if (item.menuLinkTarget != '') s += ' target="' + item.menuLinkTarget + '"';
  if (!literalBlank(item.menuPicOver))
    s += ' onmouseover="menuItemChange(' + n + ', itemsPtr[' + n + '].menuPicOver); return true"' +
         ' onmouseout="menuItemChange(' + n + ', itemsPtr[' + n + '].menuPic); return true"';
  if (item.subMenu.length > 0 && (!pref || item.menuLink == ''))
    s += ' onclick="literalClick(' + n + '); return false"';
  return s + '>';
}
function literalImg(image, w, h) {
  return '<img src="' + image.src + '" width="' + w + '" height="' + h + '" border="0">';
}
function literalBox(x, y, w, h, inner) {
  return '<div style="position:absolute;left:' + x + 'px;top:' + y + 'px;' + (w == null ? '' : 'width:' + w + 'px;') +
         'height:' + h + 'px">' + inner + '</div>';
}
function literalDraw(items, state) {
  var b = menuBase, H = b.itemHeight, P = Math.round(pmPercent / 100 * H), L = Math.round((H - P) / 2), conn = b.usePlusMinus || b.useTreelines;
  for (var i = 0; i < items.length; i++) {
    var item = items[i], n = window.literalNum, first = (n == 0 && state.stack.length == 0 && i == 0), last = (i == items.length - 1);
    var X = state.left, Y = state.top, s = '';
    if (conn) {
      if (item.subMenu.length > 0 && b.usePlusMinus) {
        s += literalBox(X, Y, H, L, first ? literalImg(trans2x2, H, L)
             : literalImg(trans2x2, L, L) + literalImg(b.vLineIcon, P, L) + literalImg(trans2x2, L, L));
        s += literalBox(X, Y + L, H, P, literalAnchor(item, n, false) + literalImg(trans2x2, L, P) +
             literalImg(item.expanded ? b.minusIcon : b.plusIcon, P, P) + literalImg(b.hLineIcon, L, P) + '</a>');
        s += literalBox(X, Y + L + P, H, L, last ? literalImg(trans2x2, H, L)
             : literalImg(trans2x2, L, L) + literalImg(b.vLineIcon, P, L) + literalImg(trans2x2, L, L));
      } else {
        var joint = first ? (b.menuItems.length > 1 ? b.topJointIcon : trans2x2) : (last ? b.endJointIcon : b.midJointIcon);
        s += literalBox(X, Y, H, H, literalImg(joint, H, H));
      }
      for (var k = 0; k < state.stack.length; k++) s += literalBox(b.treeLeft + k * H, Y, H, H, state.stack[k]);
      X += H;
    }
    if (!literalBlank(item.menuBullet)) {
      var bullet = (item.expanded && !literalBlank(item.expandedBullet)) ? item.expandedBullet : item.menuBullet;
      s += literalBox(X + Math.round((H - bullet.width) / 2), Y + Math.round((H - bullet.height) / 2), H, H,
                      literalAnchor(item, n, false) + literalImg(bullet, b.stretchBullets ? H : bullet.width, b.stretchBullets ? H : bullet.height) + '</a>');
      X += H;
    }
    X += 2;
    s += literalBox(X, Y, null, H, literalAnchor(item, n, true) + '<img name="imageNum' + n + '" src="' + item.menuPic.src + '" border="0"></a>');
    if (item.menuText != '')
      s += literalBox(X, Y, null, H, '<nobr>' + literalAnchor(item, n, true) + '<font style="font-family:' + item.menuTextFont +
           '" size="' + item.menuTextSize + '" color="' + item.menuTextColor + '">' + item.menuText + '</font></a></nobr>');
    state.markup += s;
    window.literalItems[n] = item;
    window.literalNum++;
    state.top += H;
    if (item.expanded && item.subMenu.length > 0) {
      if (conn) state.stack.push(last ? literalImg(trans2x2, H, H)
                                 : literalImg(trans2x2, L, L) + literalImg(b.vLineIcon, P, H) + literalImg(trans2x2, L, L));
      state.left += H;
      literalDraw(item.subMenu, state);
      if (conn) state.stack.pop();
      state.left -= H;
    }
  }
}
function literalRefresh() {
  window.literalNum = 0;
  window.literalItems = [];
  var state = {top: menuBase.treeTop, left: menuBase.treeLeft, stack: [], markup: ''};
  literalDraw(menuBase.menuItems, state);
  var tree = document.getElementById('tree');
  tree.innerHTML = '';
  tree.innerHTML = state.markup;
  return true;
}
function literalClick(n) {
  window.literalItems[n].expanded = !window.literalItems[n].expanded;
  literalRefresh();
}
// Times f until the page shows its result: the script with a forced layout, then the rendering
// of the next frame (the work the browser leaves for the frame, such as the rows that come
// into the window, counted from the frame's start, so that waiting for it is not). The parts
// go to window.shown as [script and layout, frame]; the caller waits for it.
function timeShown(prepare, f) {
  timeDone(prepare, function (done) {
    f();
    done();
  });
}
// Scrolls the window so that the row of item is at its top, as a user would before a click.
function scrollToRow(item) {
  var row = item.bwRow || bwRowOf(itemsPtr.indexOf(item));
  window.scrollTo(0, row.getBoundingClientRect().top + window.pageYOffset);
}
function clearTree() { document.getElementById('tree').innerHTML = ''; }
true;
)JS";

// Waits until the page's expression is true, up to the given time.
bool WaitFor(QWebEngineView& view, const QString& condition, int ms) {
  for (int waited = 0; waited < ms; waited += 2) {
    if (Js(view, condition).toBool()) return true;
    QEventLoop loop;
    QTimer::singleShot(2, &loop, &QEventLoop::quit);
    loop.exec();
  }
  return false;
}

// One timing of f until shown (see timeShown): script with layout, and the next frame.
struct Shown {
  double script = 0, frame = 0;
};

// Median (by the script's time) of runs, each prepared by prepare, then, when given, by waiting
// for ready. With whole, f is the complete timing call.
Shown TimeShown(QWebEngineView& view, const QString& prepare, const QString& f, int runs, const QString& ready = {},
                bool whole = false) {
  std::vector<Shown> all;
  for (int i = 0; i < runs; ++i) {
    if (!ready.isEmpty()) {
      Js(view, prepare);
      if (!WaitFor(view, ready, 20000)) std::fprintf(stderr, "not ready: %s\n", ready.toStdString().c_str());
      Js(view, whole ? f : QString("timeShown(function () {}, function () { %1 })").arg(f));
    } else {
      Js(view, QString("timeShown(function () { %1 }, function () { %2 })").arg(prepare, f));
    }
    if (!WaitFor(view, "window.shown != null", 20000)) {
      std::fprintf(stderr, "no frame came\n");
      continue;
    }
    QVariantList parts = Js(view, "window.shown").toList();
    all.push_back({parts.value(0).toDouble(), parts.value(1).toDouble()});
  }
  std::sort(all.begin(), all.end(), [](const Shown& a, const Shown& b) { return a.script < b.script; });
  return all.empty() ? Shown{} : all[all.size() / 2];
}

// The peers' pages. Each reads the menu's own script data (custom.js) through constructors
// of its own and turns it into the tree script's data, so that all three show the same tree.
const char* kPeerData = R"JS(
function menuObject() { this.menuItems = []; }
function menuItemObject(bullet, expandedBullet, pic, picOver, text, font, size, color, link, target, tip, open) {
  this.subMenu = [];
  this.menuText = text;
  this.menuLink = link;
  this.expanded = open == true;
}
)JS";

// build(done) draws the tree and calls done once it shows; destroy() removes it; toggle(b) clicks
// the plus/minus sign of top-level branch b; isOpen(b) tells whether it is open.
const char* kJsTree = R"JS(
function bwData(items, top) {
  return items.map(function (item, i) {
    return {id: top ? 'b' + i : undefined, text: item.menuText, a_attr: {href: item.menuLink || '#'},
            state: {opened: item.expanded}, children: bwData(item.subMenu, false)};
  });
}
window.bwPeer = {
  // The rows are in the page when the call returns; the ready event comes a task later.
  build: function (done) {
    $('#tree').jstree({core: {data: bwData(menuBase.menuItems, true), worker: false, animation: 0, themes: {icons: false, dots: true}}});
    done();
  },
  destroy: function () { $('#tree').jstree('destroy'); },
  toggle: function (b) { document.getElementById('b' + b).firstChild.click(); },
  isOpen: function (b) { return $('#tree').jstree('is_open', 'b' + b); }
};
)JS";

const char* kFancytree = R"JS(
function bwData(items, top) {
  return items.map(function (item, i) {
    return {key: top ? 'b' + i : undefined, title: item.menuText, expanded: item.expanded, children: bwData(item.subMenu, false)};
  });
}
window.bwPeer = {
  build: function (done) {
    $('#tree').fancytree({source: bwData(menuBase.menuItems, true), toggleEffect: false, icon: false,
                          init: function () { done(); }});
  },
  destroy: function () { $('#tree').fancytree('destroy'); },
  toggle: function (b) { $.ui.fancytree.getTree('#tree').getNodeByKey('b' + b).span.querySelector('.fancytree-expander').click(); },
  isOpen: function (b) { return $.ui.fancytree.getTree('#tree').getNodeByKey('b' + b).isExpanded(); }
};
)JS";

// Timing shared by the three pages: layout() makes the browser lay the page out; window.bwLaidOut
// is the time from the start of navigation to the first laid-out menu, and window.bwPainted to
// the end of the frame that first shows it (laidOut() notes both).
const char* kLaidOut = "function layout() { return document.getElementById('tree').offsetHeight + document.body.offsetHeight; }\n"
                       "function laidOut() {\n"
                       "  layout();\n"
                       "  window.bwLaidOut = performance.now();\n"
                       "  requestAnimationFrame(function () {\n"
                       "    var channel = new MessageChannel();\n"
                       "    channel.port1.onmessage = function () { window.bwPainted = performance.now(); };\n"
                       "    channel.port2.postMessage(0);\n"
                       "  });\n"
                       "}\n";

// Times start(done) until done is called and the page is laid out, then the rendering of the
// next frame (see timeShown); the parts go to window.shown.
const char* kTimeDone = R"JS(
window.shown = null;
function timeDone(prepare, start) {
  window.shown = null;
  prepare();
  layout();
  var t0 = performance.now();
  start(function () {
    layout();
    var t1 = performance.now();
    requestAnimationFrame(function () {
      var t2 = performance.now(), channel = new MessageChannel();
      channel.port1.onmessage = function () { window.shown = [t1 - t0, performance.now() - t2]; };
      channel.port2.postMessage(0);
    });
  });
}
// The row of the menu's item number n, and the anchor of its plus/minus sign.
function bwRowOf(n) {
  var a = document.images['imageNum' + n].parentNode;
  return /^bwr/.test(a.className) ? a : a.parentNode;
}
function bwSign(n) {
  var row = bwRowOf(n);
  return row.nodeName == 'A' ? row : row.getElementsByTagName('a')[0];
}
// The menu's own page, given the same interface as the peers': in the Site look a branch's sign
// is the button before its link.
if (window.refreshTree && !window.bwPeer && !window.itemsPtr)
  window.bwPeer = {
    build: function (done) { refreshTree(); done(); },
    destroy: function () { document.getElementById('tree').innerHTML = ''; },
    toggle: function (b) { document.querySelector('#tree > ul > li:nth-child(' + (b + 1) + ') > .bw-s').click(); },
    isOpen: function (b) { return menuBase.menuItems[b].expanded; }
  };
if (window.refreshTree && !window.bwPeer)
  window.bwPeer = {
    build: function (done) { refreshTree(); done(); },
    destroy: function () { document.getElementById('tree').innerHTML = ''; },
    toggle: function (b) {
      var n = itemsPtr.indexOf(menuBase.menuItems[b]);
      bwSign(n).click();
    },
    isOpen: function (b) { return menuBase.menuItems[b].expanded; }
  };
true;
)JS";

std::string ReadText(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteText(const std::string& file, const std::string& text) {
  std::ofstream(file, std::ios::binary) << text;
}

// A page of a peer beside the exported menu, reading its custom.js.
std::string PeerPage(const std::string& css, const std::string& script, const char* adapter, const std::string& treeClass) {
  const std::string peers = BW_BENCH_PEERS;
  return "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">\n<link rel=\"stylesheet\" href=\"file://" + peers + css +
         "\">\n<script src=\"file://" + peers + "jquery/dist/jquery.min.js\"></script>\n<script src=\"file://" + peers + script +
         "\"></script>\n<script>" + kPeerData + "</script>\n<script src=\"custom.js\"></script>\n<script>" + kLaidOut + adapter +
         "</script>\n</head><body>\n<div id=\"tree\" class=\"" + treeClass +
         "\"></div>\n<script>$(function () { bwPeer.build(laidOut); });"
         "</script>\n</body></html>\n";
}

struct PeerFigures {
  std::string name;
  std::string page;
  std::vector<double> laidOut, painted, parsed, loaded;
  Shown draw, closing, opening;
  int elements = 0;
};

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Writes beside an exported menu its page with the timing of its first laid-out menu (ours.html)
// and, with peers, the two peers' pages showing the same tree.
void WritePages(const std::string& folder, bool peers) {
  // The menu is drawn when its body part has run, and drawn again at the load event only when
  // it has to be; the first draw is the one that shows.
  std::string html = ReadText(folder + "tree.html");
  std::size_t end = html.rfind("</BODY>");
  if (end == std::string::npos) end = html.rfind("</body>");
  html.insert(end, std::string("<SCRIPT>") + kLaidOut + "laidOut();</SCRIPT>\r\n");
  WriteText(folder + "ours.html", html);
  if (!peers) return;
  WriteText(folder + "jstree.html", PeerPage("jstree/dist/themes/default/style.min.css", "jstree/dist/jstree.min.js", kJsTree, ""));
  WriteText(folder + "fancytree.html", PeerPage("jquery.fancytree/dist/skin-lion/ui.fancytree.min.css",
                                                "jquery.fancytree/dist/jquery.fancytree-all-deps.min.js", kFancytree, "fancytree-connectors"));
}

// Times the three pages on one exported menu: navigation to a laid-out menu in interleaved
// rounds, then on each page the first draw and closing and opening branch 1.
void ComparePeers(QWebEngineView& view, const std::string& folder, int runs) {
  WritePages(folder, true);
  std::vector<PeerFigures> pages(3);
  pages[0].name = "Branchwork menu", pages[0].page = "ours.html";
  pages[1].name = "jsTree 3.3", pages[1].page = "jstree.html";
  pages[2].name = "Fancytree 2.38", pages[2].page = "fancytree.html";
  auto load = [&](const std::string& page) {
    if (Load(view, folder + page) && WaitFor(view, "window.bwPainted != null", 60000)) return true;
    std::fprintf(stderr, "%s did not load\n", page.c_str());
    return false;
  };
  if (!qgetenv("BW_BENCH_JS").isEmpty()) { // ad-hoc measurements on the three pages while tuning
    for (const char* page : {"ours.html", "jstree.html", "fancytree.html"})
      if (load(page))
        std::printf("%s: %s\n", page, Js(view, QString::fromLocal8Bit(qgetenv("BW_BENCH_JS"))).toString().toStdString().c_str());
    return;
  }
  // One round unmeasured first: whichever page the engine loads first in a run pays for its
  // warming up, which would otherwise weigh on the first of the menus compared.
  for (PeerFigures& p : pages) load(p.page);
  // Beside the laid-out menu, when the document was parsed (the peers draw then) and when the
  // load event came (the menu draws then, once the images it preloads have loaded).
  for (int r = 0; r < runs; ++r)
    for (PeerFigures& p : pages)
      if (load(p.page)) {
        QVariantList times = Js(view, "var t = performance.getEntriesByType('navigation')[0];"
                                      "[window.bwLaidOut, t.domContentLoadedEventStart, t.loadEventStart, window.bwPainted]").toList();
        p.laidOut.push_back(times.value(0).toDouble());
        p.parsed.push_back(times.value(1).toDouble());
        p.loaded.push_back(times.value(2).toDouble());
        p.painted.push_back(times.value(3).toDouble());
      }
  int rows = 0;
  for (PeerFigures& p : pages) {
    if (!load(p.page)) continue;
    Js(view, kTimeDone);
    p.elements = Js(view, "document.getElementById('tree').getElementsByTagName('*').length").toInt();
    p.draw = TimeShown(view, "", "timeDone(function () { bwPeer.destroy(); }, bwPeer.build)", runs, "true", true);
    QString act = "timeDone(function () {}, function (done) { bwPeer.toggle(1); done(); })";
    p.closing = TimeShown(view, "if (!bwPeer.isOpen(1)) bwPeer.toggle(1);", act, runs, "bwPeer.isOpen(1)", true);
    p.opening = TimeShown(view, "if (bwPeer.isOpen(1)) bwPeer.toggle(1);", act, runs, "!bwPeer.isOpen(1)", true);
    if (!Js(view, "bwPeer.isOpen(1)").toBool()) std::fprintf(stderr, "%s: the branch did not open\n", p.name.c_str());
    if (&p == &pages[0]) rows = Js(view, "window.itemsPtr ? itemsPtr.length : document.querySelectorAll('#tree li').length").toInt();
  }
  auto faster = [&](auto figure) { return std::min(figure(pages[1]), figure(pages[2])); };
  auto row = [&](const char* what, auto figure) {
    std::printf("  %-44s", what);
    for (const PeerFigures& p : pages) std::printf(" %9.1f ms", figure(p));
    std::printf("   ratio %5.2f\n", figure(pages[0]) / faster(figure));
  };
  std::printf("%d items: %-36s %12s %12s %12s   ours / faster peer\n", rows, "", pages[0].name.c_str(), pages[1].name.c_str(),
              pages[2].name.c_str());
  row("first draw (script, style, layout)", [](const PeerFigures& p) { return p.draw.script; });
  row("navigation start to a laid-out menu", [](const PeerFigures& p) { return Median(p.laidOut); });
  row("  ...of which until the document is parsed", [](const PeerFigures& p) { return Median(p.parsed); });
  row("  ...of which until the load event", [](const PeerFigures& p) { return Median(p.loaded); });
  row("navigation start to the first frame showing it", [](const PeerFigures& p) { return Median(p.painted); });
  row("closing branch 1", [](const PeerFigures& p) { return p.closing.script; });
  row("opening it again", [](const PeerFigures& p) { return p.opening.script; });
  row("close + open", [](const PeerFigures& p) { return p.closing.script + p.opening.script; });
  row("next frame after the first draw", [](const PeerFigures& p) { return p.draw.frame; });
  std::printf("  %-44s", "elements in the tree");
  for (const PeerFigures& p : pages) std::printf(" %12d", p.elements);
  std::printf("\n  %-44s %12.2f\n", "elements per row of the menu", rows > 0 ? double(pages[0].elements) / rows : 0.0);
}

// The figure of the goal is the script with its forced layout; the next frame's rendering is
// shown beside it.
void Line(const std::string& what, const Shown& ours, const Shown& literal) {
  std::printf("%-48s %8.2f ms (next frame %6.2f)   literal full rebuild %8.2f ms (next frame %6.2f)   ratio %5.1fx faster\n",
              what.c_str(), ours.script, ours.frame, literal.script, literal.frame, literal.script / ours.script);
}

} // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0); // figures show as they come, also through a pipe
  PrepareQtEnvironment();
  QApplication app(argc, argv);
  auto* view = new QWebEngineView;
  view->resize(1024, 768);
  view->show();
  MediaLibrary media;
  media.Image("Bullet Icons/ball.gif", 10, 10);
  media.Image("Menu Pictures/pic.gif", 40, 18);
  media.Image("Menu Pictures/over.gif", 40, 18, 0xFF0000);
  TempFolder out;
  ErrPrompts prompts;
  const std::string part = argc > 1 ? argv[1] : "";
  if (part.empty() || part == "peers") {
    const int runs = 7;
    std::printf("Menu runtime beside two tree scripts in the browser engine, window 1024 x 768, text items with plus/minus\n"
                "signs and tree lines, all open; medians of %d runs, the script with a forced layout\n", runs);
    // The Classic look at Left and Top of the page and in its flow, and the Site look.
    for (const char* placement : {"Page", "Flow", "Site"})
      for (int count : {1000, 5000}) {
        std::printf(std::string(placement) == "Site" ? "Site look\n" : "Classic look, placed: %s\n", placement);
        std::string folder = out.Path() + "peers" + placement + std::to_string(count) + "/";
        ItemPtr base = Menu(count, false);
        if (std::string(placement) == "Site") base->Props().Add("Look", "Site");
        else base->Props().Add("Placement", placement);
        if (!ShowOutcome(prompts, modExport::ExportTree(*base, folder, modPaths::MediaPath, false, false))) return 1;
        ComparePeers(*view, folder, runs);
      }
  }
  if (part == "chromium") {
    // Debian's Chromium, driven from outside by chromium/menu_bench.mjs: the Classic look at Left
    // and Top of the page and the Site look of the same trees, beside the peers.
    std::printf("Menu runtime in Chromium beside two tree scripts, window 1024 x 768, text items with plus/minus\n"
                "signs and tree lines, all open; medians of 7 runs, the script with a forced layout\n");
    // BW_BENCH_COUNTS (for instance "5000") measures only those sizes, while tuning.
    std::vector<int> counts{1000, 5000, 20000};
    if (!qgetenv("BW_BENCH_COUNTS").isEmpty()) {
      counts.clear();
      for (const QByteArray& n : qgetenv("BW_BENCH_COUNTS").split(' ')) counts.push_back(n.toInt());
    }
    std::string sizes;
    for (int count : counts)
      for (const char* look : {"Classic", "Site"}) {
        if (std::string(look) == "Site") sizes += " " + std::to_string(count);
        std::string folder = out.Path() + (std::string(look) == "Site" ? "site" : "classic") + std::to_string(count) + "/";
        ItemPtr base = Menu(count, false);
        base->Props().Add("Look", look);
        if (!modExport::ExportTree(*base, folder, false, false, prompts)) return 1;
        WritePages(folder, std::string(look) == "Classic");
      }
    WriteText(out.Path() + "helpers.js", kTimeDone);
    const std::string command = "node '" BW_BENCH_CHROMIUM "menu_bench.mjs' '" + out.Path() + "'" + sizes;
    delete view;
    return std::system(command.c_str()) == 0 ? 0 : 1;
  }
  if (!part.empty() && part != "literal") return 0;
  const int runs = 9;
  std::printf("Menu runtime in the browser engine, window 1024 x 768, median of %d runs: the script with a forced\n"
              "layout, and beside it the rendering of the frame that shows the result\n", runs);
  for (int count : {1000, 5000}) {
    std::string folder = out.Path() + "menu" + std::to_string(count) + "/";
    ItemPtr base = Menu(count);
    if (!ShowOutcome(prompts, modExport::ExportTree(*base, folder, modPaths::MediaPath, true, true)) || !Load(*view, folder + "tree.html")) return 1;
    Js(*view, QString(kLaidOut) + kTimeDone + kLiteral);
    int items = Js(*view, "itemsPtr.length").toInt();
    if (!qgetenv("BW_BENCH_JS").isEmpty()) { // ad-hoc measurements while tuning
      std::printf("%s\n", Js(*view, QString::fromLocal8Bit(qgetenv("BW_BENCH_JS"))).toString().toStdString().c_str());
      continue;
    }
    Line("first draw, " + std::to_string(items) + " items", TimeShown(*view, "clearTree();", "refreshTree();", runs),
         TimeShown(*view, "clearTree();", "literalRefresh();", runs));
    if (count != 1000) continue;
    // Branch 1 holds a fifth of the items. Its row is scrolled to the top of the window, as a
    // user would see it before clicking; it is closed and opened by a click on its plus/minus
    // sign and by keyboard (Left closes the focused branch, Right opens it). Each run starts
    // from the other state, reached untimed the same way.
    QString click = "var n = itemsPtr.indexOf(menuBase.menuItems[1]);"
                    "bwSign(n).click();";
    QString key = "document.images['imageNum' + itemsPtr.indexOf(menuBase.menuItems[1])].parentNode.focus();"
                  "document.activeElement.dispatchEvent(new KeyboardEvent('keydown', {key: menuBase.menuItems[1].expanded ? "
                  "'ArrowLeft' : 'ArrowRight', bubbles: true, cancelable: true}));";
    int inside = Js(*view, "(function (b) { var c = 0; (function f(a) { for (var i = 0; i < a.length; i++) { c++; f(a[i].subMenu); } })(b.subMenu); return c; })(menuBase.menuItems[1])").toInt();
    Js(*view, "menuBase.menuItems[1].expanded = true; literalRefresh();");
    Shown literalToggle = TimeShown(*view, "", "literalClick(literalItems.indexOf(menuBase.menuItems[1]));", runs * 2);
    Js(*view, "menuBase.menuItems[1].expanded = true; refreshTree(); scrollToRow(menuBase.menuItems[1]);");
    double slowest = 0;
    for (bool byKey : {false, true}) {
      const QString& act = byKey ? key : click;
      Shown closing = TimeShown(*view, QString("if (!menuBase.menuItems[1].expanded) { %1 }").arg(act), act, runs);
      Shown opening = TimeShown(*view, QString("if (menuBase.menuItems[1].expanded) { %1 }").arg(act), act, runs);
      Line("closing a branch holding " + std::to_string(inside) + (byKey ? ", by key" : ", by click"), closing, literalToggle);
      Line(byKey ? "opening it again, by key" : "opening it again, by click", opening, literalToggle);
      slowest = std::max({slowest, closing.script, opening.script});
    }
    // The first opening of the branch after a full redraw: once the page has been idle (its
    // groups are built in advance then), and at once, in the task of the redraw itself.
    QString redrawClosed = "menuBase.menuItems[1].expanded = false; refreshTree(); scrollToRow(menuBase.menuItems[1]);";
    Shown settled = TimeShown(*view, redrawClosed, click, runs,
                              "menuBase.menuItems[1].bwGroup && menuBase.menuItems[1].bwGroup.bwLaidOut");
    Line("first opening after the redraw, page idle since", settled, literalToggle);
    slowest = std::max(slowest, settled.script);
    Line("first opening in the task of the redraw", TimeShown(*view, redrawClosed, click, runs), literalToggle);
    // The first toggle after the page loads, as a visitor makes it: the page loaded afresh and
    // idle (the closed branch made ready), then branch 1 closed, or opened when it was
    // exported closed.
    for (bool closedAtLoad : {false, true}) {
      std::string first = out.Path() + (closedAtLoad ? "closed/" : "open/");
      if (!ShowOutcome(prompts, modExport::ExportTree(*Menu(count, true, closedAtLoad ? 1 : -1), first, modPaths::MediaPath, true, true))) return 1;
      std::vector<Shown> all;
      for (int i = 0; i < runs; ++i) {
        if (!Load(*view, first + "tree.html")) return 1;
        Js(*view, QString(kLaidOut) + kTimeDone + kLiteral);
        if (!WaitFor(*view, closedAtLoad ? "menuBase.menuItems[1].bwGroup != null && menuBase.menuItems[1].bwGroup.bwLaidOut" : "true", 20000))
          std::fprintf(stderr, "not ready\n");
        all.push_back(TimeShown(*view, "scrollToRow(menuBase.menuItems[1]);", click, 1));
      }
      std::sort(all.begin(), all.end(), [](const Shown& a, const Shown& b) { return a.script < b.script; });
      Shown median = all[all.size() / 2];
      Line(closedAtLoad ? "first toggle after the page loads, opening" : "first toggle after the page loads, closing", median, literalToggle);
      slowest = std::max(slowest, median.script);
    }
    std::printf("slowest toggle of an idle page %.1f ms against one 16 ms frame\n", slowest);
  }
  delete view;
  return 0;
}
