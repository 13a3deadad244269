// Playing from the computer keyboard: the two rows of letters as piano keys, held as
// long as the key is held, while every key the window already used keeps its meaning.
#include "platform/application.h"
#include "support/guarded_test_main.h"
#include "support/window_fixture.h"
#include "window/computer_keyboard.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <algorithm>

using namespace sonvirel;
using namespace sonvirel::test;

namespace {

// xkb keycodes, as X11 and Wayland report them: Linux input codes plus 8.
constexpr quint32 ScanZ = 52, ScanY = 29, ScanQ = 24, ScanComma = 59, ScanF2 = 68, ScanF3 = 69;

QString hex(int note) { return QString("%1").arg(note, 2, 16, QChar('0')).toUpper(); }
QString on(int note) { return "msg 90 " + hex(note) + " 7F 00"; }
QString off(int note) { return "msg 80 " + hex(note) + " 7F 00"; }
// The first instrument at full volume, centred, as before every click on a key.
const QStringList instrument = InstrumentEntries();

// Where the keys go: the control with the focus, or the window.
QWidget* receiver(WindowFixture& f) {
  QWidget* focus = QApplication::focusWidget();
  return focus ? focus : f.window.get();
}

void sendKey(WindowFixture& f, QEvent::Type type, int key, quint32 scanCode = 0,
             bool repeat = false, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QKeyEvent event(type, key, modifiers, scanCode, 0, 0, QString(), repeat);
  QApplication::sendEvent(receiver(f), &event);
}
void down(WindowFixture& f, int key, quint32 scanCode = 0) {
  sendKey(f, QEvent::KeyPress, key, scanCode);
}
void up(WindowFixture& f, int key, quint32 scanCode = 0) {
  sendKey(f, QEvent::KeyRelease, key, scanCode);
}

ComputerKey byKey(int key) { return {0, key}; }

} // namespace

class ComputerKeyboardTest : public QObject {
  Q_OBJECT

private slots:
  void init() { application::forgetQuitRequest(); }

  // The mapping itself, from a fresh start (the lower row's C at 48).
  void eachKeyPlaysItsNote_data() {
    QTest::addColumn<quint32>("scanCode");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("note");
    QTest::newRow("Z: C of the lower row") << 0u << int(Qt::Key_Z) << 48;
    QTest::newRow("S: C sharp") << 0u << int(Qt::Key_S) << 49;
    QTest::newRow("M: B") << 0u << int(Qt::Key_M) << 59;
    QTest::newRow("comma: the next C") << 0u << int(Qt::Key_Comma) << 60;
    QTest::newRow("slash: top of the lower row") << 0u << int(Qt::Key_Slash) << 64;
    QTest::newRow("Q: C of the upper row") << 0u << int(Qt::Key_Q) << 60;
    QTest::newRow("2: C sharp") << 0u << int(Qt::Key_2) << 61;
    QTest::newRow("Y without a keycode: A") << 0u << int(Qt::Key_Y) << 69;
    QTest::newRow("I: the next C") << 0u << int(Qt::Key_I) << 72;
    QTest::newRow("]: top of the upper row") << 0u << int(Qt::Key_BracketRight) << 79;
    // By place: a German keyboard's Y lies where a US keyboard has Z.
    QTest::newRow("US Z by keycode") << ScanZ << int(Qt::Key_Z) << 48;
    QTest::newRow("German Y by keycode") << ScanZ << int(Qt::Key_Y) << 48;
    QTest::newRow("German Z by keycode") << ScanY << int(Qt::Key_Z) << 69;
    QTest::newRow("Q by keycode, whatever the letter") << ScanQ << int(Qt::Key_A) << 60;
    QTest::newRow("comma by keycode") << ScanComma << int(Qt::Key_Comma) << 60;
  }
  void eachKeyPlaysItsNote() {
    QFETCH(quint32, scanCode);
    QFETCH(int, key);
    QFETCH(int, note);
    ComputerKeyboard keys;
    QCOMPARE(keys.press({scanCode, key}), std::optional<NoteNumber>(NoteNumber(note)));
    QCOMPARE(keys.release({scanCode, key}), std::optional<NoteNumber>(NoteNumber(note)));
    // And through the window, with the whole order of what is sent.
    WindowFixture f;
    f.activate();
    down(f, key, scanCode);
    QCOMPARE(f.take(), instrument + QStringList({on(note)}));
    up(f, key, scanCode);
    QCOMPARE(f.take(), QStringList({off(note)}));
  }

