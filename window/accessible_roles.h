#pragma once

namespace sonvirel {

// Gives our own widgets the roles assistive tools expect: a key is a button with a
// "press" action, the keyboard a group whose focused child is the marked key, the staff
// a graphic, a pair of arrows a group, and a reading what it reads. Qt gives a plain
// widget none of these. Called once at the start, before any widget exists: Qt keeps the
// first interface it makes for a widget. Later calls do nothing.
void installAccessibleRoles();

} // namespace sonvirel
