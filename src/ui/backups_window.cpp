/*
 * Shows the backups dialog. The constructor lays out the folder label, a three-column list and the
 * Load and Close buttons, and adds a menu entry that opens the dialog. Reload rebuilds the list
 * and entries_ together from the editor's backup store, keeping list row i matched to entries_[i].
 * LoadSelected passes the current row's entry to LoadBackup. Close only hides the dialog, so it
 * keeps its contents until the next Open refreshes them.
 */
#include "ui/backups_window.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "editor/editor.h"
#include "ui/named.h"

namespace korvan {

BackupsWindow::BackupsWindow(Editor& editor, QMenu* menu, QWidget* parent)
    : QDialog(parent), editor_(editor) {
  setObjectName(QStringLiteral("BackupsForm"));
  setWindowTitle(QStringLiteral("Backups"));
  auto* layout = new QVBoxLayout(this);
  folder_ = Named(new QLabel(this), "BackupFolder", QStringLiteral("Backup folder"));
  folder_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  layout->addWidget(folder_);
  list_ = Named(new QTreeWidget(this), "BackupList", QStringLiteral("Backups kept"));
  list_->setHeaderLabels({QStringLiteral("Unit"), QStringLiteral("Data Set"),
                          QStringLiteral("Time")});
  list_->setRootIsDecorated(false);
  list_->setColumnWidth(0, 90);
  list_->setColumnWidth(1, 130);
  list_->setMinimumSize(420, 240);
  layout->addWidget(list_, 1);
  auto* buttons = new QHBoxLayout;
  load_ = Named(new QPushButton(QStringLiteral("&Load into Editor"), this), "LoadBackup",
                QStringLiteral("Load the selected backup into the editor"));
  auto* close = Named(new QPushButton(QStringLiteral("Close"), this), "CloseBackups",
                      QStringLiteral("Close"));
  buttons->addWidget(load_);
  buttons->addStretch(1);
  buttons->addWidget(close);
  layout->addLayout(buttons);
  connect(load_, &QPushButton::clicked, this, &BackupsWindow::LoadSelected);
  connect(close, &QPushButton::clicked, this, &QDialog::hide);
  connect(list_, &QTreeWidget::itemDoubleClicked, this, &BackupsWindow::LoadSelected);
  // The Load button is enabled only while some row is selected.
  connect(list_, &QTreeWidget::itemSelectionChanged, this,
          [this] { load_->setEnabled(!list_->selectedItems().isEmpty()); });

  if (menu) {
    menu->addSeparator();
    QAction* entry = menu->addAction(QStringLiteral("&Backups..."));
    entry->setObjectName(QStringLiteral("Backups"));
    // The entry calls Open, which rereads the folder, so copies kept since the last showing
    // appear.
    connect(entry, &QAction::triggered, this, &BackupsWindow::Open);
  }
}

void BackupsWindow::Open() {
  Reload();
  show();
  raise();
  activateWindow();
}

void BackupsWindow::Reload() {
  list_->clear();
  entries_.clear();
  const BackupStore* store = editor_.Backups();
  // Without a store, entries_ stays empty, so the list is empty and only the message shows.
  if (!store) {
    folder_->setText(QStringLiteral("No backups are kept."));
  } else {
    folder_->setText(Qs(store->Folder()));
    entries_ = ListBackups(store->Folder());
  }
  for (const BackupEntry& e : entries_) {
    auto* item = new QTreeWidgetItem({Qs(e.source), Qs(e.dataSet), Qs(e.time)});
    item->setToolTip(0, Qs(e.path));
    list_->addTopLevelItem(item);
  }
  // The first row is made current, so Load has a target right after opening.
  if (list_->topLevelItemCount() > 0) list_->setCurrentItem(list_->topLevelItem(0));
  load_->setEnabled(!list_->selectedItems().isEmpty());
}

void BackupsWindow::LoadSelected() {
  // The current index is used rather than the selection; with no current row it is -1 and nothing
  // is loaded.
  const int row = list_->currentIndex().row();
  if (row < 0 || row >= static_cast<int>(entries_.size())) return;
  // What the copy would change is shown first; nothing differing, there is nothing to ask.
  LoadBackup(editor_, entries_[row]);
}

}  // namespace korvan
