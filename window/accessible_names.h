#pragma once

class QWidget;

namespace sonvirel {

// Names and descriptions for assistive tools, for the main window and its controls, each
// by its objectName. A control whose caption changes (the play button) keeps the caption
// as its name and gets a description only.
void applyAccessibleNames(QWidget& window);
// The same for the "Üben" panel and its controls.
void applyPracticePanelNames(QWidget& panel);

} // namespace sonvirel
