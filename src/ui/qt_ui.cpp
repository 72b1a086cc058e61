/*
 * Implements the core's user-interface calls with Qt. It shows message boxes and file dialogs,
 * drives the error popup and the progress window, sets the busy cursor, and passes other
 * notifications on to the std::function members of targets. When boxAnswer, fileAnswer or
 * diffAnswer is set, it answers in place of the dialog. Every dialog pushes an arrow cursor while
 * busy_ is set and pops it afterwards, so the stack of override cursors stays balanced. The object
 * owns the progress window and the error popup.
 */
#include "ui/qt_ui.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

#include "ui/accessible_widgets.h"
#include "ui/error_popup_window.h"
#include "ui/named.h"
#include "ui/progress_window.h"

namespace korvan {
namespace {

// MsgIcon::None maps to NoIcon, and so does any value not listed.
QMessageBox::Icon ToQt(MsgIcon icon) {
  switch (icon) {
    case MsgIcon::Information:
      return QMessageBox::Information;
    case MsgIcon::Warning:
      return QMessageBox::Warning;
    case MsgIcon::Error:
      return QMessageBox::Critical;
    case MsgIcon::Question:
      return QMessageBox::Question;
    case MsgIcon::None:
      break;
  }
  return QMessageBox::NoIcon;
}

struct ButtonSpec {
  QMessageBox::StandardButton button;
  MsgResult result;
  const char* text = nullptr;  // the caption, when not the standard button's
};

// Buttons come in display order, and the first one becomes the box's default. A set not listed
// falls back to Ok.
std::vector<ButtonSpec> ButtonsOf(MsgButtons set) {
  switch (set) {
    case MsgButtons::Ok:
      return {{QMessageBox::Ok, MsgResult::Ok}};
    case MsgButtons::OkCancel:
      return {{QMessageBox::Ok, MsgResult::Ok}, {QMessageBox::Cancel, MsgResult::Cancel}};
    case MsgButtons::YesNo:
      return {{QMessageBox::Yes, MsgResult::Yes}, {QMessageBox::No, MsgResult::No}};
    case MsgButtons::YesNoCancel:
      return {{QMessageBox::Yes, MsgResult::Yes},
              {QMessageBox::No, MsgResult::No},
              {QMessageBox::Cancel, MsgResult::Cancel}};
    case MsgButtons::AbortRetry:
      return {{QMessageBox::Abort, MsgResult::Abort}, {QMessageBox::Retry, MsgResult::Retry}};
    case MsgButtons::Abort: return {{QMessageBox::Abort, MsgResult::Abort}};
    case MsgButtons::GoOnCancel:
      // The Ok role is kept, so the standard-button lookup still works; only the caption changes.
      return {{QMessageBox::Ok, MsgResult::Ok, "Go On"}, {QMessageBox::Cancel, MsgResult::Cancel}};
  }
  return {{QMessageBox::Ok, MsgResult::Ok}};
}

// What closing a box without a button answers: Cancel or No where the set has one, else the
// first button.
MsgResult EscapeAnswer(MsgButtons set) {
  // YesNoCancel answers Cancel and YesNo answers No; AbortRetry has neither, so FirstButton(set)
  // decides.
  for (const ButtonSpec& b : ButtonsOf(set))
    if (b.result == MsgResult::Cancel) return b.result;
  for (const ButtonSpec& b : ButtonsOf(set))
    if (b.result == MsgResult::No) return b.result;
  return FirstButton(set);
}

// The core's filters read "Preset Files (*.KVN)|*.kvn": a description and a pattern, in pairs.
// Names on Linux are case-sensitive, so both cases of the pattern are offered.
QString QtFilter(const std::string& filter) {
  // "Preset Files (*.KVN)|*.kvn" becomes "Preset Files (*.kvn *.KVN)". Several pairs are joined by
  // ";;", a last part without a pair is dropped, and text without '|' is returned unchanged.
  const QStringList parts = Qs(filter).split(QLatin1Char('|'));
  if (parts.size() < 2) return Qs(filter);
  QStringList out;
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QString description = parts[i];
    const int paren = description.indexOf(QLatin1Char('('));
    // paren > 0 keeps a description that starts with '(' whole.
    if (paren > 0) description = description.left(paren).trimmed();
    const QString pattern = parts[i + 1];
    out << description + QStringLiteral(" (") + pattern.toLower() + QLatin1Char(' ') +
               pattern.toUpper() + QLatin1Char(')');
  }
  return out.join(QStringLiteral(";;"));
}

}  // namespace

