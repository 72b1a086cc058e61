#pragma once
// "Compare with...": the current set against a chosen preset, set or bank file, or backup,
// shown in the differences window with only a Close button. Nothing changes.

#include <QDialog>
#include <QPointer>
#include <vector>

#include "editor/compare_sources.h"
#include "ui/diff_view.h"

class QPushButton;
class QTreeWidget;

namespace korvan {

class Editor;

class CompareWindow : public QDialog {
  Q_OBJECT
 public:
  CompareWindow(Editor& editor, QWidget* parent);

  // Lists the sources anew and shows the window.
  void Open();
  QTreeWidget* list() const { return list_; }
  // Compares with the selected source; with a file asked for.
  void CompareSelected();
  void CompareAFile();
  // The differences window of the last comparison (null once it is closed).
  DiffView* view() const { return view_; }

 private:
  void ShowComparison(const CompareSource& source);

  Editor& editor_;
  QTreeWidget* list_;
  QPushButton* compare_;
  std::vector<CompareSource> sources_;
  QPointer<DiffView> view_;  // it deletes itself when closed
};

}  // namespace korvan
