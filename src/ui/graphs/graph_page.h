#pragma once
// A page carrying a frequency graph: it draws the black frame around the paint area and the
// frequency and level scale labels around it.

#include "ui/page.h"

namespace korvan {

class GraphPage : public EditorPage {
  Q_OBJECT
 public:
  using EditorPage::EditorPage;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace korvan
