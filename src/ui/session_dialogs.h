#pragma once
// The session's two questions on the window: at start, whether to restore the session an
// unclean end left behind (the differences window with `RestoreSession` and `DiscardSession`);
// at Quit, whether to save a set whose edits are in no file and on no unit.

#include <optional>

class QWidget;

namespace korvan {

class DiffView;
class Editor;
class QtUi;
class SessionStore;
struct SessionOffer;

// The offer's window, not yet shown: "Restore the session of DATE TIME?" over the rows.
DiffView* MakeRestoreOffer(QWidget* parent, const SessionOffer& offer);

// At start, before store.Start(): reports a damaged session in a box, or offers the session
// back and restores or discards it. True when it was restored. With ask false (the program started
// again by a zoom change, whose session is its own) it is restored without the question.
bool OfferSession(SessionStore& store, QtUi& ui, QWidget* parent, bool ask = true);

// Whether the window may close: nothing would be lost, or the user saved the set ("Save") or
// let the edits go ("Don't Save"); false on "Cancel" or a save that did not happen.
bool MayQuit(Editor& editor, SessionStore& store, QWidget* parent);

}  // namespace korvan
