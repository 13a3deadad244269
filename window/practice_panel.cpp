#include "window/practice_panel.h"

#include "window/accessible_names.h"
#include "window/practice_memory.h"
#include "window/toolkit/widget_guard.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cmath>
#include <cstdio>

namespace sonvirel {
namespace {

using Hand = PracticeChoice::Hand;
using Way = PracticeChoice::Way;

// Bars as far as any piece goes: a loop outside the piece is typed, and refused by the
// subject with its reason rather than cut short here without one.
constexpr int LastTypedBar = 9999;
// The first loop offered: four bars, as a passage usually is.
constexpr int FirstLoopBars = 4;
// A file names its piece and tracks as long as it likes; the panel stays on the screen.
constexpr qsizetype LongestShownName = 60;

QString fromUtf8(const std::string& text) { return QString::fromStdString(text); }

QString shownName(const std::string& name) {
  const QString text = fromUtf8(name);
  return text.size() <= LongestShownName ? text : text.left(LongestShownName - 1) + u'…';
}

QLabel* buddyLabel(const QString& caption, QWidget* buddy) {
  auto* label = new QLabel(caption);
  label->setBuddy(buddy);
  // Drawn, the text with its mnemonic came out a pixel or two wider than measured, and
  // lost half its last letter.
  label->setMinimumWidth(label->sizeHint().width() + 4);
  return label;
}

QCheckBox* checkBox(const char* name, const QString& caption) {
  auto* box = new QCheckBox(caption);
  box->setObjectName(name);
  return box;
}

QSpinBox* spinBox(const char* name, int min, int max) {
  auto* box = new QSpinBox;
  box->setObjectName(name);
  box->setRange(min, max);
  // As wide as its numbers, not the panel.
  box->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  return box;
}

QPushButton* pushButton(const char* name, const QString& caption) {
  auto* button = new QPushButton(caption);
  button->setObjectName(name);
  return button;
}

} // namespace

PracticePanel::PracticePanel(QWidget& owner, PracticeSubject& subject, const PracticeMemory& memory)
    : QWidget(&owner, Qt::Window), subject_(subject), memory_(memory) {
  setObjectName("practicePanel");
  setWindowTitle(QStringLiteral("Sonvirel – Üben"));
  build();
  applyPracticePanelNames(*this);
  showPiece();
  tempo_->setFocus();
}

void PracticePanel::build() {
  pieceLine_ = new QLabel;
  pieceLine_->setObjectName("practicePiece");
  pieceLine_->setWordWrap(true);
  QFont bold = pieceLine_->font();
  bold.setBold(true);
  pieceLine_->setFont(bold);

  pupil_ = new QLineEdit;
  pupil_->setObjectName("practicePupil");
  pupil_->setMaxLength(PracticeMemory::LongestPupilName);
  pupil_->setPlaceholderText(QStringLiteral("freiwillig"));

  tempo_ = spinBox("practiceTempo", PracticeChoice::SlowestPercent, PracticeChoice::FastestPercent);
  tempo_->setSuffix(QStringLiteral(" %"));
  tempo_->setSingleStep(5);
  speed_ = new QLabel;
  speed_->setObjectName("practiceSpeed");

  loop_ = checkBox("practiceLoop", QStringLiteral("Takte wiederholen, bis „Stop“"));
  loopFrom_ = spinBox("practiceLoopFrom", 0, LastTypedBar);
  loopTo_ = spinBox("practiceLoopTo", 0, LastTypedBar);
  connect(loop_, &QCheckBox::toggled, this,
          [this] { guardedIn(*this, [this] { showLoopEnabled(); }); });
  auto* loopBars = new QHBoxLayout;
  loopBars->addWidget(buddyLabel(QStringLiteral("von Takt"), loopFrom_));
  loopBars->addWidget(loopFrom_);
  loopBars->addWidget(buddyLabel(QStringLiteral("bis Takt"), loopTo_));
  loopBars->addWidget(loopTo_);
  loopBars->addStretch();

  countIn_ = checkBox("practiceCountIn",
                      QStringLiteral("ein Takt Klicks vorweg (unter 60 Schlägen pro Minute zwei)"));
  metronome_ =
      checkBox("practiceMetronome",
               QStringLiteral("ein Klick auf jeden Schlag, der erste im Takt hervorgehoben"));

  // The same switch as "Mitspielen" in the menu, here too: where the ways are, it is found.
  auto* wayBox = new QGroupBox(QStringLiteral("Mitspielen: der Schüler spielt seine Stimme"));
  wayBox->setObjectName("practiceWay");
  wayBox->setCheckable(true);
  // Qt leaves a group box out of the Tab order even where it has a check box.
  wayBox->setFocusPolicy(Qt::StrongFocus);
  playAlong_ = wayBox;
  auto* waiting = new QRadioButton(QStringLiteral("Warten: das Programm wartet auf jeden Ton"));
  waiting->setObjectName("practiceWaiting");
  auto* inTime = new QRadioButton(
      QStringLiteral("Im Takt: das Programm hält das Tempo und bewertet jeden Ton"));
  inTime->setObjectName("practiceInTime");
  way_ = new QButtonGroup(this);
  way_->addButton(waiting, static_cast<int>(Way::Waiting));
  way_->addButton(inTime, static_cast<int>(Way::InTime));
  auto* wayLayout = new QVBoxLayout(wayBox);
  wayLayout->addWidget(waiting);
  wayLayout->addWidget(inTime);

  part_ = new QComboBox;
  part_->setObjectName("practicePart");
  silentRest_ =
      checkBox("practiceSilentRest", QStringLiteral("Den Rest nicht spielen (sonst spielt ihn "
                                                    "das Programm)"));

  apply_ = pushButton("practiceApply", QStringLiteral("Übernehmen"));
  apply_->setDefault(true);
  connect(apply_, &QPushButton::clicked, this, [this] { guardedIn(*this, [this] { onApply(); }); });
  QPushButton* close = pushButton("practiceClose", QStringLiteral("Schließen"));
  close->setAutoDefault(false);
  connect(close, &QPushButton::clicked, this,
          [this] { guardedIn(*this, [this] { this->close(); }); });

  auto* form = new QFormLayout;
  form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
  form->addRow(buddyLabel(QStringLiteral("&Name"), pupil_), pupil_);
  form->addRow(buddyLabel(QStringLiteral("&Tempo"), tempo_), tempo_);
  form->addRow(QString(), speed_);
  form->addRow(buddyLabel(QStringLiteral("&Schleife"), loop_), loop_);
  form->addRow(QString(), loopBars);
  form->addRow(buddyLabel(QStringLiteral("&Einzählen"), countIn_), countIn_);
  form->addRow(buddyLabel(QStringLiteral("&Metronom"), metronome_), metronome_);
  form->addRow(buddyLabel(QStringLiteral("St&imme"), part_), part_);
  form->addRow(QString(), silentRest_);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(apply_);
  buttons->addWidget(close);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(pieceLine_);
  layout->addLayout(form);
  layout->addWidget(wayBox);
  layout->addStretch();
  layout->addLayout(buttons);

  // Down the panel as it reads.
  QWidget* const tabOrder[] = {pupil_,   tempo_,     loop_,  loopFrom_,   loopTo_,
                               countIn_, metronome_, part_,  silentRest_, playAlong_,
                               waiting,  inTime,     apply_, close};
  for (std::size_t i = 0; i + 1 < std::size(tabOrder); ++i)
    QWidget::setTabOrder(tabOrder[i], tabOrder[i + 1]);
}

void PracticePanel::showPiece() {
  piece_ = subject_.piece();
  const QString title = shownName(piece_.title);
  pieceLine_->setText(
      piece_.hasBars()
          ? QStringLiteral("„%1“, Takt %2 bis %3")
                .arg(title)
                .arg(piece_.firstBar)
                .arg(piece_.lastBar)
          : QStringLiteral("„%1“ (ohne Takte: keine Schleife, der Schlag ist die Tonlänge)")
                .arg(title));
  part_->clear();
  part_->addItem(QStringLiteral("Rechte Hand"), QVariant::fromValue(static_cast<int>(Hand::Right)));
  part_->addItem(QStringLiteral("Linke Hand"), QVariant::fromValue(static_cast<int>(Hand::Left)));
  part_->addItem(QStringLiteral("Beide Hände"), QVariant::fromValue(static_cast<int>(Hand::Both)));
  for (const std::string& track : piece_.tracks)
    part_->addItem(QStringLiteral("Spur „%1“").arg(shownName(track)), fromUtf8(track));
  showChoice(subject_.choice());
}

void PracticePanel::showChoice(const PracticeChoice& choice) {
  pupil_->setText(fromUtf8(choice.pupil));
  tempo_->setValue(choice.tempoPercent);
  loop_->setChecked(choice.loop.has_value());
  const int from = choice.loop ? choice.loop->from : piece_.firstBar;
  loopFrom_->setValue(from);
  loopTo_->setValue(choice.loop
                        ? choice.loop->to
                        : std::min(from + FirstLoopBars - 1, std::max(from, piece_.lastBar)));
  countIn_->setChecked(choice.countIn);
  metronome_->setChecked(choice.metronome);
  way_->button(static_cast<int>(choice.way))->setChecked(true);
  int part = choice.hand == Hand::Track ? part_->findData(fromUtf8(choice.track))
                                        : part_->findData(static_cast<int>(choice.hand));
  part_->setCurrentIndex(std::max(part, 0));
  silentRest_->setChecked(choice.silentRest);
  showPlayingAlong();
  showLoopEnabled();
  showSpeed();
}

PracticeChoice PracticePanel::fieldsChoice() const {
  PracticeChoice choice;
  choice.pupil = pupil_->text().trimmed().toStdString();
  choice.tempoPercent = tempo_->value();
  if (loop_->isChecked())
    choice.loop = PracticeChoice::BarRange{loopFrom_->value(), loopTo_->value()};
  choice.countIn = countIn_->isChecked();
  choice.metronome = metronome_->isChecked();
  choice.way = static_cast<Way>(way_->checkedId());
  const QVariant part = part_->currentData();
  if (part.typeId() == QMetaType::QString) {
    choice.hand = Hand::Track;
    choice.track = part.toString().toStdString();
  } else {
    choice.hand = static_cast<Hand>(part.toInt());
  }
  choice.silentRest = silentRest_->isChecked();
  return choice;
}

void PracticePanel::showSpeed() {
  const PracticeSpeed speed = subject_.speed();
  speed_->setText(QStringLiteral("Jetzt: %1 Schläge pro Minute, %2 % des eigenen Tempos")
                      .arg(std::lround(speed.beatsPerMinute))
                      .arg(speed.percentOfOwn));
}

void PracticePanel::showLoopEnabled() {
  loop_->setEnabled(piece_.hasBars() || loop_->isChecked());
  loopFrom_->setEnabled(loop_->isChecked());
  loopTo_->setEnabled(loop_->isChecked());
}

void PracticePanel::onApply() {
  const PracticeChoice choice = fieldsChoice();
  if (const std::optional<PracticeRefusal> refusal = subject_.choose(choice)) {
    showChoice(subject_.choice());
    errorReporterFor(*this).report(fromUtf8(refusal->german));
    return;
  }
  memory_.remember(piece_.key, choice);
  subject_.playAlong(playAlong_->isChecked());
  showSpeed();
}

void PracticePanel::showPlayingAlong() { playAlong_->setChecked(subject_.playsAlong()); }

// Esc and Enter reach here from every field, which leave them to their window (a
// default button would take Enter in a dialog alone). The main window's own Esc, which
// ends the program, never sees this one.
void PracticePanel::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    event->accept();
    guardedIn(*this, [this] { close(); });
    return;
  }
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
      (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
    event->accept();
    guardedIn(*this, [this] { onApply(); });
    return;
  }
  QWidget::keyPressEvent(event);
}