  // Every key by its place: the X11 keycode (as xev shows it) of the key, the letter a US
  // and a German layout give it, what a German keyboard prints on it, and the note it
  // plays from a fresh start. The row's name is what a US keyboard prints.
  void everyKeyPlaysByItsPlace_data() {
    QTest::addColumn<quint32>("keycode");
    QTest::addColumn<int>("usKey");
    QTest::addColumn<int>("germanKey");
    QTest::addColumn<QString>("germanCaption");
    QTest::addColumn<int>("note");
    // The lower row, from the key left of X.
    QTest::newRow("Z") << 52u << int(Qt::Key_Z) << int(Qt::Key_Y) << QString("Y") << 48;
    QTest::newRow("S") << 39u << int(Qt::Key_S) << int(Qt::Key_S) << QString("S") << 49;
    QTest::newRow("X") << 53u << int(Qt::Key_X) << int(Qt::Key_X) << QString("X") << 50;
    QTest::newRow("D") << 40u << int(Qt::Key_D) << int(Qt::Key_D) << QString("D") << 51;
    QTest::newRow("C") << 54u << int(Qt::Key_C) << int(Qt::Key_C) << QString("C") << 52;
    QTest::newRow("V") << 55u << int(Qt::Key_V) << int(Qt::Key_V) << QString("V") << 53;
    QTest::newRow("G") << 42u << int(Qt::Key_G) << int(Qt::Key_G) << QString("G") << 54;
    QTest::newRow("B") << 56u << int(Qt::Key_B) << int(Qt::Key_B) << QString("B") << 55;
    QTest::newRow("H") << 43u << int(Qt::Key_H) << int(Qt::Key_H) << QString("H") << 56;
    QTest::newRow("N") << 57u << int(Qt::Key_N) << int(Qt::Key_N) << QString("N") << 57;
    QTest::newRow("J") << 44u << int(Qt::Key_J) << int(Qt::Key_J) << QString("J") << 58;
    QTest::newRow("M") << 58u << int(Qt::Key_M) << int(Qt::Key_M) << QString("M") << 59;
    QTest::newRow(",") << 59u << int(Qt::Key_Comma) << int(Qt::Key_Comma) << QString(",") << 60;
    QTest::newRow("L") << 46u << int(Qt::Key_L) << int(Qt::Key_L) << QString("L") << 61;
    QTest::newRow(".") << 60u << int(Qt::Key_Period) << int(Qt::Key_Period) << QString(".") << 62;
    QTest::newRow(";") << 47u << int(Qt::Key_Semicolon) << int(Qt::Key_Odiaeresis) << QString("Ö")
                       << 63;
    QTest::newRow("/") << 61u << int(Qt::Key_Slash) << int(Qt::Key_Minus) << QString("-") << 64;
    // The upper row, from Q, with the digits above it.
    QTest::newRow("Q") << 24u << int(Qt::Key_Q) << int(Qt::Key_Q) << QString("Q") << 60;
    QTest::newRow("2") << 11u << int(Qt::Key_2) << int(Qt::Key_2) << QString("2") << 61;
    QTest::newRow("W") << 25u << int(Qt::Key_W) << int(Qt::Key_W) << QString("W") << 62;
    QTest::newRow("3") << 12u << int(Qt::Key_3) << int(Qt::Key_3) << QString("3") << 63;
    QTest::newRow("E") << 26u << int(Qt::Key_E) << int(Qt::Key_E) << QString("E") << 64;
    QTest::newRow("R") << 27u << int(Qt::Key_R) << int(Qt::Key_R) << QString("R") << 65;
    QTest::newRow("5") << 14u << int(Qt::Key_5) << int(Qt::Key_5) << QString("5") << 66;
    QTest::newRow("T") << 28u << int(Qt::Key_T) << int(Qt::Key_T) << QString("T") << 67;
    QTest::newRow("6") << 15u << int(Qt::Key_6) << int(Qt::Key_6) << QString("6") << 68;
    QTest::newRow("Y") << 29u << int(Qt::Key_Y) << int(Qt::Key_Z) << QString("Z") << 69;
    QTest::newRow("7") << 16u << int(Qt::Key_7) << int(Qt::Key_7) << QString("7") << 70;
    QTest::newRow("U") << 30u << int(Qt::Key_U) << int(Qt::Key_U) << QString("U") << 71;
    QTest::newRow("I") << 31u << int(Qt::Key_I) << int(Qt::Key_I) << QString("I") << 72;
    QTest::newRow("9") << 18u << int(Qt::Key_9) << int(Qt::Key_9) << QString("9") << 73;
    QTest::newRow("O") << 32u << int(Qt::Key_O) << int(Qt::Key_O) << QString("O") << 74;
    QTest::newRow("0") << 19u << int(Qt::Key_0) << int(Qt::Key_0) << QString("0") << 75;
    QTest::newRow("P") << 33u << int(Qt::Key_P) << int(Qt::Key_P) << QString("P") << 76;
    QTest::newRow("[") << 34u << int(Qt::Key_BracketLeft) << int(Qt::Key_Udiaeresis) << QString("Ü")
                       << 77;
    QTest::newRow("=") << 21u << int(Qt::Key_Equal) << int(Qt::Key_Dead_Acute) << QString("´")
                       << 78;
    QTest::newRow("]") << 35u << int(Qt::Key_BracketRight) << int(Qt::Key_Plus) << QString("+")
                       << 79;
  }
  void everyKeyPlaysByItsPlace() {
    QFETCH(quint32, keycode);
    QFETCH(int, usKey);
    QFETCH(int, germanKey);
    QFETCH(QString, germanCaption);
    QFETCH(int, note);
    WindowFixture f;
    f.activate();
    for (const int key : {usKey, germanKey}) {
      down(f, key, keycode);
      up(f, key, keycode);
      QCOMPARE(f.take(), instrument + QStringList({on(note), off(note)}));
    }
    // Without a keycode, the letter of a US layout stands in.
    ComputerKeyboard keys;
    QCOMPARE(keys.press({0, usKey}), std::optional<NoteNumber>(NoteNumber(note)));
    // What "Tastenbuchstaben" writes on the piano key, on a US and a German keyboard.
    const auto& places = ComputerKeyboard::places();
    const auto place = std::find_if(places.begin(), places.end(),
                                    [&](const auto& p) { return p.scanCode == keycode; });
    QVERIFY(place != places.end());
    QCOMPARE(QString::fromUtf8(place->caption.data(), qsizetype(place->caption.size())),
             QString::fromUtf8(QTest::currentDataTag()));
    QCOMPARE(QString::fromUtf8(place->germanCaption.data(), qsizetype(place->germanCaption.size())),
             germanCaption);
  }

