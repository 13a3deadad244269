// The keeper's rules against outputs of the test's own and a clock that does not
// wait: when it pauses, when an output counts as lost, how it tries again, and that
// each sentence is said once.
#include "audio/audio_sentences.h"
#include "audio/learned_queue.h"
#include "audio/output_keeper.h"
#include "audio/queue_state_file.h"

#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <future>
#include <mutex>
#include <thread>

using namespace sonvirel;

namespace {

// Thread-safe: the keeper's watcher writes to it.
class Log {
public:
  void add(const QString& entry) {
    std::lock_guard lock(mutex_);
    entries_ << entry;
  }
  QStringList entries() const {
    std::lock_guard lock(mutex_);
    return entries_;
  }
  bool has(const QString& entry) const { return entries().contains(entry); }

private:
  mutable std::mutex mutex_;
  QStringList entries_;
};

// Each wait is logged and passes at once, moving the time on; after stillAfter waits
// the time stands still and a wait lasts until it is done (the keeper stops).
class FakeClock final : public KeeperClock {
public:
  FakeClock(Log& log, int stillAfter) : log_(log), stillAfter_(stillAfter) {}
  std::int64_t nowNs() const override { return now_.load(); }
  void advance(std::chrono::milliseconds by) { now_ += std::chrono::nanoseconds(by).count(); }
  bool waitFor(std::unique_lock<std::mutex>& lock, std::condition_variable& changed,
               std::chrono::milliseconds wait, const std::function<bool()>& done) override {
    if (done())
      return true;
    if (waits_++ >= stillAfter_) {
      changed.wait(lock, done);
      return true;
    }
    log_.add(QString("wait %1").arg(wait.count()));
    advance(wait);
    return done();
  }

private:
  Log& log_;
  const int stillAfter_;
  int waits_ = 0;
  std::atomic<std::int64_t> now_{1'000'000'000};
};

class FakeOutput final : public AudioOutput {
public:
  FakeOutput(Log& log, QString name, bool recovers)
      : log_(log), name_(std::move(name)), recovers_(recovers) {}
  ~FakeOutput() override { log_.add("close " + name_); }
  bool recoversByItself() const override { return recovers_; }

private:
  Log& log_;
  const QString name_;
  const bool recovers_;
};

// Opens as the answers say, one a call: "none" (it will not open), "quiet" (an output
// that never asks for sound and does not recover), "recovers".
struct FakeOpener {
  Log& log;
  QStringList answers;
  AudioFeed* feed = nullptr;

  OpenOutput function() {
    return [this](const std::string& name, const OutputSetup&, AudioFeed& given) {
      const QString which = QString::fromStdString(name);
      log.add("open " + which);
      feed = &given;
      const QString answer = answers.isEmpty() ? "none" : answers.takeFirst();
      if (answer == "none")
        return std::unique_ptr<AudioOutput>();
      return std::unique_ptr<AudioOutput>(new FakeOutput(log, which, answer == "recovers"));
    };
  }
};

QString said(const std::string& sentence) { return "say " + QString::fromStdString(sentence); }

} // namespace

class OutputKeeperTest : public QObject {
  Q_OBJECT

private slots:
  // The whole log: opens, closes, waits and sentences, in order.
  void keepsAnOutputPlaying_data() {
    QTest::addColumn<QString>("only");
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<QStringList>("log");
    const QStringList quarter(4, "wait 250");
    QTest::newRow("lost after a missing beat, tried again ever more rarely")
        << "alsa" << QStringList{"quiet", "none", "none", "none", "recovers"}
        << QStringList{"open alsa"} + quarter +
               QStringList{said(audioLostSentence("alsa")),
                           "close alsa",
                           "wait 0",
                           "open alsa",
                           "wait 100",
                           "open alsa",
                           "wait 200",
                           "open alsa",
                           "wait 400",
                           "open alsa",
                           said(audioBackSentence("again", "alsa"))};
    QTest::newRow("a server that comes late")
        << "" << QStringList{"none", "none", "none", "none", "none", "none", "none", "recovers"}
        << QStringList{
               "open pulseaudio", "open alsa",       "open jack",
               "wait 0",          "open pulseaudio", "open jack",
               "wait 100",        "open pulseaudio", "open jack",
               "wait 200",        "open pulseaudio", said(audioBackSentence("now", "pulseaudio"))};
    QTest::newRow("one that recovers by itself is left alone")
        << "" << QStringList{"recovers"} << QStringList{"open pulseaudio"};
  }
  void keepsAnOutputPlaying() {
    QFETCH(QString, only);
    QFETCH(QStringList, answers);
    QFETCH(QStringList, log);
    Log recorded;
    FakeClock clock(recorded, 100);
    FakeOpener opener{recorded, answers};
    KeeperSetup setup;
    setup.render = [](float*, float*, int) { return true; };
    setup.only = only.toStdString();
    {
      const auto keeper = OutputKeeper::start(
          std::move(setup),
          {opener.function(), [&](const std::string& sentence) { recorded.add(said(sentence)); },
           &clock});
      if (log.last().startsWith("say "))
        QTRY_VERIFY(recorded.has(log.last()));
      else
        std::this_thread::sleep_for(std::chrono::milliseconds(50)); // what it would do wrongly
    }
    // The output playing at the end closes with the keeper.
    QCOMPARE(recorded.entries(), log + QStringList{"close " + log.first().section(' ', 1)});
  }

