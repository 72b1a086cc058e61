// korvan-remote's command line where no display can be opened (a terminal over ssh, a script).

#include <gtest/gtest.h>
#include <QProcess>
#include <QProcessEnvironment>

namespace korvan::test {
namespace {

TEST(CommandLineTest, HelpAndVersionAnswerWithoutADisplay) {
  // With no display variables and xcb forced, opening the GUI would fail, so these options must be
  // answered before any window is made.
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.remove(QStringLiteral("DISPLAY"));
  env.remove(QStringLiteral("WAYLAND_DISPLAY"));
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  struct Case {
    QStringList args;
    QString output;
  } cases[] = {
      {{QStringLiteral("--version")}, QStringLiteral("korvan-remote " KORVAN_VERSION "\n")},
      {{QStringLiteral("-v")}, QStringLiteral("korvan-remote " KORVAN_VERSION "\n")},
      {{QStringLiteral("--help")}, QStringLiteral("--settings <FILE>")},
      {{QStringLiteral("-platform"), QStringLiteral("xcb"), QStringLiteral("-h")},
       QStringLiteral("--log-dir <DIR>")},
  };
  for (const Case& c : cases) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(KORVAN_REMOTE_PATH), c.args);
    // A hang fails the case after 20 seconds instead of blocking the run.
    ASSERT_TRUE(p.waitForFinished(20000)) << c.args.join(' ').toStdString();
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << c.args.join(' ').toStdString();
    EXPECT_EQ(p.exitCode(), 0) << c.args.join(' ').toStdString();
    // Help is checked for one of its option lines, not compared whole.
    EXPECT_TRUE(out.contains(c.output)) << out.toStdString();
  }
}

}  // namespace
}  // namespace korvan::test
