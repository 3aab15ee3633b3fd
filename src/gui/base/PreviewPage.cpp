#include "gui/base/PreviewPage.h"


#include <QDateTime>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineView>

namespace {

// A page opened for a link with a target (a new window or tab): it never shows; its first
// request is the link, which goes where the preview's own links go.
class LinkCatcher : public QWebEnginePage {
public:
  LinkCatcher(std::function<bool(const QUrl&)> follow, QObject* parent) : QWebEnginePage(parent), follow_(std::move(follow)) {}

protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType, bool) override {
    follow_(url);
    deleteLater();
    return false;
  }

private:
  std::function<bool(const QUrl&)> follow_;
};

// How long after the user's press or key a link counts as clicked: the page hands the click on
// at once, but the browser engine answers from another process.
constexpr qint64 kClickWindowMs = 1000;

// What the page's side of following the outline writes on the console when an item is clicked.
const QString kSelectMessage = QStringLiteral("branchwork:select ");

QWebEngineScript FollowScript() {
  QFile file(QStringLiteral(":/branchwork/PreviewFollow.js"));
  file.open(QIODevice::ReadOnly);
  QWebEngineScript script;
  script.setName(QStringLiteral("branchwork-follow"));
  script.setSourceCode(QString::fromUtf8(file.readAll()));
  // The menu's own objects are the page's, so the script runs beside the page's scripts.
  script.setWorldId(QWebEngineScript::MainWorld);
  script.setInjectionPoint(QWebEngineScript::DocumentCreation);
  script.setRunsOnSubFrames(false);
  return script;
}

} // namespace

PreviewPage::PreviewPage(std::function<void(const QUrl&)> openLink, std::vector<std::string> localFolders,
                         QObject* parent)
    : QWebEnginePage(parent), folders_(std::move(localFolders)), openLink_(std::move(openLink)) {
  setUrlRequestInterceptor(&requests_);
  QWebEngineSettings* s = settings();
  // Local pages load their scripts and images through the file scheme, so file access stays on;
  // every request that leaves the preview folder is refused by the interceptor instead.
  s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
  s->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
  s->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
  s->setAttribute(QWebEngineSettings::PluginsEnabled, false);
  s->setAttribute(QWebEngineSettings::WebRTCPublicInterfacesOnly, true);
  s->setAttribute(QWebEngineSettings::DnsPrefetchEnabled, false);
  scripts().insert(FollowScript());
  // The pane's input goes to a widget that the view makes for each page it shows; it tells when
  // the user clicked.
  connect(this, &QWebEnginePage::loadFinished, this, [this] {
    if (QWebEngineView* view = QWebEngineView::forPage(this))
      if (QWidget* input = view->focusProxy()) input->installEventFilter(this);
  });
}

PreviewPage::~PreviewPage() { *alive_ = false; }

bool PreviewPage::InFolders(const QUrl& url, const std::vector<std::string>& folders) {
  if (!url.isLocalFile()) return false;
  // Links are followed, so a link inside a folder cannot lead out of it. An installed copy keeps
  // the preview files, the shipped pages (the About page) and the media library in three folders.
  const QString file = QFileInfo(url.toLocalFile()).canonicalFilePath();
  if (file.isEmpty()) return false;
  for (const std::string& path : folders) {
    if (path.empty()) continue;
    const QString folder = QFileInfo(QString::fromStdString(path)).canonicalFilePath();
    if (!folder.isEmpty() && file.startsWith(folder + QLatin1Char('/'))) return true;
  }
  return false;
}

void PreviewPage::ShowItem(const QList<int>& place) {
  QStringList numbers;
  for (int n : place) numbers << QString::number(n);
  runJavaScript("window.bwPreview ? bwPreview.show([" + numbers.join(',') + "]) : false",
                [this, alive = alive_](const QVariant& found) {
                  if (*alive) emit ItemShown(found.toBool());
                });
}

void PreviewPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int line,
                                           const QString& source) {
  if (!message.startsWith(kSelectMessage)) return QWebEnginePage::javaScriptConsoleMessage(level, message, line, source);
  QList<int> place;
  for (const QString& n : message.mid(kSelectMessage.size()).split('.')) {
    bool ok = false;
    place << n.toInt(&ok);
    if (!ok || place.back() < 0) return;
  }
  emit ItemClicked(place);
}

bool PreviewPage::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
  case QEvent::MouseButtonPress:
  case QEvent::MouseButtonRelease:
  case QEvent::KeyPress:
    lastInput_ = QDateTime::currentMSecsSinceEpoch();
    break;
  default:
    break;
  }
  return QWebEnginePage::eventFilter(watched, event);
}

bool PreviewPage::Clicked() const {
  return lastInput_ >= 0 && QDateTime::currentMSecsSinceEpoch() - lastInput_ <= kClickWindowMs;
}

void PreviewPage::Requests::interceptRequest(QWebEngineUrlRequestInfo& info) {
  // data: holds its text in itself: it loads nothing from anywhere.
  if (info.requestUrl().scheme() == QLatin1String("data")) return;
  if (!InFolders(info.requestUrl(), folders_)) info.block(true);
}

bool PreviewPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) {
  // A link within the page (an anchor, the menu's own "#") stays.
  if (type == NavigationTypeLinkClicked &&
      url.adjusted(QUrl::RemoveFragment) == this->url().adjusted(QUrl::RemoveFragment))
    return true;
  // Script that sets the page's location arrives as a link click too: only the user's own click
  // opens anything.
  if (isMainFrame && type == NavigationTypeLinkClicked) {
    if (Clicked()) openLink_(url);
    return false;
  }
  // The program's own text (setHtml); the engine lets no page open data: at the top itself.
  if (isMainFrame && type != NavigationTypeLinkClicked && url.scheme() == QLatin1String("data")) return true;
  // The program's own loads, reloads, and frames: the preview folder only.
  return type != NavigationTypeLinkClicked && InFolders(url, folders_);
}

QWebEnginePage* PreviewPage::createWindow(WebWindowType) {
  if (!Clicked()) return nullptr;
  return new LinkCatcher(
      [this](const QUrl& url) {
        openLink_(url);
        return true;
      },
      this);
}
