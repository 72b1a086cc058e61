#pragma once
// TStoreForm, "Store Set as..": names, locks, stores and clears one slot of a bank. Shown
// without blocking the main window; the rules are the core's PresetFlows.

#include <QDialog>

#include "editor/preset_flows.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace korvan {

class StoreDialog : public QDialog {
  Q_OBJECT
 public:
  StoreDialog(PresetFlows& flows, QWidget* parent);

  // Fills the dialog from a Store To item's form and shows it.
  void ShowForm(const StoreForm& form);
  // What the dialog holds now.
  StoreForm Form() const;

  void OkClick();
  void ClearClick();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CommitName();

  PresetFlows& flows_;
  QLabel* bank_;
  QLabel* number_;
  QLineEdit* name_;
  QCheckBox* lock_;
  QCheckBox* syncAlso_;
  QPushButton* ok_;
  QPushButton* cancel_;
  QPushButton* clear_;
  QComboBox* bankIndex_;
  QString nameAtFocus_;
};

}  // namespace korvan
