/*
 * Asks the session's two questions with real widgets. OfferSession looks for a session left by an
 * unclean end and shows any damage report in a warning box through the QtUi. It then restores the
 * session at once, or builds the offer with MakeRestoreOffer, runs it modally, and restores or
 * discards by the answer. MayQuit shows its three-button box only when the store holds unsaved
 * edits, and turns the button pressed into whether the window may close.
 */
#include "ui/session_dialogs.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include "editor/editor.h"
#include "editor/session_store.h"
#include "ui/diff_view.h"
#include "ui/named.h"
#include "ui/qt_ui.h"

namespace korvan {

DiffView* MakeRestoreOffer(QWidget* parent, const SessionOffer& offer) {
  const std::string question = "Restore the session of " + offer.when + "?";
  auto* view =
      new DiffView(parent, "the session of " + offer.when, offer.rows, QStringLiteral("Restore"));
  view->setObjectName(QStringLiteral("SessionOffer"));
  view->setWindowTitle(QStringLiteral("Korvan Remote"));
  // The caption and buttons are found by the object names the differences window gives them; if
  // one is not found, that step is skipped and the window keeps its own text.
  if (auto* caption = view->findChild<QLabel*>(QStringLiteral("DiffCaption")))
    caption->setText(Qs(question) +
                     QStringLiteral("\nThe editor did not end normally. Restoring changes:"));
  // The go-on and cancel buttons of the differences window answer this question.
  if (auto* restore = view->findChild<QPushButton*>(QStringLiteral("DiffApply")))
    Named(restore, "RestoreSession", QStringLiteral("Restore"));
  if (auto* discard = view->findChild<QPushButton*>(QStringLiteral("DiffCancel"))) {
    discard->setText(QStringLiteral("Discard"));
    Named(discard, "DiscardSession", QStringLiteral("Discard"));
  }
  return view;
}

bool OfferSession(SessionStore& store, QtUi& ui, QWidget* parent, bool ask) {
  std::string report;
  const std::optional<SessionOffer> offer = store.FindUnclean(report);
  // The report is shown first, even when an offer was also found, so the warning comes before the
  // question.
  if (!report.empty()) ui.MessageBox(report, MsgIcon::Warning, MsgButtons::Ok);
  if (!offer) return false;
  if (!ask) {
    store.Restore(*offer);
    return true;
  }
  DiffView* view = MakeRestoreOffer(parent, *offer);
  const bool restore = view->exec() == QDialog::Accepted;
  // The window is deleted once exec has returned, before the store acts on the answer.
  delete view;
  if (restore)
    store.Restore(*offer);
  else
    store.Discard();
  return restore;
}

bool MayQuit(Editor& editor, SessionStore& store, QWidget* parent) {
  if (!store.UnsavedEdits()) return true;
  QMessageBox box(QMessageBox::Question, QStringLiteral("Korvan Remote"),
                  QStringLiteral("Save the set before quitting?\n\n"
                                 "Its edits are in no file and on no unit."),
                  QMessageBox::NoButton, parent);
  Named(box.addButton(QStringLiteral("Save"), QMessageBox::AcceptRole), "QuitSave");
  Named(box.addButton(QStringLiteral("Don't Save"), QMessageBox::DestructiveRole), "QuitDontSave");
  QPushButton* cancel =
      Named(box.addButton(QStringLiteral("Cancel"), QMessageBox::RejectRole), "QuitCancel");
  box.setObjectName(QStringLiteral("QuitQuestion"));
  box.setDefaultButton(cancel);
  box.setEscapeButton(cancel);
  box.exec();
  // Buttons are told apart by object name; Escape presses Cancel, and no clicked button gives an
  // empty name, which falls through to false like Cancel.
  const QString pressed = box.clickedButton() ? box.clickedButton()->objectName() : QString();
  if (pressed == QStringLiteral("QuitDontSave")) return true;
  // The window closes after Save only when SaveSet reports success.
  if (pressed == QStringLiteral("QuitSave")) return editor.files().SaveSet();
  return false;
}

}  // namespace korvan
