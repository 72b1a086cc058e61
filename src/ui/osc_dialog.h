#pragma once
// "Remote Control (OSC)…": the editor's OSC server, switched on and off from the Options menu
// (or the command line), its settings in a section of their own, and its state in the status
// bar. The server's socket is read through a socket notifier on the window's event loop.

#include <QDialog>
#include <memory>
#include <string>

class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QSocketNotifier;
class QSpinBox;
class QStatusBar;

namespace korvan {

class Editor;
class Settings;
namespace remote {
class OscServer;
struct Endpoint;
}  // namespace remote

class OscDialog : public QDialog {
  Q_OBJECT
 public:
  static constexpr const char* kSection = "RemoteControl";

  // Adds "Remote Control (OSC)…" at the end of menu and a panel to bar; starts the server when
  // the settings say it was on.
  OscDialog(Editor& editor, Settings& settings, QMenu* menu, QStatusBar* bar, QWidget* parent);
  ~OscDialog() override;

  // Starts the server on "ADDRESS:PORT" (port 0: any free one) and keeps it in the settings;
  // false with a box.
  bool Enable(const std::string& listen);
  void Disable();
  remote::OscServer* server() { return server_.get(); }
  QLabel* statusLabel() { return status_; }

  void Open();
  void accept() override;

 private:
  bool StartServer(const remote::Endpoint& listen, std::string& error);
  void ShowState();

  Editor& editor_;
  Settings& settings_;
  QCheckBox* enabled_;
  QSpinBox* port_;
  QLineEdit* listen_;
  QLabel* status_;
  std::unique_ptr<remote::OscServer> server_;
  std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace korvan
