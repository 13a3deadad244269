#pragma once

#include <QEvent>
#include <QStringView>

namespace sonvirel {

// Whether an event of a top-level window counts as its activation on that platform
// (QGuiApplication::platformName()). On Wayland a window cannot take the focus, and a
// compositor may never give it to a new one: there a window is as good as active once
// it is shown.
bool countsAsActivation(QEvent::Type type, QStringView platformName);

} // namespace sonvirel
