#pragma once

#include <QWidget>

class QTextBrowser;

namespace sonvirel {

// The short help in German, a window of its own beside the main window that leaves the
// main window usable. Esc, or "Schließen", closes it; the window stays for the next time.
class HelpWindow final : public QWidget {
  Q_OBJECT
public:
  // Shows the owner's help window, made the first time; later calls show and raise the
  // same one.
  static HelpWindow& showFor(QWidget& owner);

  QTextBrowser* text() const { return text_; }

protected:
  void keyPressEvent(QKeyEvent* event) override;

private:
  explicit HelpWindow(QWidget& owner);

  QTextBrowser* text_;
};

} // namespace sonvirel