PracticePanel* PracticePanel::of(QWidget& owner) {
  return owner.findChild<PracticePanel*>(QString(), Qt::FindDirectChildrenOnly);
}

PracticePanel& PracticePanel::showFor(QWidget& owner, PracticeSubject& subject,
                                      const PracticeMemory& memory) {
  PracticePanel* panel = of(owner);
  if (!panel)
    panel = new PracticePanel(owner, subject, memory);
  else
    panel->showPiece();
  panel->show();
  panel->raise();
  panel->activateWindow();
  return *panel;
}

void recallPractice(PracticeSubject& subject, const PracticeMemory& memory) {
  const PracticePiece piece = subject.piece();
  if (std::optional<PracticeChoice> remembered = memory.recall(piece.key)) {
    // The pupil at the keys stays: the lesson record keeps each pass under this name,
    // whoever practised the piece last. The kept name serves only where none is set.
    if (const std::string& pupil = subject.choice().pupil; !pupil.empty())
      remembered->pupil = pupil;
    const std::optional<PracticeRefusal> refusal = subject.choose(*remembered);
    if (!refusal)
      return;
    std::fprintf(stderr, "Sonvirel does not use the practice choice kept for %s: %s\n",
                 piece.key.c_str(), refusal->english.c_str());
  }
  PracticeChoice first;
  first.pupil = subject.choice().pupil;
  subject.choose(first);
}

} // namespace sonvirel
