// "Display": the complete response of all six outputs, the current preset's state, the
// operating mode and the four input names, which are edited here.

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <array>

#include "editor/editor.h"
#include "editor/input_names.h"
#include "model/control_ids.h"
#include "model/list_scales.h"
#include "ui/graphs/field_widgets.h"
#include "ui/graphs/graph_page.h"
#include "ui/graphs/response_graphs.h"
#include "ui/main_window.h"
#include "ui/named.h"
#include "ui/pages/pages.h"
#include "ui/widgets/unit_text_validator.h"
#include "window/graph_page_rules.h"

namespace korvan {
namespace {

// An input-name field: Escape puts back the text it was entered with, a double click selects
// it all.
class NameEdit : public FieldEdit {
 public:
  using FieldEdit::FieldEdit;

 protected:
  // Escape puts back the text last stored by Remember, which CommitName calls after each commit;
  // the base class still handles the key afterwards.
  void keyReleaseEvent(QKeyEvent* event) override {
    if (event->key() == Qt::Key_Escape) setText(remembered());
    FieldEdit::keyReleaseEvent(event);
  }
  // The base handler runs first, so selectAll replaces whatever word selection it made.
  void mouseDoubleClickEvent(QMouseEvent* event) override {
    FieldEdit::mouseDoubleClickEvent(event);
    selectAll();
  }
};

QPixmap LockPicture() {
  QPixmap lock(12, 12);
  lock.fill(Qt::transparent);
  QPainter p(&lock);
  p.setPen(QPen(Qt::black, 1));
  // Arc angles are in sixteenths of a degree, so 180 * 16 draws the upper half of the ellipse as
  // the shackle above the filled body.
  p.drawArc(3, 0, 6, 8, 0, 180 * 16);
  p.drawLine(3, 4, 3, 5);
  p.drawLine(8, 4, 8, 5);
  p.fillRect(1, 5, 10, 7, QColor(200, 160, 0));
  p.drawRect(1, 5, 9, 6);
  p.fillRect(5, 7, 2, 3, Qt::black);
  return lock;
}

class DisplayPage : public GraphPage {
 public:
  explicit DisplayPage(PageContext& context);

  void PageShown() override;
  void RefreshDisplay() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void CommitName(int input);
  void PlaceEditedLabel();