  // Silence for PauseAfter: the fill waits until woken, then renders the new note in
  // the same block and says it paused; sound or a shorter silence never pauses.
  void pausesAfterSilenceUntilWoken() {
    Log recorded;
    FakeClock clock(recorded, 0);
    FakeOpener opener{recorded, {"recovers"}};
    std::atomic<bool> sounding{false}, woken{false};
    std::promise<void> entered;
    std::atomic<int> renders{0};
    KeeperSetup setup;
    setup.render = [&](float*, float*, int) {
      recorded.add(woken ? "render woken" : "render");
      if (++renders == 13) // recorded first: the wake that follows must not reach it
        entered.set_value();
      return sounding.load();
    };
    const auto keeper = OutputKeeper::start(std::move(setup), {opener.function(), {}, &clock});
    AudioFeed& feed = *opener.feed;
    float left[4], right[4];
    const auto fillAfter = [&](int ms) {
      clock.advance(std::chrono::milliseconds(ms));
      return feed.fill(left, right, 4);
    };
    QStringList results;
    sounding = true;
    for (int i = 0; i < 2; ++i) // sound, for longer than PauseAfter
      results << QString::number(fillAfter(800));
    sounding = false;
    for (int i = 0; i < 10; ++i) // 0.9 s since the first silent block
      results << QString::number(fillAfter(100));
    std::future<bool> pausing = std::async(std::launch::async, [&] { return fillAfter(100); });
    entered.get_future().wait();
    woken = true;
    keeper->wake();
    results << QString::number(pausing.get());
    QCOMPARE(results, QStringList(12, "0") << "1");
    QCOMPARE(recorded.entries(), QStringList{"open pulseaudio"} + QStringList(13, "render")
                                     << "render woken");
  }

  // JACK's client would lose its connections: it never pauses.
  void jackNeverPauses() {
    Log recorded;
    FakeClock clock(recorded, 0);
    FakeOpener opener{recorded, {"recovers"}};
    KeeperSetup setup;
    setup.render = [](float*, float*, int) { return false; };
    setup.only = "jack";
    const auto keeper = OutputKeeper::start(std::move(setup), {opener.function(), {}, &clock});
    float left[4], right[4];
    for (int i = 0; i < 30; ++i) {
      clock.advance(std::chrono::milliseconds(100));
      QVERIFY(!opener.feed->fill(left, right, 4));
    }
  }

  // An output that reconnects in place: lost and back are said once each, whatever
  // the number of tries, with the same waits between them.
  void reconnectsInPlaceWithTheSameBackOff() {
    Log recorded;
    FakeClock clock(recorded, 100);
    FakeOpener opener{recorded, {"recovers"}};
    KeeperSetup setup;
    setup.render = [](float*, float*, int) { return true; };
    const auto keeper = OutputKeeper::start(
        std::move(setup),
        {opener.function(), [&](const std::string& s) { recorded.add(said(s)); }, &clock});
    int tries = 0;
    QVERIFY(opener.feed->reconnect([&] {
      recorded.add("try");
      return ++tries == 3;
    }));
    QCOMPARE(recorded.entries(),
             (QStringList{"open pulseaudio", said(audioLostSentence("pulseaudio")), "wait 0", "try",
                          "wait 100", "try", "wait 200", "try",
                          said(audioBackSentence("again", "pulseaudio"))}));
  }

  // A growth is said once, in the shape the benchmark reads, and kept: the next start
  // begins with it.
  void saysAndKeepsTheGrowth() {
    QTemporaryDir dir;
    Log recorded;
    FakeClock clock(recorded, 0);
    FakeOpener opener{recorded, {"recovers", "recovers"}};
    const auto start = [&] {
      KeeperSetup setup;
      setup.render = [](float*, float*, int) { return true; };
      setup.queueFile = dir.filePath("sonvirel/audio-queue").toStdString();
      return OutputKeeper::start(
          std::move(setup),
          {[&](const std::string& name, const OutputSetup& output, AudioFeed& feed) {
             recorded.add(QString("queue %1").arg(output.queueMs));
             return opener.function()(name, output, feed);
           },
           [&](const std::string& s) { recorded.add(said(s)); }, &clock});
    };
    {
      const auto keeper = start();
      opener.feed->queueGrew(38, 71);
      QTRY_COMPARE(readKeptQueueMs(dir.filePath("sonvirel/audio-queue").toStdString()).value_or(0),
                   71);
    }
    start();
    QCOMPARE(recorded.entries(),
             (QStringList{QString("queue %1").arg(LearnedQueue::DefaultMs), "open pulseaudio",
                          "say Sonvirel's sound ran dry at the audio server (its requests came "
                          "up to 38 ms late); it keeps at least 60 ms queued from now on.",
                          "close pulseaudio", "queue 71", "open pulseaudio", "close pulseaudio"}));
  }
};

QTEST_GUILESS_MAIN(OutputKeeperTest)
#include "test_output_keeper.moc"
