#include "app/after_first_paint.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <chrono>
#include <utility>

namespace sonvirel {
namespace {

constexpr std::chrono::milliseconds LatestAfter{1000};

class FirstPaintWatch final : public QObject {
public:
  FirstPaintWatch(QWidget& window, std::function<void()> action)
      : QObject(&window), action_(std::move(action)) {
    // The window on screen: Qt paints a widget window at once as it is exposed, so a
    // call queued then runs after the painting.
    if (QWindow* handle = window.windowHandle())
      handle->installEventFilter(this);
    QTimer::singleShot(LatestAfter, this, [this] { run(); });
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed())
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
