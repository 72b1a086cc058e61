/*
 * Builds the Measurements dialog on top of the shared MeasurementBook singleton: a list of kept
 * measurements, a target chooser with import and remove buttons, a status line, and the choice of
 * outputs to sum. Each user edit of a control goes straight to the book. The book's Changed signal
 * runs Reload, which rebuilds the list and the sum boxes from the book, and the filling_ flag
 * keeps those programmatic changes from being written back. Import reads a file on a worker
 * thread, then queues Finish onto the window's thread, which joins the worker and hands the
 * prepared entry to the book.
 */
#include "ui/measurements_window.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "editor/editor.h"
#include "model/control_names.h"
#include "model/modul.h"
#include "ui/graphs/measurement_curves.h"
#include "ui/main_window.h"
#include "ui/named.h"

namespace korvan {

namespace {

// An output by its number, an input by its name ("Input A").
QString TargetName(int target) {
  // Input targets come after the outputs, so target minus kCurveOutputs is the input's offset from
  // kFirstInputModix. Outputs are shown one-based, so target 2 reads "3".
  return IsInputTarget(target) ? Qs(ChannelName(kFirstInputModix + target - kCurveOutputs))
                               : QString::number(target + 1);
}

}  // namespace

// Parenting the dialog to the main window makes Qt delete it with that window; window_ is kept so
// the page context and the editor's model can be read later.
MeasurementsWindow::MeasurementsWindow(MainWindow& window, QMenu* menu)
    : QDialog(&window), window_(window) {
  Named(this, "MeasurementsWindow");
  setWindowTitle(QStringLiteral("Measurements"));
  auto* layout = new QVBoxLayout(this);
  list_ = Named(new QTreeWidget(this), "MeasurementList", QStringLiteral("Measurements kept"));
  // Column 3, "Shown", is the check column that Reload fills and the itemChanged handler reads.
  list_->setHeaderLabels({QStringLiteral("File"), QStringLiteral("Output"), QStringLiteral("Date"),
                          QStringLiteral("Shown")});
  list_->setRootIsDecorated(false);
  list_->setColumnWidth(0, 180);
  list_->setColumnWidth(1, 60);
  list_->setColumnWidth(2, 120);
  list_->setMinimumSize(460, 180);
  layout->addWidget(list_, 1);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(new QLabel(QStringLiteral("For:"), this));
  output_ = Named(new QComboBox(this), "MeasurementOutput", QStringLiteral("Output measured"));
  // The item order is the target numbering: ChooseFile passes the current index to Import, so
  // indexes 0..5 are the outputs and each later index is an input in TargetName's order.
  for (int o = 1; o <= 6; ++o) output_->addItem(QStringLiteral("Output %1").arg(o));
  for (int i = 0; i < kMeasuredInputs; ++i) output_->addItem(Qs(ChannelName(kFirstInputModix + i)));
  buttons->addWidget(output_);
  import_ = Named(new QPushButton(QStringLiteral("&Import..."), this), "MeasurementImport",
                  QStringLiteral("Import a measurement of the output"));
  remove_ = Named(new QPushButton(QStringLiteral("&Remove"), this), "MeasurementRemove",
                  QStringLiteral("Remove the selected measurement"));
  auto* close = Named(new QPushButton(QStringLiteral("Close"), this), "CloseMeasurements",
                      QStringLiteral("Close"));
  buttons->addWidget(import_);
  buttons->addWidget(remove_);
  buttons->addStretch(1);
  buttons->addWidget(close);
  layout->addLayout(buttons);
  status_ = Named(new QLabel(this), "MeasurementStatus", QStringLiteral("Import result"));
  status_->setWordWrap(true);
  layout->addWidget(status_);

  auto* sum = Named(new QGroupBox(QStringLiteral("Sum of outputs"), this), "SumOutputs",
                    QStringLiteral("The outputs added up, with their phase"));
  auto* sumRow = new QHBoxLayout(sum);
  for (int o = 0; o < 6; ++o) {
    const std::string name = "SumOut" + std::to_string(o + 1);
    sumOut_[o] = Named(new QCheckBox(QString::number(o + 1), sum), name.c_str(),
                       QStringLiteral("Output %1 in the sum").arg(o + 1));
    sumRow->addWidget(sumOut_[o]);
    // Each toggle reads all six boxes and hands the whole set to the book. The filling_ guard
    // stops ShowSumChoice's setChecked calls from pushing partly updated sets back while it
    // refreshes the boxes one by one.
    connect(sumOut_[o], &QCheckBox::toggled, this, [this] {
      if (filling_) return;
      std::array<bool, 6> chosen{};
      for (int k = 0; k < 6; ++k) chosen[k] = sumOut_[k]->isChecked();
      MeasurementBook::Instance().ChooseSum(chosen);
    });
  }
  sumRow->addSpacing(12);
  showSum_ = Named(new QCheckBox(QStringLiteral("Show &sum"), sum), "ShowSum",
                   QStringLiteral("Draw the sum on the X-Over and Display pages"));
  phase_ = Named(new QCheckBox(QStringLiteral("&Phase"), sum), "SumPhase",
                 QStringLiteral("Draw the sum's phase instead of its level"));
  sumRow->addWidget(showSum_);
  sumRow->addWidget(phase_);
  sumRow->addStretch(1);
  layout->addWidget(sum);
  connect(showSum_, &QCheckBox::toggled, this, [this](bool on) {
    if (!filling_) MeasurementBook::Instance().SetShowSum(on);
  });
  connect(phase_, &QCheckBox::toggled, this, [this](bool on) {
    if (!filling_) MeasurementBook::Instance().SetSumPhase(on);
  });

  connect(import_, &QPushButton::clicked, this, &MeasurementsWindow::ChooseFile);
  connect(remove_, &QPushButton::clicked, this, &MeasurementsWindow::RemoveSelected);
  // Close only hides the dialog, so the worker, the book connection and the list survive until
  // Open shows it again.
  connect(close, &QPushButton::clicked, this, &QDialog::hide);
  connect(list_, &QTreeWidget::itemSelectionChanged, this,
          [this] { remove_->setEnabled(!list_->selectedItems().isEmpty()); });
  // itemChanged also fires for setCheckState during Reload, and for edits in other columns; the
  // guard keeps only a user toggle of the Shown box. The row index is the book's entry index
  // because Reload adds entries in the book's order. A refused change is reported in the status
  // line.
  connect(list_, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
    if (filling_ || column != 3) return;
    std::string error;
    const size_t index = static_cast<size_t>(list_->indexOfTopLevelItem(item));
    if (!MeasurementBook::Instance().SetShown(index, item->checkState(3) == Qt::Checked, error))
      status_->setText(Qs(error));
  });

