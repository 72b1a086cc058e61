// The session on the window: the Quit question, and korvan-remote killed mid-edit and started
// again with the session offered back.

#include <gtest/gtest.h>
#include <signal.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QPixmap>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <filesystem>

#include "core/manual_scheduler.h"
#include "core/map_settings.h"
#include "editor/edit_script.h"
#include "editor/editor.h"
#include "editor/session_store.h"
#include "support/editor_files.h"
#include "support/temp_dir.h"
#include "transfer/file_kind.h"
#include "transfer/filer.h"
#include "ui/diff_view.h"
#include "ui/main_window.h"
#include "ui/qt_ui.h"
#include "ui/session_dialogs.h"

namespace korvan::test {
namespace {

// Presses the named button of the next modal window once it shows, and notes its texts.
struct ModalAnswer {
  // The lambda runs at the next pass of the event loop. If a modal has opened, that pass is the
  // modal's own loop; otherwise it is a processEvents call. With no modal shown, activeModalWidget
  // is null and shown stays false.
  explicit ModalAnswer(const char* button) {
    // The lambda captures this, so the ModalAnswer must outlive the timer. This is why a block
    // that expects no modal calls processEvents before it ends.
    QTimer::singleShot(0, [this, button] {
      QWidget* modal = QApplication::activeModalWidget();
      if (!modal) return;
      shown = true;
      // The picture, caption and rows are taken before the button is clicked, while the modal is
      // still on screen.
      picture = modal->grab();
      if (auto* caption = modal->findChild<QLabel*>(QStringLiteral("DiffCaption")))
        caption_ = caption->text();
      // Each row is column 0 and column 1 joined by " | ", e.g. "A/B | Compare" as the end-to-end
      // test looks for.
      if (auto* list = modal->findChild<QTreeWidget*>(QStringLiteral("DiffList")))
        for (int i = 0; i < list->topLevelItemCount(); ++i)
          rows.push_back(list->topLevelItem(i)->text(0) + " | " + list->topLevelItem(i)->text(1));
      // If no button of that object name exists, nothing is clicked.
      auto* b = modal->findChild<QPushButton*>(QString::fromLatin1(button));
      if (b) b->click();
    });
  }
  bool shown = false;
  QPixmap picture;
  QString caption_;
  QStringList rows;
};

class QuitQuestionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    store.Start();
    // Closing the window is routed through MayQuit, so window.close() in the first test raises the
    // same question as a direct call.
    window.mayClose = [this] { return MayQuit(editor, store, &window); };
    window.show();
    // Any save is given a fixed file in dir, so Save writes show.xpc there without a file dialog.
    ui.fileAnswer = [this](bool, const std::string&) { return dir.path() + "/show.xpc"; };
  }
  void EditGain() {
    std::string why;
    ASSERT_TRUE(RunEditScript(editor, "7.2=120", why)) << why;
  }

  // Members are constructed in declaration order. dir, clock and ui exist before the editor that
  // takes them, and the editor exists before the window and store built on it.
  TempDir dir;
  ManualScheduler clock;
  QtUi ui;
  MapSettings settings;
  Editor editor{ui, clock};
  MainWindow window{editor, ui, settings};
  SessionStore store{editor, dir.path() + "/session", false};
};

TEST_F(QuitQuestionTest, AsksOnlyForStandAloneEditsInNoFile) {
  {
    ModalAnswer none("QuitCancel");
    // With nothing edited, MayQuit answers true without a question. processEvents then gives the
    // pending timer its chance to fire, so shown is false only because no modal opened.
    EXPECT_TRUE(MayQuit(editor, store, &window)) << "nothing edited";
    QApplication::processEvents();
    EXPECT_FALSE(none.shown);
  }
  EditGain();
  {
    ModalAnswer cancel("QuitCancel");
    // Cancel keeps the window open.
    window.close();
    EXPECT_TRUE(cancel.shown);
    EXPECT_TRUE(window.isVisible()) << "Cancel keeps the window open";
  }
  {
    ModalAnswer dontSave("QuitDontSave");
    // Don't Save allows the quit but writes nothing.
    EXPECT_TRUE(MayQuit(editor, store, &window));
    EXPECT_TRUE(dontSave.shown);
    EXPECT_FALSE(std::filesystem::exists(dir.path() + "/show.xpc"));
  }
  {
    ModalAnswer save("QuitSave");
    // Save writes the editor's set in disk form to the path given by ui.fileAnswer.
    EXPECT_TRUE(MayQuit(editor, store, &window));
    EXPECT_TRUE(save.shown);
    EXPECT_EQ(ReadAll(dir.path() + "/show.xpc"), PackOf(editor, kFileSet, kMediumDisk));
  }
  {
    ModalAnswer saved("QuitCancel");
    EXPECT_TRUE(MayQuit(editor, store, &window)) << "the edits are in the file now";
    QApplication::processEvents();
    EXPECT_FALSE(saved.shown);
  }
}

TEST_F(QuitQuestionTest, ALinkedEditorIsNotAsked) {
  EditGain();
  // With remote mode set to 0x80, a pending edit no longer raises the question.
  editor.SetRemoteMode(0x80);
  ModalAnswer linked("QuitCancel");
  EXPECT_TRUE(MayQuit(editor, store, &window));
  QApplication::processEvents();
  EXPECT_FALSE(linked.shown);
}

TEST_F(QuitQuestionTest, ASaveThatDoesNotHappenKeepsTheWindow) {
  EditGain();
  // An empty path stands for a save dialog that was cancelled. The save does not happen, so
  // MayQuit returns false.
  ui.fileAnswer = [](bool, const std::string&) { return std::string(); };
  ModalAnswer save("QuitSave");
  EXPECT_FALSE(MayQuit(editor, store, &window));
  EXPECT_TRUE(save.shown);
}

