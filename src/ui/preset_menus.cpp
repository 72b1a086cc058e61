#include "ui/preset_menus.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QGridLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QWidgetAction>
#include <algorithm>

#include "editor/editor.h"
#include "ui/named.h"
#include "ui/qt_ui.h"
#include "ui/store_dialog.h"

namespace korvan {
namespace {


// The item's image: a tick for a used slot, the 12 x 12 lock for a locked one.
QIcon ItemIcon(bool checked, bool locked) {
  QPixmap pm(26, 12);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  if (checked) {
    p.setPen(QPen(QColor(20, 20, 20), 2));
    p.drawLine(1, 6, 4, 10);
    p.drawLine(4, 10, 10, 2);
  }
  if (locked) {
    p.setPen(QColor(120, 90, 0));
    p.setBrush(QColor(230, 180, 40));
    p.drawRect(15, 5, 9, 6);
    p.setBrush(Qt::NoBrush);
    p.drawArc(16, 0, 7, 10, 0, 180 * 16);
  }
  return QIcon(pm);
}

// Qt reads '&' as a mnemonic mark; a name's own '&' must show.
QString ItemText(const std::string& caption) {
  QString t = Qs(caption);
  t.replace(QLatin1Char('&'), QStringLiteral("&&"));
  return t;
}

// The grid of a bank menu: 60 buttons in three columns, used from the keyboard as a menu is:
// the first item has the focus when the menu opens, the arrows move by row and by column,
// Return picks. The mouse moves the focus with it, so one item is highlighted.
class PresetGrid : public QWidget {
 public:
  explicit PresetGrid(QWidget* parent) : QWidget(parent) {
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(2, 2, 2, 2);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(0);
    setStyleSheet(QStringLiteral(
        "QToolButton { border: none; padding: 1px 6px; text-align: left; }"
        "QToolButton:checked { background: transparent; }"
        "QToolButton:focus { background: palette(highlight);"
        " color: palette(highlighted-text); }"));
  }
  void Add(QAction* action, int slot) {
    auto* b = new QToolButton(this);
    b->setDefaultAction(action);
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    b->setIconSize(QSize(26, 12));
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    b->setFocusPolicy(Qt::StrongFocus);
    b->setMouseTracking(true);
    b->installEventFilter(this);
    static_cast<QGridLayout*>(layout())->addWidget(b, slot % PresetMenus::kRows,
                                                   slot / PresetMenus::kRows);
    buttons_[slot] = b;
  }

 protected:
  void showEvent(QShowEvent* e) override {
    QWidget::showEvent(e);
    openedAt_ = QCursor::pos();
    if (buttons_[0]) buttons_[0]->setFocus(Qt::PopupFocusReason);
  }
  bool eventFilter(QObject* watched, QEvent* e) override {
    const auto it = std::find(buttons_.begin(), buttons_.end(), watched);
    if (it == buttons_.end()) return false;
    // As in a menu, a pointer that merely rests where the grid opened takes nothing.
    if (e->type() == QEvent::MouseMove &&
        static_cast<QMouseEvent*>(e)->globalPosition().toPoint() != openedAt_)
      (*it)->setFocus(Qt::MouseFocusReason);
    if (e->type() != QEvent::KeyPress) return false;
    return Key(static_cast<int>(it - buttons_.begin()), static_cast<QKeyEvent*>(e));
  }

