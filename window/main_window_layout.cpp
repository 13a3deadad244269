// Every control with its place, contents and settings, and the handler it is bound to;
// then the add-ons, each handed the controls it needs. No handler runs while this builds.
#include "core/sound_core.h"
#include "player/melodies.h"
#include "sound/instruments.h"
#include "window/assistance.h"
#include "window/computer_keyboard_input.h"
#include "window/device_menus.h"
#include "window/fonts.h"
#include "window/history_window.h"
#include "window/keyboard_panel.h"
#include "window/lesson_offer.h"
#include "window/main_window.h"
#include "window/panel_colour.h"
#include "window/practice_panel.h"
#include "window/score_view.h"
#include "window/staff_view.h"
#include "window/toolkit/list_box.h"
#include "window/toolkit/number_stepper.h"
#include "window/toolkit/picture_view.h"
#include "window/toolkit/popup_menu.h"
#include "window/toolkit/radio_group.h"
#include "window/toolkit/track_bar.h"

#include <QAbstractButton>
#include <QAction>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>

namespace sonvirel {
namespace {

QWidget* fillingPanel(QWidget* parent, const QString& name, QColor colour) {
  auto* panel = new QWidget(parent);
  panel->setObjectName(name);
  panel->setGeometry(parent->rect());
  panel->setFocusPolicy(Qt::NoFocus);
  fillWithColour(*panel, colour);
  return panel;
}

QLabel* label(QWidget* parent, const QString& name, QRect geometry, const QString& caption) {
  auto* l = new QLabel(caption, parent);
  l->setObjectName(name);
  l->setGeometry(geometry);
  l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  return l;
}

QPushButton* button(QWidget* parent, const QString& name, QRect geometry, const QString& caption,
                    std::function<void()> onClick) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(name);
  b->setGeometry(geometry);
  b->setAutoDefault(false);
  QObject::connect(b, &QPushButton::clicked, b,
                   [b, onClick = std::move(onClick)] { guardedIn(*b, onClick); });
  return b;
}

QLineEdit* readOnlyEdit(QWidget* parent, const QString& name, QRect geometry) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(name);
  e->setGeometry(geometry);
  e->setReadOnly(true);
  return e;
}

NumberStepper* stepper(QWidget* parent, const QString& name, QRect geometry, QLineEdit* edit,
                       NumberStepper::Settings settings) {
  auto* s = new NumberStepper(parent, edit, settings);
  s->setObjectName(name);
  s->setGeometry(geometry);
  s->setFocusPolicy(Qt::NoFocus);
  return s;
}

TrackBar* trackBar(QWidget* parent, const QString& name, QRect geometry, int max, int position) {
  auto* bar = new TrackBar(parent, 0, max, position, 2500);
  bar->setObjectName(name);
  bar->setGeometry(geometry);
  return bar;
}

PictureView* hiddenGlyph(QWidget* parent, const QString& name, QRect geometry) {
  auto* glyph = new PictureView(parent, name, geometry,
                                readPng(QStringLiteral(":/pictures/") + name + ".png"));
  glyph->addFinePictures(QStringLiteral(":/pictures/") + name);
  glyph->hide();
  glyph->setFocusPolicy(Qt::NoFocus);
  return glyph;
}

template <typename Table> QStringList captionsOf(const Table& table) {
  QStringList captions;
  for (const auto& entry : table)
    captions << QString::fromUtf8(entry.caption.data(),
                                  static_cast<qsizetype>(entry.caption.size()));
  return captions;
}

} // namespace

