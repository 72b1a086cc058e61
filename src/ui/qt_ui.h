#pragma once
// The core's Ui on real widgets: message boxes, the error popup, the progress window, the busy
// cursor, and everything the main window and the connect dialog show, forwarded to them.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/ui.h"

class QWidget;

namespace korvan {

class ErrorPopupWindow;
class ProgressWindow;

// What the windows register to be told (each may be empty).
struct UiTargets {
  std::function<void(int, const std::string&)> mainStatus;
  std::function<void(const std::string&)> connectStatus;
  std::function<void(bool)> editedMark;
  std::function<void()> bankMenusChanged;
  std::function<void()> refreshDisplayPage;
  std::function<void(const MeterValues&)> meters;
  std::function<void(const std::string&, bool)> mainCaption;
  std::function<void()> connectViewChanged;
  std::function<void()> showConnectDialog;
  std::function<bool(const std::string&, const std::vector<DifferenceRow>&)> showDifferences;
};

class QtUi : public Ui {
 public:
  QtUi();
  ~QtUi() override;

  // The window message boxes and file dialogs are centred on (the active one when null).
  void SetParentWindow(QWidget* w) { parent_ = w; }
  UiTargets targets;
  ProgressWindow& progress() { return *progress_; }
  ErrorPopupWindow& errorPopup() { return *popup_; }

  MsgResult MessageBox(const std::string& text, MsgIcon icon, MsgButtons buttons) override;
  void ShowErrorPopup(const std::string& name, const std::string& what,
                      const std::string& why) override;
  void HideErrorPopup() override;
  void ProgressShow() override;
  void ProgressClose() override;
  void ProgressCaption(const std::string& caption) override;
  void ProgressBar(int position, int maximum) override;
  void ProgressPercent(const std::string& text) override;
  void ProgressCancelVisible(bool visible) override;
  void ProgressBarShown(bool shown) override;
  void ProgressNote(const std::string& text) override;
  void BusyCursor(bool busy) override;
  void MainStatus(int panel, const std::string& text) override;
  void ConnectStatus(const std::string& text) override;
  void EditedMark(bool shown) override;
  void BankMenusChanged() override;
  void RefreshDisplayPage() override;
  void Meters(const MeterValues& values) override;
  std::string AskOpenFileName(const std::string& filter) override;
  std::string AskSaveFileName(const std::string& filter) override;
  std::string AskOpenFile(const FileDialogSpec& spec) override;
  std::string AskSaveFile(const FileDialogSpec& spec) override;
  void MainCaption(const std::string& caption, bool quickSyncEnabled) override;
  void ConnectViewChanged() override;
  void ShowConnectDialog() override;
  bool ShowDifferences(const std::string& title, const std::vector<DifferenceRow>& rows) override;

  // Filled in by tests: answers message boxes without showing them (first in, first out).
  std::function<std::optional<MsgResult>(const std::string&)> boxAnswer;
  std::function<std::string(bool save, const std::string& filter)> fileAnswer;
  // The file dialogs asked for, in order (recorded whether answered or shown).
  std::vector<FileDialogSpec> fileDialogs;
  // Answers the differences window without showing it; while boxAnswer scripts the boxes and
  // this is empty, an overwrite goes on unasked.
  std::function<std::optional<bool>(const std::string& title,
                                    const std::vector<DifferenceRow>& rows)>
      diffAnswer;

 private:
  std::string AskFile(const FileDialogSpec& spec, bool save);

  QWidget* parent_ = nullptr;
  ProgressWindow* progress_;
  ErrorPopupWindow* popup_;
  bool busy_ = false;
};

}  // namespace korvan
