// The help window: opened by "Hilfe" and F1 beside the main window, closed by Esc or its
// button without touching the main window, and saying what the program offers.
#include "platform/application.h"
#include "support/guarded_test_main.h"
#include "support/window_fixture.h"
#include "window/help_text.h"
#include "window/help_window.h"

#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>

using namespace sonvirel;
using namespace sonvirel::test;

namespace {

using Opening = void (*)(WindowFixture&);

// The lambdas capture nothing, so each converts to the plain function pointer Opening. The label
// beside it is what QVERIFY2 prints, so a failed visibility check tells which way of opening it
// was.
const QList<QPair<const char*, Opening>> openings = {
    {"F1 on a control", [](WindowFixture& f) { QTest::keyClick(f.w().melodyList(), Qt::Key_F1); }},
    {"F1 on the window", [](WindowFixture& f) { QTest::keyClick(f.window.get(), Qt::Key_F1); }},
    {"the menu item",
     [](WindowFixture& f) {
       // The action is triggered directly, without popping the menu up. If no action has this
       // object name, nothing opens and the count of help windows shows it.
       for (QAction* a : f.w().popupMenu()->menu()->actions())
         if (a->objectName() == QLatin1String("Hilfe1"))
           a->trigger();
     }},
};

// Not isActiveWindow(), which a window beside the active one shares.
bool becomesActive(QWidget* window) {
  // Activation arrives through the event loop, so this keeps processing events until the window is
  // active, and gives false when the wait times out.
  return QTest::qWaitFor([window] { return QApplication::activeWindow() == window; });
}

// The search also finds hidden children, so a help that was closed but not deleted still counts.
QList<HelpWindow*> helpWindows(WindowFixture& f) { return f.window->findChildren<HelpWindow*>(); }

// Opened and active, as it is when a user goes on to type into it.
HelpWindow* openHelp(WindowFixture& f) {
  QTest::keyClick(f.w().melodyList(), Qt::Key_F1);
  // value(0) gives null for an empty list, where first() would assert.
  HelpWindow* help = helpWindows(f).value(0);
  // QVERIFY returns without a value and so cannot stand in a function that returns a pointer; a
  // missed activation is only logged.
  if (help && !becomesActive(help))
    qWarning("the help window did not become active");
  return help;
}

} // namespace

// The cases that need a window build their own WindowFixture, and the loops build a new one each
// round, so no help window carries over from one way of opening to the next.
class HelpWindowTest : public QObject {
  Q_OBJECT

private slots:
  void eachWayOpensOneHelpBesideTheWindow() {
    for (const auto& [way, open] : openings) {
      WindowFixture f;
      f.activate();
      // The quit request outlives a fixture, so one left by an earlier case would fail the check
      // below.
      application::forgetQuitRequest();
      open(f);
      QCOMPARE(helpWindows(f).size(), 1);
      HelpWindow* help = helpWindows(f).first();
      QVERIFY2(help->isVisible(), way);
      // The help is a child of the main window, which is how helpWindows finds it, yet has to be a
      // window of its own.
      QVERIFY(help->isWindow());
      QCOMPARE(help->windowTitle(), QString("Sonvirel – Hilfe"));
      QCOMPARE(help->windowModality(), Qt::NonModal);
      QVERIFY(!QApplication::activeModalWidget());
      QVERIFY(becomesActive(help));
      // The application's focus widget belongs to the active window, so this comes after the wait
      // for activation.
      QCOMPARE(QApplication::focusWidget(), help->text());
      QVERIFY(f.window->isVisible());
      QVERIFY(!application::quitRequested());
      QCOMPARE(f.take(), QStringList());
      QVERIFY(f.errors.isEmpty());
    }
  }

  // The main window stays usable while the help is open.
  void aKeyStillSoundsWithTheHelpOpen() {
    WindowFixture f;
    f.activate();
    openHelp(f);
    // Note 60 is 3C in hex. The whole log is compared, so anything sent by opening the help would
    // show up here too.
    f.pressKey(60);
    QCOMPARE(f.take(), InstrumentEntries() +
                           QStringList({"msg 90 3C 7F 00", "sleep 800", "msg 80 3C 7F 00"}));
  }

