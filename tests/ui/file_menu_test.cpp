// The File menu's dialogs (titles, filters, default extensions, the names they start with)
// and the backups window.

#include <QAction>
#include <QLabel>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <filesystem>

#include "core/manual_scheduler.h"
#include "core/map_settings.h"
#include "editor/editor.h"
#include "support/temp_dir.h"
#include "ui/backups_window.h"
#include "ui/main_window.h"
#include "ui/qt_ui.h"

namespace korvan::test {
namespace {

class FileMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui.boxAnswer = [this](const std::string& text) -> std::optional<MsgResult> {
      boxes.push_back(text);
      return MsgResult::Yes;
    };
    ui.fileAnswer = [this](bool, const std::string&) { return answer; };
  }
  // A File or Options menu item, picked by its name.
  void Choose(const char* name) {
    for (QAction* top : window.menuBar()->actions()) {
      if (!top->menu()) continue;
      for (QAction* a : top->menu()->actions())
        if (a->objectName() == QLatin1String(name)) return a->trigger();
    }
    ADD_FAILURE() << "no item " << name;
  }
  const FileDialogSpec& Last() { return ui.fileDialogs.back(); }

  TempDir dir;
  ManualScheduler clock;
  QtUi ui;
  MapSettings settings;
  Editor editor{ui, clock};
  MainWindow window{editor, ui, settings};
  std::vector<std::string> boxes;
  std::string answer;  // "" = the dialog cancelled
};

TEST_F(FileMenuTest, EveryCommandAsksWithItsTitleFilterAndExtension) {
  struct Case {
    const char* item;
    const char* title;
    const char* extension;
  } cases[] = {
      {"Load", "Load Set ..", "XPC"},
      {"SaveSet", "Save Set As ..", "XPC"},
      {"SaveSetAs", "Save Set As ..", "XPC"},
      {"LoadIntPresets", "Load Internal Preset ..", "KVN"},
      {"SavePreset", "Save Internal Preset As ..", "KVN"},
      {"SavePreAs", "Save Internal Preset As ..", "KVN"},
      {"LoadCardPresets", "Load Card Preset ..", "KVN"},
      {"SaveCardPresets", "Save Card Preset As ..", "KVN"},
      {"SaveCardPresetsAs", "Save Card Preset As ..", "KVN"},
  };
  for (const Case& c : cases) {
    const size_t before = ui.fileDialogs.size();
    Choose(c.item);
    ASSERT_EQ(ui.fileDialogs.size(), before + 1) << c.item;
    EXPECT_EQ(Last().title, c.title) << c.item;
    EXPECT_EQ(Last().defaultExtension, c.extension) << c.item;
    EXPECT_EQ(Last().filter, std::string(c.extension) == "XPC" ? "Set Files (*.XPC)|*.xpc"
                                                               : "Preset Files (*.KVN)|*.kvn")
        << c.item;
  }
  EXPECT_TRUE(boxes.empty());  // cancelling shows nothing
}

TEST_F(FileMenuTest, NamesAreRememberedPerCommand) {
  const std::string set = dir.path() + "/live.xpc";
  answer = set;
  Choose("SaveSetAs");
  ASSERT_TRUE(std::filesystem::exists(set));
  // Save Set keeps the name; Save Set As starts in its folder with no name.
  const size_t asked = ui.fileDialogs.size();
  Choose("SaveSet");
  EXPECT_EQ(ui.fileDialogs.size(), asked);
  answer.clear();
  Choose("SaveSetAs");
  EXPECT_EQ(Last().fileName, "");
  EXPECT_EQ(Last().folder, dir.path());

  // A load starts at the file it loaded last.
  answer = set;
  Choose("Load");
  EXPECT_EQ(Last().fileName, "");
  answer.clear();
  Choose("Load");
  EXPECT_EQ(Last().fileName, set);
  EXPECT_TRUE(boxes.empty());
}

