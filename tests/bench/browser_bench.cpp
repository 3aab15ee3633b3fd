// Speed of the exported menu in the browser engine: opening and closing a branch of a
// 1,000-item menu, and the first draw of 1,000 and 5,000 items. Each figure is printed beside
// a literal full rebuild of the same menu's markup (about 20 elements and 11 images per item,
// rebuilt whole on every click), measured in the same run, as a ratio.
#include "support/QtEnvironment.h"
#include "support/MediaLibrary.h"
#include "support/TreeBuilder.h"
#include "web/modExport.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <algorithm>
#include <cstdio>
#include <iostream>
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
// each holding a fifth of the items in two levels below it, with bullets, pictures, texts and
// links. closedBranch, when given, is exported closed.
ItemPtr Menu(int count, int closedBranch = -1) {
  ItemPtr base = Base({{"UsePlusMinus", "True"}, {"UseTreelines", "True"}, {"Height", "18"}});
  int perBranch = count / 5 - 1, mids = 9, leaves = perBranch / mids - 1;
  auto item = [](const std::string& text, bool link, bool open = true) {
    return Item({{"Text", text}, {"Opened", open ? "True" : "False"}, {"UseCollapsed", "True"}, {"Collapsed", "Bullet Icons\\ball.gif"},
                 {"UseMouseOut", "True"}, {"MouseOut", "Menu Pictures\\pic.gif"}, {"UseMouseOver", "True"},
                 {"MouseOver", "Menu Pictures\\over.gif"}, {"LinkURL", link ? text + ".html" : ""}, {"LinkToolTip", "Tip " + text}});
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
function layout() { return document.getElementById('tree').offsetHeight + document.body.offsetHeight; }
// Times f until the page shows its result: the script with a forced layout, then the rendering
// of the next frame (the work the browser leaves for the frame, such as the rows that come
// into the window, counted from the frame's start, so that waiting for it is not). The parts
// go to window.shown as [script and layout, frame]; the caller waits for it.
window.shown = null;
function timeShown(prepare, f) {
  window.shown = null;
  prepare();
  layout();
  var t0 = performance.now();
  f();
  layout();
  var t1 = performance.now();
  requestAnimationFrame(function () {
    var t2 = performance.now(), channel = new MessageChannel();
    channel.port1.onmessage = function () { window.shown = [t1 - t0, performance.now() - t2]; };
    channel.port2.postMessage(0);
  });
}
// Scrolls the window so that the row of item is at its top, as a user would before a click.
function scrollToRow(item) {
  var row = item.bwRow || document.images['imageNum' + itemsPtr.indexOf(item)].parentNode.parentNode;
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

// Median (by the script's time) of runs, each prepared by prepare, then, when given, by waiting for ready.
Shown TimeShown(QWebEngineView& view, const QString& prepare, const QString& f, int runs, const QString& ready = {}) {
  std::vector<Shown> all;
  for (int i = 0; i < runs; ++i) {
    if (!ready.isEmpty()) {
      Js(view, prepare);
      if (!WaitFor(view, ready, 20000)) std::fprintf(stderr, "not ready: %s\n", ready.toStdString().c_str());
      Js(view, QString("timeShown(function () {}, function () { %1 })").arg(f));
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

// The figure of the goal is the script with its forced layout; the next frame's rendering is
// shown beside it.
void Line(const std::string& what, const Shown& ours, const Shown& literal) {
  std::printf("%-48s %8.2f ms (next frame %6.2f)   literal full rebuild %8.2f ms (next frame %6.2f)   ratio %5.1fx faster\n",
              what.c_str(), ours.script, ours.frame, literal.script, literal.frame, literal.script / ours.script);
}

} // namespace

int main(int argc, char** argv) {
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
  const int runs = 9;
  std::printf("Menu runtime in the browser engine, window 1024 x 768, median of %d runs: the script with a forced\n"
              "layout, and beside it the rendering of the frame that shows the result\n", runs);
  for (int count : {1000, 5000}) {
    std::string folder = out.Path() + "menu" + std::to_string(count) + "/";
    ItemPtr base = Menu(count);
    if (!modExport::ExportTree(*base, folder, true, true, prompts) || !Load(*view, folder + "tree.html")) return 1;
    Js(*view, kLiteral);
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
                    "document.images['imageNum' + n].parentNode.parentNode.getElementsByTagName('a')[0].click();";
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
      if (!modExport::ExportTree(*Menu(count, closedAtLoad ? 1 : -1), first, true, true, prompts)) return 1;
      std::vector<Shown> all;
      for (int i = 0; i < runs; ++i) {
        if (!Load(*view, first + "tree.html")) return 1;
        Js(*view, kLiteral);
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