// The window's accessible interfaces are in place before its first widgets are made.
QtUi::QtUi()
    : progress_((InstallAccessibleInterfaces(), new ProgressWindow)),
      popup_(new ErrorPopupWindow) {}

// If the busy cursor is still set, its override entry is popped so none remains on Qt's stack.
QtUi::~QtUi() {
  delete progress_;
  delete popup_;
  if (busy_) QApplication::restoreOverrideCursor();
}

MsgResult QtUi::MessageBox(const std::string& text, MsgIcon icon, MsgButtons buttons) {
  // When boxAnswer returns a value, no box is shown; an empty optional lets the box appear.
  if (boxAnswer)
    if (auto r = boxAnswer(text)) return *r;
  // parent_ is used only while it is visible; otherwise the active window is used, which may be
  // null.
  QWidget* parent = parent_ && parent_->isVisible() ? parent_ : QApplication::activeWindow();
  QMessageBox box(ToQt(icon), QStringLiteral("Korvan Remote"), Qs(text), QMessageBox::NoButton,
                  parent);
  const auto specs = ButtonsOf(buttons);
  for (const ButtonSpec& b : specs) {
    QPushButton* button = box.addButton(b.button);
    if (b.text) button->setText(QString::fromUtf8(b.text));
  }
  box.setDefaultButton(specs.front().button);
  // A busy cursor must not hide that the box wants an answer.
  if (busy_) QApplication::setOverrideCursor(Qt::ArrowCursor);
  box.exec();
  if (busy_) QApplication::restoreOverrideCursor();
  // When the clicked button matches no spec, for example because the box was closed without one,
  // EscapeAnswer gives the answer.
  const auto pressed = box.standardButton(box.clickedButton());
  for (const ButtonSpec& b : specs)
    if (b.button == pressed) return b.result;
  return EscapeAnswer(buttons);
}

void QtUi::ShowErrorPopup(const std::string& name, const std::string& what,
                          const std::string& why) {
  popup_->ShowTexts(Qs(name), Qs(what), Qs(why));
}

void QtUi::HideErrorPopup() {
  popup_->hide();
}

void QtUi::ProgressShow() {
  // raise() brings it in front of a window that may already be showing.
  progress_->show();
  progress_->raise();
  // The window's Cancel must look clickable while the operation runs.
  if (busy_) QApplication::changeOverrideCursor(Qt::ArrowCursor);
}
// changeOverrideCursor replaces the top cursor instead of pushing one, so BusyCursor(false) still
// needs only a single pop.
void QtUi::ProgressClose() {
  progress_->hide();
  if (busy_) QApplication::changeOverrideCursor(Qt::WaitCursor);
}
void QtUi::ProgressBarShown(bool shown) {
  progress_->SetBarShown(shown);
}
void QtUi::ProgressNote(const std::string& text) {
  progress_->SetNote(Qs(text));
}
void QtUi::ProgressCaption(const std::string& caption) {
  progress_->SetCaption(Qs(caption));
}
void QtUi::ProgressBar(int position, int maximum) {
  progress_->SetBar(position, maximum);
}
void QtUi::ProgressPercent(const std::string& text) {
  progress_->SetPercent(Qs(text));
}
void QtUi::ProgressCancelVisible(bool visible) {
  progress_->SetCancelVisible(visible);
}

