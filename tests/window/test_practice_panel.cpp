// The "Üben" panel on its own, told a piece by a subject that logs what it is handed:
// the fields show the choice in effect, "Übernehmen" hands over the choice the fields
// make and keeps it for the piece, a refused one is reported and the previous stays,
// and every control is named and reached by Tab.
#include "platform/application.h"
#include "support/guarded_test_main.h"
#include "support/window_fixture.h"
#include "window/accessible_roles.h"
#include "window/practice_memory.h"
#include "window/practice_panel.h"

#include <QAccessible>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

using namespace sonvirel;
using namespace sonvirel::test;

// Runs the real panel against a fake subject and a practice file in a temporary folder. A test
// finds controls by object name, sets them and clicks the apply button; the subject logs the
// choice it is handed, and errors land in the same log, so take() gives both in the order they
// happened. Choices are compared as the text described() makes of them, whether they come from the
// fields, the subject or the file. The subject's members are public, so a test can change the
// piece or the choice in effect and then have the panel or recallPractice() read them.
Q_DECLARE_METATYPE(sonvirel::PracticeChoice)

namespace {

// Parts that are off are left out: the default choice reads "tempo 100 waiting right", and
// loopWithCountIn() reads "tempo 50 loop 5-8 count-in waiting right". The track name appears only
// when the hand is Track, so a leftover name does not count as a difference. A new field has to be
// added here, or the tests cannot see it.
QString described(const PracticeChoice& c) {
  // Indexed by the value of Hand, so the order here must be that of the enum.
  const char* hands[] = {"right", "left", "both", "track"};
  QString text = QString("tempo %1").arg(c.tempoPercent);
  if (c.loop)
    text += QString(" loop %1-%2").arg(c.loop->from).arg(c.loop->to);
  if (c.countIn)
    text += " count-in";
  if (c.metronome)
    text += " metronome";
  text += c.way == PracticeChoice::Way::InTime ? " in-time" : " waiting";
  text += QString(" ") + hands[static_cast<int>(c.hand)];
  if (c.hand == PracticeChoice::Hand::Track)
    text += " \"" + QString::fromStdString(c.track) + "\"";
  if (c.silentRest)
    text += " silent-rest";
  if (!c.pupil.empty())
    text += " pupil " + QString::fromStdString(c.pupil);
  return text;
}

// Bars 1 to 16, two tracks; refuses what lies outside them as the core does, with its
// own words, so that the test sees which reason reached the box.
class FakeSubject final : public PracticeSubject {
public:
  explicit FakeSubject(CallLog& log) : log_(log) {}
  PracticePiece piece() override { return thePiece; }
  PracticeChoice choice() override { return inEffect; }
  // Logs before it checks, so a refused attempt is in the log as well. The choice in effect is
  // replaced only after all checks have passed.
  std::optional<PracticeRefusal> choose(const PracticeChoice& c) override {
    log_.add("choose " + described(c));
    // The range is checked before the order, so each loop has one definite reason: 15 to 17 is
    // "outside", while 8 to 5 lies within 1 to 16 and gets as far as "reversed".
    if (c.loop && (c.loop->from < thePiece.firstBar || c.loop->to > thePiece.lastBar))
      return PracticeRefusal{"outside", "-"};
    if (c.loop && c.loop->from > c.loop->to)
      return PracticeRefusal{"reversed", "-"};
    if (c.hand == PracticeChoice::Hand::Track &&
        std::find(thePiece.tracks.begin(), thePiece.tracks.end(), c.track) == thePiece.tracks.end())
      return PracticeRefusal{"no such track", "-"};
    inEffect = c;
    return std::nullopt;
  }
  bool playsAlong() override { return along; }
  // Only a change is logged. Applying the panel with playing along left as it was adds no line,
  // and the tests can expect the "choose" line alone.
  void playAlong(bool on) override {
    if (on != along)
      log_.add(on ? "play along" : "play alone");
    along = on;
  }
  // Taken from the choice in effect, with 120 beats as the piece's own tempo: at 90 % it gives
  // 108. Fields changed but not yet applied have no influence on it.
  PracticeSpeed speed() override {
    return {120.0 * inEffect.tempoPercent / 100, inEffect.tempoPercent};
  }

