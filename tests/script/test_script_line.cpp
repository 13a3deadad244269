/*
 * Runs script lines through runScriptLine and compares the calls they make, the error that ends
 * them and the tempo they leave behind. The lines of a row share one ScriptTempo and one recorder,
 * so a T line changes the length of the notes and pauses after it. An exception ends the row's
 * loop and becomes text, while calls and tempo changes made before it stay and are compared too. A
 * second table checks durationOf alone, the step from a length code and a base to milliseconds.
 */
#include "script/integer_conversion.h"
#include "script/recording_script_actions.h"
#include "script/script_line.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace sonvirel {

class TestScriptLine : public QObject {
  Q_OBJECT

private slots:
  void runsLines_data();
  void runsLines();
  void durationOfEachCode_data();
  void durationOfEachCode();
};

namespace {

const QString tooHigh = u"NoteRangeError: Note 97 is outside the keyboard's range 36 to 96"_s;

// The field is quoted exactly as it failed to convert, so the rows using this also fix where a
// line is cut into fields.
QString convertError(const QString& field) {
  return u"ConvertError: '%1' is not a valid integer value"_s.arg(field);
}

// Takes an int so that numbers no key can have, such as -1 or 316, appear in the message
// unchanged.
QString rangeError(int note) {
  return u"NoteRangeError: Note %1 is outside the keyboard's range 36 to 96"_s.arg(note);
}

} // namespace

