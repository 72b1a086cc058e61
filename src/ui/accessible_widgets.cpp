/*
 * Supplies the program's own Qt accessibility interfaces through one factory installed with
 * QAccessible::installFactory. Labels and combo boxes expose their read-only text through the
 * shared ReadOnlyText base. Push buttons whose parent is named PageTabs become page tabs with a
 * press action. Menus holding a child widget named PresetGrid expose that grid as their only
 * child, and the PageTabs and PresetGrid widgets get page-tab-list and list roles. For anything
 * else the factory returns null, so Qt uses its own interfaces.
 */
#include "ui/accessible_widgets.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>

namespace korvan {
namespace {

// Read-only text: the text interface over a string the widget gives.
class ReadOnlyText : public QAccessibleTextInterface {
 public:
  // The whole text a derived class exposes; every text query rereads it, so answers follow the
  // widget's current text.
  virtual QString Shown() const = 0;

  // No selection and a cursor fixed at 0, so the text cannot be selected or moved through this
  // interface.
  void selection(int, int* start, int* end) const override { *start = *end = 0; }
  int selectionCount() const override { return 0; }
  void addSelection(int, int) override {}
  void removeSelection(int) override {}
  void setSelection(int, int, int) override {}
  int cursorPosition() const override { return 0; }
  void setCursorPosition(int) override {}
  QString text(int start, int end) const override {
    const QString s = Shown();
    start = qBound(0, start, static_cast<int>(s.size()));
    // Example: for "Bank", text(2, -1) gives "nk" and text(3, 10) clamps the end to 4 and gives
    // "k". A start past the end clamps to 4 and gives an empty string.
    end = end < 0 ? static_cast<int>(s.size()) : qBound(start, end, static_cast<int>(s.size()));
    return s.mid(start, end - start);
  }
  int characterCount() const override { return static_cast<int>(Shown().size()); }
  QRect characterRect(int) const override { return {}; }
  int offsetAtPoint(const QPoint&) const override { return -1; }
  void scrollToSubstring(int, int) override {}
  // No offset carries attributes; the answer is an empty range at that offset.
  QString attributes(int offset, int* start, int* end) const override {
    *start = *end = offset;
    return {};
  }
};

// A label: its name is its component name (its text when it has none), its text the text shown.
class LabelAccessible : public QAccessibleWidget, public ReadOnlyText {
 public:
  explicit LabelAccessible(QLabel* label) : QAccessibleWidget(label, QAccessible::StaticText) {}
  QLabel* label() const { return static_cast<QLabel*>(object()); }
  QString Shown() const override { return label()->text(); }
  using ReadOnlyText::text;

  QString text(QAccessible::Text t) const override {
    QString s = QAccessibleWidget::text(t);
    // The shown text is used only when Qt gives no name or description, so an accessible name set
    // on the label still wins.
    if (s.isEmpty() && (t == QAccessible::Name || t == QAccessible::Description)) s = Shown();
    return s;
  }
  // Only the text interface is answered here; other interface types go to QAccessibleWidget.
  void* interface_cast(QAccessible::InterfaceType t) override {
    if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
  }
};

// A combo box keeps its component name; the current item is its value and its text. Its list is
// its child, as in Qt's own.
class ComboAccessible : public QAccessibleWidget, public ReadOnlyText {
 public:
  explicit ComboAccessible(QComboBox* box) : QAccessibleWidget(box, QAccessible::ComboBox) {}
  QComboBox* box() const { return static_cast<QComboBox*>(object()); }
  QString Shown() const override { return box()->currentText(); }
  using ReadOnlyText::text;

