/*
 * Builds the connect dialog and mirrors the core's connect and discovery state in it. Build lays
 * out the widgets and connects each user action to one core call followed by Refresh. Refresh
 * copies the core's view back into every widget and enables the widgets from it. refreshing_ is
 * set across Refresh so that the signals raised by its own setter calls do not travel back into
 * the core. The constructor registers callbacks in ui_.targets so the core can open the dialog,
 * ask for a refresh and set the status line, and the destructor clears them again.
 */
#include "ui/connect_window.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusTipEvent>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "editor/editor.h"
#include "link/sysex.h"
#include "ui/named.h"
#include "ui/progress_window.h"
#include "ui/qt_ui.h"
#include "ui/widgets/unit_text_validator.h"

namespace korvan {
namespace {

// The found-device list's image: a unit's front panel.
QIcon UnitIcon() {
  // The icon is a 32-pixel drawing of a unit's front: a body, a green lamp and vertical slots. It
  // is drawn once per dialog and kept in unitIcon_.
  QPixmap pm(32, 32);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setPen(QColor(40, 40, 40));
  p.setBrush(QColor(90, 96, 104));
  p.drawRect(1, 9, 29, 13);
  p.setBrush(QColor(30, 200, 60));
  p.drawRect(4, 13, 3, 3);
  p.setPen(QColor(200, 200, 200));
  for (int x = 10; x < 28; x += 4) p.drawLine(x, 12, x, 19);
  return QIcon(pm);
}

// A control's hint: its tool tip, the status line's text while the mouse is on it, and with its
// caption the accessible description.
template <typename W>
W* Hinted(W* w, const char* name, const QString& caption, const char* hint) {
  const QString h = QString::fromUtf8(hint);
  w->setToolTip(h);
  w->setStatusTip(h);
  // An empty caption leaves the hint alone as the accessible description; otherwise the
  // description reads "caption - hint".
  return Named(w, name, caption.isEmpty() ? h : caption + QStringLiteral(" - ") + h);
}

// "Add network line…": a name for the line and its URL.
std::optional<std::pair<std::string, std::string>> AskNetLine(QWidget* parent) {
  // The dialog is modal and lives on the stack; exec blocks until OK or Cancel.
  QDialog dialog(parent);
  dialog.setObjectName(QStringLiteral("NetLineDialog"));
  dialog.setWindowTitle(QStringLiteral("Add network line"));
  auto* form = new QFormLayout(&dialog);
  auto* name = Named(new QLineEdit(&dialog), "NetLineName", QStringLiteral("Name:"));
  name->setPlaceholderText(QStringLiteral("Rack left"));
  auto* url = Named(new QLineEdit(&dialog), "NetLineUrl", QStringLiteral("Address:"));
  url->setPlaceholderText(QStringLiteral("rfc2217://HOST:PORT or tcp://HOST:PORT"));
  url->setMinimumWidth(280);
  form->addRow(QStringLiteral("Name:"), name);
  form->addRow(QStringLiteral("Address:"), url);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  form->addRow(buttons);
  // Cancel or closing gives nullopt. Both fields come back trimmed but otherwise unchecked, so any
  // error is reported by AddNetLine.
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return std::make_pair(name->text().trimmed().toStdString(), url->text().trimmed().toStdString());
}

}  // namespace

ConnectWindow::ConnectWindow(Editor& editor, QtUi& ui, Settings& settings, QWidget* main)
    : QDialog(main, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                        Qt::WindowCloseButtonHint),
      editor_(editor),
      ui_(ui),
      settings_(settings),
      main_(main) {
  setObjectName(QStringLiteral("FormFiler"));
  setWindowTitle(QStringLiteral("Korvan Synchronizing"));
  unitIcon_ = UnitIcon();
  Build();
  // These callbacks capture this, so the destructor clears each of them before the dialog goes.
  ui_.targets.showConnectDialog = [this] { Open(); };
  ui_.targets.connectViewChanged = [this] { Refresh(); };
  ui_.targets.connectStatus = [this](const std::string& text) { status_->setText(Qs(text)); };
  // Cancelling the shared progress window goes to the connect dialog's cancel.
  ui_.progress().OnCancel([this] { editor_.connect().CancelClick(); });
  // This fills the widgets once before the first Open.
  Refresh();
}

ConnectWindow::~ConnectWindow() {
  // These are cleared so that the core and the progress window no longer call into a destroyed
  // dialog.
  ui_.targets.showConnectDialog = nullptr;
  ui_.targets.connectViewChanged = nullptr;
  ui_.targets.connectStatus = nullptr;
  ui_.progress().OnCancel(nullptr);
}

void ConnectWindow::Build() {
  auto* top = new QVBoxLayout(this);
  auto* columns = new QHBoxLayout;
  top->addLayout(columns);

  // Left: the port and the units on it.
  auto* left = new QVBoxLayout;
  columns->addLayout(left);
  left->addWidget(new QLabel(QStringLiteral("Communications Port:"), this));
  portBox_ = Hinted(new QComboBox(this), "CommPortBox", QStringLiteral("Communications Port:"),
                    "Select Communications Port to use");
  left->addWidget(portBox_);
  search_ = Hinted(new QPushButton(QStringLiteral("Search Korvan's"), this), "ReSearch",
                   QStringLiteral("Search Korvan's"), "Search the Port for Korvan's");
  left->addWidget(search_);
  auto* netButtons = new QHBoxLayout;
  addNetLine_ = Hinted(new QPushButton(QStringLiteral("Add network line…"), this), "AddNetLine",
                       QStringLiteral("Add network line…"),
                       "A line through an Ethernet-serial gateway (rfc2217:// or tcp://)");
  removeNetLine_ = Hinted(new QPushButton(QStringLiteral("Remove"), this), "RemoveNetLine",
                          QStringLiteral("Remove"), "Remove the chosen network line");
  netButtons->addWidget(addNetLine_);
  netButtons->addWidget(removeNetLine_);
  left->addLayout(netButtons);
  left->addWidget(new QLabel(QStringLiteral("Recognized Devices : "), this));
  found_ = Hinted(new QTreeWidget(this), "FoundView", QStringLiteral("Recognized Devices : "),
                  "Select the Korvan to control");
  found_->setColumnCount(1);
  found_->setHeaderLabels({QStringLiteral("Name")});
  found_->setColumnWidth(0, 200);
  found_->setRootIsDecorated(false);
  found_->setIconSize(QSize(32, 32));
  found_->setSelectionMode(QAbstractItemView::SingleSelection);
  found_->setMinimumSize(220, 160);
  // The filter sits on the viewport, which is what receives mouse releases on the list rows.
  found_->viewport()->installEventFilter(this);
  left->addWidget(found_, 1);

  // Right: the chosen unit, what to move in which direction, and the buttons.
  auto* right = new QVBoxLayout;
  columns->addLayout(right);
  auto* unit = new QGridLayout;
  right->addLayout(unit);
  model_ =
      Hinted(new QLineEdit(this), "ModelBox", QStringLiteral("Version :"), "The Software Version");
  model_->setReadOnly(true);
  name_ = Hinted(new QLineEdit(this), "NameBox", QStringLiteral("Name :"), "You can rename it");
  name_->setMaxLength(IdentityRecord::kMaxName);
  new UnitTextValidator(name_);
  // The name box is filtered for its focus, Escape, Enter and click handling.
  name_->installEventFilter(this);
  chan_ = Hinted(new QComboBox(this), "ChanEdit", QStringLiteral("Device ID :"), "Show or Set");
  // The items show IDs 1..16, so the index passed to ChangeDeviceNumber is one less, 0..15.
  for (int i = 1; i <= 16; ++i) chan_->addItem(QString::number(i));
  const struct {
    const char* caption;
    QWidget* w;
  } rows[] = {{"Version :", model_}, {"Name :", name_}, {"Device ID :", chan_}};
  for (int r = 0; r < 3; ++r) {
    unit->addWidget(new QLabel(QString::fromUtf8(rows[r].caption), this), r, 0);
    unit->addWidget(rows[r].w, r, 1);
  }

  auto* direction = new QGroupBox(QStringLiteral("Direction"), this);
  auto* dirLayout = new QVBoxLayout(direction);
  // Both radio buttons share the group box as parent, so they exclude each other. Only toUnit_ is
  // connected below, because its toggled signal fires whichever button is clicked.
  toUnit_ = Hinted(new QRadioButton(QStringLiteral("PC -> Korvan"), direction), "DirPCToXover",
                   QStringLiteral("PC -> Korvan"), "Download from PC to KVN");
  toPc_ = Hinted(new QRadioButton(QStringLiteral("Korvan -> PC"), direction), "DirXoverToPc",
                 QStringLiteral("Korvan -> PC"), "Upload from KVN to PC");
  dirLayout->addWidget(toUnit_);
  dirLayout->addWidget(toPc_);
  right->addWidget(direction);

  auto* data = new QGroupBox(QStringLiteral("Data :"), this);
  auto* dataLayout = new QVBoxLayout(data);
  current_ = Hinted(new QCheckBox(QStringLiteral("Current Set"), data), "DataSyncOne",
                    QStringLiteral("Current Set"), "Current Parameters");
  internal_ = Hinted(new QCheckBox(QStringLiteral("Internal Presets"), data), "SyncInternPresets",
                     QStringLiteral("Internal Presets"), "Internal Preset 1..60");
  card_ = Hinted(new QCheckBox(QStringLiteral("Card Presets"), data), "SyncCardPresets",
                 QStringLiteral("Card Presets"), "Presets 1-60 from Card");
  for (QCheckBox* c : {current_, internal_, card_}) dataLayout->addWidget(c);
  right->addWidget(data);

  right->addWidget(new QLabel(QStringLiteral("Synchronizing :"), this));
  syncNow_ = Hinted(new QPushButton(QStringLiteral("&Synchronize"), this), "SyncNow",
                    QStringLiteral("Synchronizing : &Synchronize"),
                    "Send selected data in selected direction");
  right->addWidget(syncNow_);
  stay_ = Hinted(new QCheckBox(QStringLiteral("Stay Synchronized"), this), "StayInSync",
                 QStringLiteral("Stay Synchronized"), "when closing this window");
  right->addWidget(stay_);
  right->addStretch(1);
  update_ = Hinted(new QPushButton(QStringLiteral("Software &Update Service"), this), "ButUpdate",
                   QStringLiteral("Software &Update Service"), "For updating the KVN software");
  right->addWidget(update_);
  close_ = Hinted(new QPushButton(QStringLiteral("&Return"), this), "CloseButt",
                  QStringLiteral("&Return"), "Close this window");
  close_->setAutoDefault(false);
  right->addWidget(close_);

  status_ = Named(new QLabel(QStringLiteral("No Port Selected"), this), "StatusBar1");
  status_->setFrameShape(QFrame::Panel);
  status_->setFrameShadow(QFrame::Sunken);
  status_->setMinimumWidth(200);
  top->addWidget(status_);

  // Auto-default is turned off so that Return in the name box presses no button; a QDialog presses
  // its default or auto-default button on Return.
  for (QPushButton* b : {search_, syncNow_, update_, addNetLine_, removeNetLine_})
    b->setAutoDefault(false);
  askNetLine = [this] { return AskNetLine(this); };
  connect(addNetLine_, &QPushButton::clicked, this, &ConnectWindow::AddNetLineClicked);
  // This removes the chosen line in the core; Refresh then shows the core's new port list.
  connect(removeNetLine_, &QPushButton::clicked, this, [this] {
    editor_.connect().RemoveNetLine();
    Refresh();
  });

  // Refresh's setCurrentIndex raises this signal too, and the guard keeps that from starting a
  // search.
  connect(portBox_, &QComboBox::currentIndexChanged, this, [this](int i) {
    if (!refreshing_) PortChosen(i);
  });
  connect(search_, &QPushButton::clicked, this, [this] {
    editor_.discovery().SearchButton();
    Refresh();
  });
  // Only the first selected row counts; the list allows a single selection.
  connect(found_, &QTreeWidget::itemSelectionChanged, this, [this] {
    if (refreshing_) return;
    const auto rows = found_->selectionModel()->selectedRows();
    if (rows.isEmpty()) return;
    editor_.discovery().Select(rows.front().row());
    Refresh();
  });
  connect(chan_, &QComboBox::currentIndexChanged, this, [this](int i) {
    if (refreshing_) return;
    editor_.discovery().ChangeDeviceNumber(i);
    Refresh();
  });
  connect(name_, &QLineEdit::editingFinished, this, [this] {
    if (!refreshing_) RenameFromBox();
  });
  // The toggled handlers below write straight into the core's view through this reference and
  // through field pointers, so the view must stay at its address while the dialog lives.
  ConnectView& v = editor_.connect().view;
  connect(toUnit_, &QRadioButton::toggled, this, [this, &v](bool on) {
    if (!refreshing_) v.toUnit = on;
  });
  const std::pair<QCheckBox*, bool*> boxes[] = {{current_, &v.currentSet},
                                                {internal_, &v.internalPresets},
                                                {card_, &v.cardPresets},
                                                {stay_, &v.stayInSync}};
  for (const auto& [box, field] : boxes) {
    // The init-capture copies the structured binding, because C++17 lambdas cannot capture a
    // structured binding directly.
    connect(box, &QCheckBox::toggled, this, [this, field = field](bool on) {
      if (!refreshing_) *field = on;
    });
  }
  connect(syncNow_, &QPushButton::clicked, this, [this] {
    editor_.connect().SynchronizeClick(true);
    Refresh();
  });
  connect(update_, &QPushButton::clicked, this, [this] {
    editor_.connect().UpdateClick();
    Refresh();
  });
  connect(close_, &QPushButton::clicked, this, &ConnectWindow::Return);
}

void ConnectWindow::Open() {
  if (isVisible()) {
    raise();
    activateWindow();
    return;
  }
  // The status is reset before the core's Open, which may set its own text through connectStatus.
  status_->setText(QStringLiteral("No Port Selected"));
  show();
  // The main window stays hidden until Return shows it again.
  if (main_) main_->hide();
  editor_.connect().Open(settings_);
  Refresh();
}

void ConnectWindow::Return() {
  // A hidden dialog or a running operation makes this a no-op, so the window cannot be put away in
  // the middle of an operation.
  if (!isVisible() || editor_.connect().Busy()) return;
  editor_.connect().Close(settings_);
  hide();
  if (main_) main_->show();
}

void ConnectWindow::closeEvent(QCloseEvent* event) {
  // The close box runs the same steps as "&Return"; a running operation keeps the dialog.
  event->ignore();
  Return();
}

void ConnectWindow::reject() {
  // QDialog's own reject would hide the dialog without the core's closing steps, so Escape and
  // other rejects go through Return instead.
  Return();
}

void ConnectWindow::PortChosen(int index) {
  Discovery& d = editor_.discovery();
  // The choice is stored in the core's view before StartSearch runs.
  d.view.portSelection = index;
  d.StartSearch();
  Refresh();
}

void ConnectWindow::AddNetLineClicked() {
  // An unset askNetLine counts as a cancel.
  const auto line = askNetLine ? askNetLine() : std::nullopt;
  if (!line) return;
  std::string error;
  if (!editor_.connect().AddNetLine(line->first, line->second, error))
    ui_.MessageBox(error, MsgIcon::Error, MsgButtons::Ok);
  // The dialog is refreshed on success and on failure alike.
  Refresh();
}

void ConnectWindow::RenameFromBox() {
  // Leaving the box unchanged renames nothing: no frame for a name the unit already has.
  if (name_->text().toStdString() == editor_.identity().current.name) return;
  editor_.discovery().RenameUnit(name_->text().toStdString());
  Refresh();
}

void ConnectWindow::Refresh() {
  const Discovery& d = editor_.discovery();
  const ConnectView& v = editor_.connect().view;
  // v.enabled gates every control below; the discovery flags can only narrow it.
  const bool idle = v.enabled;
  refreshing_ = true;

  QStringList ports;
  for (const std::string& p : d.view.portBox) ports << Qs(p);
  QStringList shown;
  for (int i = 0; i < portBox_->count(); ++i) shown << portBox_->itemText(i);
  // The box is rebuilt only when the list differs, so an unchanged list is not cleared on every
  // refresh.
  if (shown != ports) {
    portBox_->clear();
    portBox_->addItems(ports);
  }
  // A selection past the end shows no port: with 3 ports, a selection of 5 sets index -1.
  portBox_->setCurrentIndex(d.view.portSelection < ports.size() ? d.view.portSelection : -1);

  // Items are recreated only when the count changes, but their text, icon and selection are
  // rewritten every time.
  if (found_->topLevelItemCount() != static_cast<int>(d.found.size())) {
    found_->clear();
    for (size_t i = 0; i < d.found.size(); ++i) found_->addTopLevelItem(new QTreeWidgetItem);
  }
  for (size_t i = 0; i < d.found.size(); ++i) {
    QTreeWidgetItem* item = found_->topLevelItem(static_cast<int>(i));
    item->setText(0, Qs(d.found[i].caption));
    item->setIcon(0, unitIcon_);
    // A d.selected of -1 leaves every row unselected.
    item->setSelected(static_cast<int>(i) == d.selected);
  }
  if (d.selected >= 0 && d.selected < found_->topLevelItemCount())
    found_->setCurrentItem(found_->topLevelItem(d.selected));

  model_->setText(Qs(d.view.versionText));
  // While the box has focus, the core's name does not overwrite what the user is typing; a focused
  // box that is empty is still filled.
  if (!name_->hasFocus() || name_->text().isEmpty()) name_->setText(Qs(d.view.nameText));
  chan_->setCurrentIndex(d.view.deviceIndex);

  toUnit_->setChecked(v.toUnit);
  toPc_->setChecked(!v.toUnit);
  current_->setChecked(v.currentSet);
  internal_->setChecked(v.internalPresets);
  card_->setChecked(v.cardPresets);
  stay_->setChecked(v.stayInSync);

  for (QWidget* w :
       std::initializer_list<QWidget*>{portBox_, search_, found_, toUnit_, toPc_, current_,
                                       internal_, card_, close_, addNetLine_})
    w->setEnabled(idle);
  removeNetLine_->setEnabled(idle && editor_.connect().NetLineChosen());
  // The version box only displays, so it stays disabled.
  model_->setEnabled(false);
  name_->setEnabled(idle && d.view.nameBoxEnabled);
  chan_->setEnabled(idle && d.view.deviceBoxEnabled);
  syncNow_->setEnabled(idle && d.view.synchronizeEnabled);
  update_->setEnabled(idle && d.view.updateEnabled);
  stay_->setEnabled(idle && v.stayInSyncEnabled);
  // The guard is cleared last. The connections are direct, so every setter above has already
  // raised its signals, all seen with the guard set.
  refreshing_ = false;
}

bool ConnectWindow::event(QEvent* e) {
  // Qt sends a StatusTip event up from a hovered widget that has a status tip. The dialog has no
  // status bar, so the tip goes into status_.
  if (e->type() == QEvent::StatusTip) {
    const QString tip = static_cast<QStatusTipEvent*>(e)->tip();
    // Leaving a widget sends an empty tip; ignoring it keeps the last hint on the line.
    if (!tip.isEmpty()) status_->setText(tip);
    return true;
  }
  return QDialog::event(e);
}

bool ConnectWindow::eventFilter(QObject* watched, QEvent* e) {
  // A release reaches the core even when the clicked row was already selected, a case that
  // itemSelectionChanged does not report.
  if (watched == found_->viewport() && e->type() == QEvent::MouseButtonRelease) {
    editor_.discovery().ListClick();
    Refresh();
  } else if (watched == name_) {
    switch (e->type()) {
      case QEvent::FocusIn:
        // The name at focus-in is what Escape restores.
        nameAtFocus_ = name_->text();
        break;
      case QEvent::KeyRelease: {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Escape) {
          name_->setText(nameAtFocus_);
          // The event is consumed, so Escape does not also reach the dialog.
          return true;
        }
        // Return also ends editing, which runs RenameFromBox through editingFinished; selecting
        // all then readies the box for another name.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) name_->selectAll();
        break;
      }
      case QEvent::KeyPress:
        // Escape restores the name instead of closing the dialog.
        if (static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) return true;
        break;
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
        name_->selectAll();
        break;
      default:
        break;
    }
  }
  return QDialog::eventFilter(watched, e);
}

}  // namespace korvan
