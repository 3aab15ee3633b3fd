#pragma once
#include <QDialog>
#include <QIcon>

#include <cstdint>
#include <filesystem>
#include <string>
#include <unordered_map>

class Prompts;
class clsIniFile;
class QAction;
class QCheckBox;
class QListView;
class QStackedWidget;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// The Media Library dialog. Browse mode after construction: the category can be switched and
// there is no Select button. Setting Selected turns it into selection mode for the rest of its
// life: the category is fixed, the current image is preselected and Select checks the size.
//
// Selection mode, in this order: setLibrary, setForcedDimensions, setSelected; exec(); when
// IsOk(), read Value(). Browse mode: exec() and delete.
class frmMedia : public QDialog {
  Q_OBJECT
public:
  // Where the Import button's file dialog starts.
  void setImportFolder(const std::string& folder) { importFolder_ = folder; }
  // The media library the dialog lists, imports into and deletes from; the list is read again.
  // Set first: without one the list is empty.
  void setMediaFolder(const std::string& folder);
  // The settings that keep whether the library shows as icons ("MediaIconView"); without them
  // the dialog opens as a list and forgets the choice.
  void setSettings(clsIniFile* settings);
  // Whether the images show as large pictures in a grid rather than as a list with columns.
  bool IconView() const;
  void setIconView(bool icons);
  // forceDimensions is the "ForceDimensions" setting at the time the dialog is opened.
  frmMedia(Prompts& prompts, bool forceDimensions, QWidget* parent = nullptr);

  // Selects the category named so (case and surrounding blanks ignored); no match selects none,
  // and the list shows the images lying directly in the media folder.
  void setLibrary(const std::string& category);
  std::string ForcedDimensions() const { return forcedDimensions_; }
  void setForcedDimensions(const std::string& dimensions) { forcedDimensions_ = dimensions; }
  // The current media value of the field that opened the dialog (empty for none).
  void setSelected(const std::string& value);
  // The media value and the dimension text of the highlighted row; empty when none is.
  std::string Value() const;
  std::string Dimensions() const;
  bool IsOk() const { return isOk_; }

  // The list is read again from the folder; the preselected or the first row is highlighted.
  void RefreshList();

  // The commands, as the buttons and the pop-up menu run them.
  void Import();
  void View();
  void Delete();
  void Select();
  void CloseDialog();

  QComboBox* categoryCombo;
  QPushButton* importButton;
  QPushButton* viewButton;
  QPushButton* deleteButton;
  QPushButton* selectButton;
  QPushButton* closeButton; // "&Close", or "&Cancel" in selection mode
  // The images as a list with their names and formats, each with a small picture...
  QTreeWidget* imageList;
  // ...or as large pictures in a grid, with their names below: the same rows and highlight.
  QListView* iconList;
  // Checked: the icon view.
  QCheckBox* iconsCheck;
  QLabel* descriptionLabel; // the highlighted image's name and description
  QLabel* previewPicture;
  QMenu* mnuMedia;
  QAction* mnuView;
  QAction* mnuDelete;
  QAction* mnuImport;

protected:
  bool event(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void MakeButtons();
  void MakeList();
  void MakePreview();
  void MakeMenu();
  void LayOut();
  void Connect();
  void Refresh(bool keepHighlight);
  bool SelectionMode() const;
  QTreeWidgetItem* Highlighted() const;
  std::string Category() const;
  void ShowPreview();
  void EnableMenus();
  void ItemDoubleClicked();
  // The file's picture for its row, decoded again only when the file changed since it was last.
  QIcon Picture(const std::string& file);

  Prompts& prompts_;
  std::string importFolder_;
  std::string mediaFolder_;
  bool forceDimensions_;
  std::string forcedDimensions_ = "0x0";
  std::string preselectKey_;
  std::string preselectFile_;
  bool isOk_ = false;
  clsIniFile* settings_ = nullptr;
  QStackedWidget* views_;
  bool selectionMode_ = false;
  bool wasDeactivated_ = false;
  // Each return to the window reads the folder again; the pictures of unchanged files are kept.
  struct CachedPicture {
    std::filesystem::file_time_type written;
    std::uintmax_t size = 0;
    qreal ratio = 1;
    QIcon icon;
  };
  std::unordered_map<std::string, CachedPicture> pictures_;
};
