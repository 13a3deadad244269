"""The text format of Sonvirel's melody scripts (resources/melodies/MELO*), for the tools here.

A script is ASCII lines joined by CR LF, with no break after the last one:
  1H60, 3D60,64,67   a chord of 1..6 notes, sounded for one duration, then switched off
  N160, N060         note 60 switched on (held across the lines below it), and off
  P4                 a rest of one duration
  T+, T-             the base length B one tempo step longer, or shorter
Durations are codes for lengths in B: D 2, 3 3/2, V 1, H 1/2, 4 1/4, 8 1/8.
"""

import re
from collections import namedtuple
from fractions import Fraction as F

LINE_BREAK = "\r\n"
ALPHABET = b"0123456789,+-DHNPTV\r\n"
# The player's base length before any T line, and what one T line moves it by.
DEFAULT_BASE_MS = 720
TEMPO_STEP_MS = 80
LONGER, SHORTER = "T+", "T-"
# Duration codes with their lengths in B, longest first.
DURATIONS = [("D", F(2)), ("3", F(3, 2)), ("V", F(1)), ("H", F(1, 2)), ("4", F(1, 4)),
             ("8", F(1, 8))]
LENGTH_OF = dict(DURATIONS)
CODE_OF = {length: code for code, length in DURATIONS}
SHORTEST = DURATIONS[-1][1]
LOWEST_NOTE, HIGHEST_NOTE = 36, 96
MOST_HELD, MOST_IN_CHORD, LONGEST_LINE = 4, 6, 19

CHORD = re.compile(r"^([1-6])([D3VH48])(\d\d(?:,\d\d)*)$")
HELD = re.compile(r"^N([01])(\d\d)$")
REST = re.compile(r"^P([D3VH48])$")

# One line read: kind is "chord", "on", "off", "rest" or "tempo"; code the duration
# code (chord, rest) or the line itself (tempo); count the number a chord line gives.
Line = namedtuple("Line", "kind code notes count")


def chord_line(code, notes):
    return f"{len(notes)}{code}" + ",".join(str(n) for n in notes)


def on_line(note):
    return f"N1{note}"


def off_line(note):
    return f"N0{note}"


def rest_line(code):
    return f"P{code}"


def read_line(line):
    """The Line a script line stands for, or None when it has no known form."""
    if m := CHORD.match(line):
        return Line("chord", m.group(2), [int(n) for n in m.group(3).split(",")], int(m.group(1)))
    if m := HELD.match(line):
        return Line("on" if m.group(1) == "1" else "off", None, [int(m.group(2))], 1)
    if m := REST.match(line):
        return Line("rest", m.group(1), [], 0)
    if line in (LONGER, SHORTER):
        return Line("tempo", line, [], 0)
    return None


def text_of(lines):
    """The bytes of a script of these lines."""
    return LINE_BREAK.join(lines).encode("ascii")


def lines_of(data):
    return data.decode("ascii", errors="replace").split(LINE_BREAK)


def text_problems(data):
    """What is wrong with a script's bytes before its lines are read."""
    problems = []
    rest = data.replace(LINE_BREAK.encode(), b"")
    if b"\r" in rest or b"\n" in rest:
        problems.append("a line break other than CR LF")
    if data.endswith(LINE_BREAK.encode()):
        problems.append("a break after the last line")
    if b" " in data:
        problems.append("a space")
    bad = set(data) - set(ALPHABET)
    if bad:
        problems.append(f"characters outside the script alphabet: {sorted(bad)}")
    return problems


def duration_ms(code, base_ms):
    """How long the player sounds a duration code at a base length, in whole milliseconds."""
    return {"3": base_ms // 2 * 3, "4": base_ms // 4, "8": base_ms // 8, "D": base_ms * 2,
            "H": base_ms // 2}.get(code, base_ms)


def playing_ms(lines, base_ms=DEFAULT_BASE_MS):
    """The playing time of a script's lines, the T lines moving the base length."""
    total = 0
    for text in lines:
        line = read_line(text)
        if line is None:
            continue
        if line.kind in ("chord", "rest"):
            total += duration_ms(line.code, base_ms)
        elif line.kind == "tempo":
            base_ms += TEMPO_STEP_MS if line.code == LONGER else -TEMPO_STEP_MS
    return total
