#include "window/panel_colour.h"

#include <QPalette>
#include <QWidget>

namespace sonvirel {

QPalette windowPalette() {
  // Derived from the panel colour, so that bevels and disabled text fit it.
  QPalette palette{QColor(PanelColour)};
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
      palette.setColor(group, role, Qt::black);
    palette.setColor(group, QPalette::Base, Qt::white);
  }
  return palette;
}

void fillWithColour(QWidget& widget, QColor colour) {
  widget.setAutoFillBackground(true);
  QPalette palette = widget.palette();
  palette.setColor(QPalette::Window, colour);
  widget.setPalette(palette);
}

} // namespace sonvirel
