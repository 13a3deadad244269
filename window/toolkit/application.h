#pragma once

#include <QString>

namespace sonvirel {

// What the program asks of its application object beyond Qt's own.
namespace Application {

// The name the running program goes by: the caption of the error box.
void setTitle(const QString& title);
QString title();

// Asks the application to end. The message loop ends once control returns to it, so a
// handler that is running (a melody, say) goes on to its end first.
void Terminate();
bool terminated();
// Forgets an earlier request; for tests that make several in one process.
void resetTermination();

} // namespace Application
} // namespace sonvirel
