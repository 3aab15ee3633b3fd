#pragma once
#include <QList>
#include <QWebEnginePage>
#include <QWebEngineUrlRequestInterceptor>

#include <functional>
#include <memory>
#include <string>
#include <vector>

// The preview pane's page. The menu runs as a visitor's browser would run it, but item texts are
// HTML from the tree file, so from anyone: what the page may load is the preview folder (the
// page, its scripts and the media library's images) and nothing else - no other local file and
// no network. A link that leaves the preview is opened in the system browser, and only when the
// user clicked it; the pane itself stays on the preview.
//
// The outline and the preview follow each other: ShowItem marks an item in the menu, and a
// click on an item selects it (ItemClicked) instead of following its link; with Ctrl (Command)
// held the link is followed. The page's side of it is a script put into this page only, so that
// exported and published menus stay as they are.
class PreviewPage : public QWebEnginePage {
  Q_OBJECT
public:
  // openLink opens an address in the system browser.
  // Local pages are shown only from the folders given (the preview's, the engine's, the library).
  PreviewPage(std::function<void(const QUrl&)> openLink, std::vector<std::string> localFolders, QObject* parent = nullptr);
  ~PreviewPage() override;

  // The folders local pages are shown from, from now on (a dialog's preview follows its site).
  void setFolders(std::vector<std::string> localFolders) { folders_ = std::move(localFolders); }

  // Whether url is a file inside one of the folders given.
  static bool InFolders(const QUrl& url, const std::vector<std::string>& folders);

  // Opens the branches on the way to the item at place (its position among the menu's top
  // items, then in each sub-menu: modScript::MenuPath), marks its row and scrolls it into view,
  // without drawing the menu again. ItemShown tells when the page has done it.
  void ShowItem(const QList<int>& place);

signals:
  // The user clicked the item at place in the menu.
  void ItemClicked(const QList<int>& place);
  // ShowItem's mark is on the page (false: the page has no such item, or no menu).
  void ItemShown(bool found);

protected:
  void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int line,
                                const QString& source) override;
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
  // Cleared when the page goes, so that an answer to ShowItem that the engine hands back while the
  // page is being destroyed tells no one.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  qint64 lastInput_ = -1; // when the user last acted in the pane (milliseconds since the epoch)
};
