#pragma once
// The unit's error popup: a small stay-on-top box "!! ERROR !!" naming the unit, what it reports
// and why. The core's ErrorPopup decides when it shows and closes.

#include <QDialog>

class QLabel;

namespace korvan {

class ErrorPopupWindow : public QDialog {
  Q_OBJECT
 public:
  explicit ErrorPopupWindow(QWidget* parent = nullptr);
  void ShowTexts(const QString& name, const QString& what, const QString& why);

 private:
  QLabel* name_;
  QLabel* what_;
  QLabel* why_;
};

}  // namespace korvan
