// The window without a mouse: every key and control found by name and role in the
// accessible tree, a key pressed through its accessible action, and the keyboard played
// from its focus with Left, Right and Space. Each way must sound exactly as a click does.
#include "platform/application.h"
#include "support/guarded_test_main.h"
#include "support/window_fixture.h"
#include "window/accessible_roles.h"
#include "window/assistance.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleWidget>
#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTest>

using namespace sonvirel;
using namespace sonvirel::test;

namespace {

// The whole tree below the window, depth first.
QList<QAccessibleInterface*> accessibleTree(QWidget& window) {
  QList<QAccessibleInterface*> found;
  QList<QAccessibleInterface*> pending{QAccessible::queryAccessibleInterface(&window)};
  while (!pending.isEmpty()) {
    QAccessibleInterface* node = pending.takeFirst();
    found << node;
    for (int i = node->childCount() - 1; i >= 0; --i)
      pending.prepend(node->child(i));
  }
  return found;
}

// Every interface with this name and role.
QList<QAccessibleInterface*> named(const QList<QAccessibleInterface*>& tree, const QString& name,
                                   QAccessible::Role role) {
  QList<QAccessibleInterface*> matches;
  for (QAccessibleInterface* node : tree)
    if (node->text(QAccessible::Name) == name && node->role() == role)
      matches << node;
  return matches;
}

QString hex(int note) { return QString("%1").arg(note, 2, 16, QChar('0')).toUpper(); }

// What a key press sends with the first instrument at full volume, centred.
QStringList keyPressLog(int note) {
  return InstrumentEntries() + QStringList({"msg 90 " + hex(note) + " 7F 00", "sleep 800",
                                            "msg 80 " + hex(note) + " 7F 00"});
}

// The log of a mouse press on the key, in a fresh program.
QStringList mousePressLog(int note) {
  WindowFixture f;
  f.activate();
  f.pressKey(note);
  return f.take();
}

void focusKeyboardByTab(WindowFixture& f) {
  f.w().centreButton()->setFocus(Qt::TabFocusReason);
  QTest::keyClick(f.w().centreButton(), Qt::Key_Tab);
}

QImage keyboardPicture(WindowFixture& f) { return f.w().keyboard()->grab().toImage(); }

} // namespace

class AccessibilityTest : public QObject {
  Q_OBJECT

private slots:
  // As the program's start does, before any widget.
  void initTestCase() { installAccessibleRoles(); }

  void everyControlIsFoundByItsNameAndRole() {
    struct Case {
      const char* name;
      QAccessible::Role role;
      const char* objectName;
    };
    const Case cases[] = {
        {"Gammaro", QAccessible::Window, "FMus"},
        {"Notensystem", QAccessible::Graphic, "i1"},
        {"Klaviatur", QAccessible::Grouping, "Piano"},
        {"Frequenz: 264 Hz", QAccessible::StaticText, "L89"},
        {"Notennamen", QAccessible::StaticText, "Label1"},
        {"Tastennummern", QAccessible::StaticText, "Label3"},
        {"Instrument", QAccessible::Grouping, "RadioGroup1"},
        {"Volume", QAccessible::StaticText, "Label4"},
        {"Lautstärke", QAccessible::Slider, "TrackBar1"},
        {"Balance", QAccessible::StaticText, "Label5"},
        {"Balance", QAccessible::Slider, "TrackBar2"},
        {"Stumm", QAccessible::Button, "Button1"},
        {"Balance Mitte", QAccessible::Button, "Button2"},
        {"Ton ausgeben", QAccessible::Button, "D9"},
        {"Ton (Hz)", QAccessible::StaticText, "L86"},
        {"Ton (Hz)", QAccessible::EditableText, "Edit1"},
        {"Ton (Hz) ändern", QAccessible::Grouping, "UpDown1"},
        {"Tonlänge", QAccessible::StaticText, "Label2"},
        {"Tonlänge (ms)", QAccessible::EditableText, "Edit2"},
        {"Tonlänge ändern", QAccessible::Grouping, "UpDown2"},
        {"Melodie spielen", QAccessible::Button, "D1"},
        {"Melodie", QAccessible::List, "LB3"},
    };
    WindowFixture f;
    f.activate();
    const QList<QAccessibleInterface*> tree = accessibleTree(*f.window);
    for (const Case& c : cases) {
      const QList<QAccessibleInterface*> found = named(tree, QString::fromUtf8(c.name), c.role);
      QVERIFY2(found.size() == 1, c.name);
      QCOMPARE(found[0]->object()->objectName(), QString(c.objectName));
    }
    // Each stepper's arrows, and the instruments by their captions.
    QCOMPARE(named(tree, QString::fromUtf8("Höher"), QAccessible::Button).size(), 2);
    QCOMPARE(named(tree, "Tiefer", QAccessible::Button).size(), 2);
    QCOMPARE(named(tree, "Klarinette", QAccessible::RadioButton).size(), 1);
    // Nothing read out that no one can reach: the devices are chosen in the menu.
    for (QAccessibleInterface* node : tree)
      QVERIFY2(node->role() != QAccessible::ComboBox, qPrintable(node->text(QAccessible::Name)));
  }

