#pragma once
// The Tab order of a page or dialog follows its reading order (window/reading_order.h), the
// graph and delay handles after the fields.

#include <vector>

class QWidget;

namespace korvan {

// The controls of container that Tab reaches (hidden and disabled ones included, in their place),
// in reading order.
std::vector<QWidget*> ReadingTabOrder(QWidget* container);
// Chains them in that order.
void OrderTabsByReading(QWidget* container);
// From now on every dialog of the program is chained so each time it is shown, once its layout
// has placed its controls.
void OrderDialogTabsByReading();

}  // namespace korvan
