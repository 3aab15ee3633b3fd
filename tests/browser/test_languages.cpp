// Menus in every language: the exported menu, drawn and static, shows each text and tool tip as
// typed, and each link leads to the file named with those characters.
#include "MenuPage.h"
#include "support/Languages.h"
#include "support/TreeBuilder.h"

#include "core/model/modCodePage.h"

#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTcpServer>
#include <QTcpSocket>

#include <fstream>

using namespace TreeBuilder;
using J = MenuPage;

namespace {

// A tool tip that only repeated the text would be left out, so it says a little more.
std::string Tip(const std::string& text) { return "Tip: " + text; }

ItemPtr SampleTree(bool staticView) {
  ItemPtr base = Base({{"StaticView", staticView ? "True" : "False"}});
  for (const languages::Sample& s : languages::Samples())
    Add(base, Item({{"Text", modCodePage::TextFromUtf8("<b>" + s.text + "</b>")},
                    {"LinkToolTip", modCodePage::TextFromUtf8(Tip(s.text))},
                    {"LinkURL", modCodePage::LinkFromUtf8(s.file)}}));
  return base;
}

// Each link's target: a page whose title names the sample, under the file name in UTF-8, as a
// web server that serves UTF-8 names finds it.
void WriteTargets(const std::string& folder) {
  for (size_t i = 0; i < languages::Samples().size(); ++i)
    std::ofstream(folder + languages::Samples()[i].file) << "<html><title>target " << i << "</title></html>";
}

// Loads the page and follows the link of the anchor that the script names; the title of the page
// it leads to.
std::string Follow(const std::string& page, const QString& anchor) {
  if (!J::Load(page)) return "page did not load";
  ExportedMenu::Probe();
  QEventLoop loop;
  auto connection = QObject::connect(&J::View(), &QWebEngineView::loadFinished, [&](bool) { loop.quit(); });
  QTimer::singleShot(15000, &loop, &QEventLoop::quit);
  J::Js(anchor + ".click()");
  loop.exec();
  QObject::disconnect(connection);
  return J::JsText("document.title");
}

// A web server on this machine that serves one folder's files and says of every page and script
// that it is UTF-8, as many servers are set to say whatever a file declares.
class Utf8Server {
public:
  explicit Utf8Server(std::string folder) : folder_(std::move(folder)) {
    QObject::connect(&server_, &QTcpServer::newConnection, [this] {
      while (QTcpSocket* socket = server_.nextPendingConnection()) {
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { Answer(socket); });
        QObject::connect(socket, &QTcpSocket::disconnected, socket, [this, socket] {
          requests_.remove(socket);
          socket->deleteLater();
        });
      }
    });
    EXPECT_TRUE(server_.listen(QHostAddress::LocalHost));
  }
  QUrl Url(const QString& file) const {
    return QUrl(QStringLiteral("http://127.0.0.1:%1/%2").arg(server_.serverPort()).arg(file));
  }

private:
  void Answer(QTcpSocket* socket) {
    QByteArray& request = requests_[socket];
    request += socket->readAll();
    const qsizetype lineEnd = request.indexOf("\r\n");
    if (lineEnd < 0 || !request.contains("\r\n\r\n")) return;
    const QString path = QUrl::fromPercentEncoding(request.left(lineEnd).split(' ').value(1)).section('?', 0, 0);
    requests_.remove(socket);
    QFile file(QString::fromStdString(folder_) + path);
    QByteArray status = "200 OK", body, type = "application/octet-stream";
    if (path.contains("..") || !file.open(QIODevice::ReadOnly)) status = "404 Not Found";
    else body = file.readAll();
    if (path.endsWith(".html")) type = "text/html; charset=utf-8";
    else if (path.endsWith(".js")) type = "text/javascript; charset=utf-8";
    else if (path.endsWith(".gif")) type = "image/gif";
    socket->write("HTTP/1.1 " + status + "\r\nContent-Type: " + type + "\r\nContent-Length: " +
                  QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
    socket->disconnectFromHost();
  }

  std::string folder_;
  QTcpServer server_;
  QHash<QTcpSocket*, QByteArray> requests_;
};

} // namespace

TEST(MenuLanguages, TheDrawnMenuShowsEveryTextAndToolTipAsTypedAndItsLinksLeadToTheirFiles) {
  ExportedMenu menu;
  ASSERT_TRUE(menu.Show(*SampleTree(false)));
  const auto& samples = languages::Samples();
  for (size_t i = 0; i < samples.size(); ++i) {
    SCOPED_TRACE(samples[i].language);
    const QString n = QString::number(i);
    EXPECT_EQ(J::JsText("bwText(" + n + ").textContent"), samples[i].text);
    EXPECT_EQ(J::JsText("bwText(" + n + ").parentNode.title"), Tip(samples[i].text));
    EXPECT_EQ(J::JsText("decodeURIComponent(bwText(" + n + ").parentNode.pathname.split('/').pop())"), samples[i].file);
  }
  const std::string folder = menu.out.Path() + "menu/";
  WriteTargets(folder);
  for (size_t i = 0; i < samples.size(); ++i)
    EXPECT_EQ(Follow(folder + "tree.html", "bwText(" + QString::number(i) + ").parentNode"), "target " + std::to_string(i))
        << samples[i].language;
}

