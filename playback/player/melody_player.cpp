// "Melodie spielen" / "Stop": plays the chosen script or the digits tune inside the
// click handler. Each note lets pending input run, so a second click on the button
// arrives nested and asks the playback to stop by setting Idle.
#include "playback/player/melody_resource.h"
#include "playback/player/pi_digits.h"
#include "playback/script_actions.h"
#include "playback/script_line.h"
#include "playback/script_text.h"
#include "window/fmus.h"
#include "window/toolkit/list_box.h"
#include "window/toolkit/up_down.h"
#include "window/toolkit/waits.h"

#include <QPushButton>
#include <stdexcept>

namespace sonvirel {
namespace {

class WindowScriptActions final : public ScriptActions {
public:
  explicit WindowScriptActions(TFMus& window) : w_(window) {}
  void playNote(NoteNumber note, int ms) override { w_.PlayNote(note, ms); }
  void playChord(std::span<const NoteNumber> notes, int ms) override { w_.PlayChord(notes, ms); }
  void noteOn(NoteNumber note, std::uint8_t velocity) override { w_.NoteOn(note, velocity); }
  void noteOff(NoteNumber note, std::uint8_t velocity) override { w_.NoteOff(note, velocity); }
  void sleep(int ms) override { Sleep(ms); }

private:
  TFMus& w_;
};

void SilenceEveryKey(TFMus& w) {
  for (int note = LowestNote; note <= HighestNote; ++note)
    w.NoteOff(static_cast<NoteNumber>(note), 127);
}

} // namespace

void TFMus::D1Click() {
  if (!Idle) {
    Idle = true; // the stop request; the running playback finds it after its line
    return;
  }
  const int index = LB3->ItemIndex();
  if (index < 0)
    return;
  BaseDuration = UpDown2->Position();
  Idle = false;
  D1->setText("Stop");
  D9->setEnabled(false);
  try {
    ProcessMessages();
    if (index >= 5) {
      PlayPiDigits();
    } else {
      LoadMelody("melo" + std::to_string(index + 1));
      ApplyInstrument();
      PlayMelodyScript();
    }
  } catch (...) {
    // A failed playback ends as a stopped one: nothing left sounding, the window idle
    // again. Then the failure is reported.
    Idle = true;
    SilenceEveryKey(*this);
    EndPlayback();
    throw;
  }
  EndPlayback();
}

void TFMus::EndPlayback() {
  Idle = true;
  D1->setText("Melodie spielen");
  D9->setEnabled(true);
}

void TFMus::LoadMelody(const std::string& name) {
  const QByteArray script = MelodyResource(QString::fromStdString(name));
  *MelodyLines = SplitScriptLines(std::string_view(script.constData(), script.size()));
}

void TFMus::PlayMelodyScript() {
  WindowScriptActions actions(*this);
  for (long i = 0;; ++i) {
    const long count = static_cast<long>(MelodyLines->size());
    if (i >= count)
      throw std::out_of_range("List index out of bounds (" + std::to_string(i) + ")");
    // A copy: a playback started inside this line replaces the list.
    const std::string line = (*MelodyLines)[static_cast<std::size_t>(i)];
    RunScriptLine(line, actions);
    if (i + 1 > static_cast<long>(MelodyLines->size()) - 1 || Idle)
      break;
  }
  if (Idle)
    SilenceEveryKey(*this);
}

void TFMus::PlayPiDigits() {
  ApplyInstrument();
  for (std::size_t i = 1;; ++i) {
    PlayFrequency(PiDigitHz.at(static_cast<std::size_t>(PiDigits[i - 1] - '0')), 200);
    if (i % 10 == 0)
      ProcessMessages();
    if (i + 1 > PiDigits.size() || Idle)
      return;
  }
}

} // namespace sonvirel
