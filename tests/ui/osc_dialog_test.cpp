// The editor's OSC remote control in the window: the dialog, its settings, the status bar, and
// an OSC edit that moves a fader and is undone with Ctrl+Z like the user's own.

#include "ui/osc_dialog.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QSpinBox>
#include <QTest>

#include "../remote/osc_client.h"
#include "page_fixture.h"
#include "remote/osc_server.h"
#include "ui/channel_strip.h"

namespace korvan::test {
namespace {

class OscDialogTest : public PageTest {
 protected:
  // Runs the window's events until done() holds (at most 2 s).
  template <typename F>
  bool Until(F done) {
    for (int k = 0; k < 200 && !done(); ++k) QTest::qWait(10);
    return done();
  }
};

TEST_F(OscDialogTest, AnOscEditMovesTheFaderAndCtrlZUndoesIt) {
  OscDialog* osc = window.oscDialog();
  ASSERT_NE(osc, nullptr);
  ASSERT_TRUE(osc->Enable("127.0.0.1:0"));
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  QSlider* fader = window.strip(4).fader();  // output 1
  const int before = fader->value();

  OscClient cue;
  cue.Send(osc->server()->Bound(), {"/korvan/out/1/gain", {remote::Float(-6)}});
  ASSERT_TRUE(Until([&] { return C(5, mc::Level).value == 90; }));
  Drain();
  EXPECT_EQ(fader->value(), before + (mc::kZeroDbGain - 90));

  QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier);
  Drain();
  EXPECT_EQ(C(5, mc::Level).value, mc::kZeroDbGain);
  EXPECT_EQ(fader->value(), before);
}

TEST_F(OscDialogTest, TheDialogKeepsItsSettingsAndTheStatusBarCountsSubscribers) {
  OscDialog* osc = window.oscDialog();
  QLabel* status = Find<QLabel>("OscStatus");
  EXPECT_FALSE(osc->server());
  osc->Open();
  auto* enabled = Find<QCheckBox>("OscEnabled");
  auto* port = Find<QSpinBox>("OscPort");
  auto* listen = Find<QLineEdit>("OscListen");
  for (QWidget* w : std::initializer_list<QWidget*>{osc, enabled, port, listen})
    EXPECT_EQ(w->accessibleName(), w->objectName());
  EXPECT_FALSE(enabled->isChecked());
  EXPECT_EQ(port->value(), remote::kDefaultPort);
  EXPECT_EQ(listen->text(), QStringLiteral("127.0.0.1"));

  // A port of its own for this test: one the system found free a moment ago.
  int free = 0;
  {
    OscClient probe;
    free = probe.Self().port;
  }
  enabled->setChecked(true);
  port->setValue(free);
  osc->accept();
  ASSERT_NE(osc->server(), nullptr);
  EXPECT_EQ(settings.ReadInt(OscDialog::kSection, "Enabled", 0), 1);
  EXPECT_EQ(settings.ReadInt(OscDialog::kSection, "Port", 0), free);
  EXPECT_EQ(settings.ReadString(OscDialog::kSection, "Listen", ""), "127.0.0.1");
  EXPECT_FALSE(status->isHidden());
  EXPECT_EQ(status->text(), QStringLiteral("OSC 0"));

  OscClient watcher;
  watcher.Send(osc->server()->Bound(), {"/korvan/subscribe", {}});
  ASSERT_TRUE(Until([&] { return status->text() == QStringLiteral("OSC 1"); }));
  EXPECT_EQ(status->toolTip().toStdString(),
            "OSC on 127.0.0.1:" + std::to_string(free) + ", 1 subscribed");

  osc->Open();
  enabled->setChecked(false);
  osc->accept();
  EXPECT_EQ(osc->server(), nullptr);
  EXPECT_TRUE(status->isHidden());
  EXPECT_EQ(settings.ReadInt(OscDialog::kSection, "Enabled", 1), 0);
}

}  // namespace
}  // namespace korvan::test