 private:
  // True when the key was used. Left from the first column and Right from the last are the
  // menu's (back to the menu this one came from, on to the next one); the other keys the grid
  // leaves go on to the menu by themselves (Escape closes it).
  bool Key(int at, QKeyEvent* e) {
    constexpr int kRows = PresetMenus::kRows;
    const bool firstColumn = at < kRows, lastColumn = at + kRows >= kPresetsPerBank;
    int to = at;
    switch (e->key()) {
      case Qt::Key_Up: to = at % kRows ? at - 1 : at; break;
      case Qt::Key_Down: to = at % kRows < kRows - 1 ? at + 1 : at; break;
      case Qt::Key_Left:
      case Qt::Key_Right:
        if (e->key() == Qt::Key_Left ? firstColumn : lastColumn) {
          if (parentWidget()) QCoreApplication::sendEvent(parentWidget(), e);
          return true;
        }
        to = e->key() == Qt::Key_Left ? at - kRows : at + kRows;
        break;
      case Qt::Key_Return:
      case Qt::Key_Enter:
        buttons_[at]->defaultAction()->trigger();
        return true;
      default: return false;
    }
    buttons_[to]->setFocus(Qt::TabFocusReason);
    return true;
  }

  std::array<QToolButton*, kPresetsPerBank> buttons_{};
  QPoint openedAt_;
};

}  // namespace

PresetMenus::PresetMenus(Editor& editor, QtUi& ui, QMenu* storeInternal, QMenu* storeCard,
                         QMenu* recallInternal, QMenu* recallCard, QWidget* window)
    : QObject(window), editor_(editor), ui_(ui), flows_(editor),
      dialog_(new StoreDialog(flows_, window)) {
  Fill(storeInternal, true, kInternalBank);
  Fill(storeCard, true, kCardBank);
  Fill(recallInternal, false, kInternalBank);
  Fill(recallCard, false, kCardBank);
  ui_.targets.bankMenusChanged = [this] { Refresh(); };
  Refresh();
}

PresetMenus::~PresetMenus() { ui_.targets.bankMenusChanged = nullptr; }

void PresetMenus::Fill(QMenu* menu, bool store, int bank) {
  static const char* kNames[2][2] = {{"RecallFromInt", "RecallFromCard"},
                                     {"StoreToInt", "StoreToCard"}};
  auto* grid = new PresetGrid(menu);
  grid->setObjectName(QStringLiteral("PresetGrid"));  // its items are the menu's, for a reader
  for (int s = 0; s < kPresetsPerBank; ++s) {
    auto* a = new QAction(menu);
    a->setObjectName(QString::fromLatin1(kNames[store][bank]) + QString::number(s + 1));
    a->setCheckable(true);
    a->setData(s);
    connect(a, &QAction::triggered, this, [this, store, bank, s] { Clicked(store, bank, s); });
    grid->Add(a, s);
    items_[store ? 0 : 1][bank][s] = a;
  }
  auto* holder = new QWidgetAction(menu);
  holder->setDefaultWidget(grid);
  menu->addAction(holder);
}

QAction* PresetMenus::item(bool store, int bank, int slot) const {
  if (!PresetStore::ValidSlot(bank, slot)) return nullptr;
  return items_[store ? 0 : 1][bank][slot];
}

void PresetMenus::Refresh() {
  const PresetStore& store = editor_.presets();
  for (int bank = 0; bank < kBankCount; ++bank) {
    for (int s = 0; s < kPresetsPerBank; ++s) {
      const PresetMenuItem it = PresetFlows::MenuItem(store, bank, s);
      const QIcon icon = ItemIcon(it.checked, it.locked);
      for (int kind = 0; kind < 2; ++kind) {
        QAction* a = items_[kind][bank][s];
        a->setText(ItemText(it.caption));
        a->setChecked(it.checked);
        a->setIcon(icon);
        a->setToolTip(it.locked ? ItemText(it.caption) + QStringLiteral(" (locked)")
                                : ItemText(it.caption));
      }
    }
  }
}

void PresetMenus::Clicked(bool store, int bank, int slot) {
  // The menus close before a question or the dialog appears.
  while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
  if (store) {
    if (auto form = flows_.StoreItemClicked(bank, slot)) dialog_->ShowForm(*form);
  } else {
    flows_.RecallItemClicked(bank, slot);
  }
  Refresh();
}

}  // namespace korvan
