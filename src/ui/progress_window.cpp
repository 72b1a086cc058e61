#include "ui/progress_window.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/named.h"

namespace korvan {

ProgressWindow::ProgressWindow(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowStaysOnTopHint) {
  setModal(false);
  setFixedSize(320, 120);
  auto* layout = new QVBoxLayout(this);
  bar_ = Named(new QProgressBar(this), "ProgressBar1");
  bar_->setTextVisible(false);
  percent_ = Named(new QLabel(this), "Label1");
  percent_->setAlignment(Qt::AlignCenter);
  wait_ = Named(new QLabel(QStringLiteral("Please wait.."), this), "Label2");
  wait_->setAlignment(Qt::AlignCenter);
  cancel_ = Named(new QPushButton(QStringLiteral("Cancel"), this), "CancelBtn", "Cancel");
  layout->addWidget(bar_);
  layout->addWidget(percent_);
  layout->addWidget(wait_);
  layout->addWidget(cancel_, 0, Qt::AlignCenter);
  connect(cancel_, &QPushButton::clicked, this, [this] {
    if (onCancel_) onCancel_();
  });
}

void ProgressWindow::SetBar(int position, int maximum) {
  bar_->setMaximum(maximum > 0 ? maximum : 1);
  bar_->setValue(std::clamp(position, 0, bar_->maximum()));
}

void ProgressWindow::SetPercent(const QString& text) { percent_->setText(text); }

void ProgressWindow::SetCancelVisible(bool visible) { cancel_->setVisible(visible); }

}  // namespace korvan