  MeasurementBook& book = MeasurementBook::Instance();
  // The book asks for the selected output through this callback, so it reads the page context's
  // value at the time of each call.
  book.SetSelectedOutput([this] { return window_.context().selectedOutput; });
  connect(&book, &MeasurementBook::Changed, this, &MeasurementsWindow::Reload);
  std::vector<std::string> errors;
  // The kept measurements are read once, when the window is made; only the first of any errors is
  // shown.
  book.Open(MeasurementStore::DefaultFolder(), errors);
  if (!errors.empty()) status_->setText(Qs(errors.front()));

  // With a null menu the window gets no menu entry and can only be opened through Open.
  if (menu) {
    QAction* entry = menu->addAction(QStringLiteral("&Measurements..."));
    entry->setObjectName(QStringLiteral("Measurements"));
    connect(entry, &QAction::triggered, this, &MeasurementsWindow::Open);
  }
}

void MeasurementsWindow::Open() {
  // The target chooser starts on the output the pages have selected, so an import goes to the
  // output being worked on unless the user picks another.
  output_->setCurrentIndex(window_.context().selectedOutput);
  Reload();
  show();
  raise();
  activateWindow();
}

// The current row is remembered before clear() and clamped back afterwards. For example, with 3
// entries and row 2 current, removing it leaves 2 entries and clamp(2, 0, 1) makes the new last
// row current. With no current row, -1 is clamped to 0 and the first row is chosen. filling_ stays
// set for the whole rebuild, so neither setCheckState nor the sum boxes write back.
void MeasurementsWindow::Reload() {
  filling_ = true;
  const int current = list_->currentIndex().row();
  list_->clear();
  for (const MeasurementBook::Entry& e : MeasurementBook::Instance().Entries()) {
    auto* item = new QTreeWidgetItem(
        {Qs(e.stored.source), TargetName(e.stored.output), Qs(e.stored.date), QString()});
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(3, e.stored.shown ? Qt::Checked : Qt::Unchecked);
    list_->addTopLevelItem(item);
  }
  const int n = list_->topLevelItemCount();
  if (n > 0) list_->setCurrentItem(list_->topLevelItem(std::clamp(current, 0, n - 1)));
  remove_->setEnabled(!list_->selectedItems().isEmpty());
  ShowSumChoice();
  filling_ = false;
}

