#pragma once

namespace sonvirel {

// How the window system is to be used, set before the application object exists;
// a variable the user has set already is left alone.
void prepareDisplayEnvironment();

} // namespace sonvirel
