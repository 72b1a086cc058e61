/*
 * Lists the comparison sources the editor offers and opens a differences window for the chosen one
 * or for a file. Open fills sources_ and the list in the same order, so a list row is an index
 * into sources_. Both compare paths end in ShowComparison, which either reports the error from
 * CompareWith or replaces the single DiffView held in view_.
 */
#include "ui/compare_window.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "editor/editor.h"
#include "transfer/file_kind.h"
#include "ui/diff_view.h"
#include "ui/named.h"

namespace korvan {

CompareWindow::CompareWindow(Editor& editor, QWidget* parent) : QDialog(parent), editor_(editor) {
  Named(this, "CompareForm", QStringLiteral("Compare with"));
  setWindowTitle(QStringLiteral("Compare with"));
  auto* layout = new QVBoxLayout(this);
  list_ = Named(new QTreeWidget(this), "CompareList",
                QStringLiteral("Presets and backups to compare the current set with"));
  list_->setHeaderLabels({QStringLiteral("Preset or backup")});
  list_->setRootIsDecorated(false);
  list_->setMinimumSize(360, 260);
  layout->addWidget(list_, 1);
  auto* buttons = new QHBoxLayout;
  compare_ = Named(new QPushButton(QStringLiteral("&Compare"), this), "CompareShow",
                   QStringLiteral("Compare the current set with the selected item"));
  auto* file = Named(new QPushButton(QStringLiteral("&File..."), this), "CompareFile",
                     QStringLiteral("Compare the current set with a set or preset file"));
  auto* close = Named(new QPushButton(QStringLiteral("Close"), this), "CompareClose",
                      QStringLiteral("Close"));
  buttons->addWidget(compare_);
  buttons->addWidget(file);
  buttons->addStretch(1);
  buttons->addWidget(close);
  layout->addLayout(buttons);
  connect(compare_, &QPushButton::clicked, this, &CompareWindow::CompareSelected);
  connect(file, &QPushButton::clicked, this, &CompareWindow::CompareAFile);
  connect(close, &QPushButton::clicked, this, &QDialog::hide);
  connect(list_, &QTreeWidget::itemDoubleClicked, this, &CompareWindow::CompareSelected);
  // The Compare button is enabled only while something is selected; Open sets the same state after
  // refilling the list.
  connect(list_, &QTreeWidget::itemSelectionChanged, this,
          [this] { compare_->setEnabled(!list_->selectedItems().isEmpty()); });
}

void CompareWindow::Open() {
  list_->clear();
  // The sources are rebuilt on every Open, keeping list rows aligned with sources_.
  sources_ = CompareSources(editor_);
  for (const CompareSource& s : sources_) {
    auto* item = new QTreeWidgetItem({Qs(s.caption)});
    if (!s.path.empty()) item->setToolTip(0, Qs(s.path));
    list_->addTopLevelItem(item);
  }
  // The first row starts selected, so Compare is enabled whenever the list is not empty.
  if (list_->topLevelItemCount() > 0) list_->setCurrentItem(list_->topLevelItem(0));
  compare_->setEnabled(!list_->selectedItems().isEmpty());
  show();
  raise();
  activateWindow();
}

void CompareWindow::CompareSelected() {
  const int row = list_->currentIndex().row();
  // With no current item the row is -1, which returns here without comparing.
  if (row < 0 || row >= static_cast<int>(sources_.size())) return;
  ShowComparison(sources_[row]);
}

void CompareWindow::CompareAFile() {
  FileDialogSpec spec = FileDialogOf(kFileSet, "Compare with ..", {});
  // Both set and bank files are offered, with the two filters joined by a bar.
  spec.filter = std::string(FileFilter(kFileSet)) + "|" + FileFilter(kFileBank);
  const std::string path = editor_.ui().AskOpenFile(spec);
  if (!path.empty()) ShowComparison(CompareFile(path));
}

void CompareWindow::ShowComparison(const CompareSource& source) {
  const Comparison c = CompareWith(editor_, source);
  if (!c.error.empty()) {
    // The source's caption heads the message, naming the item that failed.
    editor_.ui().MessageBox(source.caption + "\n\n" + c.error, MsgIcon::Error, MsgButtons::Ok);
    return;
  }
  // One comparison at a time: the window of the last one goes.
  if (view_) view_->close();
  // DiffView::Show makes the view delete itself on close, which empties the QPointer view_; the
  // view is parented to this dialog's parent when there is one.
  view_ = DiffView::Show(parentWidget() ? parentWidget() : this, c.title, c.rows);
}

}  // namespace korvan
