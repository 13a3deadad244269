#pragma once

#include <QFont>

namespace sonvirel {

// The window was laid out for Verdana and Courier. Their stand-ins are pinned by name,
// so that installing another font on the machine does not change the look.
QFont windowFont(int pixelHeight = 12);
// Fixed pitch with exactly 8-pixel cells, so that each note number stands under its key.
QFont keyNumberFont();

} // namespace sonvirel
