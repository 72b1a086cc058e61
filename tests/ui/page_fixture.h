#pragma once
// The main window over an editor on the manual clock, with the helpers the page tests share.

#include <gtest/gtest.h>
#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <string>
#include <vector>

#include "core/manual_scheduler.h"
#include "core/map_settings.h"
#include "editor/editor.h"
#include "model/control_ids.h"
#include "ui/main_window.h"
#include "ui/qt_ui.h"

namespace korvan::test {

class PageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui.boxAnswer = [this](const std::string& text) -> std::optional<MsgResult> {
      boxes.push_back(text);
      return answer;
    };
    Drain();
  }
  void Drain() {
    clock.Advance(200);
    QApplication::processEvents();
  }
  template <typename W>
  W* Find(const char* name) {
    W* w = window.findChild<W*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  // Types text into a box and leaves it with Return, as a user does.
  void Type(const char* name, const QString& text) { Type(Find<QLineEdit>(name), text); }
  void Type(QLineEdit* box, const QString& text) {
    box->setFocus();
    box->setText(QString());
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
    Drain();
  }
  QString Text(const char* name) { return Find<QLineEdit>(name)->text(); }
  MCtrl& C(int modix, int mcix) { return editor.model().Ctrl(modix, mcix); }

  ManualScheduler clock;
  QtUi ui;
  MapSettings settings;
  Editor editor{ui, clock};
  MainWindow window{editor, ui, settings};
  std::vector<std::string> boxes;
  MsgResult answer = MsgResult::Yes;
};

}  // namespace korvan::test