  // The key under which the choice is kept, the title, the first and last bar, and the track
  // names.
  PracticePiece thePiece{"file:/songs/minuet.mid", "Menuett G-Dur", 1, 16, {"Rechts", "Links"}};
  PracticeChoice inEffect;
  bool along = true;

private:
  CallLog& log_;
};

// Members are made in the order they are declared, and that order matters: subject takes a
// reference to the log in f, and memory takes its path from dir.
struct PanelFixture {
  PanelFixture() : memory(dir.filePath("practice.json")) {
    f.activate();
    // The quit request belongs to the whole program, not to this fixture; clearing it lets the
    // Escape test judge its own key press only.
    application::forgetQuitRequest();
  }
  PracticePanel& open() { return PracticePanel::showFor(*f.window, subject, memory); }
  // In the panel as it is, opened the first time.
  template <typename Control> Control* control(const char* name) {
    // A panel that exists is searched as it stands, without being shown again, so looking up one
    // control does not disturb what a test has set in another.
    PracticePanel* panel = PracticePanel::of(*f.window);
    Control* found = (panel ? *panel : open()).findChild<Control*>(name);
    // Stops the run with the missing name; callers use the pointer without checking it.
    if (!found)
      qFatal("no %s in the panel", name);
    return found;
  }
  void apply() { f.click(control<QPushButton>("practiceApply")); }

  WindowFixture f;
  FakeSubject subject{f.log};
  QTemporaryDir dir;
  PracticeMemory memory;
};

PracticeChoice loopWithCountIn() {
  PracticeChoice c;
  c.tempoPercent = 50;
  c.loop = PracticeChoice::BarRange{5, 8};
  c.countIn = true;
  return c;
}

PracticeChoice leftHandInTime() {
  PracticeChoice c;
  c.way = PracticeChoice::Way::InTime;
  c.hand = PracticeChoice::Hand::Left;
  c.metronome = true;
  c.tempoPercent = 175;
  c.pupil = "Jonas";
  return c;
}

// 25 is the lowest tempo the spin box takes, and "Links" is the second of the fake subject's
// tracks, so this choice can be both shown and accepted.
PracticeChoice trackSilentRest() {
  PracticeChoice c;
  c.hand = PracticeChoice::Hand::Track;
  c.track = "Links";
  c.silentRest = true;
  c.tempoPercent = 25;
  return c;
}

} // namespace

class PracticePanelTest : public QObject {
  Q_OBJECT

private slots:
  // As the program does, before any widget: Qt keeps the first interface it makes.
  void initTestCase() { installAccessibleRoles(); }

  // Between them the rows use each optional part that described() can write, and the first row has
  // none of them.
  void choices_data() {
    QTest::addColumn<PracticeChoice>("choice");
    QTest::newRow("the first choice") << PracticeChoice{};
    QTest::newRow("bars 5 to 8 at half speed, counted in") << loopWithCountIn();
    QTest::newRow("the left hand in time, with metronome and a name") << leftHandInTime();
    QTest::newRow("a track by name, the rest silent, slowest") << trackSilentRest();
  }
  // What the panel shows is what it hands back: nothing is lost between the two.
  void choices() {
    QFETCH(PracticeChoice, choice);
    PanelFixture p;
    // Set before the panel is first opened, because the fields are filled from the choice in
    // effect.
    p.subject.inEffect = choice;
    PracticePanel& panel = p.open();
    QCOMPARE(panel.windowTitle(), QStringLiteral("Sonvirel – Üben"));
    QVERIFY(panel.isWindow());
    QCOMPARE(described(panel.fieldsChoice()), described(choice));
    p.apply();
    // Exactly one line: applying hands the choice over once and does not switch playing along.
    QCOMPARE(p.f.take(), QStringList{"choose " + described(choice)});
    QVERIFY(p.f.errors.isEmpty());
    const std::optional<PracticeChoice> kept = p.memory.recall(p.subject.thePiece.key);
    QVERIFY(kept);
    QCOMPARE(described(*kept), described(choice));
  }