// A loaded set brings its preset, its name and its edited state onto the Display page, whichever
// way the editor stood before.
TEST_F(FileMenuTest, LoadingASetRefreshesTheDisplayPageAndTheEditedMark) {
  QWidget* display = window.findChild<QWidget*>(QStringLiteral("TabDisplay"));
  ASSERT_NE(display, nullptr);
  auto shown = [&](const char* name) {
    return display->findChild<QLabel*>(QString::fromLatin1(name))->text().toStdString();
  };
  QLabel* edited = window.editedLabel();
  PresetStore& p = editor.presets();
  Model& m = editor.model();
  // Card preset 9 "LOUD", edited after it was stored; internal preset 3 "QUIET" as stored.
  const std::string loud = dir.path() + "/loud.xpc", quiet = dir.path() + "/quiet.xpc";
  p.StorePreset(kCardBank, 8);
  p.CurrentPresetName = MakeNameField("LOUD    ");
  m.EditValue(m.Ctrl(7, 2), 120);
  m.ProcessChanges();
  answer = loud;
  Choose("SaveSetAs");
  p.StorePreset(kInternalBank, 2);
  p.CurrentPresetName = MakeNameField("QUIET   ");
  answer = quiet;
  Choose("SaveSetAs");
  ASSERT_TRUE(boxes.empty());

  struct Case {
    const char* file;
    bool editedBefore;
    const char *bank, *number, *name;
    bool editedAfter;
  } cases[] = {
      {"loud.xpc", false, "Card", "9", "LOUD", true},
      {"quiet.xpc", true, "Internal", "3", "QUIET", false},
      {"loud.xpc", false, "Card", "9", "LOUD", true},
  };
  for (const Case& c : cases) {
    // The state the load replaces: a stored preset, edited or not.
    p.StorePreset(kInternalBank, 40);
    p.CurrentPresetName = MakeNameField("BEFORE  ");
    if (c.editedBefore) {
      m.EditValue(m.Ctrl(8, 2), 33);
      clock.Advance(200);  // the main timer takes the edit and shows it
    }
    ASSERT_EQ(!edited->isHidden(), c.editedBefore) << c.file;
    answer = dir.path() + "/" + c.file;
    Choose("Load");
    EXPECT_EQ(shown("stBank"), c.bank) << c.file;
    EXPECT_EQ(shown("stNr"), c.number) << c.file;
    EXPECT_EQ(QString::fromStdString(shown("stPresetName")).trimmed().toStdString(), c.name)
        << c.file;
    EXPECT_EQ(!edited->isHidden(), c.editedAfter) << c.file;
    clock.Advance(200);  // the main timer's next look leaves it as the load set it
    EXPECT_EQ(!edited->isHidden(), c.editedAfter) << c.file;
  }
  EXPECT_TRUE(boxes.empty());
}

TEST_F(FileMenuTest, BackupsAreListedAndLoadedFromTheOptionsMenu) {
  editor.SetBackupFolder(dir.path());
  editor.model().EditValue(editor.model().Ctrl(7, 2), 120);
  editor.model().ProcessChanges();
  editor.KeepEditorCopy(kSetCurrent);
  editor.model().EditValue(editor.model().Ctrl(7, 2), 10);
  editor.model().ProcessChanges();

  Choose("Backups");
  BackupsWindow* backups = window.backupsWindow();
  ASSERT_TRUE(backups->isVisible());
  ASSERT_EQ(backups->list()->topLevelItemCount(), 1);
  EXPECT_EQ(backups->list()->topLevelItem(0)->text(0), QStringLiteral("Editor"));
  EXPECT_EQ(backups->list()->topLevelItem(0)->text(1), QStringLiteral("Current Set"));
  // What the copy changes is shown first, saying that nothing goes to the unit.
  std::string title;
  ui.diffAnswer = [&title](const std::string& t, const std::vector<DifferenceRow>& rows) {
    title = t;
    return std::optional<bool>(rows.size() == 1);
  };
  backups->LoadSelected();
  EXPECT_TRUE(boxes.empty());
  EXPECT_NE(title.find("nothing is sent"), std::string::npos);
  EXPECT_EQ(editor.model().Ctrl(7, 2).value, 120);
}

}  // namespace
}  // namespace korvan::test