  OverviewGraph* graph_;
  QLabel* bank_;
  QLabel* number_;
  QLabel* lock_;
  QLabel* name_;
  QLabel* config_;
  std::array<NameEdit*, kInputNameCount> names_{};
};

DisplayPage::DisplayPage(PageContext& context)
    : GraphPage(context, kScreenDisplay, "TabDisplay"),
      graph_(Named(new OverviewGraph(context.editor.model(), this), "ChartDisplay")) {
  AddCaption(this, QStringLiteral("Current Preset :"), 4, 2, 112);
  bank_ = Named(new QLabel(QStringLiteral("Internal"), this), "stBank");
  bank_->setGeometry(4, 18, 52, 14);
  number_ = Named(new QLabel(QStringLiteral("1"), this), "stNr");
  number_->setGeometry(58, 18, 24, 14);
  lock_ = Named(new QLabel(this), "PLockimg");
  lock_->setPixmap(LockPicture());
  lock_->setGeometry(86, 19, 12, 12);
  // The lock stays hidden until RefreshDisplay finds the current preset locked.
  lock_->setVisible(false);
  name_ = Named(new QLabel(QStringLiteral("        "), this), "stPresetName");
  name_->setGeometry(4, 34, 110, 14);
  QFont bold = name_->font();
  bold.setBold(true);
  name_->setFont(bold);

  // The three arrays are indexed together by input, in the order A, B, C, Sum. The initial texts
  // show until RefreshDisplay writes the stored names.
  const char* fieldNames[kInputNameCount] = {"EditAname", "EditBname", "EditCname", "EditSname"};
  const char* captions[kInputNameCount] = {"A :", "B :", "C :", "Sum :"};
  const char* initial[kInputNameCount] = {"INPUT A", "INPUT B", "INPUT C", "SUM"};
  for (int i = 0; i < kInputNameCount; ++i) {
    // The rows are 22 pixels apart from y 70, so the Sum field sits at y 136.
    const int y = 70 + 22 * i;
    AddCaption(this, QString::fromLatin1(captions[i]), 4, y + 3, 38);
    auto* f = Named(new NameEdit(this), fieldNames[i], QString::fromLatin1(captions[i]));
    new UnitTextValidator(f);
    f->setText(QString::fromLatin1(initial[i]));
    f->setGeometry(42, y, 72, 20);
    // editingFinished comes on Return or on loss of focus, and either one commits that input's
    // name.
    connect(f, &QLineEdit::editingFinished, this, [this, i] { CommitName(i); });
    names_[i] = f;
  }
  AddCaption(this, QStringLiteral("Configuration :"), 4, 160, 112);
  config_ = Named(new QLabel(this), "stCurConfig");
  config_->setGeometry(4, 176, 110, 14);
}

void DisplayPage::PageShown() {
  EditorPage::PageShown();  // the empty screen
  for (int c = 0; c < kChannelCount; ++c) {
    // The Display page has no channel to choose, so every select button is disabled and released;
    // SetSelectPressed runs no click handler.
    ctx.window.selectButton(c)->setEnabled(false);
    ctx.window.SetSelectPressed(c, false);
  }
  graph_->update();
  RefreshDisplay();
}

// The edited label is placed on each show as well as on each refresh, because it may not exist
// when the page is built.
void DisplayPage::showEvent(QShowEvent* event) {
  PlaceEditedLabel();
  GraphPage::showEvent(event);
}

void DisplayPage::PlaceEditedLabel() {
  // The main window makes the label after its pages; it sits under the preset name.
  if (QLabel* edited = ctx.window.editedLabel()) edited->setGeometry(4, 50, 80, 16);
}

void DisplayPage::RefreshDisplay() {
  const PresetStore& presets = ctx.editor.presets();
  const Model& model = ctx.editor.model();
  bank_->setText(presets.CurrentPreset.bank == kCardBank ? QStringLiteral("Card")
                                                         : QStringLiteral("Internal"));
  // The preset number is stored zero-based and shown one-based: number 0 reads "1".
  number_->setText(QString::number(presets.CurrentPreset.number + 1));
  lock_->setVisible(presets.CurrentPresetLocked);
  name_->setText(QString::fromLatin1(NameText(presets.CurrentPresetName).c_str()));
  PlaceEditedLabel();
  if (QLabel* edited = ctx.window.editedLabel())
    edited->setVisible(model.EditedFlag || model.LoadedEditedFlag);
  config_->setText(Qs(OpModeScale.Format(model.SetupValue(mc::OpMode))));
  for (int i = 0; i < kInputNameCount; ++i)
    names_[i]->setText(QString::fromLatin1(NameText(presets.InputNames[i]).c_str()));
}

void DisplayPage::CommitName(int input) {
  NameEdit* f = names_[input];
  // The field is rewritten with the name as the commit kept it, and Remember makes that text the
  // one Escape restores. selectAll runs only when the field still has the focus, as after Return.
  const NameCommit c = CommitInputNameEdit(ctx.editor, input, f->text().toStdString());
  f->setText(QString::fromLatin1(c.name.c_str()));
  f->Remember();
  if (f->hasFocus()) f->selectAll();
  // The edited marker is only ever switched on here; a commit that changed nothing leaves it as it
  // was.
  if (!c.changed) return;
  if (QLabel* edited = ctx.window.editedLabel()) edited->setVisible(true);
}

}  // namespace

EditorPage* MakeDisplayPage(PageContext& context) {
  // The page is made without a parent.
  return new DisplayPage(context);
}

}  // namespace korvan
