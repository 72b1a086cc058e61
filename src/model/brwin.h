#pragma once
// A binding between one window control and one parameter. A user edit goes through Edit to the
// model; a change of the parameter comes back through Show, which calls the refresh routine the
// window gave it. A following binding is pointed at the module of the channel its page shows.

#include <functional>
#include <string>

namespace korvan {

class Model;
struct MCtrl;

inline constexpr int kBindingFollow = 1;   // flags bit 0
inline constexpr int kUnattachedModix = 15;  // a following binding not yet attached

class BRWin {
 public:
  using Refresh = std::function<void(BRWin&, int)>;

  // A fixed binding (flags bit 0 clear) is connected to its parameter at once; a following
  // binding starts detached.
  BRWin(Model& model, std::string control, int modix, int mcix, int flags, Refresh refresh = {});
  virtual ~BRWin();
  BRWin(const BRWin&) = delete;
  BRWin& operator=(const BRWin&) = delete;

  // Shows v through the refresh routine, when there is one.
  virtual void Show(int value);
  // The user changed the window control to v.
  virtual void Edit(int value);
  // Points a following binding at module m and shows its value; a fixed one only asks for a
  // redisplay when the change queue is next drained.
  virtual void Attach(int m);
  virtual void Detach();

  bool Follows() const { return (flags & kBindingFollow) != 0; }
  void SetRefresh(Refresh r) { refresh = std::move(r); }
  // The value of the bound parameter, or -1 while detached.
  int Value() const;

  std::string control;  // the window control's name, or "" for none
  MCtrl* param = nullptr;
  int modix;
  int mcix;
  int flags;
  Refresh refresh;

 private:
  Model& model_;
};

}  // namespace korvan
