#!/usr/bin/python3
"""Tests of script_from_midi.py on small MIDI files written here, one per case."""

import os
import subprocess
import sys
import tempfile
import unittest

import mido

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.dont_write_bytecode = True  # keep the source tree clean
import melody_script  # noqa: E402
import script_from_midi as convert  # noqa: E402

PER_QUARTER = 384


def write_midi(path, staves, quarter_ms=720):
    """staves: one list per track of (start, length, note), in quarter notes."""
    midi = mido.MidiFile(ticks_per_beat=PER_QUARTER)
    for number, notes in enumerate(staves):
        events = []
        for start, length, note in notes:
            events.append((round(start * PER_QUARTER), 1, note))
            events.append((round((start + length) * PER_QUARTER), 0, note))
        track = mido.MidiTrack()
        if number == 0:
            track.append(mido.MetaMessage("set_tempo", tempo=quarter_ms * 1000, time=0))
        now = 0
        # Offs before ons at the same tick, as a re-struck key needs.
        for tick, on, note in sorted(events):
            kind = "note_on" if on else "note_off"
            track.append(mido.Message(kind, note=note, velocity=100 if on else 0,
                                      channel=number, time=tick - now))
            now = tick
        midi.tracks.append(track)
    midi.save(path)


class ScriptFromMidi(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.midi = os.path.join(self.dir.name, "piece.midi")
        self.roundings = []

    def tearDown(self):
        self.dir.cleanup()

    def script(self, staves, quarter_ms=720):
        write_midi(self.midi, staves, quarter_ms)
        return melody_script.lines_of(convert.script_text(self.midi, self.roundings.append))

    def test_hands_merge_into_chords_held_notes_and_rests(self):
        right = [(0, 1, 72), (1, 0.5, 74), (2, 0.5, 76)]
        left = [(0, 0.5, 48), (0.5, 0.5, 55), (1, 0.5, 52)]
        self.assertEqual(self.script([right, left]), [
            "N172", "1H48", "1H55", "N072",  # a quarter over two eighths
            "2H74,52",  # struck and ended together: one chord, high to low
            "PH",  # nothing sounds
            "1H76",
        ])

    def test_base_length_and_tempo_steps_come_from_the_tempo(self):
        notes = [[(0, 1, 60), (1, 2, 62)]]
        self.assertEqual(self.script(notes, quarter_ms=720), ["1V60", "1D62"])
        self.assertEqual(self.script(notes, quarter_ms=638), ["T-", "1V60", "1D62", "T+"])
        self.assertEqual(self.script(notes, quarter_ms=800), ["T+", "1V60", "1D62", "T-"])
        # A half note nearest 720 ms: the half is B, the quarter "H".
        self.assertEqual(self.script(notes, quarter_ms=361), ["1H60", "1V62"])

    def test_triplets_round_to_the_nearest_eighth_of_the_base(self):
        third = 1 / 6
        lines = self.script([[(0, third, 60), (third, third, 62), (2 * third, third, 64)]])
        self.assertEqual(lines, ["1860", "1462", "1864"])
        self.assertEqual(len(self.roundings), 4)  # the inner starts and ends moved

    def test_a_note_struck_again_while_it_sounds_ends_there(self):
        right = [(0, 2, 64)]
        left = [(1, 1, 64), (0, 1, 48), (1, 1, 50)]
        self.assertEqual(self.script([right, left]), ["2V64,48", "2V64,50"])

    def test_what_the_script_cannot_hold_is_refused(self):
        four = [[(0, 2, n) for n in (60, 62, 64, 65)], [(0, 1, 48), (1, 1, 50)]]
        self.assertEqual(self.script(four)[:5], ["N165", "N164", "N162", "N160", "1V48"])
        five = [four[0] + [(0, 2, 67)], four[1]]
        with self.assertRaisesRegex(convert.ConversionError, "5 notes held"):
            self.script(five)
        with self.assertRaisesRegex(convert.ConversionError, "note 97 .* off the keyboard"):
            self.script([[(0, 1, 97)]])

    def test_compare_accepts_only_the_exact_script(self):
        write_midi(self.midi, [[(0, 1, 60), (1, 1, 62)]])
        script = os.path.join(self.dir.name, "MELO")
        tool = os.path.join(HERE, "script_from_midi.py")

        def compare(data):
            with open(script, "wb") as f:
                f.write(data)
            return subprocess.run([sys.executable, tool, "--compare", self.midi, script],
                                  capture_output=True).returncode

        exact = melody_script.text_of(["1V60", "1V62"])
        self.assertEqual(compare(exact), 0)
        self.assertEqual(compare(exact + b"\r\n"), 1)  # a break after the last line
        self.assertEqual(compare(exact.replace(b"\r\n", b"\n")), 1)
        self.assertEqual(compare(melody_script.text_of(["1V60", "1V62", "PD"])), 1)


if __name__ == "__main__":
    unittest.main()
