#pragma once
#include <QMainWindow>

// The editor's one main window.
class frmMain : public QMainWindow {
  Q_OBJECT
public:
  explicit frmMain(QWidget* parent = nullptr);
};
