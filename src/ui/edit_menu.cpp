/*
 * Builds the Edit menu and the A/B button in the status bar, and keeps both in step with the
 * editor's history. Undo, Redo and the A/B switch each call the editor, then ShowSide and Refresh,
 * so the button letter and the menu captions follow every change. An application-wide event filter
 * watches the main window's line edits. Each one gets a commit hook, and while a field holds
 * nothing uncommitted its Undo and Redo keys are left to the window's actions. The constructor
 * also routes the core's showDifferences request to DiffView::Ask, and the destructor clears that
 * route again.
 */
#include "ui/edit_menu.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>

#include "editor/editor.h"
#include "ui/compare_window.h"
#include "ui/diff_view.h"
#include "ui/main_window.h"
#include "ui/named.h"
#include "ui/qt_ui.h"

namespace korvan {

EditMenu::EditMenu(MainWindow& window, QtUi& ui) : QObject(&window), window_(window), ui_(ui) {
  setObjectName(QStringLiteral("EditMenu"));
  Editor& editor = window_.editor();
  QMenuBar* bar = window_.menuBar();
  auto* menu = new QMenu(QStringLiteral("&Edit"), bar);
  menu->setObjectName(QStringLiteral("EditMenu"));
  const QList<QAction*> items = bar->actions();
  // Right after "&File".
  bar->insertMenu(items.size() > 1 ? items[1] : nullptr, menu);

  undo_ = menu->addAction(QStringLiteral("Undo"));
  undo_->setObjectName(QStringLiteral("Undo"));
  undo_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
  redo_ = menu->addAction(QStringLiteral("Redo"));
  redo_->setObjectName(QStringLiteral("Redo"));
  // Redo answers two sequences; IsHistoryKey checks all of an action's shortcuts, so both count as
  // history keys.
  redo_->setShortcuts(
      {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
  menu->addSeparator();
  switchAB_ = menu->addAction(QStringLiteral("Switch A/B"));
  switchAB_->setObjectName(QStringLiteral("SwitchAB"));
  switchAB_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B));
  compareWith_ = menu->addAction(QStringLiteral("Compare with\u2026"));
  compareWith_->setObjectName(QStringLiteral("CompareWith"));
  // In window context these keys fire from any widget of the main window, and eventFilter decides
  // when a focused line edit gives them up.
  for (QAction* a : {undo_, redo_, switchAB_}) a->setShortcutContext(Qt::WindowShortcut);
  // The compare window is made once, on first use, parented to the main window; later choices
  // reopen the same one.
  connect(compareWith_, &QAction::triggered, this, [this, &editor] {
    if (!compareWindow_) compareWindow_ = new CompareWindow(editor, &window_);
    compareWindow_->Open();
  });

  connect(undo_, &QAction::triggered, this, [this, &editor] {
    editor.Undo();
    ShowSide();
    Refresh();
  });
  connect(redo_, &QAction::triggered, this, [this, &editor] {
    editor.Redo();
    ShowSide();
    Refresh();
  });
  // The items are refreshed when the menu opens; closed, they stay usable by their shortcuts.
  connect(menu, &QMenu::aboutToShow, this, &EditMenu::Refresh);
  // A disabled action's shortcut does not fire, so both are enabled again on close, which keeps
  // Ctrl+Z and Ctrl+Y reaching the editor until the menu next opens and Refresh sets the real
  // states.
  connect(menu, &QMenu::aboutToHide, this, [this] {
    undo_->setEnabled(true);
    redo_->setEnabled(true);
  });

  compareAB_ = Named(new QPushButton(QStringLiteral("A"), window_.statusBar()), "CompareAB");
  compareAB_->setFixedSize(22, 18);
  compareAB_->setToolTip(QStringLiteral("Compare A/B (Ctrl+B): the state heard"));
  // Without focus, clicking the button leaves the keyboard focus in whatever field had it.
  compareAB_->setFocusPolicy(Qt::NoFocus);
  window_.statusBar()->addPermanentWidget(compareAB_);
  // The button and the menu item share this one handler, so both switch the same way.
  auto doSwitch = [this, &editor] {
    editor.SwitchAB();
    ShowSide();
    Refresh();
  };
  connect(compareAB_, &QPushButton::clicked, this, doSwitch);
  connect(switchAB_, &QAction::triggered, this, doSwitch);
  ShowSide();
  // Fields that exist now are hooked here; fields made later are hooked on their first FocusIn
  // through eventFilter.
  for (QLineEdit* field : window_.findChildren<QLineEdit*>()) WatchCommits(field);
  // Installed on the application, the filter sees every object's events; eventFilter narrows them
  // to this window's line edits.
  qApp->installEventFilter(this);

  // The lambda captures this, which is why the destructor clears it: the core must not call into a
  // menu that is gone.
  ui_.targets.showDifferences = [this](const std::string& title,
                                       const std::vector<DifferenceRow>& rows) {
    return DiffView::Ask(&window_, title, rows);
  };
}

EditMenu::~EditMenu() {
  ui_.targets.showDifferences = nullptr;
}

void EditMenu::Refresh() {
  Editor& editor = window_.editor();
  undo_->setText(Qs(editor.UndoCaption()));
  redo_->setText(Qs(editor.RedoCaption()));
  undo_->setEnabled(editor.history().CanUndo());
  redo_->setEnabled(editor.history().CanRedo());
}

void EditMenu::ShowSide() {
  // The letter also goes into the accessible description, so assistive tools read the side being
  // heard.
  const QString side = QString::fromLatin1(window_.editor().ab().Letter());
  compareAB_->setText(side);
  compareAB_->setAccessibleDescription(side);
}

EditMenu* InstallEditing(MainWindow& window, QtUi& ui) {
  return new EditMenu(window, ui);
}

void EditMenu::WatchCommits(QLineEdit* field) {
  // The property marks a field that is already hooked. WatchCommits runs at construction and on
  // every FocusIn, so this keeps it to one connection per field.
  if (field->property("korvanCommitWatched").toBool()) return;
  field->setProperty("korvanCommitWatched", true);
  // Connected after the field's own commit, so this runs once the value is in the model.
  connect(field, &QLineEdit::editingFinished, this, [this, field] {
    window_.editor().history().Settle();
    // Clearing the modified flag is what lets eventFilter hand Undo and Redo to the window until
    // the user types again.
    field->setModified(false);
  });
}

bool EditMenu::IsHistoryKey(const QKeyEvent& key) const {
  // The pressed keys are compared with the actions' own shortcuts (Ctrl+Z, Ctrl+Shift+Z, Ctrl+Y),
  // then with the platform's standard Undo and Redo sequences.
  const QKeySequence pressed(key.keyCombination());
  if (undo_->shortcuts().contains(pressed) || redo_->shortcuts().contains(pressed)) return true;
  return key.matches(QKeySequence::Undo) || key.matches(QKeySequence::Redo);
}

bool EditMenu::eventFilter(QObject* watched, QEvent* event) {
  auto* field = qobject_cast<QLineEdit*>(watched);
  // Only line edits inside this main window are handled; dialogs and other windows keep their
  // usual behaviour.
  if (!field || field->window() != &window_) return QObject::eventFilter(watched, event);
  if (event->type() == QEvent::FocusIn) {
    WatchCommits(field);
  } else if (event->type() == QEvent::ShortcutOverride && !field->isModified() &&
             IsHistoryKey(*static_cast<QKeyEvent*>(event))) {
    // Nothing typed since the last commit: the field's own undo would take nothing back, the
    // window's takes back the committed value.
    event->ignore();
    // Ignoring the override stops the field from claiming the key for its own undo, so the
    // shortcut goes on to the window's action. Example: typing "5" and pressing Enter clears the
    // modified flag, so Ctrl+Z then undoes the committed value; after more typing the field keeps
    // Ctrl+Z for itself.
    return true;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace korvan
