// What the history shows of the record: one pupil's or everyone's passes of a piece, day
// by day, the bars that most often go wrong, and the table --history prints.
#include "lesson/lesson_history.h"

#include <QTest>

using namespace sonvirel;

namespace {

LessonPass pass(std::string when, std::string pupil, int tempo, int right,
                std::vector<BarMistakes> mistakes, std::string hash = "00000000000000aa") {
  return {std::move(when), "Für Elise", std::move(hash), std::move(pupil),
          "Rechte Hand",   "Warten",    tempo,           std::nullopt,
          right,           20,          83000,           std::move(mistakes)};
}

const std::vector<LessonPass> Record{
    pass("2027-01-05 16:00:00", "Anna", 60, 10, {{3, 2}, {7, 1}}),
    pass("2027-01-05 16:05:00", "Anna", 80, 14, {{7, 1}}),
    pass("2027-01-06 09:00:00", "Ben", 100, 20, {}),
    pass("2027-01-12 16:00:00", "Anna", 100, 18, {{7, 1}, {8, 1}}),
    pass("2027-01-12 16:10:00", "", 100, 5, {{3, 4}}, "00000000000000bb"),
};

} // namespace

class LessonHistoryTest : public QObject {
  Q_OBJECT

private slots:
  void onePupilOrAll() {
    QCOMPARE(passesFor(Record, {"00000000000000aa", std::string("Anna")}).size(), std::size_t(3));
    QCOMPARE(passesFor(Record, {"00000000000000aa", std::nullopt}).size(), std::size_t(4));
    QCOMPARE(passesFor(Record, {"", std::string("")}).size(), std::size_t(1));
    QCOMPARE(passesFor(Record, {"", std::nullopt}).size(), Record.size());
    QCOMPARE(pupilsOf(Record), (std::vector<std::string>{"Anna", "Ben"}));
  }

  // A day's share is of all its notes, its tempo the mean of its passes'.
  void dayByDay() {
    const std::vector<HistoryDay> days =
        historyDays(passesFor(Record, {"00000000000000aa", std::nullopt}));
    const std::vector<HistoryDay> expected{{"2027-01-05", 2, 24, 40, 70},
                                           {"2027-01-06", 1, 20, 20, 100},
                                           {"2027-01-12", 1, 18, 20, 100}};
    QCOMPARE(days, expected);
    QCOMPARE(days[0].share(), 0.6);
  }

  // Bar 7 went wrong in three passes, bar 3 in two with more mistakes: 7 comes first.
  void barsThatMostOftenGoWrong() {
    const std::vector<TroubleBar> expected{{7, 3, 3}, {3, 2, 6}, {8, 1, 1}};
    QCOMPARE(troubleBars(Record, 5), expected);
    QCOMPARE(troubleBars(Record, 2), (std::vector<TroubleBar>{{7, 3, 3}, {3, 2, 6}}));
  }

  void table() {
    const std::string expected =
        "Datum             Stück      Schüler  Stimme       Spielweise  Tempo  Takte  Richtig    "
        "Zeit  Fehler in Takt\n"
        "2027-01-05 16:00  Für Elise  Anna     Rechte Hand  Warten      60 %   alle   10 von 20 "
        " 1:23  3 (2), 7\n"
        "2027-01-06 09:00  Für Elise  Ben      Rechte Hand  Warten      100 %  alle   20 von 20 "
        " 1:23  –\n";
    QCOMPARE(QString::fromStdString(historyTable({Record[0], Record[2]})),
             QString::fromStdString(expected));
    QCOMPARE(historyTable({}), std::string("Noch keine Übungen aufgezeichnet.\n"));
  }
};

QTEST_GUILESS_MAIN(LessonHistoryTest)
#include "test_lesson_history.moc"