  void thePieceItsBarsAndTracksAreShown() {
    PanelFixture p;
    QCOMPARE(p.control<QLabel>("practicePiece")->text(),
             QStringLiteral("„Menuett G-Dur“, Takt 1 bis 16"));
    QComboBox* part = p.control<QComboBox>("practicePart");
    QStringList parts;
    for (int i = 0; i < part->count(); ++i)
      parts << part->itemText(i);
    // Three fixed entries come first, then the tracks in the piece's order, so the first track is
    // at index 3.
    QCOMPARE(parts, QStringList({"Rechte Hand", "Linke Hand", QStringLiteral("Beide Hände"),
                                 QStringLiteral("Spur „Rechts“"), QStringLiteral("Spur „Links“")}));
    // Bars the loop is first offered, and they stay off until it is on.
    QVERIFY(!p.control<QCheckBox>("practiceLoop")->isChecked());
    QVERIFY(!p.control<QSpinBox>("practiceLoopFrom")->isEnabled());
    QCOMPARE(p.control<QSpinBox>("practiceLoopFrom")->value(), 1);
    // The first offer is bars 1 to 4. In a shorter piece it stops at the last bar: with bars 0 to
    // 2, below, the end is 2.
    QCOMPARE(p.control<QSpinBox>("practiceLoopTo")->value(), 4);

    // Another piece chosen while the panel is open.
    p.subject.thePiece = {"melody:Für Elise", "Für Elise", 0, 2, {}};
    // open() returns the panel already there, and showPiece() makes it read the piece from the
    // subject again.
    p.open().showPiece();
    QCOMPARE(p.control<QLabel>("practicePiece")->text(),
             QStringLiteral("„Für Elise“, Takt 0 bis 2"));
    QCOMPARE(p.control<QComboBox>("practicePart")->count(), 3);
    QCOMPARE(p.control<QSpinBox>("practiceLoopTo")->value(), 2);

    // A last bar below the first, 0 against 1, stands for a piece without bars: the label says so
    // and the loop cannot be switched on.
    p.subject.thePiece = {"file:/x.txt", "Skript", 1, 0, {}};
    p.open().showPiece();
    QVERIFY(p.control<QLabel>("practicePiece")->text().contains("ohne Takte"));
    QVERIFY(!p.control<QCheckBox>("practiceLoop")->isEnabled());
  }

  // A file may name its piece and tracks at any length: the panel still fits a screen,
  // and the track is still chosen by its whole name.
  void longNamesFromAFileAreCutToFit() {
    PanelFixture p;
    const std::string longName(2000, 'x');
    p.subject.thePiece = {"file:/long.mid", longName, 1, 16, {longName, "Links"}};
    PracticePanel& panel = p.open();
    // Gives the panel the size its contents ask for, which 2000 letters in a label or list entry
    // would stretch far beyond a screen.
    panel.adjustSize();
    QVERIFY2(panel.width() < 900, qPrintable(QString::number(panel.width())));
    QComboBox* part = p.control<QComboBox>("practicePart");
    QVERIFY(part->itemText(3).size() < 80);
    part->setCurrentIndex(3);
    // The entry shows a shortened name, so the choice must not be read from the entry's text: the
    // subject knows the track only by its full name.
    QCOMPARE(panel.fieldsChoice().track, longName);
  }

