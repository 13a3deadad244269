#include "support/core_fixture.h"

#include <QCoreApplication>

namespace sonvirel::test {

CoreFixture::CoreFixture(QString melodyFolder, const LessonRecord* record)
    : core(std::make_unique<SoundCore>(midi, waits, std::move(melodyFolder), &input, record)) {
  core->showOn(&display);
}

CoreFixture::~CoreFixture() {
  run([this] { core->end(); });
  core->showOn(nullptr);
  core.reset();
}

QStringList CoreFixture::start() {
  run([this] { core->start(); });
  run([this] { core->sendInitialVolumes(); });
  return log.take();
}

void CoreFixture::run(const std::function<void()>& call) { guarded(*this, call); }

void CoreFixture::post(std::function<void()> call) {
  QMetaObject::invokeMethod(
      qApp, [this, call = std::move(call)] { run(call); }, Qt::QueuedConnection);
}

void CoreFixture::letTheGuiThreadRun() { QCoreApplication::sendPostedEvents(); }

void CoreFixture::report(const QString& message) {
  errors << message;
  log.add("error " + message);
}

} // namespace sonvirel::test