// Each row runs its lines in order and stops at the first error, as the player does.
void TestScriptLine::runsLines_data() {
  QTest::addColumn<int>("baseBefore");
  QTest::addColumn<QStringList>("lines");
  QTest::addColumn<QStringList>("log");
  QTest::addColumn<QString>("error"); // empty when the lines run through
  // Compared after a failure as well: a failing line leaves the base as the lines before it set
  // it.
  QTest::addColumn<int>("baseAfter");

  const QStringList none;
  const QString ok;

  // Line forms.
  QTest::newRow("whole note D") << 720 << QStringList{u"1D60"_s} << QStringList{u"note 60 1440"_s}
                                << ok << 720;
  // T- takes 80 off the base, 720 to 640, and makes no call itself.
  QTest::newRow("T- shortens the next line")
      << 720 << QStringList{u"T-"_s, u"1V60"_s} << QStringList{u"note 60 640"_s} << ok << 640;
  QTest::newRow("T- then T+ restores")
      << 720 << QStringList{u"T-"_s, u"1V60"_s, u"T+"_s, u"1V60"_s}
      << QStringList{u"note 60 640"_s, u"note 60 720"_s} << ok << 720;
  QTest::newRow("chord V") << 720 << QStringList{u"3V60,64,67"_s}
                           << QStringList{u"chord 60,64,67 720"_s} << ok << 720;
  QTest::newRow("chord H") << 720 << QStringList{u"3H60,64,67"_s}
                           << QStringList{u"chord 60,64,67 360"_s} << ok << 720;
  QTest::newRow("five notes") << 720 << QStringList{u"5V60,62,64,65,67"_s}
                              << QStringList{u"chord 60,62,64,65,67 720"_s} << ok << 720;
  // The first character is the number of notes, the second the length code, and the notes start at
  // the third: 6, then 4 for a quarter of 720, then 72 and the rest.
  QTest::newRow("six notes in line order")
      << 720 << QStringList{u"6472,64,67,60,58,55"_s}
      << QStringList{u"chord 72,64,67,60,58,55 180"_s} << ok << 720;
  QTest::newRow("two notes, quarter")
      << 720 << QStringList{u"2460,77"_s} << QStringList{u"chord 60,77 180"_s} << ok << 720;
  QTest::newRow("four notes") << 720 << QStringList{u"4V69,60,64,48"_s}
                              << QStringList{u"chord 69,60,64,48 720"_s} << ok << 720;
  QTest::newRow("quarter note") << 720 << QStringList{u"1476"_s} << QStringList{u"note 76 180"_s}
                                << ok << 720;
  QTest::newRow("pause H") << 720 << QStringList{u"PH"_s} << QStringList{u"sleep 360"_s} << ok
                           << 720;
  QTest::newRow("pause V") << 720 << QStringList{u"PV"_s} << QStringList{u"sleep 720"_s} << ok
                           << 720;
  QTest::newRow("P alone waits the base")
      << 720 << QStringList{u"P"_s} << QStringList{u"sleep 720"_s} << ok << 720;
  // Only the 8 counts, 720 / 8 = 90; the text after it is never converted, so the x causes no
  // error.
  QTest::newRow("P ignores the rest")
      << 720 << QStringList{u"P860,x"_s} << QStringList{u"sleep 90"_s} << ok << 720;
  QTest::newRow("T alone lengthens") << 720 << QStringList{u"T"_s} << none << ok << 800;
  // Only a minus as the second character shortens; here that character is a plus, so the base
  // grows by 80.
  QTest::newRow("T with other text lengthens") << 720 << QStringList{u"T+-"_s} << none << ok << 800;
  QTest::newRow("N1 switches on") << 720 << QStringList{u"N169"_s} << QStringList{u"on 69 127"_s}
                                  << ok << 720;
  QTest::newRow("N0 switches off")
      << 720 << QStringList{u"N060"_s} << QStringList{u"off 60 127"_s} << ok << 720;
  QTest::newRow("N2 switches off too")
      << 720 << QStringList{u"N260"_s} << QStringList{u"off 60 127"_s} << ok << 720;
  // N lines add no waiting of their own, so key 69 stays down while the two quarter notes play.
  QTest::newRow("N held across lines")
      << 720 << QStringList{u"N169"_s, u"1445"_s, u"1452"_s, u"N069"_s}
      << QStringList{u"on 69 127"_s, u"note 45 180"_s, u"note 52 180"_s, u"off 69 127"_s} << ok
      << 720;
  // The last 7 is character 23 and is dropped; with it the field would give 607 and fail the range
  // check.
  QTest::newRow("N reads characters 3 to 22 only")
      << 720 << QStringList{u"N1000000000000000000607"_s} << QStringList{u"on 60 127"_s} << ok
      << 720;
  // Nineteen spaces and "60": character 22 is the "6", which converts but is no key.
  QTest::newRow("N with 20 characters cut short")
      << 720 << QStringList{u"N1                   60"_s} << none << rangeError(6) << 720;
  QTest::newRow("code N names no length")
      << 720 << QStringList{u"1N60"_s} << QStringList{u"note 60 720"_s} << ok << 720;
  QTest::newRow("code 0 names no length")
      << 720 << QStringList{u"1060"_s} << QStringList{u"note 60 720"_s} << ok << 720;
  QTest::newRow("space before the note")
      << 720 << QStringList{u"1V 60"_s} << QStringList{u"note 60 720"_s} << ok << 720;
  QTest::newRow("hexadecimal note")
      << 720 << QStringList{u"1V$3C"_s} << QStringList{u"note 60 720"_s} << ok << 720;
  QTest::newRow("lowest and highest keys")
      << 720 << QStringList{u"1V36"_s, u"2V96,36"_s}
      << QStringList{u"note 36 720"_s, u"chord 96,36 720"_s} << ok << 720;

  // Lines that do nothing.
  QTest::newRow("empty line") << 720 << QStringList{u""_s} << none << ok << 720;
  // Commands are case-sensitive, and an unknown first character is passed over without an error.
  QTest::newRow("lower-case n, p, t")
      << 720 << QStringList{u"n160"_s, u"pV"_s, u"t-"_s, u"t"_s} << none << ok << 720;
  QTest::newRow("0, 7, space, other")
      << 720 << QStringList{u"0V60"_s, u"7V60"_s, u" 1V60"_s, u"X"_s} << none << ok << 720;

  // Conversion failures: the message names the field, nothing of the line sounds.
  QTest::newRow("1 alone") << 720 << QStringList{u"1"_s} << none << convertError(u""_s) << 720;
  QTest::newRow("N1 alone") << 720 << QStringList{u"N1"_s} << none << convertError(u""_s) << 720;
  QTest::newRow("N alone") << 720 << QStringList{u"N"_s} << none << convertError(u""_s) << 720;
  // A one-note line takes all text after the code as its field, so the comma ends up inside the
  // number.
  QTest::newRow("two numbers on a one-note line")
      << 720 << QStringList{u"1V60,64"_s} << none << convertError(u"60,64"_s) << 720;
  // The last field runs to the end of the line, so the surplus number lands in it and spoils it.
  QTest::newRow("three numbers on a two-note line")
      << 720 << QStringList{u"2V60,64,67"_s} << none << convertError(u"64,67"_s) << 720;
  // A note missing from the line counts as an empty field, which does not convert.
  QTest::newRow("two numbers on a three-note line")
      << 720 << QStringList{u"3V60,64"_s} << none << convertError(u""_s) << 720;
  QTest::newRow("one number on a two-note line")
      << 720 << QStringList{u"2V60"_s} << none << convertError(u""_s) << 720;
  // The first comma ends the first field; the second comma belongs to the last one.
  QTest::newRow("empty field between commas")
      << 720 << QStringList{u"2V60,,64"_s} << none << convertError(u",64"_s) << 720;
  QTest::newRow("trailing space") << 720 << QStringList{u"1V60 "_s} << none
                                  << convertError(u"60 "_s) << 720;
  QTest::newRow("bad N fails whatever character 2")
      << 720 << QStringList{u"N06x"_s} << none << convertError(u"6x"_s) << 720;
  // The T- before the bad line still counts, hence 640, and the line after it is never run.
  QTest::newRow("earlier lines stay done")
      << 720 << QStringList{u"N160"_s, u"T-"_s, u"1V6x"_s, u"1V62"_s} << QStringList{u"on 60 127"_s}
      << convertError(u"6x"_s) << 640;

  // Notes the keyboard does not have: rejected whole, before anything of the line sounds.
  QTest::newRow("one above") << 720 << QStringList{u"1V97"_s} << none << tooHigh << 720;
  QTest::newRow("one below") << 720 << QStringList{u"1V35"_s} << none << rangeError(35) << 720;
  QTest::newRow("negative") << 720 << QStringList{u"1V-1"_s} << none << rangeError(-1) << 720;
  // 316 is 256 + 60, so the range must be checked on the full number; cut to a byte first, it
  // would pass as key 60.
  QTest::newRow("low byte would be 60")
      << 720 << QStringList{u"1V316"_s} << none << rangeError(316) << 720;
  QTest::newRow("hex pattern -1") << 720 << QStringList{u"1V$FFFFFFFF"_s} << none << rangeError(-1)
                                  << 720;
  QTest::newRow("N on") << 720 << QStringList{u"N197"_s} << none << tooHigh << 720;
  // Switching off is checked against the range just like switching on.
  QTest::newRow("N off") << 720 << QStringList{u"N00"_s} << none << rangeError(0) << 720;
  QTest::newRow("chord with one bad note")
      << 720 << QStringList{u"3V60,97,64"_s} << none << tooHigh << 720;
  QTest::newRow("chord names the first bad note")
      << 720 << QStringList{u"3V60,200,97"_s} << none << rangeError(200) << 720;
  // All fields are converted before the range of any is checked, so 6x is reported although 200
  // comes first.
  QTest::newRow("conversion fails before range")
      << 720 << QStringList{u"3V200,64,6x"_s} << none << convertError(u"6x"_s) << 720;

  // Durations of zero or less pass on as they are; the base wraps like 32-bit arithmetic.
  QTest::newRow("zero base") << 0 << QStringList{u"1V60"_s} << QStringList{u"note 60 0"_s} << ok
                             << 0;
  // The pause is half of -80; T- then subtracts its usual 80 and gives -160.
  QTest::newRow("negative base") << -80 << QStringList{u"PH"_s, u"T-"_s}
                                 << QStringList{u"sleep -40"_s} << ok << -160;
  // 2147483600 + 80 = 2147483680, which is 2^32 more than -2147483616.
  QTest::newRow("T+ wraps at the top")
      << 2147483600 << QStringList{u"T+"_s} << none << ok << -2147483616;
}

