#pragma once
// The "&Edit" menu (undo, redo, the A/B switch, comparing on request), the CompareAB button and
// the differences window shown before an overwrite, installed on a main window.

#include <QObject>

class QAction;
class QKeyEvent;
class QLineEdit;
class QPushButton;

namespace korvan {

class CompareWindow;
class MainWindow;
class QtUi;

class EditMenu : public QObject {
  Q_OBJECT
 public:
  // Owned by window; ui must outlive it.
  EditMenu(MainWindow& window, QtUi& ui);
  ~EditMenu() override;

  QAction* undo() const { return undo_; }
  QAction* redo() const { return redo_; }
  QPushButton* compareAB() const { return compareAB_; }
  QAction* compareWith() const { return compareWith_; }
  // Made when "Compare with..." is first chosen.
  CompareWindow* compareWindow() const { return compareWindow_; }
  // The captions and enabled states as the history stands.
  void Refresh();

 protected:
  // Typed fields of the window: a committed value is its own step, and once committed the
  // field leaves Undo and Redo to the window.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ShowSide();
  void WatchCommits(QLineEdit* field);
  bool IsHistoryKey(const QKeyEvent& key) const;

  MainWindow& window_;
  QtUi& ui_;
  QAction* undo_;
  QAction* redo_;
  QAction* switchAB_;
  QAction* compareWith_;
  CompareWindow* compareWindow_ = nullptr;
  QPushButton* compareAB_;
};

// The one call the main window makes.
EditMenu* InstallEditing(MainWindow& window, QtUi& ui);

}  // namespace korvan
