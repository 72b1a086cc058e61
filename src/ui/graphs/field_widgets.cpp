/*
 * Small helpers and widgets for the graph pages' fields. FillCombo and AddCaption build list boxes
 * and captions, FieldEdit keeps the text a field held before editing, and UpDown turns arrow
 * clicks into a Stepped signal of +1 or -1.
 */
#include "ui/graphs/field_widgets.h"

#include <QComboBox>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include "model/list_scales.h"

namespace korvan {

void FillCombo(QComboBox* box, const ListScale& scale) {
  for (int i = 0; i < scale.Steps(); ++i) {
    const std::string text = scale.Format(i);
    // Filling stops at the first empty text, so each item's index equals its scale step and later
    // steps are never listed.
    if (text.empty()) break;
    box->addItem(QString::fromStdString(text));
  }
}

QLabel* AddCaption(QWidget* page, const QString& text, int x, int y, int width) {
  auto* label = new QLabel(text, page);
  // Captions are 14 pixels high; callers place the field 14 below the caption's y.
  label->setGeometry(x, y, width, 14);
  return label;
}

FieldEdit::FieldEdit(QWidget* parent) : QLineEdit(parent) {}

void FieldEdit::Show(const QString& t) {
  setText(t);
  // An unfocused field picks up its baseline in focusInEvent. A focused one has it updated here,
  // so a value shown by code is not taken for typing at the next commit.
  if (hasFocus()) remembered_ = t;
}

void FieldEdit::focusInEvent(QFocusEvent* event) {
  remembered_ = text();
  QLineEdit::focusInEvent(event);
}

UpDown::UpDown(QWidget* parent)
    : QWidget(parent), up_(new QToolButton(this)), down_(new QToolButton(this)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  const struct {
    QToolButton* button;
    Qt::ArrowType arrow;
    const char* name;
    int delta;
  } buttons[] = {{up_, Qt::UpArrow, "Up", 1}, {down_, Qt::DownArrow, "Down", -1}};
  for (const auto& b : buttons) {
    b.button->setArrowType(b.arrow);
    b.button->setObjectName(QString::fromLatin1(b.name));
    b.button->setAccessibleName(QString::fromLatin1(b.name));
    // Auto-repeat sends repeated clicks, and so repeated Stepped signals, while a button is held.
    b.button->setAutoRepeat(true);
    // Clicking an arrow leaves the focus where it was, so an edit field does not lose it.
    b.button->setFocusPolicy(Qt::NoFocus);
    b.button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    layout->addWidget(b.button);
    connect(b.button, &QToolButton::clicked, this, [this, d = b.delta] { Q_EMIT Stepped(d); });
  }
}

}  // namespace korvan
