#pragma once
#include <QWebEnginePage>
#include <QWebEngineUrlRequestInterceptor>

#include <functional>

// The preview pane's page. The menu runs as a visitor's browser would run it, but item texts are
// HTML from the tree file, so from anyone: what the page may load is the preview folder (the
// page, its scripts and the media library's images) and nothing else - no other local file and
// no network. A link that leaves the preview is opened in the system browser, and only when the
// user clicked it; the pane itself stays on the preview.
class PreviewPage : public QWebEnginePage {
  Q_OBJECT
public:
  // openLink opens an address in the system browser.
  PreviewPage(std::function<void(const QUrl&)> openLink, QObject* parent = nullptr);

  // Whether url is a file inside the preview folder, the engine folder or the media library.
  static bool InPreviewFolder(const QUrl& url);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
  QWebEnginePage* createWindow(WebWindowType type) override;

private:
  // Whether a link is followed in answer to the user's own click.
  bool Clicked() const;

  class Requests : public QWebEngineUrlRequestInterceptor {
  public:
    void interceptRequest(QWebEngineUrlRequestInfo& info) override;
  };
  Requests requests_;
  std::function<void(const QUrl&)> openLink_;
  qint64 lastInput_ = -1; // when the user last acted in the pane (milliseconds since the epoch)
};
