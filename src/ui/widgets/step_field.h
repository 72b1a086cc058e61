#pragma once
// An edit field with up/down buttons over one binding: typed text is read on leaving the field
// or on Enter (text unchanged since the field was entered is ignored, unreadable text rewrites
// the field), the buttons move the step by one within the scale, and an accepted change is
// shown at once and passed to the model through the binding.

#include <QLineEdit>
#include <QObject>
#include <QWidget>
#include <functional>
#include <optional>
#include <string>

namespace korvan {

class BRWin;
class Screens;
struct PageContext;

// The binding of a window control on one screen, or null.
BRWin* ScreenBinding(Screens& screens, int screen, const std::string& control);

// Two small arrow buttons stacked, as one named control.
class SpinButtons : public QWidget {
  Q_OBJECT
 public:
  SpinButtons(const char* name, const QString& description, QWidget* parent);
 Q_SIGNALS:
  void stepped(bool up);
};

class StepField : public QObject {
  Q_OBJECT
 public:
  struct Scale {
    std::function<QString(int)> format;
    std::function<std::optional<int>(const QString&)> read;
    int maxStep = 0;
  };
  // editName/spinName: the controls' names; binding: the binding both edit through (it may be
  // re-pointed at another module later; the field reads it when used).
  StepField(PageContext& context, QWidget* parent, const char* editName, const char* spinName,
            const QString& caption, BRWin* binding, Scale scale);

  QLineEdit* edit() const { return edit_; }
  SpinButtons* spin() const { return spin_; }
  // Places the field at (x, y) with the given width; the buttons follow on its right.
  void Place(int x, int y, int width);
  void SetEnabled(bool enabled);
  void SetScale(Scale scale) { scale_ = std::move(scale); }

  // The refresh routine's part: the text of value.
  void Show(int value);
  // Rewrites the text from the bound value.
  void Rewrite();
  int Value() const;

  // Runs after an accepted change by the user, with the new step.
  std::function<void(int)> changed;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Commit();
  void Step(bool up);
  void Accept(int step);

  PageContext& ctx_;
  QLineEdit* edit_;
  SpinButtons* spin_;
  BRWin* binding_;
  Scale scale_;
};

}  // namespace korvan
