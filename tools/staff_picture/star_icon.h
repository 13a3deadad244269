#pragma once

#include <QImage>

namespace sonvirel {

// The program icon: a 64 x 64 orange five-pointed star raised to a ridge on every arm, each
// of its ten faces shaded by a light from the upper left, on a transparent background.
// Returned in full colour; the caller reduces it to a palette.
QImage drawStarIcon();

} // namespace sonvirel
