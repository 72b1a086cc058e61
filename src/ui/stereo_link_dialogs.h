#pragma once
// The two warnings shown before a stereo link copies one channel's settings over others. Both
// are made once and shown without blocking the main window; the choice stays in the main
// window's control until OK writes it.

#include <QDialog>
#include <functional>

class QComboBox;
class QLabel;

namespace korvan {

// "Out Stereo Link Warning".
class OutStLinkForm : public QDialog {
  Q_OBJECT
 public:
  explicit OutStLinkForm(QWidget* parent);
  // Shows the outputs the link overwrites in operating mode 1..3.
  void Open(int operatingMode);
  QLabel* lost() const { return stLost_; }

  std::function<void()> onOk;
  std::function<void()> onCancel;

 private:
  QLabel* stLost_;
  QComboBox* cbLost_;
};

// "In Stereo Link Warning".
class InStLinkForm : public QDialog {
  Q_OBJECT
 public:
  explicit InStLinkForm(QWidget* parent);
  // Shows the dialog with link item 0..3 chosen.
  void Open(int item);
  QComboBox* set() const { return cbSet_; }
  QLabel* lost() const { return stLost_; }

  std::function<void(int item)> onOk;
  std::function<void()> onCancel;

 private:
  QComboBox* cbSet_;
  QLabel* stLost_;
  QComboBox* cbLost_;
};

}  // namespace korvan
