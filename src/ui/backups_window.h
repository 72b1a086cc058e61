#pragma once
// "Backups": the copies kept before data sets were overwritten, by unit, data set and time;
// one can be loaded into the editor (nothing is sent). Opened from the "&Options" menu, so the
// File menu keeps its nine commands.

#include <QDialog>
#include <vector>

#include "editor/backup_list.h"

class QLabel;
class QMenu;
class QPushButton;
class QTreeWidget;

namespace korvan {

class Editor;

class BackupsWindow : public QDialog {
  Q_OBJECT
 public:
  // Adds "&Backups..." at the end of menu.
  BackupsWindow(Editor& editor, QMenu* menu, QWidget* parent);

  // Reads the folder anew and shows the window.
  void Open();
  void Reload();
  // Loads the selected copy after showing what it changes.
  void LoadSelected();

  QTreeWidget* list() const { return list_; }

 private:
  Editor& editor_;
  QLabel* folder_;
  QTreeWidget* list_;
  QPushButton* load_;
  std::vector<BackupEntry> entries_;
};

}  // namespace korvan
