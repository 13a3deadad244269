#!/usr/bin/env python3
"""Checks a Sonvirel melody script and prints it bar by bar, to compare with a score.

Usage: show.py SCRIPT [--base 4] [--metres "5/4 6/4"] [--pickup 8] [--flats]

--base    the note value the script's base length B stands for (4 = quarter)
--metres  the bar lengths in order; the last one repeats for all later bars
--pickup  the length of an incomplete first bar
--flats   name black keys with flats instead of sharps

Each bar prints as one line of "name/value" tokens: "<...>" is a chord line, "r" a
rest, and "(A2 4.)" a note switched on by an N1 line with how long it is held.
The summary gives the line count, the bytes and the playing time at 720 ms.
Problems with the format go to stderr, and the exit status is 1 when there are any.
"""

import sys
from fractions import Fraction as F

sys.dont_write_bytecode = True  # the format module is imported from the source tree
import melody_script as script  # noqa: E402

SHARPS = ["C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"]
FLATS = ["C", "Db", "D", "Eb", "E", "F", "Gb", "G", "Ab", "A", "Bb", "B"]


def value_name(whole):
    """A length as a note value: 1/8 -> "8", 3/16 -> "8.", else the fraction."""
    for dots, factor in ((0, F(1)), (1, F(3, 2)), (2, F(7, 4))):
        plain = whole / factor
        if plain.numerator == 1:
            return f"{plain.denominator}{'.' * dots}"
    return str(whole)


def note_name(note, flats):
    return f"{(FLATS if flats else SHARPS)[note % 12]}{note // 12 - 1}"


def read_lines(data, problems):
    lines = script.lines_of(data)
    for number, line in enumerate(lines, start=1):
        if not line:
            problems.append(f"line {number}: empty")
    return lines


def walk(lines, problems):
    """Yields (line number, line, start in B, length in B, kind, notes); kind as
    melody_script reads it, and an "off" line's notes also give how long it was held."""
    at, held, most = F(0), {}, 0
    for number, text in enumerate(lines, start=1):
        line = script.read_line(text)
        if line is None:
            problems.append(f"line {number}: unknown form {text!r}")
            continue
        notes = list(line.notes)
        length = script.LENGTH_OF[line.code] if line.kind in ("chord", "rest") else F(0)
        if line.kind == "chord" and len(notes) != line.count:
            problems.append(f"line {number}: {text} does not hold {line.count} notes")
        elif line.kind == "on":
            if notes[0] in held:
                problems.append(f"line {number}: {notes[0]} is already held")
            held[notes[0]] = at
            most = max(most, len(held))
            if len(held) > script.MOST_HELD:
                problems.append(f"line {number}: {len(held)} notes held")
        elif line.kind == "off":
            if notes[0] not in held:
                problems.append(f"line {number}: {notes[0]} switched off but not held")
            else:
                notes.append(at - held.pop(notes[0]))
        yield number, text, at, length, line.kind, notes
        at += length
        for note in line.notes:
            if not script.LOWEST_NOTE <= note <= script.HIGHEST_NOTE:
                problems.append(f"line {number}: note {note} lies off the keyboard")
        if len(text) > script.LONGEST_LINE:
            problems.append(f"line {number}: longer than {script.LONGEST_LINE} characters")
    if held:
        problems.append(f"held at the end: {sorted(held)}")
    walk.most_held = most


def main(argv):
    args = {"--base": "4", "--metres": "4/4", "--pickup": None}
    flats = "--flats" in argv
    rest = [a for a in argv[1:] if a != "--flats"]
    path = rest.pop(0) if rest and not rest[0].startswith("--") else None
    while rest:
        key = rest.pop(0)
        args[key] = rest.pop(0)
    if path is None:
        print(__doc__, file=sys.stderr)
        return 2
    base = F(1, int(args["--base"]))
    metres = [F(int(n), int(d)) / base for n, d in (m.split("/") for m in args["--metres"].split())]
    with open(path, "rb") as f:
        data = f.read()
    problems = script.text_problems(data)
    lines = read_lines(data, problems)
    events = list(walk(lines, problems))

    bars = []
    start = F(0)
    length = F(1, int(args["--pickup"])) / base if args["--pickup"] else metres[0]
    index = 0 if args["--pickup"] else 1
    end = events[-1][2] + events[-1][3] if events else F(0)
    while start < end or not bars:
        bars.append((start, length))
        start += length
        length = metres[min(index, len(metres) - 1)]
        index += 1

    def value(b_units):
        return value_name(b_units * base)

    for number, (begin, length) in enumerate(bars, start=0 if args["--pickup"] else 1):
        tokens = []
        for index, (_, line, at, span, kind, notes) in enumerate(events):
            if not begin <= at < begin + length:
                continue
            if kind == "chord":
                names = " ".join(note_name(n, flats) for n in notes)
                tokens.append(f"<{names}>/{value(span)}" if len(notes) > 1 else
                              f"{names}/{value(span)}")
            elif kind == "rest":
                tokens.append(f"r/{value(span)}")
            elif kind == "tempo":
                tokens.append(line)
            elif kind == "on":
                held_for = next((e[5][1] for e in events[index:]
                                 if e[4] == "off" and e[5][0] == notes[0]), None)
                shown = value(held_for) if held_for is not None else "?"
                tokens.append(f"({note_name(notes[0], flats)} {shown})")
        print(f"{number:3d} [{value(length)}] " + " ".join(tokens))

    print(f"lines {len(lines)}, bytes {len(data)}, {script.playing_ms(lines) / 1000:.1f} s at "
          f"{script.DEFAULT_BASE_MS} ms, "
          f"at most {walk.most_held} held, notes {min_max(events)}")
    for problem in problems:
        print(f"{path}: {problem}", file=sys.stderr)
    return 1 if problems else 0


def min_max(events):
    notes = [n for e in events if e[4] in ("chord", "on") for n in e[5]]
    notes = [n for n in notes if isinstance(n, int)]
    return f"{min(notes)}..{max(notes)}" if notes else "none"


if __name__ == "__main__":
    sys.exit(main(sys.argv))