  void openingAgainShowsTheSameWindow() {
    for (const auto& [way, open] : openings) {
      WindowFixture f;
      f.activate();
      HelpWindow* first = openHelp(f);
      // The pointer is used again after this, so closing must hide the help and not delete it.
      first->close();
      QVERIFY(!first->isVisible());
      open(f);
      QCOMPARE(helpWindows(f), QList<HelpWindow*>({first}));
      QVERIFY2(first->isVisible(), way);
      open(f); // while it is open
      QCOMPARE(helpWindows(f), QList<HelpWindow*>({first}));
      QVERIFY(first->isVisible());
    }
  }

  // Esc in the help closes the help alone; in the main window it still ends the program.
  void escapeClosesOnlyTheHelp() {
    // Esc has to work from the text as well as from the button, whichever has the focus.
    for (const char* focus : {"helpText", "helpClose"}) {
      WindowFixture f;
      f.activate();
      HelpWindow* help = openHelp(f);
      // The round before ended with a quit request from the main window; without this the second
      // round would fail.
      application::forgetQuitRequest();
      QTest::keyClick(help->findChild<QWidget*>(focus), Qt::Key_Escape);
      QVERIFY2(!help->isVisible(), focus);
      QVERIFY(f.window->isVisible());
      QVERIFY(!application::quitRequested());
      QTest::keyClick(f.w().melodyList(), Qt::Key_Escape);
      QVERIFY(application::quitRequested());
      QCOMPARE(f.take(), QStringList());
    }
  }

  void theButtonClosesTheHelp() {
    WindowFixture f;
    f.activate();
    HelpWindow* help = openHelp(f);
    application::forgetQuitRequest();
    f.click(help->findChild<QPushButton*>("helpClose"));
    QVERIFY(!help->isVisible());
    QVERIFY(f.window->isVisible());
    QVERIFY(!application::quitRequested());
  }

  void theTextNamesTheVersionTheOptionsAndTheManual() {
    WindowFixture f;
    f.activate();
    // Plain text leaves the markup out, so the entries are matched against what the reader sees.
    const QString text = openHelp(f)->text()->toPlainText();
    for (const char* expected : {"Sonvirel " SONVIREL_VERSION,
                                 "Ton ausgeben",
                                 "Melodie spielen",
                                 "Leertaste",
                                 "F1",
                                 "Esc",
                                 "Computertastatur",
                                 "F2, F3",
                                 "--soundfont DATEI",
                                 "SONVIREL_SOUNDFONT",
                                 "--audio-driver NAME",
                                 "--list-devices",
                                 "--output GERÄT",
                                 "MIDI-Ausgang",
                                 "--input GERÄT",
                                 "MIDI-Keyboard",
                                 "Melodie öffnen…",
                                 "Üben…",
                                 "Strg+U",
                                 "Takte wiederholen",
                                 "Einzählen",
                                 "Metronom",
                                 "Im Takt",
                                 "DATEI",
                                 "--play",
                                 "--practice",
                                 "--pupil NAME",
                                 "--history",
                                 "F4",
                                 "Strg+H",
                                 "Übungsverlauf",
                                 "-h, --help",
                                 "-v, --version",
                                 "man sonvirel"})
      QVERIFY2(text.contains(QString::fromUtf8(expected)), expected);
  }

  void theManualIsFoundBesideTheInstalledProgram() {
    QTemporaryDir prefix;
    QVERIFY(QDir(prefix.path()).mkpath("bin"));
    const QString bin = prefix.filePath("bin");
    // With only bin there, the result is an empty string.
    QCOMPARE(installedManualPage(bin), QString());
    QVERIFY(QDir(prefix.path()).mkpath("share/man/man1"));
    QFile page(prefix.filePath("share/man/man1/sonvirel.1.gz"));
    // Opening for writing creates the page as an empty file, so it is found by its place and name,
    // not its contents.
    QVERIFY(page.open(QIODevice::WriteOnly));
    page.close();
    // The canonical path has symbolic links resolved, which matters where the temporary folder is
    // reached through one.
    QCOMPARE(installedManualPage(bin), QFileInfo(page).canonicalFilePath());
  }
};

GUARDED_TEST_MAIN(HelpWindowTest)

#include "test_help_window.moc"