  void keysThatPlayNothingAreLeftAlone() {
    for (int key : {int(Qt::Key_A), int(Qt::Key_1), int(Qt::Key_4), int(Qt::Key_K), int(Qt::Key_F1),
                    int(Qt::Key_Escape), int(Qt::Key_Space), int(Qt::Key_Left)})
      QVERIFY2(!ComputerKeyboard::offsetOf(byKey(key)) &&
                   ComputerKeyboard::octaveKey(byKey(key)) == ComputerKeyboard::Octave::None,
               qPrintable(QKeySequence(key).toString()));
  }

  // F2 and F3 move both rows by an octave, never past the keyboard's 36 to 96; a note
  // that would fall beyond 96 sounds nothing.
  void theOctaveMovesWithinTheKeyboard() {
    WindowFixture f;
    f.activate();
    for (int i = 0; i < 4; ++i)
      down(f, Qt::Key_F2);
    down(f, Qt::Key_Z);
    up(f, Qt::Key_Z);
    QCOMPARE(f.take(), instrument + QStringList({on(36), off(36)}));
    for (int i = 0; i < 8; ++i)
      down(f, Qt::Key_F3, i % 2 ? ScanF3 : 0);
    down(f, Qt::Key_Z);
    down(f, Qt::Key_Comma); // 96, the top key
    down(f, Qt::Key_L);     // 97: beyond the keyboard
    up(f, Qt::Key_L);
    up(f, Qt::Key_Comma);
    up(f, Qt::Key_Z);
    QCOMPARE(f.take(), instrument + QStringList({on(84)}) + instrument +
                           QStringList({on(96), off(96), off(84)}));
    down(f, Qt::Key_F2, ScanF2);
    down(f, Qt::Key_Z);
    up(f, Qt::Key_Z);
    QCOMPARE(f.take(), instrument + QStringList({on(72), off(72)}));
  }

