#!/usr/bin/env python3
"""Turns a readable two-handed note list into a Sonvirel melody script.

Usage: compose.py SOURCE [OUTPUT]   (without OUTPUT the script goes to stdout)

The source is written bar by bar, one line per voice, and every bar is checked
against the metre. The script format has one time line: a line sounds its notes
for one duration and switches them off. So the voices are merged here: notes that
start and end together become one chord line, notes that ring across other
voices' notes become held notes (N1 ... N0), and gaps become rests.

Source lines:
  # comment                   ignored, as are blank lines
  base 4                      the script's base length B is this note value
                              (4 quarter, 8 eighth, 2 half, 16 sixteenth)
  time 5/4                    the metre of the bars that follow
  partial 8                   the next bar is a pickup of this length
  raw T-                      a script line emitted as it stands, at this point
  section NAME / end          remembers the lines between for "play NAME"
  play NAME                   the remembered lines again
  R: e5/16 ds5 | e5 ...       a voice: bars separated by "|"; the voice lines of
  L+: a2/16 e3 a3 r r4 | ...  one group must hold the same number of bars.
                              A voice named again starts the next group.
                              A "+" after the name means pedal: each note rings
                              on to the end of its bar (or until struck again).
Voice tokens: a note "fs4/8." (letter, s or f per sharp or flat, octave with C4
= 60, "/" and a note value with optional dots; the value carries over to the
following tokens when left out), a chord "<c4 e4 g4>/4", a rest "r/8", and "~"
after a note or chord ties it to the next one.
"""

import sys
from fractions import Fraction as F

CODES = [(F(2), "D"), (F(3, 2), "3"), (F(1), "V"), (F(1, 2), "H"), (F(1, 4), "4"), (F(1, 8), "8")]
CODE_OF = {length: code for length, code in CODES}
STEPS = {"c": 0, "d": 2, "e": 4, "f": 5, "g": 7, "a": 9, "b": 11}
LOWEST, HIGHEST, MOST_HELD, MOST_IN_CHORD = 36, 96, 4, 6


class SourceError(Exception):
    pass


def parse_value(text):
    dots = len(text) - len(text.rstrip("."))
    denominator = int(text.rstrip("."))
    value = F(1, denominator)
    return value * (2 - F(1, 2**dots))


def parse_pitch(text):
    letter, rest = text[0], text[1:]
    if letter not in STEPS:
        raise SourceError(f"bad pitch {text!r}")
    shift = 0
    while rest and rest[0] in "sf":
        shift += 1 if rest[0] == "s" else -1
        rest = rest[1:]
    if not rest.lstrip("-").isdigit():
        raise SourceError(f"bad octave in {text!r}")
    note = 12 * (int(rest) + 1) + STEPS[letter] + shift
    if not LOWEST <= note <= HIGHEST:
        raise SourceError(f"{text} ({note}) lies off the keyboard")
    return note


def tokens(text):
    """Splits a voice bar into tokens, keeping chords "<...>/d" whole."""
    out, i = [], 0
    while i < len(text):
        if text[i].isspace():
            i += 1
        elif text[i] == "<":
            close = text.index(">", i)
            j = close + 1
            while j < len(text) and not text[j].isspace():
                j += 1
            out.append(text[i:j])
            i = j
        else:
            j = i
            while j < len(text) and not text[j].isspace():
                j += 1
            out.append(text[i:j])
            i = j
    return out


def parse_voice_bar(text, value):
    """Returns ([(length, [notes] or None for a rest, tied)], last note value)."""
    items = []
    for token in tokens(text):
        tied = token.endswith("~")
        token = token.rstrip("~")
        head, _, length = token.rpartition("/") if "/" in token else (token, "", "")
        if length:
            value = parse_value(length)
        if head == "r":
            notes = None
        elif head.startswith("<"):
            notes = [parse_pitch(p) for p in head.strip("<>").split()]
        else:
            notes = [parse_pitch(head)]
        items.append((value, notes, tied))
    return items, value


