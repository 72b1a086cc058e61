#pragma once
// The routing picture: a 60 x 190 paint box with one line per output from its source.

#include <QWidget>
#include <array>

namespace korvan {

class RoutingPicture : public QWidget {
  Q_OBJECT
 public:
  explicit RoutingPicture(QWidget* parent);
  void SetSources(const std::array<int, 6>& sources);
  const std::array<int, 6>& sources() const { return sources_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::array<int, 6> sources_{};
};

}  // namespace korvan
