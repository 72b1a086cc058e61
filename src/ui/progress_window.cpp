/*
 * Builds a fixed-width progress dialog that does not block the rest of the program: a bar, a
 * percentage, a wait text, Cancel, and a hidden note. The setters change one widget each. SetNote
 * also shortens the note's lines and resizes the window to fit them. Cancel only runs the handler
 * given to OnCancel; the window does not close itself.
 */
#include "ui/progress_window.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/named.h"

namespace korvan {
namespace {
constexpr int kWidth = 320;
constexpr int kHeight = 120;
}  // namespace

ProgressWindow::ProgressWindow(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowStaysOnTopHint) {
  // Non-modal, so the rest of the program keeps taking input while it shows.
  setModal(false);
  setFixedSize(kWidth, kHeight);
  auto* layout = new QVBoxLayout(this);
  bar_ = Named(new QProgressBar(this), "ProgressBar1");
  bar_->setTextVisible(false);
  // This range holds only until the first SetBar, which sets its own maximum.
  bar_->setRange(0, 100);
  percent_ = Named(new QLabel(QStringLiteral("0%"), this), "Label1");
  percent_->setAlignment(Qt::AlignCenter);
  wait_ = Named(new QLabel(QStringLiteral("Please wait.."), this), "Label2");
  wait_->setAlignment(Qt::AlignCenter);
  cancel_ = Named(new QPushButton(QStringLiteral("Cancel"), this), "CancelBtn", "Cancel");
  layout->addWidget(bar_);
  layout->addWidget(percent_);
  layout->addWidget(wait_);
  layout->addWidget(cancel_, 0, Qt::AlignCenter);
  note_ = Named(new QLabel(this), "BackupNote", QStringLiteral("Backups"));
  note_->setTextFormat(Qt::PlainText);
  note_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  // Stays hidden until SetNote receives text that is not empty.
  note_->setVisible(false);
  layout->addWidget(note_);
  // With no handler set, Cancel does nothing.
  connect(cancel_, &QPushButton::clicked, this, [this] {
    if (onCancel_) onCancel_();
  });
}

void ProgressWindow::SetBar(int position, int maximum) {
  // A maximum of zero or less becomes 1, and the position is clamped to the range: SetBar(150,
  // 100) shows 100 of 100, and SetBar(5, 0) shows 1 of 1.
  bar_->setMaximum(maximum > 0 ? maximum : 1);
  bar_->setValue(std::clamp(position, 0, bar_->maximum()));
}

void ProgressWindow::SetPercent(const QString& text) { percent_->setText(text); }

void ProgressWindow::SetCancelVisible(bool visible) { cancel_->setVisible(visible); }

void ProgressWindow::SetBarShown(bool shown) {
  bar_->setVisible(shown);
  percent_->setVisible(shown);
  // Hiding resets the bar and the text, so the next time they are shown they start at 0%.
  if (shown) return;
  bar_->setValue(0);
  percent_->setText(QStringLiteral("0%"));
}

void ProgressWindow::SetNote(const QString& text) {
  noteText_ = text;
  // The left margin is counted twice, for both sides of the label.
  const int room = kWidth - 2 * layout()->contentsMargins().left();
  QStringList lines;
  for (const QString& line : text.split(QLatin1Char('\n')))
    lines << note_->fontMetrics().elidedText(line, Qt::ElideMiddle, room);
  // Splitting "" gives one empty line, so empty text is tested directly.
  note_->setText(text.isEmpty() ? QString() : lines.join(QLatin1Char('\n')));
  note_->setToolTip(text);
  note_->setAccessibleDescription(text);
  note_->setVisible(!text.isEmpty());
  // The window grows by the note's lines and shrinks back without it.
  layout()->activate();
  setFixedSize(kWidth, std::max(kHeight, layout()->sizeHint().height()));
}

}  // namespace korvan