  // With a screen reader running, Qt makes a window's interface at its first caption,
  // before the roles are installed; the window must still read as a window.
  void aWindowMadePlainEarlyBecomesAWindow() {
    WindowFixture f;
    QAccessible::deleteAccessibleInterface(
        QAccessible::uniqueId(QAccessible::queryAccessibleInterface(f.window.get())));
    QAccessible::registerAccessibleInterface(new QAccessibleWidget(f.window.get()));
    QCOMPARE(QAccessible::queryAccessibleInterface(f.window.get())->role(), QAccessible::Client);
    addAssistance(
        {*f.window, *f.w().popupMenu()->item("Hilfe1"), *f.w().centreButton(), *f.w().keyboard()});
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(f.window.get());
    QCOMPARE(window->role(), QAccessible::Window);
    QCOMPARE(window->text(QAccessible::Name), QString("Gammaro"));
  }

  // A control a user can reach and hear is never silent: nothing is left without a name.
  void nothingVisibleIsNameless() {
    WindowFixture f;
    f.activate();
    const QList<QAccessible::Role> needNames = {QAccessible::Button,   QAccessible::RadioButton,
                                                QAccessible::Slider,   QAccessible::EditableText,
                                                QAccessible::List,     QAccessible::Graphic,
                                                QAccessible::Grouping, QAccessible::StaticText};
    for (QAccessibleInterface* node : accessibleTree(*f.window)) {
      if (node->state().invisible || !needNames.contains(node->role()))
        continue;
      QVERIFY2(!node->text(QAccessible::Name).trimmed().isEmpty(),
               qPrintable(node->object()->objectName()));
    }
  }

  void everyKeyIsAButtonNamedForItsNote() {
    struct Case {
      int note;
      const char* name;
    };
    const Case spotChecks[] = {{36, "C2 (36)"},   {37, "Cis2 (37)"}, {47, "H2 (47)"},
                               {59, "H3 (59)"},   {60, "C4 (60)"},   {61, "Cis4 (61)"},
                               {63, "Dis4 (63)"}, {66, "Fis4 (66)"}, {68, "Gis4 (68)"},
                               {70, "B4 (70)"},   {71, "H4 (71)"},   {96, "C7 (96)"}};
    WindowFixture f;
    const QList<QAccessibleInterface*> tree = accessibleTree(*f.window);
    for (const Case& c : spotChecks) {
      const QList<QAccessibleInterface*> found = named(tree, c.name, QAccessible::Button);
      QCOMPARE(found.size(), 1);
      QCOMPARE(found[0]->object(), f.w().key(c.note));
    }
    QSet<QString> names;
    for (int note = LowestNote; note <= HighestNote; ++note) {
      QAccessibleInterface* key = QAccessible::queryAccessibleInterface(f.w().key(note));
      QCOMPARE(key->role(), QAccessible::Button);
      QVERIFY(key->text(QAccessible::Name).endsWith(QString(" (%1)").arg(note)));
      QVERIFY(!key->text(QAccessible::Description).isEmpty());
      QVERIFY(key->actionInterface());
      QCOMPARE(key->actionInterface()->actionNames(),
               QStringList({QAccessibleActionInterface::pressAction()}));
      QVERIFY(tree.contains(key));
      names << key->text(QAccessible::Name);
    }
    QCOMPARE(names.size(), 61);
  }

  void thePressActionSoundsAsAMousePress() {
    for (int note : {36, 60, 61, 96}) {
      WindowFixture f;
      f.activate();
      QAccessibleInterface* key = QAccessible::queryAccessibleInterface(f.w().key(note));
      key->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
      const QStringList log = f.take();
      QCOMPARE(log, mousePressLog(note));
      QCOMPARE(log, keyPressLog(note));
      QVERIFY(f.errors.isEmpty());
    }
  }

  // The reading is heard with its caption, and follows the note. (Offscreen, Qt sends
  // no accessibility events, so the change notice itself is not seen here.)
  void theReadoutsNameCarriesTheReading() {
    WindowFixture f;
    f.activate();
    QAccessibleInterface* readout = QAccessible::queryAccessibleInterface(f.w().frequencyReadout());
    QCOMPARE(readout->text(QAccessible::Name), QString("Frequenz: 264 Hz"));
    f.pressKey(96);
    QCOMPARE(readout->text(QAccessible::Name), QString("Frequenz: 2093 Hz"));
    QCOMPARE(readout->text(QAccessible::Description),
             QString("Die Frequenz des zuletzt gespielten Tons"));
  }

