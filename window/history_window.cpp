/*
 * Shows one piece's recorded passes in a window that is built once per owner and then reused. Each
 * showing reads the record again, keeps the piece's passes for all pupils and refills the pupil
 * box; showPupil then narrows those passes to the chosen pupil and fills chart and bar list. A
 * change in the box runs showPupil alone, without another read. Closing only hides the window, so
 * its state lasts until the owner destroys it.
 */
#include "window/history_window.h"

#include "lesson/lesson_history.h"
#include "window/history_chart.h"
#include "window/toolkit/widget_guard.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace sonvirel {
namespace {

// The pupil box's first two entries; the names follow.
constexpr int AllPupils = 0;
// Also the limit that the code tests against: an index above it is a pupil's name, and -1 means
// nothing is chosen.
constexpr int NoName = 1;

// Bar 0 is the upbeat. Three passes with five mistakes in bar 12 read "Takt 12: in 3 Übungen
// falsch, 5 Fehler insgesamt".
QString troubleBarText(const TroubleBar& bar) {
  const QString where =
      bar.bar == 0 ? QStringLiteral("Auftakt") : QStringLiteral("Takt %1").arg(bar.bar);
  return QStringLiteral("%1: in %2 %3 falsch, %4 %5")
      .arg(where)
      .arg(bar.passes)
      .arg(bar.passes == 1 ? QStringLiteral("Übung") : QStringLiteral("Übungen"))
      .arg(bar.mistakes)
      .arg(bar.mistakes == 1 ? QStringLiteral("Fehler") : QStringLiteral("Fehler insgesamt"));
}

} // namespace