TEST(MenuLanguages, TheStaticMenuShowsEveryTextAndToolTipAsTypedAndItsLinksLeadToTheirFiles) {
  for (bool inlined : {false, true}) {
    SCOPED_TRACE(inlined ? "scripts in the page" : "scripts in files");
    ExportedMenu menu;
    ASSERT_TRUE(menu.Show(*SampleTree(true), inlined, inlined));
    const QJsonArray links = QJsonDocument::fromJson(J::JsText(R"JS(
      JSON.stringify(Array.prototype.map.call(document.querySelectorAll('a[href]'), function (a) {
        return [a.textContent, a.title, decodeURIComponent(a.pathname.split('/').pop())];
      })))JS").c_str()).array();
    const auto& samples = languages::Samples();
    ASSERT_EQ(size_t(links.size()), samples.size());
    for (size_t i = 0; i < samples.size(); ++i) {
      const QJsonArray link = links[qsizetype(i)].toArray();
      EXPECT_EQ(link[0].toString().trimmed().toStdString(), samples[i].text) << samples[i].language;
      EXPECT_EQ(link[1].toString().toStdString(), Tip(samples[i].text)) << samples[i].language;
      EXPECT_EQ(link[2].toString().toStdString(), samples[i].file) << samples[i].language;
    }
    if (inlined) continue;
    const std::string folder = menu.out.Path() + "menu/";
    WriteTargets(folder);
    EXPECT_EQ(Follow(folder + "tree.html", "document.querySelectorAll('a[href]')[5]"), "target 5");
  }
}

// Tool tips written by hand with references of any form read as a page reads them; a "&" that
// starts no reference stays.
TEST(MenuLanguages, ToolTipReferencesReadAsThePageReadsThem) {
  ExportedMenu menu;
  ItemPtr base = Base();
  Add(base, Item({{"Text", "A"}, {"LinkToolTip", "&#937;&#x3a9;&#233;&#150;&#128512; & &amp; &#0; &#55296; &#937"}}));
  ASSERT_TRUE(menu.Show(*base));
  EXPECT_EQ(J::JsText("bwText(0).parentNode.title"),
            "\xCE\xA9\xCE\xA9\xC3\xA9\xE2\x80\x93\xF0\x9F\x98\x80 & &amp; &#0; &#55296; &#937");
}

// A server that says every file is UTF-8 overrides what the page and its script tags declare. The
// export writes every character outside ASCII as a reference or an escape, so the menu, drawn and
// static, reads the same whichever character set the browser takes.
TEST(MenuLanguages, TheMenuReadsTheSameFromAServerThatCallsEveryFileUtf8) {
  for (bool staticView : {false, true}) {
    SCOPED_TRACE(staticView ? "static menu" : "drawn menu");
    ExportedMenu menu;
    ASSERT_TRUE(menu.Show(*SampleTree(staticView)));
    Utf8Server server(menu.out.Path() + "menu/");
    ASSERT_TRUE(J::Load(server.Url("tree.html")));
    ExportedMenu::Probe();
    ExportedMenu::Settle();
    EXPECT_EQ(J::JsText("document.characterSet"), "UTF-8");
    const auto& samples = languages::Samples();
    // The drawn menu's texts, or the static menu's links, each as its text and tool tip.
    const QString read = staticView
        ? "Array.prototype.map.call(document.querySelectorAll('a[href]'), function (a) { return [a.textContent, a.title]; })"
        : "(function () { var out = []; for (var i = 0; i < " + QString::number(samples.size()) +
              "; i++) { var t = bwText(i); out.push(t ? [t.textContent, t.parentNode.title] : []); } return out; })()";
    const QJsonArray links = QJsonDocument::fromJson(J::JsText("JSON.stringify(" + read + ")").c_str()).array();
    ASSERT_GE(size_t(links.size()), samples.size());
    for (size_t i = 0; i < samples.size(); ++i) {
      const QJsonArray link = links[qsizetype(i)].toArray();
      EXPECT_EQ(link[0].toString().trimmed().toStdString(), samples[i].text) << samples[i].language;
      EXPECT_EQ(link[1].toString().toStdString(), Tip(samples[i].text)) << samples[i].language;
    }
  }
}
