#pragma once
// The window's own accessible interfaces, for what Qt's do not expose to a screen reader: a
// label's shown text (as a text interface), a combo box named by its component name (its
// current item is its value and text), the page tabs as a page tab list whose tabs switch pages
// by their press action, and the preset grids' items inside the bank menus.

namespace korvan {

// Installs the interfaces once per process; later calls do nothing.
void InstallAccessibleInterfaces();

}  // namespace korvan
