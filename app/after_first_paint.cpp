#include "app/after_first_paint.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <utility>

namespace sonvirel {
namespace {

constexpr std::chrono::milliseconds LatestAfter{1000};

class FirstPaintWatch final : public QObject {
public:
  FirstPaintWatch(QWidget& window, std::function<void()> action)
      : QObject(&window), action_(std::move(action)) {
    window.installEventFilter(this);
    QTimer::singleShot(LatestAfter, this, [this] { run(); });
  }

  bool eventFilter(QObject*, QEvent* event) override {
    // Queued: the window's children paint in the same pass, after the window itself.
    if (event->type() == QEvent::Paint)
      QMetaObject::invokeMethod(
          this, [this] { run(); }, Qt::QueuedConnection);
    return false;
  }

private:
  void run() {
    if (!action_)
      return;
    std::exchange(action_, nullptr)();
    deleteLater();
  }

  std::function<void()> action_;
};

} // namespace

void afterFirstPaint(QWidget& window, std::function<void()> action) {
  new FirstPaintWatch(window, std::move(action));
}

} // namespace sonvirel
