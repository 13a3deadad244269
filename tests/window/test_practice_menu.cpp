// The "Üben" panel in the window, on the real core: found by Ctrl+U and by the menu,
// told the chosen melody's bars and tracks, a choice the core refuses reported in the
// core's words with the previous choice kept, and each piece's choice back when the
// piece is chosen again, in the next run too.
#include "midi_file_writer.h"
#include "player/melodies.h"
#include "player/melody_file.h"
#include "support/guarded_test_main.h"
#include "support/melody_file_fixtures.h"
#include "support/test_files.h"
#include "support/window_fixture.h"
#include "window/practice_memory.h"
#include "window/practice_panel.h"
#include "window/toolkit/list_box.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

using namespace sonvirel;
using namespace sonvirel::test;

namespace {

PracticePanel* panelOf(WindowFixture& f) { return PracticePanel::of(*f.window); }

PracticePanel* openByKey(WindowFixture& f) {
  QTest::keyClick(f.w().melodyList(), Qt::Key_U, Qt::ControlModifier);
  return panelOf(f);
}

template <typename Control> Control* in(PracticePanel* panel, const char* name) {
  Control* found = panel->findChild<Control*>(name);
  if (!found)
    qFatal("no %s in the panel", name);
  return found;
}

void setLoop(PracticePanel* panel, int from, int to) {
  in<QCheckBox>(panel, "practiceLoop")->setChecked(true);
  in<QSpinBox>(panel, "practiceLoopFrom")->setValue(from);
  in<QSpinBox>(panel, "practiceLoopTo")->setValue(to);
}

void apply(WindowFixture& f, PracticePanel* panel) {
  f.click(in<QPushButton>(panel, "practiceApply"));
}

// Two named tracks of two bars of 4/4 each (a quarter is 500 ticks, a millisecond each).
Bytes twoHands() {
  MidiTrack right, left;
  right.name(0, "Rechts").on(0, 0, 72).off(4000, 0, 72).end();
  left.name(0, "Links").on(0, 1, 48).off(4000, 1, 48).end();
  return midiFile(1, MsTicks, {MidiTrack().tempo(0, 500000).end(), right, left});
}

} // namespace

