#pragma once
// The small widgets of the graph pages' fields: an edit field that remembers the text it was
// entered with, and an up/down button pair.

#include <QLineEdit>
#include <QWidget>

class QComboBox;
class QLabel;
class QToolButton;

namespace korvan {

class ListScale;

// A list box's items: the scale's texts, up to its first step without one.
void FillCombo(QComboBox* box, const ListScale& scale);
// A caption label on a page.
QLabel* AddCaption(QWidget* page, const QString& text, int x, int y, int width = 100);

// Committed on Enter or on leaving it after typing (editingFinished); remembered() is the text
// it had when it got the focus, or after its last commit.
class FieldEdit : public QLineEdit {
  Q_OBJECT
 public:
  explicit FieldEdit(QWidget* parent);
  QString remembered() const { return remembered_; }
  void Remember() { remembered_ = text(); }
  // Shows a value's text; while the field has the focus this is also the remembered text.
  void Show(const QString& text);

 protected:
  void focusInEvent(QFocusEvent* event) override;

 private:
  QString remembered_;
};

// Two arrow buttons stacked; each click steps by +1 or -1.
class UpDown : public QWidget {
  Q_OBJECT
 public:
  explicit UpDown(QWidget* parent);
  QToolButton* up() const { return up_; }
  QToolButton* down() const { return down_; }

 Q_SIGNALS:
  void Stepped(int delta);

 private:
  QToolButton* up_;
  QToolButton* down_;
};

}  // namespace korvan
