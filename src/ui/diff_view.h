#pragma once
// The differences window: one row per parameter an overwrite would change, with channel,
// control and both values, and the choice to go on or cancel.

#include <QDialog>
#include <string>
#include <vector>

#include "core/ui.h"

class QTreeWidget;

namespace korvan {

class DiffView : public QDialog {
  Q_OBJECT
 public:
  // title names what overwrites ("Recall Internal 5"); apply is the go-on button's caption.
  // Without one the window only shows: its one button `DiffClose` reads "Close".
  DiffView(QWidget* parent, const std::string& title, const std::vector<DifferenceRow>& rows,
           const QString& apply = QStringLiteral("Go On"));
  QTreeWidget* list() const { return list_; }
  // Shows the window modally; true when the user chose to go on.
  static bool Ask(QWidget* parent, const std::string& title,
                  const std::vector<DifferenceRow>& rows);
  // Shows a comparison that changes nothing; the window deletes itself when closed.
  static DiffView* Show(QWidget* parent, const std::string& title,
                        const std::vector<DifferenceRow>& rows);

 private:
  QTreeWidget* list_;
};

}  // namespace korvan
