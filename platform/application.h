#pragma once

#include <QString>

namespace sonvirel {

// What the program asks of its application object beyond Qt's own.
namespace application {

// The name the running program goes by: the caption of the error box.
void setTitle(const QString& title);
QString title();

// Asks the application to end. The message loop ends once control returns to it, so a
// handler that is running (a melody, say) goes on to its end first.
void requestQuit();
bool quitRequested();
// Forgets an earlier request; for tests that make several in one process.
void forgetQuitRequest();

} // namespace application
} // namespace sonvirel
