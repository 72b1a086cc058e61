#pragma once
// The four bank menus ("Store To" and "Recall From", internal and card): 60 items each, laid in
// three columns of 20, with the lock image and the checked state of each slot; and the store
// dialog they open. Every item is a QAction (named StoreToInt1 ... RecallFromCard60) shown
// by a button in the menu's grid.

#include <QObject>
#include <array>

#include "editor/preset_flows.h"

class QAction;
class QMenu;
class QWidget;

namespace korvan {

class Editor;
class QtUi;
class StoreDialog;

class PresetMenus : public QObject {
  Q_OBJECT
 public:
  static constexpr int kRows = 20;

  // The menus are filled here; editor and ui must outlive this object.
  PresetMenus(Editor& editor, QtUi& ui, QMenu* storeInternal, QMenu* storeCard,
              QMenu* recallInternal, QMenu* recallCard, QWidget* window);
  ~PresetMenus() override;

  QAction* item(bool store, int bank, int slot) const;
  StoreDialog* storeDialog() const { return dialog_; }
  PresetFlows& flows() { return flows_; }
  // Shows every slot of both banks as the editor holds them.
  void Refresh();

 private:
  void Fill(QMenu* menu, bool store, int bank);
  void Clicked(bool store, int bank, int slot);

  Editor& editor_;
  QtUi& ui_;
  PresetFlows flows_;
  StoreDialog* dialog_;
  // [store ? 0 : 1][bank][slot]
  std::array<std::array<std::array<QAction*, kPresetsPerBank>, kBankCount>, 2> items_{};
};

}  // namespace korvan
