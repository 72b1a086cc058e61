// korvan-screenshots OUTDIR [FILE.xpc]: the main window on each of its pages, rendered offscreen
// into OUTDIR/<page>.png, with the set FILE loaded when one is given. Stand-alone, no unit.

#include <QApplication>
#include <QDir>
#include <QToolButton>
#include <cstdio>

#include "core/map_settings.h"
#include "editor/editor.h"
#include "ui/connect_window.h"
#include "ui/main_window.h"
#include "ui/preset_menus.h"
#include "ui/store_dialog.h"
#include "ui/qt_scheduler.h"
#include "ui/qt_ui.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QApplication::setStyle(QStringLiteral("Fusion"));
  if (argc < 2) {
    std::fprintf(stderr, "usage: korvan-screenshots OUTDIR [FILE.xpc]\n");
    return 2;
  }
  const QString out = QString::fromLocal8Bit(argv[1]);
  QDir().mkpath(out);
  korvan::MapSettings settings;
  korvan::QtScheduler scheduler;
  korvan::QtUi ui;
  korvan::Editor editor(ui, scheduler);
  korvan::MainWindow window(editor, ui, settings);
  if (argc > 2) {
    const std::string path = argv[2];
    ui.fileAnswer = [path](bool, const std::string&) { return path; };
    ui.diffAnswer = [](const std::string&, const std::vector<korvan::DifferenceRow>&) {
      return std::optional<bool>(true);
    };
    if (!editor.files().LoadSet()) return 1;
    ui.fileAnswer = nullptr;
    ui.diffAnswer = nullptr;
  }
  window.show();
  const char* names[korvan::MainWindow::kPageCount] = {
      "display", "setup", "routing", "xover", "eq", "dyn1", "dyn2", "limiter", "long-delay",
      "short-delay"};
  for (int i = 0; i < korvan::MainWindow::kPageCount; ++i) {
    window.ShowPage(i);
    // Let the main timer drain the change queue so every control shows its parameter.
    for (int k = 0; k < 3; ++k) {
      editor.mainTimer().Tick();
      QApplication::processEvents();
    }
    const QString file = out + QStringLiteral("/") + QString::fromLatin1(names[i]) + QStringLiteral(".png");
    if (!window.grab().save(file)) {
      std::fprintf(stderr, "korvan-screenshots: cannot write %s\n", file.toLocal8Bit().constData());
      return 1;
    }
  }
  // The dialogs: the connect dialog (no port), the store dialog, a bank menu's grid.
  auto save = [&out](QWidget* w, const char* name) {
    const QString file = out + QStringLiteral("/") + QString::fromLatin1(name) + QStringLiteral(".png");
    QApplication::processEvents();
    if (w->grab().save(file)) return true;
    std::fprintf(stderr, "korvan-screenshots: cannot write %s\n", file.toLocal8Bit().constData());
    return false;
  };
  korvan::ConnectWindow* connect = window.connectWindow();
  connect->show();
  connect->Refresh();
  if (!save(connect, "connect")) return 1;
  connect->hide();
  korvan::StoreForm form;
  form.slot = 4;
  form.name = "BASS";
  window.presetMenus()->storeDialog()->ShowForm(form);
  if (!save(window.presetMenus()->storeDialog(), "store")) return 1;
  window.presetMenus()->storeDialog()->hide();
  for (QObject* o : window.presetMenus()->item(false, korvan::kInternalBank, 0)->associatedObjects()) {
    auto* button = qobject_cast<QToolButton*>(o);
    if (!button) continue;
    QWidget* grid = button->parentWidget();
    grid->show();
    if (!save(grid, "recall-menu")) return 1;
    grid->hide();
    break;
  }
  return 0;
}