void MeasurementsWindow::ShowSumChoice() {
  const MeasurementBook& book = MeasurementBook::Instance();
  const std::array<bool, 6> chosen =
      book.SumOutputs(window_.editor().model(), window_.context().selectedOutput);
  // filling_ is saved and restored rather than cleared: when Reload calls this, the flag must stay
  // set until Reload ends.
  const bool was = filling_;
  filling_ = true;
  for (int o = 0; o < 6; ++o) sumOut_[o]->setChecked(chosen[o]);
  showSum_->setChecked(book.ShowSum());
  phase_->setChecked(book.SumPhase());
  filling_ = was;
}

MeasurementsWindow::~MeasurementsWindow() {
  // The worker posts its result to this window: it must be done before the window goes.
  if (worker_.joinable()) worker_.join();
}

bool MeasurementsWindow::Import(const QString& path, int output) {
  // Busy stays true from the start of the thread until Finish joins it, so a second import is
  // refused until the first result has been applied, not only until its reading ends.
  if (Busy()) {
    status_->setText(QStringLiteral("Another file is still being read."));
    return false;
  }
  // The baseline is the processing when the file was picked, not when it has been read.
  BaselineValues baseline = CaptureBaseline(window_.editor().model(), output);
  import_->setEnabled(false);
  status_->setText(QStringLiteral("Reading %1\u2026").arg(QFileInfo(path).fileName()));
  // The lambda owns copies of path and output and the moved baseline. Reading goes through the
  // static Prepare and touches no widget; this is used only to post the result back.
  worker_ = std::thread([this, path, output, baseline = std::move(baseline)] {
    std::string error;
    auto entry = MeasurementBook::Prepare(path.toStdString(), output, baseline, error);
    // A queued call with this as its context runs Finish on the window's thread, so the book, the
    // button and the status line are changed only there.
    QMetaObject::invokeMethod(
        this,
        [this, path, output, entry = std::move(entry), error]() mutable {
          Finish(path, output, std::move(entry), error);
        },
        Qt::QueuedConnection);
  });
  return true;
}

void MeasurementsWindow::Finish(const QString& path, int output,
                                std::optional<MeasurementBook::Entry> entry,
                                const std::string& error) {
  // By the time Finish runs, the worker has posted its result and has nothing left to do, so this
  // join ends that thread and makes Busy false again.
  worker_.join();
  import_->setEnabled(true);
  // Prepare's error is copied so that Keep can write its own error into the same text. An empty
  // entry means Prepare failed, and its error is shown as it is.
  std::string keepError = error;
  if (!entry || !MeasurementBook::Instance().Keep(std::move(*entry), keepError)) {
    status_->setText(Qs(keepError));
    return;
  }
  // An input is named by its channel name and an output one-based: "a.frd imported for output 3."
  // for target 2.
  status_->setText(QStringLiteral("%1 imported for %2.")
                       .arg(QFileInfo(path).fileName(),
                            IsInputTarget(output) ? TargetName(output)
                                                  : QStringLiteral("output %1").arg(output + 1)));
}

void MeasurementsWindow::ChooseFile() {
  const QString path = QFileDialog::getOpenFileName(
      this, QStringLiteral("Import Measurement"), QString(),
      QStringLiteral("Measurements (*.txt *.frd *.csv);;All files (*)"));
  // An empty path means the file dialog was cancelled, and then nothing is imported.
  if (!path.isEmpty()) Import(path, output_->currentIndex());
}

void MeasurementsWindow::RemoveSelected() {
  // A row of -1 means no item is current, so nothing is removed. After a successful removal the
  // list is rebuilt through the book's Changed signal.
  const int row = list_->currentIndex().row();
  if (row < 0) return;
  std::string error;
  if (!MeasurementBook::Instance().Remove(static_cast<size_t>(row), error))
    status_->setText(Qs(error));
}

}  // namespace korvan
