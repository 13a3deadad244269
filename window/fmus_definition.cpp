// The window definition: every control with its place, contents and settings, and the
// handler it is bound to. No handler of the program runs while this loads.
#include "window/fmus.h"

#include "window/fonts.h"
#include "window/toolkit/error_box.h"
#include "window/toolkit/image.h"
#include "window/toolkit/list_box.h"
#include "window/toolkit/popup_menu.h"
#include "window/toolkit/radio_group.h"
#include "window/toolkit/track_bar.h"
#include "window/toolkit/up_down.h"

#include <QComboBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace sonvirel {
namespace {

constexpr QRgb PanelColor = 0xF0F0F0;

QWidget* fillingPanel(QWidget* parent, const QString& name, QColor color) {
  auto* panel = new QWidget(parent);
  panel->setObjectName(name);
  panel->setGeometry(parent->rect());
  panel->setAutoFillBackground(true);
  QPalette pal = panel->palette();
  pal.setColor(QPalette::Window, color);
  panel->setPalette(pal);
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
                   [onClick = std::move(onClick)] { Guarded(onClick); });
  return b;
}

QLineEdit* readOnlyEdit(QWidget* parent, const QString& name, QRect geometry) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(name);
  e->setGeometry(geometry);
  e->setReadOnly(true);
  return e;
}

QImage picture(const QString& file) { return QImage(QStringLiteral(":/pictures/") + file); }

} // namespace

void TFMus::loadDefinition() {
  setObjectName("FMus");
  setWindowTitle("Gammaro");
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setFixedSize(932, 588);
  setFont(WindowFont());
  setWindowIcon(QIcon(QStringLiteral(":/pictures/mainicon.png")));

  P2 = fillingPanel(this, "P2", QColor(PanelColor));
  p4 = fillingPanel(P2, "p4", Qt::white);
  Panel3 = fillingPanel(p4, "Panel3", Qt::white);
  P13 = fillingPanel(Panel3, "P13", QColor(PanelColor));

  i1 = new TImage(P13, "i1", {0, 0, 940, 280}, picture("staff.png"));
  i1->setMouseTracking(true);
  i1->OnMouseDown = [this](Qt::MouseButton, int x, int y) { i1MouseDown(x, y); };
  i1->OnMouseMove = [this](int x, int y) { i1MouseMove(x, y); };

  L86 = label(P13, "L86", {592, 498, 58, 16}, "Ton (Hz)");
  L86->setFont(WindowFont(13));
  bnote = new TImage(P13, "bnote", {8, 512, 20, 18}, picture("bnote.png"));
  bnote->hide();
  bnote2 = new TImage(P13, "bnote2", {8, 496, 20, 18}, picture("bnote2.png"));
  bnote2->hide();
  Label2 = label(P13, "Label2", {590, 530, 58, 14}, QStringLiteral("Tonlänge"));
  Label4 = label(P13, "Label4", {377, 458, 46, 14}, "Volume");
  Label5 = label(P13, "Label5", {377, 490, 49, 14}, "Balance");

  ComboBox1 = new QComboBox(P13);
  ComboBox1->setObjectName("ComboBox1");
  ComboBox1->setGeometry(384, 536, 185, 22);
  ComboBox1->setEditable(true);
  ComboBox1->setEditText("ComboBox1");
  ComboBox1->hide();

  buildPiano();
  buildBottomRow();

  PM1 = new TPopupMenu(this);
  PM1->addItem("Hilfe", QKeySequence(Qt::Key_F1), true);
  PM1->addItem(QStringLiteral("Schließen"), QKeySequence(Qt::Key_Escape), false).onClick = [this] {
    a7C();
  };

  setTabOrder(RadioGroup1, LB3);
  setTabOrder(LB3, D9);
  setTabOrder(D9, D1);
  setTabOrder(D1, Edit1);
  setTabOrder(Edit1, Edit2);
  setTabOrder(Edit2, TrackBar1);
  setTabOrder(TrackBar1, TrackBar2);
  setTabOrder(TrackBar2, Button1);
  setTabOrder(Button1, Button2);
}

void TFMus::buildBottomRow() {
  RadioGroup1 =
      new TRadioGroup(P13, "Instrument",
                      {"Klavier", "Orgel", "Glocken", "Viola", "Klarinette", "Synthesizer",
                       "Trompete", QStringLiteral("Panflöte"), "Schlagzeug", "Gitarre", "Akkordeon",
                       "Glockenspiel", "Saxophon", QStringLiteral("Flöte"), "Clavinet"},
                      3);
  RadioGroup1->setObjectName("RadioGroup1");
  RadioGroup1->setGeometry(32, 448, 329, 126);
  RadioGroup1->setItemIndex(0);
  RadioGroup1->OnClick = [this] { RadioGroup1Click(); };

  LB3 = new TListBox(P13,
                     {"Unsere Heimat", "Bilder einer Ausstellung", QStringLiteral("Für Elise"),
                      "Hummelflug", "Yesterday", "Sound von PI"},
                     14);
  LB3->setObjectName("LB3");
  LB3->setGeometry(740, 488, 161, 88);

  D9 = button(P13, "D9", {592, 456, 129, 25}, "Ton ausgeben", [this] { B3C(); });
  D1 = button(P13, "D1", {744, 456, 153, 25}, "Melodie spielen", [this] { D1Click(); });

  Edit1 = readOnlyEdit(P13, "Edit1", {656, 496, 49, 22});
  UpDown1 = new TUpDown(P13, Edit1, {65, 2100, 440, 1, true});
  UpDown1->setObjectName("UpDown1");
  UpDown1->setGeometry(705, 496, 16, 22);
  Edit2 = readOnlyEdit(P13, "Edit2", {656, 528, 49, 22});
  UpDown2 = new TUpDown(P13, Edit2, {400, 1200, 720, 40, false});
  UpDown2->setObjectName("UpDown2");
  UpDown2->setGeometry(705, 528, 17, 22);

  TrackBar1 = new TTrackBar(P13, 0, 65535, 32000, 2500);
  TrackBar1->setObjectName("TrackBar1");
  TrackBar1->setGeometry(428, 455, 117, 30);
  TrackBar1->OnChange = [this] { TrackBar1Change(); };
  TrackBar2 = new TTrackBar(P13, 0, 131070, 65535, 2500);
  TrackBar2->setObjectName("TrackBar2");
  TrackBar2->setGeometry(428, 486, 117, 30);
  TrackBar2->OnChange = [this] { TrackBar2Change(); };

  Button1 = button(P13, "Button1", {552, 458, 17, 17}, "M", [this] { Button1Click(); });
  Button2 = button(P13, "Button2", {552, 487, 17, 17}, "II", [this] { Button2Click(); });

  for (QWidget* w : std::initializer_list<QWidget*>{P2, p4, Panel3, P13, Piano, ComboBox1, UpDown1,
                                                    UpDown2, i1, bnote, bnote2})
    w->setFocusPolicy(Qt::NoFocus);
}

} // namespace sonvirel
