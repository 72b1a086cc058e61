/*
 * Owns the OSC server and the socket notifier that drives it, and keeps the on/off state, port and
 * listen address in the RemoteControl section of the settings. The constructor builds the form,
 * adds the menu entry and the status panel, and restarts the server if the settings say it was on.
 * Enable and Disable change the server and the settings together, and accept applies the form
 * through them. The server is read on the event loop whenever its socket is readable, and
 * ShowState mirrors in the panel whether a server runs and how many subscribers it has.
 */
#include "ui/osc_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSocketNotifier>
#include <QSpinBox>
#include <QStatusBar>

#include "core/settings.h"
#include "editor/editor.h"
#include "remote/osc_server.h"
#include "ui/named.h"

namespace korvan {

OscDialog::OscDialog(Editor& editor, Settings& settings, QMenu* menu, QStatusBar* bar,
                     QWidget* parent)
    : QDialog(parent), editor_(editor), settings_(settings) {
  Named(this, "OscDialog");
  setWindowTitle(QStringLiteral("Remote Control (OSC)"));
  auto* form = new QFormLayout(this);
  enabled_ = Named(new QCheckBox(QStringLiteral("&Enable OSC remote control"), this), "OscEnabled",
                   QStringLiteral("Enable OSC remote control"));
  form->addRow(enabled_);
  port_ = Named(new QSpinBox(this), "OscPort", QStringLiteral("UDP port"));
  // The spin box cannot produce port 0; a free port can only be requested through Enable's text.
  port_->setRange(1, 65535);
  form->addRow(QStringLiteral("UDP &port:"), port_);
  listen_ = Named(new QLineEdit(this), "OscListen", QStringLiteral("Listen address"));
  listen_->setToolTip(
      QStringLiteral("127.0.0.1 lets in this computer only. Another address lets in its own "
                     "subnet when it is private."));
  form->addRow(QStringLiteral("&Listen address:"), listen_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &OscDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &OscDialog::reject);
  form->addRow(buttons);

  if (menu) {
    QAction* item = menu->addAction(QStringLiteral("Remote Control (OSC)\u2026"));
    item->setObjectName(QStringLiteral("RemoteControl"));
    connect(item, &QAction::triggered, this, &OscDialog::Open);
  }
  // The label is made even with a null bar, so ShowState always has a label to write; it is placed
  // in a bar only when one is given.
  status_ = Named(new QLabel(bar), "OscStatus", QStringLiteral("Remote control"));
  status_->setVisible(false);
  if (bar) bar->addPermanentWidget(status_);

  // A failed restart at startup is only logged, with no box. The settings are left untouched, so
  // the next start tries again.
  if (settings_.ReadInt(kSection, "Enabled", 0) != 0) {
    std::string error;
    remote::Endpoint listen;
    const std::string text =
        settings_.ReadString(kSection, "Listen", "127.0.0.1") + ":" +
        std::to_string(settings_.ReadInt(kSection, "Port", remote::kDefaultPort));
    if (!remote::ParseEndpoint(text, listen, error) || !StartServer(listen, error))
      editor_.Log("OSC: " + error);
  }
  ShowState();
}

// The notifier is dropped before the server, so nothing is left watching a descriptor while the
// server's socket goes away; StartServer and Disable use the same order.
OscDialog::~OscDialog() {
  notifier_.reset();
  server_.reset();
}

bool OscDialog::StartServer(const remote::Endpoint& listen, std::string& error) {
  // Any running server is stopped first, so a failed start leaves none running and ShowState hides
  // the panel.
  notifier_.reset();
  server_.reset();
  auto server =
      std::make_unique<remote::OscServer>(editor_, editor_.scheduler(), nullptr,
                                          [this](const std::string& line) { editor_.Log(line); });
  // The new server becomes server_ only after Start succeeds; on failure it is destroyed when this
  // function returns.
  if (!server->Start(listen, {}, error)) return false;
  server->SetOnSubscribersChanged([this](int) { ShowState(); });
  server_ = std::move(server);
  // The notifier watches the started server's descriptor, and each readable signal makes the
  // server read whatever is pending.
  notifier_ = std::make_unique<QSocketNotifier>(server_->Fd(), QSocketNotifier::Read);
  connect(notifier_.get(), &QSocketNotifier::activated, this, [this] {
    if (server_) server_->ReadPending();
  });
  return true;
}

bool OscDialog::Enable(const std::string& text) {
  remote::Endpoint e;
  std::string error;
  if (remote::ParseEndpoint(text, e, error, true) && StartServer(e, error)) {
    settings_.WriteInt(kSection, "Enabled", 1);
    // The port actually bound is stored, not the port requested: a request for port 0 stores
    // whatever free port the server got, so a restart reuses it.
    settings_.WriteInt(kSection, "Port", server_->Bound().port);
    settings_.WriteString(kSection, "Listen", remote::AddressText(e.address));
    ShowState();
    return true;
  }
  // ShowState runs on both paths so the panel matches whatever server is left running.
  ShowState();
  editor_.ui().MessageBox("OSC remote control is off: " + error, MsgIcon::Warning, MsgButtons::Ok);
  return false;
}

void OscDialog::Disable() {
  notifier_.reset();
  server_.reset();
  // Only the Enabled flag is cleared; the port and the listen address stay for the next Open.
  settings_.WriteInt(kSection, "Enabled", 0);
  ShowState();
}

void OscDialog::Open() {
  // The check box shows whether a server is running now, not what the settings say.
  enabled_->setChecked(server_ != nullptr);
  port_->setValue(settings_.ReadInt(kSection, "Port", remote::kDefaultPort));
  listen_->setText(QString::fromStdString(settings_.ReadString(kSection, "Listen", "127.0.0.1")));
  show();
  raise();
}

void OscDialog::accept() {
  const std::string listen = listen_->text().trimmed().toStdString();
  if (enabled_->isChecked()) {
    // A failed Enable returns without QDialog::accept, so the dialog stays open with the user's
    // entries for correcting.
    if (!Enable(listen + ":" + std::to_string(port_->value()))) return;
  } else {
    // When OSC is off, the port and address are still saved so that Open shows them again.
    settings_.WriteInt(kSection, "Port", port_->value());
    settings_.WriteString(kSection, "Listen", listen);
    Disable();
  }
  QDialog::accept();
}

void OscDialog::ShowState() {
  if (!server_) {
    status_->setVisible(false);
    return;
  }
  const int n = server_->Subscribers();
  // The panel reads "OSC 2" for two subscribers. The tooltip adds the bound endpoint and is copied
  // to the accessible description for screen readers.
  status_->setText(QStringLiteral("OSC %1").arg(n));
  status_->setToolTip(QString::fromStdString("OSC on " + remote::EndpointText(server_->Bound()) +
                                             ", " + std::to_string(n) + " subscribed"));
  status_->setAccessibleDescription(status_->toolTip());
  status_->setVisible(true);
}

}  // namespace korvan
