// Pages and folders dropped from the file manager on the outline are titled as New from Site
// titles them: the text their titles share comes off.
#include "MainFixture.h"

#include "gui/app/frmMain.h"
#include "gui/ui/ctlNav.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QTest>
#include <QTreeWidget>
#include <QUrl>

#include <fstream>

using namespace guitest;

namespace {

class DroppedFiles : public MainFixture {
protected:
  void Page(const std::string& relative, const std::string& title) {
    fs::create_directories(fs::path(site + relative).parent_path());
    std::ofstream(site + relative, std::ios::binary) << "<html><head><title>" << title << "</title></head><body></body></html>";
  }
  // Drops the files on the tree's base item, as the file manager would.
  bool Drop(frmMain& w, const std::vector<std::string>& relatives) {
    QMimeData data;
    QList<QUrl> urls;
    for (const std::string& r : relatives) urls.push_back(QUrl::fromLocalFile(QString::fromStdString(site + r)));
    data.setUrls(urls);
    auto* view = w.nTree()->nView();
    const QPoint at = view->visualItemRect(w.nTree()->NodeOf(w.nBase()->Key())).center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(view->viewport(), &enter);
    QDropEvent dropped(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(view->viewport(), &dropped);
    return dropped.isAccepted();
  }
  // The dropped items, a branch's sub-items after it in brackets.
  static std::string Outline(const ItemPtr& base) {
    std::string out;
    for (const ItemPtr& sub : base->SubItems()) {
      if (sub->IsTemplate()) continue;
      out += (out.empty() ? "" : ", ") + sub->Text("Label");
      if (!sub->SubItems().empty()) out += " [" + Outline(sub) + "]";
    }
    return out;
  }
  std::string site;
};

} // namespace

TEST_F(DroppedFiles, TheTitlesSharedTextComesOffWhatIsDroppedTogether) {
  struct Case {
    std::vector<std::string> dropped;
    std::string outline;
  };
  const Case cases[] = {
      {{"a.html", "b.html"}, "A, B"},
      {{"a.html"}, "X - A"}, // alone, a page's title shares nothing
      {{"admin"}, "Admin [Dashboard, Cards]"},
      {{"a.html", "admin/a.html"}, "X - A, SB Admin 2 - Dashboard"}, // two sites' names: nothing shared
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.outline);
    site = app.string() + "/drop/";
    fs::remove_all(site);
    Page("a.html", "X - A");
    Page("b.html", "X - B");
    Page("admin/a.html", "SB Admin 2 - Dashboard");
    Page("admin/b.html", "SB Admin 2 - Cards");
    window.reset();
    frmMain& w = NewDocument();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    ASSERT_TRUE(Drop(w, c.dropped));
    EXPECT_EQ(Outline(w.nBase()), c.outline);
  }
}
