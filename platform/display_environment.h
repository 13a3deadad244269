#pragma once

namespace sonvirel {

// How the window system is to be used, set before the application object exists
// (SONVIREL_PIXEL_EXACT=1: one logical pixel is one screen pixel, whatever the scale);
// a variable the user has set already is left alone.
void prepareDisplayEnvironment();

} // namespace sonvirel
