/*
 * Builds a non-modal, stay-on-top dialog with three labels in a form: the bold name alone on the
 * first row, then the "reports" text and the "due to" text. ShowTexts replaces all three texts,
 * shows the window only if it is hidden, and raises it, so repeated reports reuse the one window.
 */
#include "ui/error_popup_window.h"

#include <QFormLayout>
#include <QLabel>

#include "ui/named.h"

namespace korvan {

ErrorPopupWindow::ErrorPopupWindow(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint) {
  setWindowTitle(QStringLiteral("!! ERROR !!"));
  setModal(false);
  auto* form = new QFormLayout(this);
  name_ = Named(new QLabel(this), "Name");
  what_ = Named(new QLabel(this), "ErrorWhat", QStringLiteral("reports :"));
  why_ = Named(new QLabel(this), "ErrorWhy", QStringLiteral("due to :"));
  QFont bold = name_->font();
  bold.setBold(true);
  name_->setFont(bold);
  form->addRow(name_);
  form->addRow(QStringLiteral("reports :"), what_);
  form->addRow(QStringLiteral("due to :"), why_);
  setMinimumWidth(260);
}

void ErrorPopupWindow::ShowTexts(const QString& name, const QString& what, const QString& why) {
  name_->setText(name);
  what_->setText(what);
  why_->setText(why);
  if (!isVisible()) show();
  raise();
}

}  // namespace korvan