class PracticeMenuTest : public QObject {
  Q_OBJECT

private slots:
  void ctrlUAndTheMenuOpenTheSamePanel() {
    WindowFixture f;
    f.activate();
    PracticePanel* panel = openByKey(f);
    QVERIFY(panel && panel->isVisible());
    panel->close();
    QAction* item = nullptr;
    for (QAction* a : f.w().popupMenu()->menu()->actions())
      if (a->objectName() == QLatin1String("practiceOpen"))
        item = a;
    QVERIFY(item);
    QCOMPARE(item->text(), QStringLiteral("Üben…"));
    QCOMPARE(item->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_U));
    item->trigger();
    QCOMPARE(panelOf(f), panel);
    QVERIFY(panel->isVisible());
    // Nothing sounds and nothing is chosen by opening it.
    QCOMPARE(f.take(), QStringList());
    QVERIFY(f.errors.isEmpty());
  }

  void thePanelShowsTheChosenMelody() {
    WindowFixture f;
    f.activate();
    PracticePanel* panel = openByKey(f);
    const Bars bars = f.core->melodyBars();
    QVERIFY(!bars.empty());
    QCOMPARE(in<QLabel>(panel, "practicePiece")->text(),
             QStringLiteral("„Für Elise“, Takt %1 bis %2")
                 .arg(bars.front().number)
                 .arg(bars.back().number));
    QCOMPARE(in<QComboBox>(panel, "practicePart")->count(), 3);

    TestFiles files;
    f.window->showOpenedMelody(openMelodyFile(files.write("zwei.mid", twoHands())));
    QComboBox* part = in<QComboBox>(panel, "practicePart");
    QCOMPARE(part->count(), 5);
    QCOMPARE(part->itemText(3), QStringLiteral("Spur „Rechts“"));
    QCOMPARE(part->itemText(4), QStringLiteral("Spur „Links“"));
    part->setCurrentIndex(4);
    apply(f, panel);
    QVERIFY(f.errors.isEmpty());
    QCOMPARE(f.core->practiceChoice().hand, PracticeChoice::Hand::Track);
    QCOMPARE(f.core->practiceChoice().track, std::string("Links"));
  }

  void aChoiceTheCoreRefusesIsReportedAndThePreviousStays_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("says");
    QTest::newRow("reversed") << 8 << 5 << "endet vorher";
    QTest::newRow("outside the piece") << 5 << 9999 << "gibt es nicht";
  }
  void aChoiceTheCoreRefusesIsReportedAndThePreviousStays() {
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QString, says);
    WindowFixture f;
    f.activate();
    PracticePanel* panel = openByKey(f);
    in<QSpinBox>(panel, "practiceTempo")->setValue(50);
    apply(f, panel);
    QVERIFY(f.errors.isEmpty());
    setLoop(panel, from, to);
    in<QSpinBox>(panel, "practiceTempo")->setValue(150);
    apply(f, panel);
    QCOMPARE(f.errors.size(), 1);
    QVERIFY2(f.errors[0].contains(says), qPrintable(f.errors[0]));
    QCOMPARE(f.core->practiceChoice().tempoPercent, 50);
    QVERIFY(!f.core->practiceChoice().loop);
    QCOMPARE(in<QSpinBox>(panel, "practiceTempo")->value(), 50);
    QVERIFY(!in<QCheckBox>(panel, "practiceLoop")->isChecked());
  }

  // Each piece its own: chosen again, in this run and the next, the choice is back; a
  // piece never practised starts afresh, with the pupil's name.
  void eachPieceKeepsItsChoice() {
    WindowFixture f;
    f.activate();
    PracticePanel* panel = openByKey(f);
    setLoop(panel, 2, 3);
    in<QCheckBox>(panel, "practiceCountIn")->setChecked(true);
    in<QLineEdit>(panel, "practicePupil")->setText("Lena");
    apply(f, panel);
    QVERIFY(f.errors.isEmpty());

    f.chooseMelody(0);
    QVERIFY(!f.core->practiceChoice().loop);
    QVERIFY(!f.core->practiceChoice().countIn);
    QCOMPARE(f.core->practiceChoice().pupil, std::string("Lena"));
    QVERIFY(!in<QCheckBox>(panel, "practiceLoop")->isChecked()); // the open panel follows

    f.chooseMelody(FirstMelody);
    QCOMPARE(f.core->practiceChoice().loop, std::optional(PracticeChoice::BarRange{2, 3}));
    QVERIFY(f.core->practiceChoice().countIn);

    f.restart();
    f.activate();
    QCOMPARE(f.core->practiceChoice().loop, std::optional(PracticeChoice::BarRange{2, 3}));
    QCOMPARE(f.core->practiceChoice().pupil, std::string("Lena"));
  }

  // Kept by hand, or for a file that changed since: what the core refuses is not used,
  // and stays in the file.
  void aKeptChoiceThatNoLongerFitsIsNotUsed_data() {
    QTest::addColumn<int>("tempo");
    QTest::addColumn<int>("loopTo");
    QTest::newRow("tempo 0") << 0 << 2;
    QTest::newRow("tempo 1000") << 1000 << 2;
    QTest::newRow("a loop past the last bar") << 100 << 5000;
  }
  void aKeptChoiceThatNoLongerFitsIsNotUsed() {
    QFETCH(int, tempo);
    QFETCH(int, loopTo);
    WindowFixture f;
    PracticeChoice kept;
    kept.tempoPercent = tempo;
    kept.loop = PracticeChoice::BarRange{1, loopTo};
    kept.pupil = "Lena";
    QVERIFY(PracticeMemory(f.practiceFile()).remember("melody:Für Elise", kept));
    QFile file(f.practiceFile());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    f.restart();
    f.activate();
    QVERIFY(f.core->practiceChoice() == PracticeChoice{});
    QVERIFY(f.errors.isEmpty());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
  }

  // One switch in two places: each shows what the other set.
  void playAlongInThePanelAndInTheMenuAreOne() {
    WindowFixture f;
    f.activate();
    PracticePanel* panel = openByKey(f);
    auto* box = in<QGroupBox>(panel, "practiceWay");
    QAction* item = f.w().popupMenu()->item("playAlong")->action;
    QVERIFY(!box->isChecked());
    box->setChecked(true);
    QVERIFY(!f.core->practice()); // not before "Übernehmen"
    apply(f, panel);
    QVERIFY(f.core->practice());
    QVERIFY(item->isChecked());
    item->trigger();
    QVERIFY(!f.core->practice());
    QVERIFY(!box->isChecked());
    QCOMPARE(f.take(), QStringList());
  }

  // The name is kept for the lesson record; the melody plays on as it always did, each
  // of them, message for message.
  void aPupilsNameAloneLeavesPlayingAsItIs_data() {
    QTest::addColumn<int>("entry");
    for (int entry = 0; entry < int(std::size(Melodies)); ++entry)
      QTest::newRow(Melodies[std::size_t(entry)].caption.data()) << entry;
  }
  void aPupilsNameAloneLeavesPlayingAsItIs() {
    QFETCH(int, entry);
    QStringList played[2];
    for (bool named : {false, true}) {
      WindowFixture f;
      f.activate();
      f.chooseMelody(entry);
      if (named) {
        PracticePanel* panel = openByKey(f);
        in<QLineEdit>(panel, "practicePupil")->setText("Lena");
        apply(f, panel);
        QCOMPARE(f.core->practiceChoice().pupil, std::string("Lena"));
      }
      f.take();
      f.click(f.w().playStopButton());
      played[named] = f.take();
    }
    QVERIFY(played[0].size() > 100);
    QCOMPARE(played[1], played[0]);
  }

  // The readout follows the tone length as well: 50 % at 720 plays as 1440 would.
  void theSpeedFollowsTheToneLength() {
    WindowFixture f;
    f.activate();
    PracticePanel* panel = openByKey(f);
    in<QSpinBox>(panel, "practiceTempo")->setValue(50);
    apply(f, panel);
    QLabel* speed = in<QLabel>(panel, "practiceSpeed");
    QVERIFY2(speed->text().contains(" 50 % des eigenen"), qPrintable(speed->text()));
    const QString atFirst = speed->text();
    QTest::keyClick(f.w().toneLengthEdit(), Qt::Key_Down); // 680
    QVERIFY2(speed->text() != atFirst, qPrintable(speed->text()));
    const PracticeSpeed shown = f.core->melodySpeed();
    QCOMPARE(speed->text(), QStringLiteral("Jetzt: %1 Schläge pro Minute, %2 % des eigenen Tempos")
                                .arg(std::lround(shown.beatsPerMinute))
                                .arg(shown.percentOfOwn));
  }
};

GUARDED_TEST_MAIN(PracticeMenuTest)

#include "test_practice_menu.moc"