void MainWindow::buildLayout() {
  setObjectName("FMus");
  setWindowTitle("Gammaro");
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setFixedSize(932, 588);
  setFont(windowFont());
  setPalette(windowPalette());
  setWindowIcon(QIcon(QPixmap::fromImage(readPng(QStringLiteral(":/pictures/mainicon.png")))));
  // A melody file dropped on the window opens.
  setAcceptDrops(true);

  QWidget* outer = fillingPanel(this, "P2", QColor(PanelColour));
  QWidget* white = fillingPanel(outer, "p4", Qt::white);
  QWidget* inner = fillingPanel(white, "Panel3", Qt::white);
  QWidget* controls = fillingPanel(inner, "P13", QColor(PanelColour));
  // In this order, which is the order of the focus chain and of stacking.
  buildStaffAndKeyboard(*controls);
  QWidget& lastControl = buildControlRow(*controls);
  PopupMenu::Item& help = buildPopupMenu();

  addAssistance({*this, help, lastControl, *keyboard_});
  // After the popup menu, whose shortcuts keep their keys.
  new ComputerKeyboardInput(*this, *popupMenu_, *keyboard_, core_);
}

void MainWindow::buildStaffAndKeyboard(QWidget& panel) {
  staffView_ = new StaffView(&panel);
  staffView_->onNoteClicked = [this](NoteNumber note) { onStaffClicked(note); };
  label(&panel, "L86", {592, 498, 58, 16}, "Ton (Hz)")->setFont(windowFont(13));
  staffView_->setHeadGlyphs(hiddenGlyph(&panel, "bnote", {8, 512, 20, 18}),
                            hiddenGlyph(&panel, "bnote2", {8, 496, 20, 18}));
  label(&panel, "Label2", {590, 530, 58, 14}, QStringLiteral("Tonlänge"));
  label(&panel, "Label4", {377, 458, 46, 14}, "Volume");
  label(&panel, "Label5", {377, 490, 49, 14}, "Balance");

  // Over the staff, shown only while a piece plays in notes.
  scoreView_ = new ScoreView(&panel, staffView_->geometry());

  keyboard_ = new KeyboardPanel(&panel);
  keyboard_->onKeyPressed = [this](NoteNumber note) { onKeyPressed(note); };
  lessonOffer_ = new LessonOffer(*keyboard_, [this](const PracticeChoice::BarRange& passage) {
    guarded(errors_, [this, passage] { onPassageChosen(passage); });
  });
}

QWidget& MainWindow::buildControlRow(QWidget& panel) {
  auto* instruments = new RadioGroup(&panel, "Instrument", captionsOf(Instruments), 3);
  instruments->setObjectName("RadioGroup1");
  instruments->setGeometry(32, 448, 329, 126);
  instruments->setItemIndex(core_.instrument());
  instruments->onClick = [this, instruments] { core_.chooseInstrument(instruments->itemIndex()); };

  melodyList_ = new ListBox(&panel, captionsOf(Melodies), 14);
  melodyList_->setObjectName("LB3");
  melodyList_->setGeometry(740, 488, 161, 88);
  melodyList_->onChange = [this] {
    core_.chooseMelody(melodyList_->itemIndex());
    onMelodyChosen();
  };

  toneButton_ =
      button(&panel, "D9", {592, 456, 129, 25}, "Ton ausgeben", [this] { onToneButtonClicked(); });
  playStopButton_ =
      button(&panel, "D1", {744, 456, 153, 25}, "Melodie spielen", [this] { onPlayStopClicked(); });

  QLineEdit* frequencyEdit = readOnlyEdit(&panel, "Edit1", {656, 496, 49, 22});
  frequencyStepper_ =
      stepper(&panel, "UpDown1", {705, 496, 16, 22}, frequencyEdit, {65, 2100, 440, 1, true});
  QLineEdit* toneLengthEdit = readOnlyEdit(&panel, "Edit2", {656, 528, 49, 22});
  using ToneLengths = SoundCore::ToneLengths;
  NumberStepper* toneLength =
      stepper(&panel, "UpDown2", {705, 528, 17, 22}, toneLengthEdit,
              {ToneLengths::Min, ToneLengths::Max, core_.toneLength(), ToneLengths::Step, false});
  toneLength->onChange = [this, toneLength] {
    core_.chooseToneLength(toneLength->position());
    if (PracticePanel* panel = PracticePanel::of(*this))
      panel->showSpeed();
  };

  volumeBar_ =
      trackBar(&panel, "TrackBar1", {428, 455, 117, 30}, SoundSettings::FullVolume, core_.volume());
  volumeBar_->onChange = [this] { core_.volumeMoved(volumeBar_->position()); };
  balanceBar_ = trackBar(&panel, "TrackBar2", {428, 486, 117, 30}, SoundSettings::MaxBalance,
                         core_.balance());
  balanceBar_->onChange = [this] { core_.balanceMoved(balanceBar_->position()); };
  QPushButton* mute =
      button(&panel, "Button1", {552, 458, 17, 17}, "M", [this] { core_.toggleMute(); });
  QPushButton* centre =
      button(&panel, "Button2", {552, 487, 17, 17}, "II", [this] { core_.centreBalance(); });

  QWidget* const tabOrder[] = {instruments,   melodyList_,    toneButton_, playStopButton_,
                               frequencyEdit, toneLengthEdit, volumeBar_,  balanceBar_,
                               mute,          centre};
  for (std::size_t i = 0; i + 1 < std::size(tabOrder); ++i)
    QWidget::setTabOrder(tabOrder[i], tabOrder[i + 1]);
  // The focus starts on the chosen instrument. Qt finds the Tab order from the last
  // control to the keyboard right as it is and leaves the keyboard, made before the
  // controls, the first stop after the window itself.
  if (QAbstractButton* chosen = instruments->button(instruments->itemIndex()))
    chosen->setFocus();
  return *centre;
}

