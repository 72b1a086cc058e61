#pragma once
// What the EQ and Dyn 1 pages share: the gain, frequency, Q or slope and type fields of one
// filter with their up/down buttons, the response graph and the handle dragged over it. The page
// says which bindings and which handle the fields work on.

#include <QPoint>
#include <memory>
#include <string>

#include "ui/graphs/graph_page.h"
#include "window/handle_keys.h"

class QCheckBox;
class QComboBox;
class QLabel;

namespace korvan {

class EqGraph;
class FieldEdit;
class GraphHandle;
class KeyRun;
class UpDown;

// The component names of one page's filter fields.
struct FilterFieldNames {
  const char* gain;
  const char* gainSpin;
  const char* freq;
  const char* freqSpin;
  const char* qLabel;
  const char* q;
  const char* qSpin;
  const char* slope;
  const char* kind;
};

class FilterPage : public GraphPage {
  Q_OBJECT
 public:
  // The fields are laid out from page row top.
  FilterPage(PageContext& context, int screen, const char* objectName,
             const FilterFieldNames& names, int top);
  ~FilterPage() override;

 protected:
  // The filter the fields edit now.
  virtual BRWin& GainBinding() = 0;
  virtual BRWin& FreqBinding() = 0;
  virtual BRWin& QBinding() = 0;
  virtual BRWin& SlopeBinding() = 0;
  virtual BRWin& KindBinding() = 0;
  virtual int& GainMirror() = 0;
  virtual int& FreqMirror() = 0;
  virtual GraphHandle* Handle() = 0;
  // What the current handle moves ("Output 2 EQ band 3"): the name of its undo steps.
  virtual std::string HandleCaption() const = 0;

  // All ten select buttons enabled and released, the shown channel's pressed.
  void ShowChannelButtons();
  // Changes made on this page: mirror, field, handle, parameter, repaint.
  void GainChange(int step);
  void FreqChange(int step);
  void QChange(int step);
  // Field texts from the mirrors.
  void ShowGain();
  void ShowFreq();
  void ShowQ();
  // Parametric shows the Q field, shelving the slope list.
  void ShowKind(int kind);
  void ShowSlope(int slope);
  // Moves the current handle to its mirrors.
  void PlaceHandle();
  // A handle drag's mouse position (page coordinates): frequency first, then gain.
  void DragTo(QPoint pos);
  // A move key on the current handle: Left/Right its frequency, Up/Down its gain.
  bool KeyMove(HandleKey key, bool tenSteps);
  // "Output 2 EQ band 3: 1.25 kHz, +4 dB": what a handle moves and its values.
  QString HandleDescription(const std::string& caption, int freq, int gain) const;
  // The refresh routines of the bindings the fields edit through.
  void RefreshKind(int kind);
  void RefreshQ(int q);
  void RefreshSlope(int slope);

  EqGraph* graph_ = nullptr;
  FieldEdit* gain_;
  UpDown* gainSpin_;
  FieldEdit* freq_;
  UpDown* freqSpin_;
  QLabel* qLabel_;
  FieldEdit* q_;
  UpDown* qSpin_;
  QComboBox* slope_;
  QComboBox* kind_;
  int qMirror_ = 20;
  bool dragging_ = false;
  std::unique_ptr<KeyRun> keyRun_;
};

}  // namespace korvan
