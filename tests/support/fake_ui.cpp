/*
 * Stands in for the whole Ui. Each call either appends a readable line to events, updates a
 * last-known-state field, or does both, so tests can check order through events and outcome
 * through the fields. Message boxes, file dialogs and difference lists take their answers from the
 * front of their deques, one per call and in order. When a deque is empty, the answer falls back
 * to the first button, an empty file name (a cancel) or true. Saw looks for an exact line among
 * the recorded events.
 */
#include "support/fake_ui.h"

#include <algorithm>

namespace korvan::test {

MsgResult FakeUi::MessageBox(const std::string& text, MsgIcon icon, MsgButtons buttons) {
  boxes.push_back({text, icon, buttons});
  events.push_back("box: " + text);
  // With no scripted answer, FirstButton picks the result for the first button of the set shown. A
  // yes/no box therefore goes on by itself.
  if (answers.empty()) return FirstButton(buttons);
  MsgResult r = answers.front();
  answers.pop_front();
  return r;
}

void FakeUi::ShowErrorPopup(const std::string& name, const std::string& what,
                            const std::string& why) {
  popupVisible = true;
  popupName = name;
  popupWhat = what;
  popupWhy = why;
  // The popup's three texts are joined with " / " into one line, so Saw must match all three.
  events.push_back("popup: " + name + " / " + what + " / " + why);
}

void FakeUi::HideErrorPopup() {
  popupVisible = false;
  events.push_back("popup hidden");
}

void FakeUi::ProgressShow() {
  progressVisible = true;
  events.push_back("progress shown");
}
void FakeUi::ProgressClose() {
  progressVisible = false;
  events.push_back("progress closed");
}
void FakeUi::ProgressCaption(const std::string& caption) {
  events.push_back("progress caption: " + caption);
}
void FakeUi::ProgressBar(int position, int maximum) {
  events.push_back("progress bar: " + std::to_string(position) + "/" + std::to_string(maximum));
}
void FakeUi::ProgressPercent(const std::string& text) {
  events.push_back("progress %: " + text);
}
void FakeUi::ProgressCancelVisible(bool visible) {
  events.push_back(std::string("progress cancel: ") + (visible ? "shown" : "hidden"));
}
void FakeUi::BusyCursor(bool b) {
  // Only state is kept here and no event line, like EditedMark, so busy and edited must be checked
  // through their fields.
  busy = b;
}
void FakeUi::MainStatus(int panel, const std::string& text) {
  // mainStatus has three entries; other panel numbers still give an event line but change no
  // field.
  if (panel >= 0 && panel < 3) mainStatus[panel] = text;
  events.push_back("status " + std::to_string(panel) + ": " + text);
}
void FakeUi::ConnectStatus(const std::string& text) {
  connectStatus = text;
  events.push_back("connect status: " + text);
}
void FakeUi::EditedMark(bool shown) {
  edited = shown;
}
void FakeUi::BankMenusChanged() {
  events.push_back("bank menus changed");
}
void FakeUi::RefreshDisplayPage() {
  events.push_back("display refreshed");
}
void FakeUi::Meters(const MeterValues& values) {
  // Only the last values are kept; meterUpdates counts every call.
  meters = values;
  ++meterUpdates;
}
std::string FakeUi::AskOpenFileName(const std::string& filter) {
  events.push_back("open dialog: " + filter);
  // An empty name is what a cancelled dialog returns, so a test that queues no names cancels every
  // dialog.
  if (fileNames.empty()) return {};
  std::string f = fileNames.front();
  fileNames.pop_front();
  return f;
}
std::string FakeUi::AskSaveFileName(const std::string& filter) {
  events.push_back("save dialog: " + filter);
  if (fileNames.empty()) return {};
  std::string f = fileNames.front();
  fileNames.pop_front();
  return f;
}

bool FakeUi::ShowDifferences(const std::string& title, const std::vector<DifferenceRow>& rows) {
  events.push_back("differences: " + title);
  ++differenceLists;
  differencesTitle = title;
  // Only the last list and title are kept; differenceLists counts every call.
  differences = rows;
  if (differenceAnswers.empty()) return true;
  const bool goOn = differenceAnswers.front();
  differenceAnswers.pop_front();
  return goOn;
}

bool FakeUi::Saw(const std::string& line) const {
  return std::find(events.begin(), events.end(), line) != events.end();
}

}  // namespace korvan::test