// korvan-remote with its XDG folders in dir, editing from KORVAN_REMOTE_EDITS.
QProcess* StartRemote(const TempDir& dir, const QString& edits) {
  // The caller owns the returned process; the end-to-end test holds it in a unique_ptr.
  auto* p = new QProcess;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  const QString base = QString::fromStdString(dir.path());
  // With the XDG folders under dir, the child writes its session to
  // dir/state/korvan-remote/session, the folder the test reads.
  env.insert(QStringLiteral("XDG_STATE_HOME"), base + QStringLiteral("/state"));
  env.insert(QStringLiteral("XDG_CONFIG_HOME"), base + QStringLiteral("/config"));
  env.insert(QStringLiteral("XDG_DATA_HOME"), base + QStringLiteral("/data"));
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  env.insert(QStringLiteral("KORVAN_REMOTE_EDITS"), edits);
  p->setProcessEnvironment(env);
  p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
  // start is asynchronous; the caller waits with waitForStarted.
  p->start(QStringLiteral(KORVAN_REMOTE_PATH), {});
  return p;
}

TEST(SessionEndToEnd, KilledMidEditTheNextStartOffersTheEditsBack) {
  TempDir dir;
  const std::string folder = dir.path() + "/state/korvan-remote/session";
  const std::string edits = "7.2=120;ab;8.2=60";
  std::unique_ptr<QProcess> remote(StartRemote(dir, QString::fromStdString(edits)));
  ASSERT_TRUE(remote->waitForStarted(5000));

  // The edits reach the session within two seconds; then the program is killed.
  std::optional<SessionFile> written;
  QElapsedTimer waited;
  waited.start();
  // The test polls every 50 ms until DecodeSession yields a session, 15 s pass, or the child
  // exits.
  while (!written && waited.elapsed() < 15000 && remote->state() == QProcess::Running) {
    QTest::qWait(50);
    std::string why;
    written = DecodeSession(ReadAll(folder + "/session.kvs"), why);
  }
  ASSERT_TRUE(written) << "no session written";
  ::kill(static_cast<pid_t>(remote->processId()), SIGKILL);
  ASSERT_TRUE(remote->waitForFinished(5000));
  EXPECT_FALSE(written->clean);
  // killedSet points into written, which stays alive to the end of the test.
  const std::vector<uint8_t>* killedSet = written->Find("SET ");
  ASSERT_NE(killedSet, nullptr);

  // The next start, as the program does it.
  ManualScheduler clock;
  QtUi ui;
  Editor editor(ui, clock);
  // This store uses the same folder the killed process wrote to.
  SessionStore store(editor, folder, false);
  ModalAnswer restore("RestoreSession");
  // Answering RestoreSession makes OfferSession return true; the discard test gets false.
  EXPECT_TRUE(OfferSession(store, ui, nullptr));
  ASSERT_TRUE(restore.shown);
  EXPECT_TRUE(restore.caption_.startsWith(QStringLiteral("Restore the session of ")))
      << restore.caption_.toStdString();
  // Both gains and the switch to B are listed.
  EXPECT_EQ(restore.rows.size(), 3) << restore.rows.join(QStringLiteral("; ")).toStdString();
  EXPECT_TRUE(restore.rows.contains(QStringLiteral("A/B | Compare")));
  // The README's picture: KORVAN_SHOTS=DIR saves the offer as DIR/session-restore.png.
  if (const QString shots = qEnvironmentVariable("KORVAN_SHOTS"); !shots.isEmpty())
    restore.picture.save(shots + QStringLiteral("/session-restore.png"));

  EXPECT_EQ(PackOf(editor, kFileSet, kMediumDisk), *killedSet) << "byte for byte";
  // And it is the set those edits make.
  Editor replay(ui, clock);
  std::string why;
  ASSERT_TRUE(RunEditScript(replay, edits, why)) << why;
  EXPECT_EQ(PackOf(replay, kFileSet, kMediumDisk), *killedSet);
}

TEST(SessionEndToEnd, ADiscardedSessionIsKeptAndTheEditorStartsAsUsual) {
  TempDir dir;
  const std::string folder = dir.path() + "/session";
  {
    ManualScheduler clock;
    QtUi ui;
    Editor editor(ui, clock);
    SessionStore store(editor, folder, false);
    store.Start();
    std::string why;
    ASSERT_TRUE(RunEditScript(editor, "9.2=50", why)) << why;
    // Advancing 2000 ms on the manual clock lets the session write happen. The block then ends
    // without any quit, so the session is left behind.
    clock.Advance(2000);
  }
  ManualScheduler clock;
  QtUi ui;
  Editor editor(ui, clock);
  // The editor's set is taken before the offer, so the check below can show that discarding leaves
  // it unchanged.
  const std::vector<uint8_t> fresh = PackOf(editor, kFileSet, kMediumDisk);
  SessionStore store(editor, folder, false);
  ModalAnswer discard("DiscardSession");
  EXPECT_FALSE(OfferSession(store, ui, nullptr));
  ASSERT_TRUE(discard.shown);
  EXPECT_EQ(PackOf(editor, kFileSet, kMediumDisk), fresh);
  // The discarded session is kept as exactly one file matching discarded-*.kvs.
  const QStringList kept =
      QDir(QString::fromStdString(folder)).entryList({QStringLiteral("discarded-*.kvs")});
  EXPECT_EQ(kept.size(), 1);
}

}  // namespace
}  // namespace korvan::test
