#pragma once

#include <QWidget>
#include <functional>

class QLineEdit;
class QToolButton;

namespace sonvirel {

// A pair of arrows that steps a position within Min..Max (no wrap) and writes it into
// its associated read-only edit. The program reads the position, never the edit's text;
// onChange is raised whenever the position changes, set in code or stepped.
// With thousands grouping, the edit shows the user's group separator (2.100 in German).
class NumberStepper : public QWidget {
  Q_OBJECT
public:
  struct Settings {
    int min, max, position, increment;
    bool thousands;
  };
  NumberStepper(QWidget* parent, QLineEdit* associate, Settings settings);

  int position() const { return position_; }
  void setPosition(int value);
  void step(int direction); // +1 up, -1 down, as the arrows and arrow keys do

  std::function<void()> onChange;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

private:
  void showInEdit();

  QLineEdit* edit_;
  QToolButton* up_;
  QToolButton* down_;
  Settings settings_;
  int position_;
};

} // namespace sonvirel
