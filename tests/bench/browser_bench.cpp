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

// A menu of about count items, all open: five top-level branches of equal size, each holding
// a fifth of the items in two levels below it, with bullets, pictures, texts and links.
ItemPtr Menu(int count) {
  ItemPtr base = Base({{"UsePlusMinus", "True"}, {"UseTreelines", "True"}, {"Height", "18"}});
  int perBranch = count / 5 - 1, mids = 9, leaves = perBranch / mids - 1;
  auto item = [](const std::string& text, bool link) {
    return Item({{"Text", text}, {"Opened", "True"}, {"UseCollapsed", "True"}, {"Collapsed", "Bullet Icons\\ball.gif"},
                 {"UseMouseOut", "True"}, {"MouseOut", "Menu Pictures\\pic.gif"}, {"UseMouseOver", "True"},
                 {"MouseOver", "Menu Pictures\\over.gif"}, {"LinkURL", link ? text + ".html" : ""}, {"LinkToolTip", "Tip " + text}});
  };
  for (int b = 0; b < 5; ++b) {
    ItemPtr branch = Add(base, item("Branch " + std::to_string(b), false));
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
function literalAnchor(item, n, pref) {
  var s = '<a href="' + (item.menuLink == '' ? '#' : item.menuLink) + '"';
  if (item.menuLinkTarget != '') s += ' target="' + item.menuLinkTarget + '"';
  if (!menuBlank(item.menuPicOver))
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
  var b = menuBase, H = b.itemHeight, P = menuP, L = menuL, conn = b.usePlusMinus || b.useTreelines;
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
    if (!menuBlank(item.menuBullet)) {
      var bullet = (item.expanded && !menuBlank(item.expandedBullet)) ? item.expandedBullet : item.menuBullet;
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
  menuSizes();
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
function median(a) { a.sort(function (x, y) { return x - y; }); return a[a.length >> 1]; }
// Milliseconds of f followed by a forced layout, median of runs, each after prepare. The
// fastest run is kept in timeMin: on a shared machine it shows the cost without waiting.
var timeMin = 0;
function timeIt(prepare, f, runs) {
  var t = [];
  for (var i = 0; i < runs; i++) {
    prepare();
    layout();
    var t0 = performance.now();
    f();
    layout();
    t.push(performance.now() - t0);
  }
  timeMin = Math.min.apply(null, t);
  return median(t);
}
function clearTree() { document.getElementById('tree').innerHTML = ''; }
true;
)JS";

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
  std::printf("Menu runtime in the browser engine (median of %d runs, forced layout included)\n", runs);
  int status = 0;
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
    // Median and fastest run of f, each run after prepare.
    auto time = [&](const QString& prepare, const QString& f, int n) {
      double median = Js(*view, QString("timeIt(function () { %1 }, function () { %2 }, %3)").arg(prepare, f).arg(n)).toDouble();
      return std::pair<double, double>{median, Js(*view, "timeMin").toDouble()};
    };
    auto line = [](const char* what, std::pair<double, double> ours, std::pair<double, double> literal) {
      std::printf("%-46s %8.2f ms (fastest %7.2f)   literal full rebuild %8.2f ms (fastest %7.2f)   ratio %5.1fx faster\n", what,
                  ours.first, ours.second, literal.first, literal.second, literal.first / ours.first);
    };
    std::string what = "first draw, " + std::to_string(items) + " items";
    auto draw = time("clearTree();", "refreshTree();", runs);
    line(what.c_str(), draw, time("clearTree();", "literalRefresh();", runs));
    if (count != 1000) continue;
    // Branch 1 holds a fifth of the items; close and open it by a click on its plus/minus sign,
    // and by keyboard (Left closes the focused branch, Right opens it). Each run starts from
    // the other state, reached untimed the same way.
    QString click = "var n = itemsPtr.indexOf(menuBase.menuItems[1]);"
                    "document.images['imageNum' + n].parentNode.parentNode.getElementsByTagName('a')[0].click();";
    QString key = "menuFocus(menuBase.menuItems[1]);"
                  "document.activeElement.dispatchEvent(new KeyboardEvent('keydown', {key: menuBase.menuItems[1].expanded ? "
                  "'ArrowLeft' : 'ArrowRight', bubbles: true, cancelable: true}));";
    Js(*view, "refreshTree()");
    int inside = Js(*view, "(function (b) { var c = 0; (function f(a) { for (var i = 0; i < a.length; i++) { c++; f(a[i].subMenu); } })(b.subMenu); return c; })(menuBase.menuItems[1])").toInt();
    Js(*view, "menuBase.menuItems[1].expanded = true; literalRefresh();");
    auto literalToggle = time("", "literalClick(literalItems.indexOf(menuBase.menuItems[1]));", runs * 2);
    Js(*view, "menuBase.menuItems[1].expanded = true; refreshTree();");
    std::pair<double, double> toggle{0, 0};
    for (bool byKey : {false, true}) {
      const QString& act = byKey ? key : click;
      auto closing = time(QString("if (!menuBase.menuItems[1].expanded) { %1 }").arg(act), act, runs);
      auto opening = time(QString("if (menuBase.menuItems[1].expanded) { %1 }").arg(act), act, runs);
      what = "closing a branch holding " + std::to_string(inside) + (byKey ? ", by key" : ", by click");
      line(what.c_str(), closing, literalToggle);
      line(byKey ? "opening it again, by key" : "opening it again, by click", opening, literalToggle);
      toggle.first = std::max({toggle.first, closing.first, opening.first});
    }
    // The first opening of a branch that has not been drawn since the last full redraw.
    line("first opening of that branch since the draw", time("menuBase.menuItems[1].expanded = false; refreshTree();", click, runs),
         literalToggle);
    std::printf("slowest toggle %.1f ms against one 16 ms frame\n", toggle.first);
  }
  delete view;
  return status;
}