  // A key held shows as a click shows, but as long as it is held; the release ends the
  // note the key started even when the octave moved meanwhile.
  void aHeldKeyShowsAndEndsAsItStarted() {
    WindowFixture f;
    f.activate();
    MainWindowProbe w = f.w();
    down(f, Qt::Key_Z);
    QCOMPARE(w.key(48)->brushColour(), QColor(Qt::blue));
    QCOMPARE(w.frequencyReadout()->text(), QString("131 Hz"));
    down(f, Qt::Key_F3);
    down(f, Qt::Key_S);
    QCOMPARE(w.key(61)->brushColour(), QColor(Qt::red));
    up(f, Qt::Key_Z);
    QCOMPARE(w.key(48)->brushColour(), QColor(Qt::white));
    up(f, Qt::Key_S);
    QCOMPARE(w.key(61)->brushColour(), QColor(Qt::black));
    QCOMPARE(f.take(), instrument + QStringList({on(48)}) + instrument +
                           QStringList({on(61), off(48), off(61)}));
  }

  // A chord, and one note held by two keys (comma and Q are both C): sent once, ended
  // when the last of them comes up.
  void chordsAndANoteHeldTwice() {
    WindowFixture f;
    f.activate();
    down(f, Qt::Key_Z);
    down(f, Qt::Key_C);
    down(f, Qt::Key_Comma);
    down(f, Qt::Key_Q);
    down(f, Qt::Key_Z); // already down
    QCOMPARE(f.take(), instrument + QStringList({on(48)}) + instrument + QStringList({on(52)}) +
                           instrument + QStringList({on(60)}));
    up(f, Qt::Key_Comma);
    QCOMPARE(f.take(), QStringList());
    QCOMPARE(f.w().key(60)->brushColour(), QColor(Qt::blue));
    up(f, Qt::Key_C);
    up(f, Qt::Key_Q);
    up(f, Qt::Key_Z);
    QCOMPARE(f.take(), QStringList({off(52), off(60), off(48)}));
  }

  // X11 repeats a held key as release and press pairs marked as repeats.
  void autoRepeatIsIgnored() {
    WindowFixture f;
    f.activate();
    const int list = f.w().melodyList()->itemIndex();
    down(f, Qt::Key_N);
    for (int i = 0; i < 3; ++i) {
      sendKey(f, QEvent::KeyRelease, Qt::Key_N, 0, true);
      sendKey(f, QEvent::KeyPress, Qt::Key_N, 0, true);
    }
    up(f, Qt::Key_N);
    QCOMPARE(f.take(), instrument + QStringList({on(57), off(57)}));
    QCOMPARE(f.w().melodyList()->itemIndex(), list);
  }

  // Letters with Ctrl, Alt or Shift are not notes; they go on as before.
  void aKeyWithAModifierPlaysNothing() {
    WindowFixture f;
    f.activate();
    for (Qt::KeyboardModifier modifier : {Qt::ControlModifier, Qt::AltModifier, Qt::ShiftModifier})
      sendKey(f, QEvent::KeyPress, Qt::Key_Z, 0, false, modifier);
    up(f, Qt::Key_Z);
    QCOMPARE(f.take(), QStringList());
  }

  // The letters reach whichever control has the focus, and none of them acts on it.
  void theLettersPlayWhicheverControlHasTheFocus() {
    WindowFixture f;
    f.activate();
    MainWindowProbe w = f.w();
    for (QWidget* control :
         {static_cast<QWidget*>(w.instrumentGroup()->button(0)),
          static_cast<QWidget*>(w.melodyList()), static_cast<QWidget*>(w.toneButton()),
          static_cast<QWidget*>(w.playStopButton()), static_cast<QWidget*>(w.volumeBar()),
          static_cast<QWidget*>(w.muteButton()), static_cast<QWidget*>(w.keyboard())}) {
      control->setFocus(Qt::TabFocusReason);
      const int melody = w.melodyList()->itemIndex();
      for (int key : {Qt::Key_M, Qt::Key_B, Qt::Key_H})
        down(f, key);
      for (int key : {Qt::Key_M, Qt::Key_B, Qt::Key_H})
        up(f, key);
      QCOMPARE(f.take(), instrument + QStringList({on(59)}) + instrument + QStringList({on(55)}) +
                             instrument + QStringList({on(56), off(59), off(55), off(56)}));
      QCOMPARE(QApplication::focusWidget(), control);
      QCOMPARE(w.melodyList()->itemIndex(), melody);
      QCOMPARE(w.volumeBar()->position(), 65535);
    }
  }