  // The speed comes from the subject, for the choice in effect.
  void theSpeedIsTheOneInEffect() {
    PanelFixture p;
    QLabel* speed = p.control<QLabel>("practiceSpeed");
    QCOMPARE(speed->text(),
             QStringLiteral("Jetzt: 120 Schläge pro Minute, 100 % des eigenen Tempos"));
    QSpinBox* tempo = p.control<QSpinBox>("practiceTempo");
    QCOMPARE(tempo->minimum(), 25);
    QCOMPARE(tempo->maximum(), 200);
    // Two steps take the field from 100 to 90. The readout stays at 120 until the choice is
    // applied and then shows 120 * 90 / 100 = 108.
    QTest::keyClick(tempo, Qt::Key_Down); // steps of 5
    QTest::keyClick(tempo, Qt::Key_Down);
    QCOMPARE(p.f.take(), QStringList()); // nothing chosen before "Übernehmen"
    QVERIFY(speed->text().startsWith(QStringLiteral("Jetzt: 120 ")));
    p.apply();
    QCOMPARE(p.f.take(), QStringList{"choose tempo 90 waiting right"});
    QCOMPARE(speed->text(),
             QStringLiteral("Jetzt: 108 Schläge pro Minute, 90 % des eigenen Tempos"));
  }