void TestScriptLine::runsLines() {
  QFETCH(int, baseBefore);
  QFETCH(QStringList, lines);
  QFETCH(QStringList, log);
  QFETCH(QString, error);
  QFETCH(int, baseAfter);

  ScriptTempo tempo{baseBefore};
  test::RecordingScriptActions actions;
  QString failure;
  try {
    // The try block surrounds the whole loop, so the first error skips the remaining lines.
    for (const QString& line : lines)
      runScriptLine(line.toStdString(), actions, tempo);
  } catch (const ConvertError& e) {
    // The prefix records which type was caught, so an error of the wrong type fails the comparison
    // even if its message matches.
    failure = u"ConvertError: "_s + QString::fromUtf8(e.what());
  } catch (const NoteRangeError& e) {
    failure = u"NoteRangeError: "_s + QString::fromUtf8(e.what());
  }

  QCOMPARE(actions.log, log);
  QCOMPARE(failure, error);
  QCOMPARE(tempo.baseDuration, baseAfter);
}

void TestScriptLine::durationOfEachCode_data() {
  QTest::addColumn<int>("base");
  QTest::addColumn<char>("code");
  QTest::addColumn<int>("ms");

  struct Row {
    char code;
    int at720;
    int at725;      // odd: each quotient truncates
    int atMinus725; // truncation goes toward zero, not down
  };
  // Codes that name no length, lower-case d and h among them, give the base unchanged. For 8, 725
  // / 8 = 90.6 becomes 90, and -725 becomes -90.
  const Row rows[] = {
      {'3', 1080, 1086, -1086}, // halves first: 362 * 3, not 725 * 3 / 2 = 1087
      {'4', 180, 181, -181},    {'8', 90, 90, -90},    {'D', 1440, 1450, -1450},
      {'H', 360, 362, -362},    {'V', 720, 725, -725}, {'\0', 720, 725, -725},
      {'d', 720, 725, -725},    {'h', 720, 725, -725}, {'N', 720, 725, -725},
      {'0', 720, 725, -725},    {' ', 720, 725, -725},
  };
  for (const Row& row : rows) {
    // A NUL character would end the row name at once, so the row without a code gets a word
    // instead.
    const QByteArray name = row.code ? QByteArray(1, row.code) : "none"_ba;
    QTest::addRow("%s at 720", name.constData()) << 720 << row.code << row.at720;
    QTest::addRow("%s at 725", name.constData()) << 725 << row.code << row.at725;
    QTest::addRow("%s at -725", name.constData()) << -725 << row.code << row.atMinus725;
  }
}

void TestScriptLine::durationOfEachCode() {
  QFETCH(int, base);
  QFETCH(char, code);
  QFETCH(int, ms);

  QCOMPARE(sonvirel::durationOf(code, base), ms);
}

} // namespace sonvirel

QTEST_APPLESS_MAIN(sonvirel::TestScriptLine)
#include "test_script_line.moc"
