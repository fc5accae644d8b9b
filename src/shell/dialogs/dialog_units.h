#pragma once
// Dialog layouts are kept in dialog units and converted for an 8-point font, as the main window's
// are, so the dialogs keep their long-standing proportions and the bitmap buttons fit exactly.

#include <QRect>

#include <cmath>

namespace tw {

inline int DialogUnitsX(double units) { return static_cast<int>(std::lround(units * 1.5)); }
inline int DialogUnitsY(double units) { return static_cast<int>(std::lround(units * 1.625)); }

inline QRect DialogUnits(int x, int y, int width, int height) {
  return QRect(DialogUnitsX(x), DialogUnitsY(y), DialogUnitsX(width), DialogUnitsY(height));
}

template <typename Widget>
Widget* PlaceInUnits(Widget* widget, int x, int y, int width, int height) {
  widget->setGeometry(DialogUnits(x, y, width, height));
  return widget;
}

}  // namespace tw