  // An edit field keeps its letters, read-only or not.
  void anEditFieldKeepsItsLetters() {
    WindowFixture f;
    f.activate();
    for (QWidget* edit : {f.w().frequencyEdit(), f.w().toneLengthEdit()}) {
      edit->setFocus(Qt::TabFocusReason);
      down(f, Qt::Key_Z);
      up(f, Qt::Key_Z);
      down(f, Qt::Key_F3);
      QCOMPARE(f.take(), QStringList());
    }
    f.w().muteButton()->setFocus(Qt::TabFocusReason);
    down(f, Qt::Key_Z);
    up(f, Qt::Key_Z);
    QCOMPARE(f.take(), instrument + QStringList({on(48), off(48)})); // no octave moved
  }

  // Every key the window already used does what it did.
  void theWindowsOwnKeysKeepTheirMeaning() {
    WindowFixture f;
    f.activate();
    MainWindowProbe w = f.w();
    // Space on a focused button clicks it and sounds no note.
    w.muteButton()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(w.muteButton(), Qt::Key_Space);
    QCOMPARE(f.take(), QStringList({"device-volume 0 0"}));
    QCOMPARE(w.volumeBar()->position(), 0);
    QTest::keyClick(w.muteButton(), Qt::Key_Space);
    f.take();
    // The arrows move the volume bar.
    w.volumeBar()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(w.volumeBar(), Qt::Key_Left);
    QVERIFY(w.volumeBar()->position() < 65535);
    f.take();
    // Left and Space on the focused keyboard: the mark moves, Space plays it for 800 ms.
    w.centreButton()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(w.centreButton(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), w.keyboard());
    f.take();
    QTest::keyClick(w.keyboard(), Qt::Key_Left);
    QTest::keyClick(w.keyboard(), Qt::Key_Space);
    QCOMPARE(f.take().mid(instrument.size()), QStringList({on(59), "sleep 800", off(59)}));
    // F1 opens the help, Esc still ends the program.
    QTest::keyClick(w.keyboard(), Qt::Key_F1);
    auto* help = f.window->findChild<QWidget*>("helpWindow");
    QVERIFY(help && help->isVisible());
    help->close();
    f.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
    QVERIFY(!application::quitRequested());
    QTest::keyClick(receiver(f), Qt::Key_Escape);
    QVERIFY(application::quitRequested());
    QCOMPARE(f.take(), QStringList());
  }

  // Once the window loses the focus, or is hidden, the keys' releases may go elsewhere:
  // every note still held ends then.
  void leavingTheWindowEndsEveryHeldNote() {
    WindowFixture f;
    f.activate();
    down(f, Qt::Key_Z);
    down(f, Qt::Key_X);
    f.take();
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    QCOMPARE(f.take(), QStringList({off(48), off(50)}));
    QCOMPARE(f.w().key(50)->brushColour(), QColor(Qt::white));
    // Released elsewhere: nothing more, and the same key plays again afterwards.
    up(f, Qt::Key_Z);
    f.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
    down(f, Qt::Key_Z);
    f.window->hide();
    QCOMPARE(f.take(), instrument + QStringList({on(48), off(48)}));
  }

  // An open popup menu takes the keys: a release there still ends the note, and the
  // letters typed there are the menu's.
  void aKeyLetGoOfWhileTheMenuIsOpenEndsItsNote() {
    WindowFixture f;
    f.activate();
    down(f, Qt::Key_Z);
    QMenu* menu = f.w().popupMenu()->menu();
    menu->popup(f.window->mapToGlobal(QPoint(20, 20)));
    QVERIFY(QTest::qWaitForWindowExposed(menu));
    QKeyEvent letGo(QEvent::KeyRelease, Qt::Key_Z, Qt::NoModifier);
    QApplication::sendEvent(menu, &letGo);
    QKeyEvent typed(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier);
    QApplication::sendEvent(menu, &typed);
    menu->hide();
    QCOMPARE(f.take(), instrument + QStringList({on(48), off(48)}));
    QCOMPARE(f.w().key(48)->brushColour(), QColor(Qt::white));
  }