  QString text(QAccessible::Text t) const override {
    // Value always reads the current item and never consults Qt's own text.
    if (t == QAccessible::Value) return Shown();
    QString s = QAccessibleWidget::text(t);
    // A box without an accessible name is named by its objectName.
    if (s.isEmpty() && t == QAccessible::Name) s = box()->objectName();
    return s;
  }
  // The popup view, when there is one, is the single child, at index 0; indexOfChild must agree
  // with this.
  int childCount() const override { return box()->view() ? 1 : 0; }
  QAccessibleInterface* child(int index) const override {
    return index == 0 && box()->view() ? QAccessible::queryAccessibleInterface(box()->view())
                                       : nullptr;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    return child && box()->view() && child->object() == box()->view() ? 0 : -1;
  }
  QStringList actionNames() const override {
    return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
  }
  void doAction(const QString& action) override {
    // The show-menu and press actions both toggle the popup: it is hidden when the view is visible
    // and shown otherwise.
    if (action == showMenuAction() || action == pressAction()) {
      if (box()->view() && box()->view()->isVisible())
        box()->hidePopup();
      else
        box()->showPopup();
      return;
    }
    QAccessibleWidget::doAction(action);
  }
  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    s.expandable = true;
    // expanded follows the popup's visibility, matching the toggle in doAction.
    s.expanded = box()->view() && box()->view()->isVisible();
    return s;
  }
  void* interface_cast(QAccessible::InterfaceType t) override {
    if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
  }
};

bool IsPageTabs(const QObject* o) {
  // Tabs are recognised only by their parent's object name, so renaming that widget turns its
  // buttons back into plain buttons.
  return o && o->objectName() == QLatin1String("PageTabs");
}

// A page tab: pressing it (as a click does) shows its page.
class PageTabAccessible : public QAccessibleWidget {
 public:
  explicit PageTabAccessible(QPushButton* tab) : QAccessibleWidget(tab, QAccessible::PageTab) {}
  QPushButton* tab() const { return static_cast<QPushButton*>(object()); }
  QString text(QAccessible::Text t) const override {
    QString s = QAccessibleWidget::text(t);
    if (s.isEmpty() && t == QAccessible::Name) s = tab()->text();
    return s;
  }
  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    s.selectable = true;
    // A tab reads as selected while its button is checked.
    s.selected = tab()->isChecked();
    return s;
  }
  QStringList actionNames() const override {
    return QStringList{pressAction()} + QAccessibleWidget::actionNames();
  }
  void doAction(const QString& action) override {
    if (action == pressAction()) {
      // click() runs the button's clicked handlers as a mouse click would; a disabled tab ignores
      // the press.
      if (tab()->isEnabled()) tab()->click();
      return;
    }
    QAccessibleWidget::doAction(action);
  }
};

// A bank menu: its grid (and so the grid's 60 items) is its child.
class GridMenuAccessible : public QAccessibleWidget {
 public:
  GridMenuAccessible(QMenu* menu, QWidget* grid)
      : QAccessibleWidget(menu, QAccessible::PopupMenu), grid_(grid) {}
  QMenu* menu() const { return static_cast<QMenu*>(object()); }
  QString text(QAccessible::Text t) const override {
    QString s = QAccessibleWidget::text(t);
    if (s.isEmpty() && t == QAccessible::Name) s = menu()->title();
    return s;
  }
  int childCount() const override { return grid_ ? 1 : 0; }
  QAccessibleInterface* child(int index) const override {
    return index == 0 && grid_ ? QAccessible::queryAccessibleInterface(grid_) : nullptr;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    return child && grid_ && child->object() == grid_ ? 0 : -1;
  }

 private:
  // QPointer becomes null if the grid is destroyed, and childCount then drops to 0.
  QPointer<QWidget> grid_;
};

QWidget* PresetGridOf(QMenu* menu) {
  // Only the menu's direct children are searched.
  for (QObject* child : menu->children())
    if (child->isWidgetType() && child->objectName() == QLatin1String("PresetGrid"))
      return static_cast<QWidget*>(child);
  return nullptr;
}

QAccessibleInterface* Factory(const QString& cls, QObject* o) {
  if (cls == QLatin1String("QLabel")) {
    if (auto* l = qobject_cast<QLabel*>(o)) return new LabelAccessible(l);
  } else if (cls == QLatin1String("QComboBox")) {
    if (auto* c = qobject_cast<QComboBox*>(o)) return new ComboAccessible(c);
  } else if (cls == QLatin1String("QPushButton")) {
    auto* b = qobject_cast<QPushButton*>(o);
    // Push buttons outside PageTabs get null and so Qt's default interface.
    if (b && IsPageTabs(b->parent())) return new PageTabAccessible(b);
  } else if (cls == QLatin1String("QMenu")) {
    auto* m = qobject_cast<QMenu*>(o);
    // A menu without a PresetGrid child falls through to Qt's own interface.
    if (QWidget* grid = m ? PresetGridOf(m) : nullptr) return new GridMenuAccessible(m, grid);
  } else if (cls == QLatin1String("QWidget")) {
    // The container of the tabs gets the PageTabList role; the grid below gets List, so its items
    // are reached as list children.
    if (IsPageTabs(o) && o->isWidgetType())
      return new QAccessibleWidget(static_cast<QWidget*>(o), QAccessible::PageTabList,
                                   QStringLiteral("PageTabs"));
    if (o->isWidgetType() && o->objectName() == QLatin1String("PresetGrid"))
      return new QAccessibleWidget(static_cast<QWidget*>(o), QAccessible::List);
  }
  return nullptr;
}

}  // namespace

void InstallAccessibleInterfaces() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  QAccessible::installFactory(&Factory);
}

}  // namespace korvan
