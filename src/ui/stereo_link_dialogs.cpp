/*
 * Two modeless warning dialogs shown before a stereo link overwrites settings. Each is built once.
 * Open fills the lost-settings field with the text from the window rules, then shows and raises
 * the dialog without blocking. OK and Cancel reach the owner through onOk and onCancel, which are
 * hooked to the accepted and rejected signals, so closing the window also counts as Cancel. The In
 * form also lets the user pick the link item, keeps the lost field in step with that choice, and
 * passes the chosen index to onOk.
 */
#include "ui/stereo_link_dialogs.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/named.h"
#include "window/setup_rules.h"

namespace korvan {
namespace {

// The sunken field that names the settings the link would overwrite; Open and the In form's combo
// box write its text.
QLabel* LostField(QWidget* parent) {
  auto* l = Named(new QLabel(parent), "stLost");
  l->setFrameShape(QFrame::Panel);
  l->setFrameShadow(QFrame::Sunken);
  l->setMinimumWidth(80);
  return l;
}

// OK and Cancel; the dialog's own close counts as Cancel.
QDialogButtonBox* Buttons(QDialog* d) {
  auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, d);
  QObject::connect(box, &QDialogButtonBox::accepted, d, &QDialog::accept);
  QObject::connect(box, &QDialogButtonBox::rejected, d, &QDialog::reject);
  return box;
}

}  // namespace

OutStLinkForm::OutStLinkForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TOutStLinkForm"));
  setWindowTitle(QStringLiteral("Out Stereo Link Warning"));
  setModal(false);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("Activate Stereo Link ?"), this));
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(QStringLiteral("All Settings of Output "), this));
  stLost_ = LostField(this);
  row->addWidget(stLost_);
  row->addWidget(new QLabel(QStringLiteral("Will Get Lost !"), this));
  layout->addLayout(row);
  cbLost_ = Named(new QComboBox(this), "cbLost");
  // The mode texts go in at indexes 0 to 2 for modes 1 to 3; the box is kept hidden.
  for (int mode = 1; mode <= 3; ++mode) cbLost_->addItem(Qs(OutStereoLinkLoss(mode)));
  cbLost_->setVisible(false);
  layout->addWidget(Buttons(this));
  // Each callback is checked before the call, so either may be left empty.
  connect(this, &QDialog::accepted, this, [this] {
    if (onOk) onOk();
  });
  connect(this, &QDialog::rejected, this, [this] {
    if (onCancel) onCancel();
  });
}

void OutStLinkForm::Open(int operatingMode) {
  stLost_->setText(Qs(OutStereoLinkLoss(operatingMode)));
  show();
  raise();
}

InStLinkForm::InStLinkForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TStLinkForm"));
  setWindowTitle(QStringLiteral("In Stereo Link Warning"));
  setModal(false);
  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  top->addWidget(new QLabel(QStringLiteral("Change In Stereo Link to :"), this));
  cbSet_ = Named(new QComboBox(this), "cbSet", QStringLiteral("Change In Stereo Link to :"));
  // An item's position in this list is the item number that Open takes and onOk reports.
  for (const char* item : InStereoLinkItems()) cbSet_->addItem(QString::fromLatin1(item));
  top->addWidget(cbSet_);
  layout->addLayout(top);
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(QStringLiteral("All "), this));
  stLost_ = LostField(this);
  row->addWidget(stLost_);
  row->addWidget(new QLabel(QStringLiteral("-Settings Get Lost !"), this));
  layout->addLayout(row);
  cbLost_ = Named(new QComboBox(this), "cbLost");
  for (int item = 0; item < 4; ++item) cbLost_->addItem(Qs(InStereoLinkLoss(item)));
  cbLost_->setVisible(false);
  layout->addWidget(Buttons(this));
  // Keeps the lost field matching the choice while the user changes it before OK.
  connect(cbSet_, &QComboBox::currentIndexChanged, this,
          [this](int item) { stLost_->setText(Qs(InStereoLinkLoss(item))); });
  connect(this, &QDialog::accepted, this, [this] {
    if (onOk) onOk(cbSet_->currentIndex());
  });
  connect(this, &QDialog::rejected, this, [this] {
    if (onCancel) onCancel();
  });
}

void InStLinkForm::Open(int item) {
  // currentIndexChanged fires only when the index actually changes, so the field is also set
  // directly below for an item that is already current.
  cbSet_->setCurrentIndex(item);
  stLost_->setText(Qs(InStereoLinkLoss(item)));
  show();
  raise();
}

}  // namespace korvan