class Composer:
    def __init__(self):
        self.base = F(1, 4)
        self.metre = F(1)
        self.pickup = None
        self.time = F(0)
        self.bar_number = 1
        self.events = []  # [start, end, note, origin]
        self.raw = []  # (time, order, line)
        self.values = {}
        self.open_ties = {}  # voice -> {note: event}
        self.sections = {}

    def read(self, lines):
        recording = None
        group = []
        for number, line in lines:
            text = line.split("#", 1)[0].strip()
            if recording is not None:
                if text == "end":
                    self.sections[recording[0]] = recording[1]
                    recording = None
                else:
                    recording[1].append((number, line))
                continue
            if text and ":" in text.split()[0]:
                label = text.split(":", 1)[0].rstrip("+")
                if any(g.split(":", 1)[0].rstrip("+") == label for _, g in group):
                    self.flush(group)  # a voice named again starts the next group
                    group = []
                group.append((number, text))
                continue
            self.flush(group)
            group = []
            if not text:
                continue
            word, _, rest = text.partition(" ")
            rest = rest.strip()
            if word == "base":
                self.base = parse_value(rest)
            elif word == "time":
                n, d = rest.split("/")
                self.metre = F(int(n), int(d))
            elif word == "partial":
                self.pickup = parse_value(rest)
            elif word == "raw":
                self.raw.append((self.time, len(self.raw), rest))
            elif word == "section":
                recording = (rest, [])
            elif word == "play":
                if rest not in self.sections:
                    raise SourceError(f"line {number}: no section {rest!r}")
                self.read(self.sections[rest])
            else:
                raise SourceError(f"line {number}: unknown word {word!r}")
        self.flush(group)

    def flush(self, group):
        if not group:
            return
        voices = []
        for number, text in group:
            label, _, body = text.partition(":")
            pedal = label.endswith("+")
            voices.append((number, label.rstrip("+"), pedal, body.split("|")))
        counts = {len(bars) for _, _, _, bars in voices}
        if len(counts) != 1:
            raise SourceError(f"line {group[0][0]}: voices hold different numbers of bars")
        for index in range(counts.pop()):
            length = self.pickup if self.pickup is not None else self.metre
            self.pickup = None
            for number, name, pedal, bars in voices:
                self.voice_bar(number, name, pedal, bars[index], length)
            self.time += length
            self.bar_number += 1

    def voice_bar(self, number, name, pedal, text, length):
        items, self.values[name] = parse_voice_bar(text, self.values.get(name, F(1, 4)))
        at = self.time
        ties = self.open_ties.setdefault(name, {})
        for value, notes, tied in items:
            if notes is not None:
                for note in notes:
                    if note in ties:
                        event = ties.pop(note)
                        event[1] = at + value
                    else:
                        event = [at, at + value, note, f"line {number}, bar {self.bar_number}"]
                        self.events.append(event)
                    if pedal:
                        event[1] = max(event[1], self.time + length)
                    if tied:
                        ties[note] = event
            at += value
        total = at - self.time
        if total != length:
            raise SourceError(
                f"line {number}, bar {self.bar_number}, voice {name}: "
                f"holds {total} of a whole note, the bar {length}")

    def script(self):
        if any(self.open_ties.values()):
            raise SourceError("a tie runs past the last bar")
        events = sorted(self.events, key=lambda e: (e[0], -e[2]))
        # A note struck again while it still sounds ends where it is struck again.
        by_note = {}
        kept = []
        for event in events:
            before = by_note.get(event[2])
            if before is not None and before[1] > event[0]:
                if before[0] == event[0]:
                    before[1] = max(before[1], event[1])
                    continue
                before[1] = event[0]
            by_note[event[2]] = event
            kept.append(event)
        times = sorted({e[0] for e in kept} | {e[1] for e in kept} | {r[0] for r in self.raw})
        raw = sorted(self.raw)
        out, held = [], {}
        for t, t_next in zip(times, times[1:] + [None]):
            for note in sorted(n for n, e in held.items() if e[1] == t):
                out.append(f"N0{note}")
                del held[note]
            while raw and raw[0][0] == t:
                out.append(raw.pop(0)[2])
            if t_next is None:
                break
            starting = [e for e in kept if e[0] == t]
            span = (t_next - t) / self.base
            chord = []
            if span in CODE_OF:
                chord = [e for e in starting if e[1] == t_next][:MOST_IN_CHORD]
            for event in starting:
                if event not in chord:
                    out.append(f"N1{event[2]}")
                    held[event[2]] = event
            if len(held) > MOST_HELD:
                names = ", ".join(sorted({e[3] for e in held.values()}))
                raise SourceError(f"{len(held)} notes held at once ({names})")
            if chord:
                notes = ",".join(str(e[2]) for e in chord)
                out.append(f"{len(chord)}{CODE_OF[span]}{notes}")
            else:
                out.extend(f"P{code}" for code in split_span(span, t))
        if held:
            raise SourceError("notes still held at the end")
        return out


def split_span(span, t):
    codes = []
    for length, code in CODES:
        while span >= length:
            codes.append(code)
            span -= length
    if span:
        raise SourceError(f"a wait at {t} cannot be written with the duration codes")
    return codes


def compose(path):
    with open(path, encoding="utf-8") as source:
        lines = list(enumerate(source.read().splitlines(), start=1))
    composer = Composer()
    composer.read(lines)
    return composer.script()


def main(argv):
    if len(argv) not in (2, 3):
        print(__doc__, file=sys.stderr)
        return 2
    try:
        lines = compose(argv[1])
    except (SourceError, ValueError) as error:
        print(f"{argv[1]}: {error}", file=sys.stderr)
        return 1
    text = "\r\n".join(lines)
    if len(argv) == 3:
        with open(argv[2], "w", encoding="ascii", newline="") as output:
            output.write(text)
    else:
        sys.stdout.write(text.replace("\r\n", "\n") + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
