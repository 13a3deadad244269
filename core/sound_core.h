#pragma once

#include "core/core_display.h"
#include "core/midi_keyboard.h"
#include "lesson/lesson_pass.h"
#include "player/melody_player.h"
#include "player/practice_check.h"
#include "player/practice_speed.h"
#include "script/first_tone_length.h"
#include "sound/midi_port.h"
#include "sound/note_sounder.h"
#include "sound/playback_state.h"
#include "sound/sound_settings.h"

#include <QString>
#include <bitset>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace sonvirel {

class LessonRecord;
class MidiInputs;
class MidiOutputs;
class Waits;

// What the program plays and with what: the port, the sound settings, the notes and the
// melody player, with the choices that go with them (instrument, volume, balance,
// mute, tone length, melody, MIDI input). Every way in (the window, the computer
// keyboard, a MIDI keyboard) plays through it; a display shows what it does. It runs on
// the GUI thread, and every sounding lets pending input run nested; only what a MIDI
// keyboard plays is sent from the input's own thread, and shown when the GUI thread
// gets to it.
class SoundCore {
public:
  // How long a key or a staff note sounds, and a tone.
  static constexpr int KeyNoteMs = 800;
  static constexpr int ToneMs = 1000;
  // The base tone length of a melody, in milliseconds.
  struct ToneLengths {
    static constexpr int Min = 400, Max = 1200, First = FirstToneLengthMs, Step = 40;
  };

  // The melody scripts are looked up in melodyFolder; empty: the built-in ones. Without
  // an input no MIDI keyboard can be chosen; without a record no pass is kept.
  SoundCore(MidiOutputs& outputs, Waits& waits, QString melodyFolder = {},
            MidiInputs* inputs = nullptr, const LessonRecord* record = nullptr);
  SoundCore(const SoundCore&) = delete;
  SoundCore& operator=(const SoundCore&) = delete;

  // Where the core shows what it does; null: nowhere. A display shows through it from
  // its construction to its destruction.
  void showOn(CoreDisplay* display) { display_.target = display; }
  // Told each play-along result as it is shown too (the command line prints it); empty:
  // nobody.
  void tellPracticeResults(std::function<void(const PracticeResult&)> listener) {
    display_.resultListener = std::move(listener);
  }

  // Opens the port on the chosen output; ends the MIDI input, then closes the port.
  void start();
  void end();

  // The output to play through, by name. Before start() the one it opens; later a
  // switch: note-off for every sounding note, close, open, then the instrument and the
  // volume. An output that is not among the names or will not open gives the built-in
  // synthesizer, said on standard error; false then.
  bool chooseOutput(const std::string& name);
  // The outputs as they are now and the one played through. A chosen port that has
  // gone meanwhile is given up for the built-in synthesizer here.
  struct Outputs {
    std::vector<std::string> names;
    std::string current;
  };
  Outputs outputs();

  // The MIDI input ports' names, as they are now.
  std::vector<std::string> inputNames() { return keyboard_.names(); }
  // Plays from the input port of that name from now on (empty: from none); false when
  // it is not there. A chosen port that goes away is taken up again when it returns.
  bool chooseInput(const std::string& name) { return keyboard_.choose(name); }
  const std::string& input() const { return keyboard_.chosen(); }
  // Full volume, centred: once, when the window is first active.
  void sendInitialVolumes() { settings_.sendInitialVolumes(); }

  // The instrument, then the key's note.
  void playKey(NoteNumber note);
  // A held key (computer keyboard, MIDI keyboard): the instrument, then the note, shown
  // as a click shows it, until releaseNote. A release that arrives nested while the
  // press still pumps waits for the note-on, so the note-off never comes first.
  void pressNote(NoteNumber note, std::uint8_t velocity);
  void releaseNote(NoteNumber note);
  // A staff note sounds with the program last sent.
  void playStaffNote(NoteNumber note);
  // The instrument, then the note nearest hz.
  void playTone(int hz);
  // Plays the chosen melody at the chosen tone length, or stops the one that plays.
  void playOrStopMelody();
  // Asks a playing melody to stop after its line; a play-along stops at once.
  void stopMelody() { player_.stop(); }
  // Whether "Melodie spielen" plays along with the pupil from the next start: the
  // program waits for each note of the melody until it is played, by mouse, computer
  // keyboard or MIDI keyboard (PlayAlong). Off at start.
  void setPractice(bool on) { player_.setPractice(on); }
  bool practice() const { return player_.practice(); }
  bool playbackActive() const { return playback_.active(); }
  // Whether what the output is sent now is heard now: not while the built-in
  // synthesizer still loads.
  bool outputReady() { return port_.ready(); }

