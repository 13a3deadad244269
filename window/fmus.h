#pragma once

#include "sound/note_number.h"
#include "window/staff_geometry.h"

#include <QWidget>
#include <array>
#include <memory>
#include <span>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace sonvirel {

class TImage;
class TListBox;
class TPopupMenu;
class TRadioGroup;
class TShape;
class TTrackBar;
class TUpDown;

using TStringList = std::vector<std::string>;

// The program's one window. Its handlers run on the GUI thread and may nest: every
// note that sounds lets pending input run (see NoteOn and NoteOff).
class TFMus : public QWidget {
  Q_OBJECT
public:
  // Stores itself in FMus first, then builds its controls, then runs FormCreate.
  TFMus();
  // Hides the window and runs FormDestroy before the controls go.
  ~TFMus() override;

  // Controls, named as in the window definition.
  TPopupMenu* PM1 = nullptr;
  QWidget* P2 = nullptr;
  QWidget* p4 = nullptr;
  QWidget* Panel3 = nullptr;
  QWidget* P13 = nullptr;
  TImage* i1 = nullptr;
  QComboBox* ComboBox1 = nullptr;
  QWidget* Piano = nullptr;
  std::array<TShape*, 61> KeyShapes{}; // Do1 .. Do6, in note order
  QLabel* Label1 = nullptr;
  TRadioGroup* RadioGroup1 = nullptr;
  QLabel* Label3 = nullptr;
  QLabel* L86 = nullptr;
  TListBox* LB3 = nullptr;
  TImage* bnote = nullptr;
  TImage* bnote2 = nullptr;
  QLabel* L89 = nullptr;
  QPushButton* D9 = nullptr;
  QPushButton* D1 = nullptr;
  QLineEdit* Edit1 = nullptr;
  TUpDown* UpDown1 = nullptr;
  QLabel* Label2 = nullptr;
  QLineEdit* Edit2 = nullptr;
  TUpDown* UpDown2 = nullptr;
  QLabel* Label4 = nullptr;
  QLabel* Label5 = nullptr;
  TTrackBar* TrackBar1 = nullptr;
  TTrackBar* TrackBar2 = nullptr;
  QPushButton* Button1 = nullptr;
  QPushButton* Button2 = nullptr;

  // Handlers.
  void FormCreate();
  void B3C();
  void a7C();
  void FormDestroy();
  void La1MouseDown(TShape* sender);
  void D1Click();
  void FormActivate();
  void i1MouseDown(int x, int y);
  void i1MouseMove(int x, int y);
  void Button1Click();
  void Button2Click();
  void TrackBar1Change();
  void TrackBar2Change();
  void RadioGroup1Click();

  // Sound settings.
  void ApplyInstrument();
  void ApplyBalance();
  void InitialVolumeSteps();

  // Note sounding.
  void NoteOn(NoteNumber note, std::uint8_t velocity);
  void NoteOff(NoteNumber note, std::uint8_t velocity);
  void PlayNote(NoteNumber note, int ms);
  void PlayChord(std::span<const NoteNumber> notes, int ms);
  void PlayFrequency(int hz, int ms);

  // Keyboard and staff.
  void FillKeys();
  void ComputeStaffPositions();
  void DrawStaffGlyph(NoteNumber note, const TImage& glyph);
  TShape* Key(int note) const { return Keys.at(note - LowestNote); }

  // Player.
  void LoadMelody(const std::string& name);
  void PlayMelodyScript();
  void PlayPiDigits();
  void EndPlayback();

  // State.
  bool Idle = false;
  std::array<TShape*, 61> Keys{};
  StaffTable BassStaffPos{};
  StaffTable TrebleStaffPos{};
  std::int32_t StepX = 0;
  std::int32_t StepY = 0;
  std::unique_ptr<TStringList> MelodyLines;

protected:
  bool event(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

private:
  void loadDefinition();
  void buildBottomRow();
  void buildPiano();
  bool activated_ = false;
};

// The main window, set as soon as it is allocated.
extern TFMus* FMus;

} // namespace sonvirel
