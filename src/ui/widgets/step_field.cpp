/*
 * Ties an edit field and its spin buttons to one binding. A focus-in filter records the shown text
 * in the shared page context. Commit reads typed text when editing finishes, and Step moves the
 * value by one through SpinStep. Both paths end in Accept, which shows the step, resets the
 * recorded text, edits the binding only when its value differs, and then calls changed.
 */
#include "ui/widgets/step_field.h"

#include <QEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include "model/brwin.h"
#include "ui/named.h"
#include "ui/page.h"
#include "window/delay_rules.h"
#include "window/screens.h"

namespace korvan {

// The search is linear and the first binding whose control name matches is returned, so a later
// duplicate is never found.
BRWin* ScreenBinding(Screens& screens, int screen, const std::string& control) {
  BRScreen& s = screens.screen(screen);
  for (auto& b : s.bindings)
    if (b->control == control) return b.get();
  return nullptr;
}

SpinButtons::SpinButtons(const char* name, const QString& description, QWidget* parent)
    : QWidget(parent) {
  Named(this, name, description);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  for (bool up : {true, false}) {
    auto* b = new QToolButton(this);
    b->setArrowType(up ? Qt::UpArrow : Qt::DownArrow);
    b->setAccessibleName(up ? QStringLiteral("Up") : QStringLiteral("Down"));
    b->setObjectName(QString::fromLatin1(name) +
                     (up ? QStringLiteral("Up") : QStringLiteral("Down")));
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoRepeat(true);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    layout->addWidget(b);
    // Each click becomes stepped(true) for the up arrow and stepped(false) for the down arrow.
    // Auto-repeat makes a held button emit again and again.
    connect(b, &QToolButton::clicked, this, [this, up] { Q_EMIT stepped(up); });
  }
}

StepField::StepField(PageContext& context, QWidget* parent, const char* editName,
                     const char* spinName, const QString& caption, BRWin* binding, Scale scale)
    : QObject(parent), ctx_(context), binding_(binding), scale_(std::move(scale)) {
  edit_ = Named(new QLineEdit(parent), editName, caption);
  spin_ = new SpinButtons(spinName, caption, parent);
  edit_->installEventFilter(this);
  connect(edit_, &QLineEdit::editingFinished, this, &StepField::Commit);
  connect(spin_, &SpinButtons::stepped, this, &StepField::Step);
}

void StepField::Place(int x, int y, int width) {
  edit_->setGeometry(x, y, width, 21);
  spin_->setGeometry(x + width, y, 15, 21);
}

void StepField::SetEnabled(bool enabled) {
  edit_->setEnabled(enabled);
  spin_->setEnabled(enabled);
}

int StepField::Value() const {
  // -1 stands for no binding, and Rewrite, Commit and Step all treat a negative value as nothing
  // to show or edit.
  return binding_ ? binding_->Value() : -1;
}

void StepField::Show(int value) {
  edit_->setText(scale_.format(value));
  // A refresh while the user is in the field moves the recorded text along, so Commit does not
  // take the refreshed text for an edit.
  if (edit_->hasFocus()) ctx_.focusText = edit_->text();
}

void StepField::Rewrite() {
  if (Value() >= 0) Show(Value());
}

bool StepField::eventFilter(QObject* watched, QEvent* event) {
  if (watched == edit_ && event->type() == QEvent::FocusIn) ctx_.focusText = edit_->text();
  return QObject::eventFilter(watched, event);
}

void StepField::Commit() {
  // Text unchanged since the field was entered or last accepted is no edit, so a repeated
  // editingFinished sends nothing.
  if (edit_->text() == ctx_.focusText) return;
  const std::optional<int> step = scale_.read(edit_->text());
  if (!step || Value() < 0) {
    Rewrite();
    ctx_.focusText = edit_->text();
    return;
  }
  Accept(*step);
}

void StepField::Step(bool up) {
  const int current = Value();
  if (current < 0) return;
  const int next = SpinStep(current, up, scale_.maxStep);
  if (next != current) Accept(next);
}

void StepField::Accept(int step) {
  Show(step);
  ctx_.focusText = edit_->text();
  if (binding_ && binding_->Value() != step) binding_->Edit(step);
  if (changed) changed(step);
}

}  // namespace korvan
