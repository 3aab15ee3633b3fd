#pragma once
#include <QWebEnginePage>
#include <QWebEngineUrlRequestInterceptor>

#include <functional>
#include <string>
#include <vector>

// The preview pane's page. The menu runs as a visitor's browser would run it, but item texts are
// HTML from the tree file, so from anyone: what the page may load is the preview folder (the
// page, its scripts and the media library's images) and nothing else - no other local file and
// no network. A link that leaves the preview is opened in the system browser, and only when the
// user clicked it; the pane itself stays on the preview.
class PreviewPage : public QWebEnginePage {
  Q_OBJECT
public:
  // openLink opens an address in the system browser.
  // Local pages are shown only from the folders given (the preview's, the engine's, the library).
  PreviewPage(std::function<void(const QUrl&)> openLink, std::vector<std::string> localFolders, QObject* parent = nullptr);

  // Whether url is a file inside one of the folders given.
  static bool InFolders(const QUrl& url, const std::vector<std::string>& folders);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
  QWebEnginePage* createWindow(WebWindowType type) override;

private:
  // Whether a link is followed in answer to the user's own click.
  bool Clicked() const;

  class Requests : public QWebEngineUrlRequestInterceptor {
  public:
    explicit Requests(const std::vector<std::string>& folders) : folders_(folders) {}
    void interceptRequest(QWebEngineUrlRequestInfo& info) override;

  private:
    const std::vector<std::string>& folders_;
  };
  std::vector<std::string> folders_;
  Requests requests_{folders_};
  std::function<void(const QUrl&)> openLink_;
  qint64 lastInput_ = -1; // when the user last acted in the pane (milliseconds since the epoch)
};