  // A release that arrives while the note-on still pumps ends the note after it.
  void aReleaseQueuedBehindThePressComesAfterIt() {
    WindowFixture f;
    f.activate();
    QWidget* target = receiver(f);
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, Qt::Key_Z, Qt::NoModifier));
    QCoreApplication::postEvent(target,
                                new QKeyEvent(QEvent::KeyRelease, Qt::Key_Z, Qt::NoModifier));
    QCoreApplication::sendPostedEvents();
    QCOMPARE(f.take(), instrument + QStringList({on(48), off(48)}));
    QCOMPARE(f.w().key(48)->brushColour(), QColor(Qt::white));
    // Let go of and pressed again, all before the note-on: it stays held.
    for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease, QEvent::KeyPress})
      QCoreApplication::postEvent(target, new QKeyEvent(type, Qt::Key_Z, Qt::NoModifier));
    QCoreApplication::sendPostedEvents();
    QCOMPARE(f.take(), instrument + QStringList({on(48)}));
    QCOMPARE(f.w().key(48)->brushColour(), QColor(Qt::blue));
    up(f, Qt::Key_Z);
    QCOMPARE(f.take(), QStringList({off(48)}));
  }

  // "Tastenbuchstaben" writes on each key the computer key that plays it, for the octave
  // of the moment; off, the keyboard looks exactly as it did before.
  void theMenuWritesTheKeysLettersOnTheKeys() {
    WindowFixture f;
    f.activate();
    MainWindowProbe w = f.w();
    QAction* item = nullptr;
    for (QAction* a : w.popupMenu()->menu()->actions())
      if (a->text() == "Tastenbuchstaben")
        item = a;
    QVERIFY(item && item->isVisible() && item->isCheckable() && !item->isChecked());
    const QImage plain = w.keyboard()->grab().toImage();
    for (int note = LowestNote; note <= HighestNote; ++note)
      QCOMPARE(w.key(note)->caption(), QString());

    item->trigger();
    struct Case {
      int note;
      const char* caption;
    };
    const Case shown[] = {{47, ""},     {48, "Z"}, {49, "S"}, {59, "M"}, {60, "Q\n,"},
                          {64, "E\n/"}, {65, "R"}, {79, "]"}, {80, ""}};
    for (const Case& c : shown)
      QCOMPARE(w.key(c.note)->caption(), QString(c.caption));
    const QImage lettered = w.keyboard()->grab().toImage();
    QVERIFY(lettered != plain);
    // Only the keys with a letter changed.
    const QRect played = w.key(48)->geometry().united(w.key(79)->geometry());
    QCOMPARE(lettered.copy(0, 0, played.left(), lettered.height()),
             plain.copy(0, 0, played.left(), plain.height()));
    QCOMPARE(lettered.copy(played.right() + 1, 0, lettered.width(), lettered.height()),
             plain.copy(played.right() + 1, 0, plain.width(), plain.height()));
    item->trigger();
    QCOMPARE(w.keyboard()->grab().toImage(), plain);
    item->trigger();

    // The letters follow the octave, and take what a key typed (a German Y at Z's place).
    down(f, Qt::Key_F3);
    QCOMPARE(w.key(48)->caption(), QString());
    QCOMPARE(w.key(60)->caption(), QString("Z"));
    QKeyEvent german(QEvent::KeyPress, Qt::Key_Y, Qt::NoModifier, ScanZ, 0, 0, "y");
    QApplication::sendEvent(receiver(f), &german);
    up(f, Qt::Key_Y, ScanZ);
    QCOMPARE(w.key(60)->caption(), QString("Y"));
    down(f, Qt::Key_F2);
    QCOMPARE(f.take(), instrument + QStringList({on(60), off(60)}));

    item->trigger();
    QVERIFY(!item->isChecked());
    for (int note = LowestNote; note <= HighestNote; ++note)
      QCOMPARE(w.key(note)->caption(), QString());
  }

  // During a melody a key still sounds and lights, as a click does; the staff is the
  // melody's.
  void aKeyDuringAMelody() {
    WindowFixture f;
    f.activate();
    f.chooseMelody(0);
    f.take();
    QColor lit;
    f.waits.duringWait(1, [&] {
      down(f, Qt::Key_V);
      lit = f.w().key(53)->brushColour();
      up(f, Qt::Key_V);
    });
    f.click(f.w().playStopButton());
    const QStringList log = f.take();
    // Right after the melody's first note begins its wait.
    const qsizetype at = log.indexOf(QRegularExpression("sleep \\d+"));
    QVERIFY(at > 0 && log.at(at - 1).startsWith("msg 90"));
    QCOMPARE(log.mid(at + 1, instrument.size() + 2), instrument + QStringList({on(53), off(53)}));
    QCOMPARE(lit, QColor(Qt::blue));
  }
};

GUARDED_TEST_MAIN(ComputerKeyboardTest)

#include "test_computer_keyboard.moc"
