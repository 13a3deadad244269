#include "midi/kept_messages.h"

#include <QTest>

using namespace sonvirel;

namespace {

constexpr ShortMessage on(int key, int channel = 0) {
  return {std::uint8_t(0x90 | channel), std::uint8_t(key), 100};
}
constexpr ShortMessage off(int key, int channel = 0) {
  return {std::uint8_t(0x80 | channel), std::uint8_t(key), 0};
}

} // namespace

class KeptMessagesTest : public QObject {
  Q_OBJECT

private slots:
  // A flood past the limit: what comes after it is dropped, except the note-offs that
  // end kept note-ons (a note-on at velocity 0 included), so that no note hangs.
  void aFloodKeepsTheNoteOffsOfKeptNotes() {
    KeptMessages kept;
    std::vector<ShortMessage> expected;
    for (std::size_t i = 0; i < KeptMessages::Limit - 2; ++i) {
      expected.push_back({0xB0, 7, std::uint8_t(i % 128)});
      kept.keep(expected.back());
    }
    for (const ShortMessage m : {on(60), on(61, 9)}) {
      expected.push_back(m);
      kept.keep(m);
    }
    // The limit is reached: only the two note-offs of the kept notes come through.
    for (const ShortMessage m : {on(62), off(62), off(60, 9), ShortMessage{0xC0, 5, 0},
                                 ShortMessage{0x99, 61, 0}, off(60), off(60)})
      kept.keep(m);
    expected.push_back({0x99, 61, 0});
    expected.push_back(off(60));
    QCOMPARE(kept.take(), expected);
    // Taken: empty, and the count of held notes starts again.
    QVERIFY(kept.take().empty());
    kept.keep(off(60));
    QCOMPARE(kept.take(), std::vector<ShortMessage>{off(60)});
  }
};

QTEST_APPLESS_MAIN(KeptMessagesTest)
#include "test_kept_messages.moc"