PopupMenu::Item& MainWindow::buildPopupMenu() {
  popupMenu_ = new PopupMenu(this);
  popupMenu_->setObjectName("PM1");
  PopupMenu::Item& help = popupMenu_->addItem("Hilfe", QKeySequence(Qt::Key_F1), true);
  help.action->setObjectName("Hilfe1");
  PopupMenu::Item& open = popupMenu_->addItem(QStringLiteral("Melodie öffnen…"),
                                              QKeySequence(Qt::CTRL | Qt::Key_O), true);
  open.action->setObjectName("melodyOpen");
  open.onClick = [this] { onOpenChosen(); };
  // Near the top, where it is seen: a practice mode hidden away is one never found.
  PopupMenu::Item& practice =
      popupMenu_->addItem(QStringLiteral("Üben…"), QKeySequence(Qt::CTRL | Qt::Key_U), true);
  practice.action->setObjectName("practiceOpen");
  practice.onClick = [this] { onPracticeChosen(); };
  addOutputMenu(*popupMenu_->menu(), core_);
  PopupMenu::Item& close =
      popupMenu_->addItem(QStringLiteral("Schließen"), QKeySequence(Qt::Key_Escape), false);
  close.action->setObjectName("x1");
  close.onClick = [this] { onCloseChosen(); };
  addInputMenu(*popupMenu_->menu(), core_);
  PopupMenu::Item& playAlong = popupMenu_->addItem("Mitspielen", QKeySequence(), true);
  playAlong.action->setObjectName("playAlong");
  playAlong.action->setCheckable(true);
  playAlong.action->setChecked(core_.practice());
  playAlong.onClick = [this, action = playAlong.action] {
    core_.setPractice(action->isChecked());
    if (PracticePanel* panel = PracticePanel::of(*this))
      panel->showPlayingAlong();
  };
  if (core_.lessonRecord()) {
    PopupMenu::Item& history = popupMenu_->addItem(QStringLiteral("Übungsverlauf…"),
                                                   QKeySequence(Qt::CTRL | Qt::Key_H), true);
    history.action->setObjectName("lessonHistoryOpen");
    history.onClick = [this] {
      HistoryWindow::showFor(*this, *core_.lessonRecord(), core_.chosenPiece());
    };
  }
  return help;
}

} // namespace sonvirel
