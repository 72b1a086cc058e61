#pragma once
// TFormFiler, "Korvan Synchronizing": the connect dialog's widgets over the core's connect
// dialog and discovery. It shows their state and turns each user action into one core call;
// while it is up the main window is hidden.

#include <QDialog>
#include <QIcon>
#include <functional>
#include <optional>
#include <string>
#include <utility>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;

namespace korvan {

class Editor;
class QtUi;
class Settings;

class ConnectWindow : public QDialog {
  Q_OBJECT
 public:
  // main (the parent) is hidden while the dialog is shown; editor, ui and settings must
  // outlive the dialog.
  ConnectWindow(Editor& editor, QtUi& ui, Settings& settings, QWidget* main);
  ~ConnectWindow() override;

  // The "&Connect" menu: the opening steps when hidden, else brought to the front.
  void Open();
  // "&Return" and the close box: the closing steps (ignored while busy).
  void Return();
  // Shows the core's state in the widgets.
  void Refresh();

  QLabel* statusLine() const { return status_; }

  // What "Add network line…" asks for (name, URL); nullopt when cancelled. A small dialog of
  // its own unless replaced (tests answer it).
  std::function<std::optional<std::pair<std::string, std::string>>()> askNetLine;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void reject() override;  // Escape returns like the close box
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Build();
  void PortChosen(int index);
  void RenameFromBox();
  void AddNetLineClicked();

  Editor& editor_;
  QtUi& ui_;
  Settings& settings_;
  QWidget* main_;
  bool refreshing_ = false;

  QComboBox* portBox_;
  QPushButton* search_;
  QPushButton* addNetLine_;
  QPushButton* removeNetLine_;
  QTreeWidget* found_;
  QLineEdit* model_;
  QLineEdit* name_;
  QComboBox* chan_;
  QRadioButton* toUnit_;
  QRadioButton* toPc_;
  QCheckBox* current_;
  QCheckBox* internal_;
  QCheckBox* card_;
  QPushButton* syncNow_;
  QCheckBox* stay_;
  QPushButton* close_;
  QPushButton* update_;
  QLabel* status_;
  QString nameAtFocus_;
  QIcon unitIcon_;
};

}  // namespace korvan
