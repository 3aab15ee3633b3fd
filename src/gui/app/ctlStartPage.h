#pragma once
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

class QAction;
class QListWidget;
class QPushButton;

// What the window shows while no tree is open: the recent trees, and the buttons that start
// one (New, New from Site, Open). Each button runs the menu entry it stands for.
class ctlStartPage : public QWidget {
  Q_OBJECT
public:
  ctlStartPage(QAction* newTree, QAction* newFromSite, QAction* open, QWidget* parent = nullptr);
  // The recent trees, newest first; choosing one (double click, or Enter) calls choose with its row.
  void setRecent(const std::vector<std::string>& files, std::function<void(size_t row)> choose);

  QListWidget* recentList;
  QPushButton* newButton;
  QPushButton* newFromSiteButton;
  QPushButton* openButton;

private:
  std::function<void(size_t)> choose_;
};
