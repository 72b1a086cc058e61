#pragma once
// "Measurements": the measured responses kept with their baselines (file, output or input, date,
// shown), their import and removal, and the choice of outputs whose phase-aware sum the X-Over
// and Display pages draw. Opened from the "&Options" menu; it stays open beside the pages.

#include <QDialog>
#include <array>
#include <optional>
#include <string>
#include <thread>

#include "ui/graphs/measurement_curves.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QTreeWidget;

namespace korvan {

class MainWindow;

class MeasurementsWindow : public QDialog {
  Q_OBJECT
 public:
  // Reads the kept measurements and adds "&Measurements..." at the end of menu.
  MeasurementsWindow(MainWindow& window, QMenu* menu);
  ~MeasurementsWindow() override;

  void Open();
  // Starts importing a file for output 0..5, or an input (IsInputTarget), with its processing now
  // as its baseline.
  // The file is read on a worker thread and kept when it is done; a file that is not a
  // measurement is named in the window's status line and changes nothing. False while another
  // import is still being read.
  bool Import(const QString& path, int output);
  bool Busy() const { return worker_.joinable(); }
  void RemoveSelected();
  void Reload();

  QTreeWidget* list() const { return list_; }
  QLabel* status() const { return status_; }

 private:
  void ChooseFile();
  void ShowSumChoice();
  void Finish(const QString& path, int output, std::optional<MeasurementBook::Entry> entry,
              const std::string& error);

  MainWindow& window_;
  QTreeWidget* list_;
  QComboBox* output_;
  QPushButton* import_;
  QPushButton* remove_;
  QLabel* status_;
  std::array<QCheckBox*, 6> sumOut_{};
  QCheckBox* showSum_;
  QCheckBox* phase_;
  bool filling_ = false;
  std::thread worker_;  // the import being read, joined when its result is applied
};

}  // namespace korvan
