#pragma once

#include "x_display.h"

#include <vector>

namespace sonvirel::desktop {

inline constexpr Rgb White{255, 255, 255}, Black{0, 0, 0}, Blue{0, 0, 255}, Red{255, 0, 0};

// Pixels dark enough to be text or outline, not a smoothed edge or a background.
bool isInk(Rgb pixel);
// Which pixels are ink, row by row: text compared apart from hover shades and gradients.
std::vector<bool> inkMask(const Pixels& pixels);
// The widths of the runs of columns holding ink, left to right: one per glyph of a line of
// text whose glyphs do not touch.
std::vector<int> inkRuns(const Pixels& pixels);
// Whether two ink masks show the same text: the hover shade of a button moves a smoothed
// pixel or two across the ink threshold, another word moves dozens.
bool sameText(const std::vector<bool>& a, const std::vector<bool>& b);
int countColour(const Pixels& pixels, Rgb colour);
int countInk(const Pixels& pixels);

} // namespace sonvirel::desktop
