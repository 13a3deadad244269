#include "window/panel_colour.h"

#include <QPalette>
#include <QWidget>

namespace sonvirel {

void fillWithColour(QWidget& widget, QColor colour) {
  widget.setAutoFillBackground(true);
  QPalette palette = widget.palette();
  palette.setColor(QPalette::Window, colour);
  widget.setPalette(palette);
}

} // namespace sonvirel
