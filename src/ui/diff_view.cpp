#include "ui/diff_view.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "ui/named.h"

namespace korvan {

DiffView::DiffView(QWidget* parent, const std::string& title,
                   const std::vector<DifferenceRow>& rows, const QString& apply)
    : QDialog(parent) {
  Named(this, "DiffView", Qs("Show differences: " + title));
  setWindowTitle(Qs("Show differences: " + title));
  auto* layout = new QVBoxLayout(this);
  const std::string count = std::to_string(rows.size()) +
                            (rows.size() == 1 ? " parameter differs" : " parameters differ");
  layout->addWidget(Named(new QLabel(Qs(title + ": " + count), this), "DiffCaption"));

  list_ = Named(new QTreeWidget(this), "DiffList", Qs(count));
  list_->setRootIsDecorated(false);
  list_->setColumnCount(4);
  list_->setHeaderLabels({QStringLiteral("Channel"), QStringLiteral("Control"),
                          QStringLiteral("Now"), QStringLiteral("After")});
  for (const DifferenceRow& r : rows)
    new QTreeWidgetItem(list_, {Qs(r.channel), Qs(r.control), Qs(r.now), Qs(r.then)});
  list_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  list_->setMinimumSize(440, 260);
  layout->addWidget(list_);

  auto* buttons = new QDialogButtonBox(this);
  QPushButton* goOn = Named(buttons->addButton(apply, QDialogButtonBox::AcceptRole), "DiffApply");
  Named(buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole), "DiffCancel");
  goOn->setDefault(true);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
}

bool DiffView::Ask(QWidget* parent, const std::string& title,
                   const std::vector<DifferenceRow>& rows) {
  DiffView view(parent, title, rows);
  return view.exec() == QDialog::Accepted;
}

}  // namespace korvan
