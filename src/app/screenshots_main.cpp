// korvan-screenshots [--zoom PERCENT] OUTDIR [FILE.xpc]: the main window on each of its pages,
// rendered offscreen into OUTDIR/<page>.png, with the set FILE loaded when one is given.
// Stand-alone, no unit. --zoom renders at one of the window's zoom steps.

#include <QApplication>
#include <QDir>
#include <QToolButton>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/map_settings.h"
#include "editor/editor.h"
#include "model/control_ids.h"
#include "transfer/bank_slots.h"
#include "ui/compare_window.h"
#include "ui/connect_window.h"
#ifdef KORVAN_WITH_OSC
#include "ui/osc_dialog.h"
#endif
#include "ui/diff_view.h"
#include "ui/main_window.h"
#include "ui/preset_menus.h"
#include "ui/qt_scheduler.h"
#include "ui/qt_ui.h"
#include "ui/store_dialog.h"
#include "window/zoom_steps.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  if (argc > 2 && std::strcmp(argv[1], "--zoom") == 0) {
    const int zoom = std::atoi(argv[2]);
    if (std::find(korvan::kZoomSteps.begin(), korvan::kZoomSteps.end(), zoom) ==
        korvan::kZoomSteps.end()) {
      std::fprintf(stderr, "korvan-screenshots: --zoom takes 100, 125, 150, 200 or 250\n");
      return 2;
    }
    qputenv("QT_SCALE_FACTOR", korvan::ZoomFactorText(zoom).c_str());
    argv[2] = argv[0];
    argv += 2;
    argc -= 2;
  }
  QApplication app(argc, argv);
  QApplication::setStyle(QStringLiteral("Fusion"));
  if (argc < 2) {
    std::fprintf(stderr, "usage: korvan-screenshots [--zoom PERCENT] OUTDIR [FILE.xpc]\n");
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
  // One network line, as a user adds it, listed after the COM ports.
  std::string lineError;
  editor.connect().AddNetLine("Rack left", "rfc2217://rack-left.lan:2217", lineError);
  connect->show();
  connect->Refresh();
  if (!save(connect, "connect")) return 1;
  connect->hide();
#ifdef KORVAN_WITH_OSC
  if (korvan::OscDialog* osc = window.oscDialog()) {
    osc->Open();
    if (!save(osc, "osc")) return 1;
    osc->hide();
  }
#endif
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
  // The differences before a bank is replaced (the internal presets as the unit would have them
  // after a send: one preset changed, one new, one gone), and "Compare with...".
  {
    std::vector<korvan::PresetSlot> now = korvan::BankSlots(editor.presets(), korvan::kInternalBank);
    std::vector<korvan::PresetSlot> after = now;
    const korvan::ImageLayout& layout = editor.history().Layout();
    after[1].image[layout.WordOf(7, korvan::mc::Level)] += 20;
    after[1].image[layout.WordOf(8, korvan::mc::Level)] += 20;
    after[2].name = "FILL";
    after[2].attributes |= 1;
    std::swap(after[4], after[30]);
    const auto rows = korvan::BankDifferences("Internal", now, after, layout, {});
    korvan::DiffView bank(&window, "PC -> Korvan", rows);
    bank.show();
    if (!save(&bank, "diff-bank")) return 1;
  }
  korvan::CompareWindow compare(editor, &window);
  compare.Open();
  if (!save(&compare, "compare")) return 1;
  compare.hide();
  return 0;
}