// The record is held by reference and read again later, so it must outlive this window. The owner
// is the Qt parent, which deletes the window and lets findChild find it.
HistoryWindow::HistoryWindow(QWidget& owner, const LessonRecord& record)
    : QWidget(&owner, Qt::Window), record_(record) {
  setObjectName("lessonHistory");
  setAccessibleName(QStringLiteral("Übungsverlauf"));
  resize(640, 520);

  pieceLine_ = new QLabel;
  pieceLine_->setObjectName("historyPiece");
  pupil_ = new QComboBox;
  pupil_->setObjectName("historyPupil");
  pupil_->setAccessibleName(QStringLiteral("Schüler"));
  auto* pupilLabel = new QLabel(QStringLiteral("&Schüler:"));
  pupilLabel->setBuddy(pupil_);
  chart_ = new HistoryChart;
  troubleBars_ = new QListWidget;
  troubleBars_->setObjectName("historyTroubleBars");
  troubleBars_->setAccessibleName(QStringLiteral("Takte, die am häufigsten falsch gehen"));
  troubleBars_->setMaximumHeight(110);
  auto* barsLabel = new QLabel(QStringLiteral("&Takte, die am häufigsten falsch gehen:"));
  barsLabel->setBuddy(troubleBars_);
  note_ = new QLabel;
  note_->setObjectName("historyNote");
  note_->setWordWrap(true);
  note_->hide();
  auto* close = new QPushButton(QStringLiteral("Schließen"));
  close->setObjectName("historyClose");
  close->setAutoDefault(false);
  // The inner lambda says this->close() because the local button is named close too.
  connect(close, &QPushButton::clicked, this,
          [this] { guardedIn(*this, [this] { this->close(); }); });
  connect(pupil_, &QComboBox::currentIndexChanged, this,
          [this] { guardedIn(*this, [this] { showPupil(); }); });

  auto* pupilRow = new QHBoxLayout;
  pupilRow->addWidget(pupilLabel);
  pupilRow->addWidget(pupil_, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(close);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(pieceLine_);
  layout->addLayout(pupilRow);
  layout->addWidget(chart_, 1);
  layout->addWidget(barsLabel);
  layout->addWidget(troubleBars_);
  layout->addWidget(note_);
  layout->addLayout(buttons);
  setTabOrder(pupil_, chart_);
  setTabOrder(chart_, troubleBars_);
  setTabOrder(troubleBars_, close);
}

// Runs at every showing and whenever a pass was kept, so it has to leave the reader's choice of a
// named pupil in place where it can.
void HistoryWindow::readRecord(const PieceIdentity& piece) {
  setWindowTitle(QStringLiteral("Übungsverlauf – %1").arg(QString::fromStdString(piece.title)));
  pieceLine_->setText(QString::fromStdString(piece.title));
  const LessonRecord::Reading reading = record_.read();
  // Narrowed to the piece but not to a pupil, so the box can switch pupils from memory.
  passes_ = passesFor(reading.passes, {piece.hash, std::nullopt});
  QStringList notes;
  if (!reading.problem.empty())
    notes << QString::fromStdString(reading.problem);
  // The flag belongs to the window, not the piece, so the count is told once even when another
  // piece is shown. A problem with reading is told each time.
  if (reading.unreadableLines > 0 && !unreadableSaid_) {
    unreadableSaid_ = true;
    notes << QString::fromStdString(unreadableLinesText(reading.unreadableLines));
  }
  note_->setText(notes.join("\n"));
  note_->setVisible(!notes.isEmpty());

  // Remembered by name, since the same pupil may stand at another index once the box is refilled.
  const QString chosen = pupil_->currentIndex() > NoName ? pupil_->currentText() : QString();
  // Clearing and filling the box changes its index, and each change would run showPupil on a
  // half-filled box. Signals stay blocked to the end of the method, hence the direct call there.
  const QSignalBlocker quiet(pupil_);
  pupil_->clear();
  pupil_->addItem(QStringLiteral("Alle"));
  pupil_->addItem(QStringLiteral("Ohne Namen"));
  for (const std::string& name : pupilsOf(passes_))
    pupil_->addItem(QString::fromStdString(name));
  const int again = chosen.isEmpty() ? -1 : pupil_->findText(chosen, Qt::MatchExactly);
  // A name that is gone gives -1, and the box falls back to all pupils.
  pupil_->setCurrentIndex(again > NoName ? again : AllPupils);
  showPupil();
}

// No value means every pupil, while an empty string means the passes without a name; the two must
// not be merged.
void HistoryWindow::showPupil() {
  std::optional<std::string> pupil;
  if (pupil_->currentIndex() == NoName)
    pupil = std::string();
  else if (pupil_->currentIndex() > NoName)
    pupil = pupil_->currentText().toStdString();
  const std::vector<LessonPass> passes = passesFor(passes_, {"", pupil});
  chart_->showDays(historyDays(passes));
  troubleBars_->clear();
  for (const TroubleBar& bar : troubleBars(passes, TroubleBarsShown))
    troubleBars_->addItem(troubleBarText(bar));
  if (troubleBars_->count() == 0)
    troubleBars_->addItem(QStringLiteral("Keine Fehler aufgezeichnet."));
  // The list has at least one row by now, the placeholder if nothing else, so row 0 exists.
  troubleBars_->setCurrentRow(0);
}

void HistoryWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    event->accept();
    guardedIn(*this, [this] { close(); });
    return;
  }
  QWidget::keyPressEvent(event);
}

// A closed window still exists as a child of the owner, so being found is not enough; it must be
// visible too.
HistoryWindow* HistoryWindow::shownOf(QWidget& owner) {
  auto* history = owner.findChild<HistoryWindow*>(QString(), Qt::FindDirectChildrenOnly);
  return history && history->isVisible() ? history : nullptr;
}

// The record counts only when the window is made; later calls go on with the first one.
HistoryWindow& HistoryWindow::showFor(QWidget& owner, const LessonRecord& record,
                                      const PieceIdentity& piece) {
  auto* history = owner.findChild<HistoryWindow*>(QString(), Qt::FindDirectChildrenOnly);
  if (!history)
    history = new HistoryWindow(owner, record);
  history->readRecord(piece);
  history->show();
  history->raise();
  history->activateWindow();
  // With the focus on the chart, the arrow keys pick days at once.
  history->chart()->setFocus();
  return *history;
}

} // namespace sonvirel