// The equality check keeps repeated calls from pushing more than one cursor. While the progress
// window shows, an arrow is used instead of the wait cursor.
void QtUi::BusyCursor(bool busy) {
  if (busy == busy_) return;
  busy_ = busy;
  if (busy)
    QApplication::setOverrideCursor(progress_->isVisible() ? Qt::ArrowCursor : Qt::WaitCursor);
  else
    QApplication::restoreOverrideCursor();
}

// Each forwarder does nothing while its target is unset; PresetMenus, for one, clears
// bankMenusChanged in its destructor.
void QtUi::MainStatus(int panel, const std::string& text) {
  if (targets.mainStatus) targets.mainStatus(panel, text);
}
void QtUi::ConnectStatus(const std::string& text) {
  if (targets.connectStatus) targets.connectStatus(text);
}
void QtUi::EditedMark(bool shown) {
  if (targets.editedMark) targets.editedMark(shown);
}
void QtUi::BankMenusChanged() {
  if (targets.bankMenusChanged) targets.bankMenusChanged();
}
void QtUi::RefreshDisplayPage() {
  if (targets.refreshDisplayPage) targets.refreshDisplayPage();
}
void QtUi::Meters(const MeterValues& values) {
  if (targets.meters) targets.meters(values);
}
void QtUi::MainCaption(const std::string& caption, bool quickSyncEnabled) {
  if (targets.mainCaption) targets.mainCaption(caption, quickSyncEnabled);
}
void QtUi::ConnectViewChanged() {
  if (targets.connectViewChanged) targets.connectViewChanged();
}
void QtUi::ShowConnectDialog() {
  if (targets.showConnectDialog) targets.showConnectDialog();
}

// Only the title and the filter are set; the folder, the file name and the extension stay empty.
std::string QtUi::AskOpenFileName(const std::string& filter) {
  return AskOpenFile(FileDialogSpec{"Open", filter, {}, {}, {}});
}

std::string QtUi::AskSaveFileName(const std::string& filter) {
  return AskSaveFile(FileDialogSpec{"Save As", filter, {}, {}, {}});
}

std::string QtUi::AskFile(const FileDialogSpec& spec, bool save) {
  // Every request is recorded, even one that fileAnswer answers.
  fileDialogs.push_back(spec);
  if (fileAnswer) return fileAnswer(save, spec.filter);
  QWidget* parent = parent_ && parent_->isVisible() ? parent_ : QApplication::activeWindow();
  QFileDialog dialog(parent, Qs(spec.title), Qs(spec.folder), QtFilter(spec.filter));
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // A load needs an existing file; a save asks before it replaces one (Qt's default).
  dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  // The suffix is lowercased and added to a typed name that has none.
  dialog.setDefaultSuffix(Qs(spec.defaultExtension).toLower());
  if (!spec.fileName.empty()) dialog.selectFile(Qs(spec.fileName));
  if (busy_) QApplication::setOverrideCursor(Qt::ArrowCursor);
  // A cancelled dialog, or one with no selection, returns an empty string.
  const bool chosen = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
  if (busy_) QApplication::restoreOverrideCursor();
  return chosen ? dialog.selectedFiles().front().toStdString() : std::string();
}

std::string QtUi::AskOpenFile(const FileDialogSpec& spec) {
  return AskFile(spec, false);
}
std::string QtUi::AskSaveFile(const FileDialogSpec& spec) {
  return AskFile(spec, true);
}

bool QtUi::ShowDifferences(const std::string& title, const std::vector<DifferenceRow>& rows) {
  if (diffAnswer)
    if (auto r = diffAnswer(title, rows)) return *r;
  // diffAnswer is checked first. Then, with boxAnswer set or no showDifferences target, the answer
  // is true and nothing is shown.
  if (boxAnswer || !targets.showDifferences) return true;
  return targets.showDifferences(title, rows);
}

}  // namespace korvan