  void aRefusedChoiceIsReportedAndThePreviousStays_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("reason");
    // Both bars are in the piece here and only their order is wrong; each of the other rows has
    // exactly one bar outside.
    QTest::newRow("reversed") << 8 << 5 << "reversed";
    QTest::newRow("beyond the last bar") << 15 << 17 << "outside";
    QTest::newRow("before the first") << 0 << 3 << "outside";
  }
  void aRefusedChoiceIsReportedAndThePreviousStays() {
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QString, reason);
    PanelFixture p;
    p.subject.inEffect = leftHandInTime();
    p.open();
    p.control<QCheckBox>("practiceLoop")->setChecked(true);
    // The spin boxes have to take bars the piece does not have: if they held 0 or 17 back at the
    // limits, the logged choice would differ from the one expected below.
    p.control<QSpinBox>("practiceLoopFrom")->setValue(from);
    p.control<QSpinBox>("practiceLoopTo")->setValue(to);
    p.control<QSpinBox>("practiceTempo")->setValue(60);
    p.apply();
    // The fields not touched still hold the previous choice, so the attempt is that choice with a
    // new tempo and loop.
    PracticeChoice tried = leftHandInTime();
    tried.tempoPercent = 60;
    tried.loop = PracticeChoice::BarRange{from, to};
    QCOMPARE(p.f.take(), QStringList({"choose " + described(tried), "error " + reason}));
    QCOMPARE(described(p.subject.inEffect), described(leftHandInTime()));
    // The fields go back to the choice in effect instead of showing the refused one, and nothing
    // is written for the piece.
    QCOMPARE(described(p.open().fieldsChoice()), described(leftHandInTime()));
    QVERIFY(!p.memory.recall(p.subject.thePiece.key));
  }

  // Kept for a file that had a track by that name: the list cannot show it, the
  // subject refuses it by name.
  void aRememberedTrackThatIsNotThereIsRefused() {
    PanelFixture p;
    PracticeChoice gone = trackSilentRest();
    gone.track = "Bass";
    p.memory.remember(p.subject.thePiece.key, gone);
    // The kept choice is tried first; once it is refused, the default is chosen in its place. The
    // log holds two "choose" lines and no error, so the user is not bothered with it.
    recallPractice(p.subject, p.memory);
    QCOMPARE(p.f.take(),
             QStringList({"choose " + described(gone), "choose tempo 100 waiting right"}));
    QCOMPARE(described(p.subject.inEffect), described(PracticeChoice{}));
  }

  void choosingAPieceRecallsItsChoiceOrStartsAfreshWithThePupil() {
    PanelFixture p;
    p.memory.remember(p.subject.thePiece.key, loopWithCountIn());
    recallPractice(p.subject, p.memory);
    QCOMPARE(described(p.subject.inEffect), described(loopWithCountIn()));

    // The name now in effect differs from the one kept, and the new key has nothing kept. Only the
    // name is carried over; the tempo, loop and count-in of the piece before are dropped.
    p.subject.inEffect.pupil = "Mia";
    p.subject.thePiece.key = "melody:Yesterday";
    recallPractice(p.subject, p.memory);
    PracticeChoice afresh;
    afresh.pupil = "Mia";
    QCOMPARE(described(p.subject.inEffect), described(afresh));
  }

  void escapeClosesOnlyThePanel() {
    PanelFixture p;
    PracticePanel& panel = p.open();
    // Sent to a field, not to the panel, so the key also has to get past the spin box. The main
    // window stays open and no quit is requested.
    QTest::keyClick(p.control<QSpinBox>("practiceTempo"), Qt::Key_Escape);
    QVERIFY(!panel.isVisible());
    QVERIFY(p.f.window->isVisible());
    QVERIFY(!application::quitRequested());
    QCOMPARE(&p.open(), &panel); // the same one again
    QVERIFY(panel.isVisible());
    QCOMPARE(p.f.take(), QStringList());
  }

  // Enter in a field is "Übernehmen".
  void enterApplies() {
    PanelFixture p;
    QSpinBox* tempo = p.control<QSpinBox>("practiceTempo");
    tempo->setValue(80);
    QTest::keyClick(tempo, Qt::Key_Return);
    QCOMPARE(p.f.take(), QStringList{"choose tempo 80 waiting right"});
  }

  void tabGoesDownThePanelAndEveryControlIsNamed() {
    PanelFixture p;
    PracticePanel& panel = p.open();
    // The window system activates a window in its own time, and the focus can be asked for only
    // once the panel is the active one.
    QVERIFY(QTest::qWaitFor([&] { return QApplication::activeWindow() == &panel; }));
    QCOMPARE(QApplication::focusWidget()->objectName(), QString("practiceTempo"));
    // Tab passes over disabled controls, and the two bar fields are disabled while the loop is
    // off: without this they would be missing from the list.
    p.control<QCheckBox>("practiceLoop")->setChecked(true);
    // The walk starts at the name field, the first in the Tab order, although the panel opens with
    // the focus on the tempo.
    p.control<QLineEdit>("practicePupil")->setFocus();
    QStringList names;
    QList<QAccessible::Role> roles;
    // One round for each of the 13 names expected below; the key press at the end of a round moves
    // the focus on to the next control.
    for (int i = 0; i < 13; ++i) {
      QWidget* focus = QApplication::focusWidget();
      QAccessibleInterface* a = QAccessible::queryAccessibleInterface(focus);
      roles << a->role();
      // On Linux a combo box reads its entry as its name; its label comes as a relation.
      if (a->role() == QAccessible::ComboBox) {
        QCOMPARE(a->text(QAccessible::Name), QString("Rechte Hand"));
        QVERIFY(!a->relations(QAccessible::Label).isEmpty());
        names << focus->accessibleName();
      } else {
        names << a->text(QAccessible::Name);
      }
      QTest::keyClick(focus, Qt::Key_Tab);
    }
    QCOMPARE(names, QStringList({"Name", "Tempo in Prozent", "Schleife", "Schleife von Takt",
                                 "Schleife bis Takt", QStringLiteral("Einzählen"), "Metronom",
                                 QStringLiteral("Stimme des Schülers"), "Den Rest nicht spielen",
                                 "Mitspielen", "Warten", QStringLiteral("Übernehmen"),
                                 QStringLiteral("Schließen")}));
    using R = QAccessible::Role;
    QCOMPARE(roles, QList<R>({R::EditableText, R::SpinBox, R::CheckBox, R::SpinBox, R::SpinBox,
                              R::CheckBox, R::CheckBox, R::ComboBox, R::CheckBox, R::CheckBox,
                              R::RadioButton, R::Button, R::Button}));
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&panel);
    QCOMPARE(window->role(), QAccessible::Window);
    // The name read out for the window is the short one, without the program's name that stands in
    // its title.
    QCOMPARE(window->text(QAccessible::Name), QStringLiteral("Üben"));
  }
};

GUARDED_TEST_MAIN(PracticePanelTest)

#include "test_practice_panel.moc"
