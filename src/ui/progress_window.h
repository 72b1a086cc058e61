#pragma once
// The progress window of transfers and searches: stay-on-top, no title-bar buttons, a bar, a
// percentage, "Please wait..", Cancel, and a note of where the operation's backups went.

#include <QDialog>
#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;

namespace korvan {

class ProgressWindow : public QDialog {
  Q_OBJECT
 public:
  explicit ProgressWindow(QWidget* parent = nullptr);

  void SetCaption(const QString& caption) { setWindowTitle(caption); }
  void SetBar(int position, int maximum);
  void SetPercent(const QString& text);
  void SetCancelVisible(bool visible);
  // The bar and the percentage (hidden while a search waits).
  void SetBarShown(bool shown);
  // A note under the bar, one item a line; long lines are cut in the middle, the whole text is
  // the note's tool tip. "" hides it.
  void SetNote(const QString& text);
  QString note() const { return noteText_; }
  // What Cancel runs (the connect dialog's CancelClick).
  void OnCancel(std::function<void()> handler) { onCancel_ = std::move(handler); }

  QProgressBar* bar() const { return bar_; }

 protected:
  void reject() override {}  // Escape and the window manager's close do not dismiss it

 private:
  QProgressBar* bar_;
  QLabel* percent_;
  QLabel* wait_;
  QPushButton* cancel_;
  QLabel* note_;
  QString noteText_;
  std::function<void()> onCancel_;
};

}  // namespace korvan