  void chooseInstrument(int index);
  void volumeMoved(int volume) { settings_.volumeMoved(volume); }
  void balanceMoved(int balance) { settings_.balanceMoved(balance); }
  void toggleMute() { settings_.toggleMute(); }
  void centreBalance() { settings_.centreBalance(); }
  void chooseMelody(int entry) { melody_ = entry; }
  // An opened melody in the list after the built-in ones (in place of one from the same
  // path), chosen; returns its entry.
  int addMelody(std::shared_ptr<const OpenedMelody> melody) {
    melody_ = player_.addOpened(std::move(melody));
    return melody_;
  }
  void chooseToneLength(int ms);

  // How the chosen melody is practised from the next start: tempo, loop, count-in,
  // metronome, the way of playing along and the pupil's part. A choice that does not fit
  // the chosen melody (practiceRefusal) is refused, and the previous one stays.
  std::optional<PracticeRefusal> choosePractice(const PracticeChoice& choice);
  const PracticeChoice& practiceChoice() const { return player_.practiceChoice(); }
  // The speed the chosen melody plays at with the chosen tone length and tempo.
  PracticeSpeed melodySpeed();
  // The chosen melody's bars at its own tempo (empty where it has none) and its track
  // names (indexed by voice; empty names where the file gives none).
  Bars melodyBars();
  std::vector<std::string> melodyTrackNames();

  // The chosen melody as the lesson record knows it, and the record (null: none kept).
  PieceIdentity chosenPiece() { return pieceOf(melody_); }
  const LessonRecord* lessonRecord() const { return record_; }

  int instrument() const { return settings_.instrument(); }
  int volume() const { return settings_.volume(); }
  int balance() const { return settings_.balance(); }
  int melody() const { return melody_; }
  int toneLength() const { return toneLength_; }

private:
  Tune chosenTuneAtOwnTempo();
  // Appends the pass that just ended to the record, with the melody and the choices it
  // was played with; a failure is shown, and the play-along goes on as ever.
  void keepPass(const PracticeResult& result);
  PieceIdentity pieceOf(int entry);
  void openChosenOutput();
  // Falls back to the built-in synthesizer when the chosen port is no longer among
  // names.
  void keepOutput(const std::vector<std::string>& names);
  void keepOutput();
  void fallBack(const std::string& why);
  static void tellFallBack(const std::string& why);

  // Passes everything on to the display of the moment.
  struct RelayDisplay final : CoreDisplay {
    explicit RelayDisplay(SoundCore& core) : core(core) {}
    SoundCore& core;
    CoreDisplay* target = nullptr;
    std::function<void(const PracticeResult&)> resultListener;
    void showKey(NoteNumber note, bool sounding) override;
    void showStaffHead(NoteNumber note, bool sounding) override;
    void showFrequency(std::int64_t hz) override;
    void showPlaying(bool playing) override;
    void showNextKey(NoteNumber note, bool next) override;
    void showPracticeResult(const PracticeResult& result) override;
    void showTune(const Tune& tune, std::optional<PracticeChoice::BarRange> loop) override;
    void showTuneAt(double tuneMs) override;
    void showWrongKey(NoteNumber note) override;
    void showVolume(int volume) override;
    void showBalance(int balance) override;
    void showLessonProblem(const std::string& problem) override;
  };

  RelayDisplay display_;
  Waits& waits_;
  MidiPort port_;
  PlaybackState playback_;
  SoundSettings settings_;
  NoteSounder sounder_;
  MelodyPlayer player_;
  // Notes whose pressNote is still running, and those released meanwhile.
  std::bitset<128> pressing_;
  std::bitset<128> releasedWhilePressing_;
  bool started_ = false;
  const std::string builtin_; // the outputs' default: the built-in synthesizer
  std::string output_;        // the chosen output's name: what start() opens
  int melody_ = -1;           // none, until the window's creation picks the first
  int playedMelody_ = -1;     // the one the playback in progress, or the last, played
  const LessonRecord* record_;
  int toneLength_ = ToneLengths::First;
  MidiKeyboard keyboard_;
};

} // namespace sonvirel
