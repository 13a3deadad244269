#pragma once

#include <QImage>
#include <QString>

namespace sonvirel {

// The program icon: an orange five-pointed star raised to a ridge on every arm, each of its
// ten faces shaded by a light from the upper left, on a transparent background. Drawn at
// size x size pixels (designed at 64) in full colour; the caller may reduce it to a palette.
QImage drawStarIcon(int size = 64);

// The same star as a scalable SVG picture, 64 units square: the ten flat faces and the rim.
QString starIconSvg();

} // namespace sonvirel