  void tabReachesTheKeyboardLastAndGoesOnAsBefore() {
    WindowFixture f;
    f.activate();
    f.w().centreButton()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(f.w().centreButton(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), f.w().keyboard());
    QTest::keyClick(f.w().keyboard(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), f.w().instrumentGroup()->button(0));
    QTest::keyClick(f.w().instrumentGroup()->button(0), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), f.w().keyboard());
    QCOMPARE(f.take(), QStringList());
  }

  // From the first focus on middle C: each row's moves, then Space.
  void spaceSoundsTheMarkedKeyAsAClick_data() {
    QTest::addColumn<QList<int>>("moves");
    QTest::addColumn<int>("note");
    QTest::newRow("middle C first") << QList<int>{} << 60;
    QTest::newRow("right") << QList<int>{Qt::Key_Right} << 61;
    QTest::newRow("right, right, left")
        << QList<int>{Qt::Key_Right, Qt::Key_Right, Qt::Key_Left} << 61;
    QTest::newRow("left onto a black key") << QList<int>{Qt::Key_Left, Qt::Key_Left} << 58;
    QTest::newRow("stops at the bottom") << QList<int>(30, Qt::Key_Left) << 36;
    QTest::newRow("stops at the top") << QList<int>(40, Qt::Key_Right) << 96;
  }
  void spaceSoundsTheMarkedKeyAsAClick() {
    QFETCH(QList<int>, moves);
    QFETCH(int, note);
    WindowFixture f;
    f.activate();
    focusKeyboardByTab(f);
    for (int key : moves)
      QTest::keyClick(f.w().keyboard(), static_cast<Qt::Key>(key));
    QCOMPARE(f.take(), QStringList()); // moving sounds nothing
    QCOMPARE(f.w().keyboard()->focusedNote(), note);
    QVERIFY(f.w().key(note)->focusMarked());
    QTest::keyClick(f.w().keyboard(), Qt::Key_Space);
    QCOMPARE(QApplication::focusWidget(), f.w().keyboard());
    const QStringList log = f.take();
    QCOMPARE(log, mousePressLog(note));
    QCOMPARE(log, keyPressLog(note));
  }

  void aHeldSpaceIsOnePress() {
    WindowFixture f;
    f.activate();
    focusKeyboardByTab(f);
    QTest::keyPress(f.w().keyboard(), Qt::Key_Space);
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ", true);
    QApplication::sendEvent(f.w().keyboard(), &repeat);
    QApplication::sendEvent(f.w().keyboard(), &repeat);
    QTest::keyRelease(f.w().keyboard(), Qt::Key_Space);
    QCOMPARE(f.take(), keyPressLog(60));
  }

  // A screen reader asks the keyboard for its focused child: the marked key.
  void theMarkedKeyIsTheFocusForAssistiveTools() {
    WindowFixture f;
    f.activate();
    QAccessibleInterface* panel = QAccessible::queryAccessibleInterface(f.w().keyboard());
    QCOMPARE(panel->focusChild(), nullptr);
    focusKeyboardByTab(f);
    QTest::keyClick(f.w().keyboard(), Qt::Key_Right);
    QCOMPARE(panel->focusChild()->object(), f.w().key(61));
    QVERIFY(panel->focusChild()->state().focused);
    QVERIFY(!QAccessible::queryAccessibleInterface(f.w().key(60))->state().focused);
    QTest::keyClick(f.w().keyboard(), Qt::Key_Tab);
    QCOMPARE(panel->focusChild(), nullptr);
    QVERIFY(!QAccessible::queryAccessibleInterface(f.w().key(61))->state().focused);
  }

  // Without the focus the keyboard looks as it always has, so pictures of the window stay
  // the same; a click on a key leaves the focus where it was.
  void theMarkShowsOnlyWhileTheKeyboardHasTheFocus() {
    WindowFixture f;
    f.activate();
    QWidget* focusBefore = QApplication::focusWidget();
    f.pressKey(60);
    QCOMPARE(QApplication::focusWidget(), focusBefore);
    const QImage before = keyboardPicture(f); // with the reading of that note

    focusKeyboardByTab(f);
    const QImage marked = keyboardPicture(f);
    const QRect middleC = f.w().key(60)->geometry();
    QVERIFY(marked.copy(middleC) != before.copy(middleC));
    // Only the marked key changed.
    QImage outside = marked;
    QImage outsideBefore = before;
    for (QImage* image : {&outside, &outsideBefore}) {
      QPainter p(image);
      p.fillRect(middleC, Qt::green);
    }
    QCOMPARE(outside, outsideBefore);

    QTest::keyClick(f.w().keyboard(), Qt::Key_Tab);
    QCOMPARE(keyboardPicture(f), before);
  }

  void escapeAndF1KeepTheirMeaningOnTheKeyboard() {
    WindowFixture f;
    f.activate();
    focusKeyboardByTab(f);
    application::forgetQuitRequest();
    QTest::keyClick(f.w().keyboard(), Qt::Key_Escape);
    QVERIFY(application::quitRequested());
    application::forgetQuitRequest();
    QTest::keyClick(f.w().keyboard(), Qt::Key_F1);
    auto* help = f.window->findChild<QWidget*>("helpWindow");
    QVERIFY(help && help->isVisible());
    QVERIFY(!application::quitRequested());
    QCOMPARE(f.take(), QStringList());
  }
};

GUARDED_TEST_MAIN(AccessibilityTest)

#include "test_accessibility.moc"
