#pragma once
#include <QDialog>

#include <string>

class QLabel;

// The Image View window: one picture stretched over the whole window, at every size.
class frmView : public QDialog {
  Q_OBJECT
public:
  explicit frmView(QWidget* parent = nullptr);
  // Loads the image file at the full path; a file the picture loader cannot read leaves the
  // window empty. The caller then shows the window modally.
  void LoadImage(const std::string& path);

  QLabel* image;

protected:
  void resizeEvent(QResizeEvent* event) override;
};
