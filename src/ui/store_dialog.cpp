/*
 * A modeless dialog that shows one preset slot's form and hands its actions to PresetFlows.
 * ShowForm writes a StoreForm into the widgets, and Form reads them back into a new one. OkClick
 * and ClearClick pass that form to the flows with a callback that hides the dialog, so the flows
 * decide whether it closes. The name field goes through PresetFlows::CommitName when it loses
 * focus, on Return or Enter, and before OK. An event filter on the field also makes Escape restore
 * the text it had at focus, and a double-click select it all.
 */
#include "ui/store_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "ui/named.h"
#include "ui/widgets/unit_text_validator.h"

namespace korvan {

StoreDialog::StoreDialog(PresetFlows& flows, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      flows_(flows) {
  setObjectName(QStringLiteral("StoreForm"));
  setWindowTitle(QStringLiteral("Store Set as.."));
  setModal(false);
  auto* grid = new QGridLayout(this);
  bank_ = Named(new QLabel(this), "stBank", QStringLiteral("Preset Number :"));
  number_ = Named(new QLabel(this), "stSetNr", QStringLiteral("Preset Number :"));
  name_ = Named(new QLineEdit(this), "PresetName", QStringLiteral("Preset Name :"));
  // The validator is created with the field as its parent, which owns it.
  new UnitTextValidator(name_);
  // Its focus, key and double-click events are handled in eventFilter below.
  name_->installEventFilter(this);
  lock_ = Named(new QCheckBox(QStringLiteral("Lock Preset :"), this), "cbLockPreset",
                QStringLiteral("Lock Preset :"));
  syncAlso_ = Named(new QCheckBox(QStringLiteral("Keep KVN synchronized"), this), "cbSyncAlso",
                    QStringLiteral("Keep KVN synchronized"));
  syncAlso_->setChecked(true);
  ok_ = Named(new QPushButton(QStringLiteral("OK"), this), "btOK", QStringLiteral("OK"));
  cancel_ = Named(new QPushButton(QStringLiteral("&Cancel"), this), "btCANCEL",
                  QStringLiteral("&Cancel"));
  clear_ = Named(new QPushButton(QStringLiteral("Clear Preset"), this), "btClear",
                 QStringLiteral("Clear Preset"));
  // Holds the bank index between ShowForm and Form; it stays hidden while bank_ shows the bank's
  // text.
  bankIndex_ = Named(new QComboBox(this), "cbBank");
  bankIndex_->addItems({QStringLiteral("Intern"), QStringLiteral("Card")});
  bankIndex_->hide();

  grid->addWidget(new QLabel(QStringLiteral("Preset Number :"), this), 0, 0);
  auto* where = new QHBoxLayout;
  where->addWidget(bank_);
  where->addWidget(number_);
  where->addStretch(1);
  grid->addLayout(where, 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("Preset Name :"), this), 1, 0);
  grid->addWidget(name_, 1, 1);
  grid->addWidget(lock_, 2, 1);
  grid->addWidget(syncAlso_, 3, 1);
  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {ok_, clear_, cancel_}) buttons->addWidget(b);
  grid->addLayout(buttons, 4, 0, 1, 2);
  // Return pressed elsewhere in the dialog presses OK; on the name field the filter takes Return,
  // so there it only commits the name.
  ok_->setDefault(true);

  connect(ok_, &QPushButton::clicked, this, &StoreDialog::OkClick);
  connect(clear_, &QPushButton::clicked, this, &StoreDialog::ClearClick);
  // Cancel only hides the dialog; the widgets keep their values until the next ShowForm.
  connect(cancel_, &QPushButton::clicked, this, &QDialog::hide);
}

void StoreDialog::ShowForm(const StoreForm& form) {
  bankIndex_->setCurrentIndex(form.bank);
  // The slot is shown one-based: slot 0 appears as "1", and Form subtracts the one again.
  number_->setText(QString::number(form.slot + 1));
  bank_->setText(QString::fromLatin1(form.BankText()));
  name_->setText(Qs(form.name));
  // Lock always starts unchecked, whatever the form holds.
  lock_->setChecked(false);
  syncAlso_->setChecked(form.syncAlso);
  syncAlso_->setEnabled(form.syncAlsoEnabled);
  show();
  raise();
  activateWindow();
  name_->setFocus();
  name_->selectAll();
}

StoreForm StoreDialog::Form() const {
  StoreForm f;
  f.bank = bankIndex_->currentIndex();
  // Reads the slot back from the label: "5" gives 4.
  f.slot = number_->text().toInt() - 1;
  f.name = name_->text().toStdString();
  f.lock = lock_->isChecked();
  f.syncAlso = syncAlso_->isChecked();
  f.syncAlsoEnabled = syncAlso_->isEnabled();
  return f;
}

void StoreDialog::CommitName() {
  const QString committed = Qs(PresetFlows::CommitName(name_->text().toStdString()));
  // Writes only when the committed name differs, so an unchanged field keeps its cursor and
  // selection.
  if (committed != name_->text()) name_->setText(committed);
}

void StoreDialog::OkClick() {
  CommitName();
  StoreForm f = Form();
  // When StoreOk returns false the dialog stays open; the field is reset to the form's name and
  // takes the focus again.
  if (!flows_.StoreOk(f, [this] { hide(); })) {
    name_->setText(Qs(f.name));
    name_->setFocus();
  }
}

void StoreDialog::ClearClick() { flows_.ClearPreset(Form(), [this] { hide(); }); }

bool StoreDialog::eventFilter(QObject* watched, QEvent* e) {
  // Events of other watched objects get the default handling.
  if (watched != name_) return QDialog::eventFilter(watched, e);
  switch (e->type()) {
    case QEvent::FocusIn:
      nameAtFocus_ = name_->text();
      break;
    case QEvent::FocusOut:
      CommitName();
      break;
    case QEvent::KeyPress: {
      // Return, Enter and Escape are swallowed on press so neither the default OK button nor the
      // dialog's own Escape handling reacts; they act on release below.
      const int key = static_cast<QKeyEvent*>(e)->key();
      // Return commits the name (OK is its own button); Escape restores it.
      if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) return true;
      break;
    }
    case QEvent::KeyRelease: {
      const int key = static_cast<QKeyEvent*>(e)->key();
      if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        CommitName();
        name_->selectAll();
        return true;
      }
      if (key == Qt::Key_Escape) {
        // Puts back the text recorded at FocusIn.
        name_->setText(nameAtFocus_);
        return true;
      }
      break;
    }
    // A double-click selects the whole name instead of one word.
    case QEvent::MouseButtonDblClick:
      name_->selectAll();
      return true;
    default:
      break;
  }
  return QDialog::eventFilter(watched, e);
}

}  // namespace korvan
