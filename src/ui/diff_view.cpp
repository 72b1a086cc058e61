/*
 * Shows a list of differences, one row per DifferenceRow, in a dialog whose caption counts them.
 * Show opens it modeless with only a Close button and lets it delete itself. Ask runs it modally
 * and reports whether it was accepted. A non-empty apply text adds an accept button with that text
 * beside Cancel.
 */
#include "ui/diff_view.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/named.h"

namespace korvan {

DiffView::DiffView(QWidget* parent, const std::string& title,
                   const std::vector<DifferenceRow>& rows, const QString& apply)
    : QDialog(parent) {
  Named(this, "DiffView", Qs("Show differences: " + title));
  setWindowTitle(Qs("Show differences: " + title));
  auto* layout = new QVBoxLayout(this);
  // A bank's rows are presets; a set's are parameters.
  const bool presets =
      std::any_of(rows.begin(), rows.end(), [](const DifferenceRow& r) { return r.preset; });
  // For example, no rows give "nothing differs", 1 parameter row gives "1 parameter differs" and 3
  // preset rows give "3 differences".
  std::string count = std::to_string(rows.size());
  if (rows.empty())
    count = "nothing differs";
  else if (presets)
    count += rows.size() == 1 ? " difference" : " differences";
  else
    count += rows.size() == 1 ? " parameter differs" : " parameters differ";
  layout->addWidget(Named(new QLabel(Qs(title + ": " + count), this), "DiffCaption"));

  // The count text doubles as the list's accessible description.
  list_ = Named(new QTreeWidget(this), "DiffList", Qs(count));
  list_->setRootIsDecorated(false);
  list_->setColumnCount(4);
  if (presets)
    list_->setHeaderLabels({QStringLiteral("Where"), QStringLiteral("What"), QStringLiteral("Now"),
                            QStringLiteral("After")});
  else
    list_->setHeaderLabels({QStringLiteral("Channel"), QStringLiteral("Control"),
                            QStringLiteral("Now"), QStringLiteral("After")});
  for (const DifferenceRow& r : rows)
    new QTreeWidgetItem(list_, {Qs(r.channel), Qs(r.control), Qs(r.now), Qs(r.then)});
  list_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  list_->setMinimumSize(440, 260);
  layout->addWidget(list_);

  auto* buttons = new QDialogButtonBox(this);
  // Without an apply text the only button has the reject role, so the dialog can only end
  // rejected.
  if (apply.isEmpty()) {
    Named(buttons->addButton(QStringLiteral("Close"), QDialogButtonBox::RejectRole), "DiffClose")
        ->setDefault(true);
  } else {
    QPushButton* goOn = Named(buttons->addButton(apply, QDialogButtonBox::AcceptRole), "DiffApply");
    Named(buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole), "DiffCancel");
    goOn->setDefault(true);
  }
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
}

DiffView* DiffView::Show(QWidget* parent, const std::string& title,
                         const std::vector<DifferenceRow>& rows) {
  auto* view = new DiffView(parent, title, rows, QString());
  // The view is deleted when closed. A caller that keeps the pointer must hold it in something
  // that clears on deletion, as CompareWindow does with QPointer.
  view->setAttribute(Qt::WA_DeleteOnClose);
  view->show();
  return view;
}

bool DiffView::Ask(QWidget* parent, const std::string& title,
                   const std::vector<DifferenceRow>& rows) {
  // The dialog lives on the stack and is modal: exec returns once a button or Escape ends it, and
  // the dialog is destroyed on return.
  DiffView view(parent, title, rows);
  return view.exec() == QDialog::Accepted;
}

}  // namespace korvan
