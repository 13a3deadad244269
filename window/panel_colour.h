#pragma once

#include <QColor>

class QPalette;
class QWidget;

namespace sonvirel {

// The light grey of the window's panels.
inline constexpr QRgb PanelColour = 0xF0F0F0;

// The window's own colours, whatever the desktop's theme: black text on the light grey
// panels, black on white in edits and lists.
QPalette windowPalette();

// Fills the widget's background with the colour.
void fillWithColour(QWidget& widget, QColor colour);
inline void fillWithPanelColour(QWidget& widget) { fillWithColour(widget, QColor(PanelColour)); }

} // namespace sonvirel
