// The control behaviours the handlers rely on: which change raises which event.
#include "support/guarded_test_main.h"
#include "window/toolkit/number_stepper.h"
#include "window/toolkit/radio_group.h"
#include "window/toolkit/track_bar.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QLocale>
#include <QTest>

using namespace sonvirel;

// Exercises the controls alone, without a main window or core, by recording into a list what each
// callback reports. The track bar raises its callback for changes made in code as well as by the
// user, while the radio group stays silent unless the user clicks. The stepper is checked through
// the line edit it is tied to, in both its number and its text. Callbacks are attached after
// construction, so the lists hold nothing from the initial values.
class ControlsTest : public QObject {
  Q_OBJECT

private slots:
  void trackBarSetInCodeClampsAndRaisesOnlyOnChange_data() {
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("set");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("changes");
    QTest::newRow("moves") << 32000 << 65535 << 65535 << 1;
    QTest::newRow("same") << 65535 << 65535 << 65535 << 0;
    QTest::newRow("above max") << 100 << 70000 << 65535 << 1;
    QTest::newRow("below min") << 100 << -5 << 0 << 1;
    // The comparison comes after the clamping: 99999 becomes 65535, which is where the bar already
    // stands, so nothing is raised.
    QTest::newRow("clamped to where it is") << 65535 << 99999 << 65535 << 0;
  }
  void trackBarSetInCodeClampsAndRaisesOnlyOnChange() {
    QFETCH(int, start);
    QFETCH(int, set);
    QTest::qWait(0);
    TrackBar bar(nullptr, 0, 65535, start, 2500);
    QList<int> seen;
    bar.onChange = [&] { seen << bar.position(); };
    bar.setPosition(set);
    QFETCH(int, position);
    QFETCH(int, changes);
    QCOMPARE(bar.position(), position);
    QCOMPARE(seen.size(), changes);
  }

  // A drag raises one notification for each move that shifts the bar and one more on release, even
  // though the release changes nothing.
  void trackBarDragRaisesEveryNotificationAndTheUnchangedEnd() {
    QWidget top;
    auto* bar = new TrackBar(&top, 0, 65535, 32768, 2500);
    bar->setGeometry(0, 0, 117, 30);
    top.show();
    QVERIFY(QTest::qWaitForWindowExposed(&top));
    QList<int> seen;
    bar->onChange = [&] { seen << bar->position(); };
    // At 32768 of 65535 the handle stands in the middle of the bar, so a press at the centre grabs
    // it.
    const QPoint handle = bar->rect().center();
    QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, handle);
    QTest::mouseMove(bar, handle + QPoint(20, 0));
    QTest::mouseMove(bar, handle + QPoint(20, 0)); // no movement: no notification from Qt
    QTest::mouseMove(bar, handle + QPoint(-10, 0));
    QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, handle + QPoint(-10, 0));
    // Two moves and the release make three.
    QVERIFY2(seen.size() >= 3, qPrintable(QString::number(seen.size())));
    // The last notification is the end of the drag, at the position the drag left.
    QCOMPARE(seen.last(), seen[seen.size() - 2]);
    QCOMPARE(seen.last(), bar->position());
    // The drag ended 10 pixels left of where it began, so the value must lie below the start.
    QVERIFY(bar->position() < 32768);
  }

  void trackBarKeysRaiseTheStepAndTheEnd() {
    QWidget top;
    auto* bar = new TrackBar(&top, 0, 131070, 65535, 2500);
    top.show();
    QVERIFY(QTest::qWaitForWindowExposed(&top));
    QList<int> seen;
    bar->onChange = [&] { seen << bar->position(); };
    QTest::keyClick(bar, Qt::Key_PageUp);
    QTest::keyClick(bar, Qt::Key_Right);
    // Page Up adds the page step, 65535 + 2500 = 68035, and Right adds 1. Each value appears
    // twice, once for the step and once for the end of the key action.
    QCOMPARE(seen, QList<int>({68035, 68035, 68036, 68036}));
  }

  void radioGroupRaisesOnlyForTheUser() {
    RadioGroup group(nullptr, "Instrument", {"A", "B", "C", "D"}, 2);
    group.resize(200, 100);
    group.setItemIndex(0);
    QList<int> seen;
    group.onClick = [&] { seen << group.itemIndex(); };
    group.setItemIndex(0);
    group.setItemIndex(2);
    // An index of -1 leaves no option chosen, and this too is silent.
    group.setItemIndex(-1);
    QCOMPARE(group.itemIndex(), -1);
    QVERIFY(seen.isEmpty());
    group.show();
    QVERIFY(QTest::qWaitForWindowExposed(&group));
    // The click goes near the left edge at half height, where the round indicator is drawn.
    QTest::mouseClick(group.button(3), Qt::LeftButton, Qt::NoModifier,
                      QPoint(8, group.button(3)->height() / 2));
    QCOMPARE(seen, QList<int>({3}));
    // Filled down each column first: D is below C, in the second column.
    QCOMPARE(group.button(3)->x(), group.button(2)->x());
    // Four options in two columns give A and B on the left, C and D on the right.
    QVERIFY(group.button(2)->x() > group.button(1)->x());
  }

  void upDownStepsWithinItsRangeAndWritesTheEdit_data() {
    QTest::addColumn<bool>("thousands");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("steps");
    QTest::addColumn<int>("position");
    QTest::newRow("up") << false << 720 << 2 << 800;
    // The first step reaches 1200 and the other two leave it there.
    QTest::newRow("stops at max") << false << 1160 << 3 << 1200;
    QTest::newRow("stops at min") << false << 440 << -3 << 400;
    QTest::newRow("grouped") << true << 2080 << 2 << 2160;
  }
  void upDownStepsWithinItsRangeAndWritesTheEdit() {
    QFETCH(bool, thousands);
    QFETCH(int, from);
    QFETCH(int, steps);
    QFETCH(int, position);
    QLineEdit edit;
    NumberStepper upDown(nullptr, &edit,
                         {thousands ? 65 : 400, thousands ? 3000 : 1200, from, 40, thousands});
    // The keys go to the edit, not to the stepper, which has to pick them up from there.
    for (int i = 0; i < std::abs(steps); ++i)
      QTest::keyClick(&edit, steps > 0 ? Qt::Key_Up : Qt::Key_Down);
    QCOMPARE(upDown.position(), position);
    QCOMPARE(edit.text(), thousands ? QLocale().toString(position) : QString::number(position));
  }

  void upDownGroupsThousandsTheUsersWay() {
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QLineEdit hz, ms;
    NumberStepper frequency(nullptr, &hz, {65, 2100, 2100, 1, true});
    NumberStepper length(nullptr, &ms, {400, 1200, 1200, 40, false});
    // Restored before the checks, because a failing QCOMPARE returns at once and would leave the
    // German locale set for later tests.
    QLocale::setDefault(before);
    QCOMPARE(hz.text(), QString("2.100"));
    QCOMPARE(ms.text(), QString("1200"));
    // The grouping dot is only in the text; the position stays a plain number.
    QCOMPARE(frequency.position(), 2100);
  }
};

GUARDED_TEST_MAIN(ControlsTest)

#include "test_controls.moc"
