#!/usr/bin/python3
"""Turns the MIDI file LilyPond writes for a melody into a Sonvirel melody script.

Usage: script_from_midi.py MIDI [SCRIPT]      write the script (stdout without SCRIPT)
       script_from_midi.py --compare MIDI SCRIPT
                                              exit 1 unless SCRIPT is exactly what MIDI gives

The script format has one time line: a line sounds its notes for one duration and
switches them off. So the notes of all staves are merged here: notes that start and
end together become one chord line, notes that ring across other notes become held
notes (N1 ... N0), and gaps become rests (P lines).

The MIDI tempo names the script's base length B: the note value that lasts nearest
720 ms, the player's default. When it lasts a tempo step (80 ms) or more off 720, the
script starts with that many "T" lines and gives them back at its end.

Every time is rounded to the nearest eighth of B, the shortest length the format
knows; each rounding is reported on stderr (the MIDI beat and the amount).
"""

import sys
from fractions import Fraction as F

import mido

sys.dont_write_bytecode = True  # the format module is imported from the source tree
import melody_script as script  # noqa: E402


class ConversionError(Exception):
    pass


def read_midi(path):
    """Returns ([(start, end, note)] in quarter notes, microseconds per quarter note)."""
    midi = mido.MidiFile(path)
    per_quarter = midi.ticks_per_beat
    tempo = None
    notes = []
    for track in midi.tracks:
        now = 0
        sounding = {}  # (channel, note) -> [start ticks], first struck first ended
        for message in track:
            now += message.time
            if message.type == "set_tempo" and tempo is None:
                tempo = message.tempo
            elif message.type == "note_on" and message.velocity > 0:
                sounding.setdefault((message.channel, message.note), []).append(now)
            elif message.type in ("note_on", "note_off"):
                starts = sounding.get((message.channel, message.note))
                if not starts:
                    raise ConversionError(f"note {message.note} ends at tick {now} unstruck")
                start = starts.pop(0)
                notes.append((F(start, per_quarter), F(now, per_quarter), message.note))
        if any(sounding.values()):
            raise ConversionError("a note never ends")
    if tempo is None:
        raise ConversionError("no tempo")
    return notes, tempo


def base_and_steps(tempo):
    """The base length in quarter notes and the number of tempo steps off the default."""
    quarter_ms = F(tempo, 1000)
    candidates = [F(4), F(2), F(1), F(1, 2), F(1, 4)]
    base = min(candidates, key=lambda b: abs(b * quarter_ms - script.DEFAULT_BASE_MS))
    steps = round((base * quarter_ms - script.DEFAULT_BASE_MS) / script.TEMPO_STEP_MS)
    return base, steps


def quantise(notes, base, report):
    """Times in B rounded to the grid; notes that round to nothing are dropped."""
    out = []
    for start, end, note in notes:
        times = []
        for t in (start / base, end / base):
            q = round(t / script.SHORTEST) * script.SHORTEST
            if q != t:
                report(f"beat {float(t * base):.3f} (note {note}) moved by {float(q - t):+.3f} B")
            times.append(q)
        if times[1] > times[0]:
            out.append([times[0], times[1], note])
        else:
            report(f"note {note} at beat {float(start):.3f} is shorter than the grid, left out")
    return out


def merge(events):
    """The script lines of events [start, end, note], all in B."""
    for event in events:
        if not script.LOWEST_NOTE <= event[2] <= script.HIGHEST_NOTE:
            raise ConversionError(f"note {event[2]} at {event[0]} B lies off the keyboard")
    events = sorted(events, key=lambda e: (e[0], -e[2], e[1]))
    # A note struck again while it still sounds ends where it is struck again.
    by_note, kept = {}, []
    for event in events:
        before = by_note.get(event[2])
        if before is not None and before[1] > event[0]:
            if before[0] == event[0]:
                before[1] = max(before[1], event[1])
                continue
            before[1] = event[0]
        by_note[event[2]] = event
        kept.append(event)
    times = sorted({e[0] for e in kept} | {e[1] for e in kept})
    lines, held = [], {}
    for t, t_next in zip(times, times[1:] + [None]):
        for note in sorted(n for n, e in held.items() if e[1] == t):
            lines.append(script.off_line(note))
            del held[note]
        if t_next is None:
            break
        starting = [e for e in kept if e[0] == t]
        span = t_next - t
        chord = []
        if span in script.CODE_OF:
            chord = [e for e in starting if e[1] == t_next][:script.MOST_IN_CHORD]
        for event in starting:
            if event not in chord:
                lines.append(script.on_line(event[2]))
                held[event[2]] = event
        if len(held) > script.MOST_HELD:
            raise ConversionError(f"{len(held)} notes held at once at {t} B: {sorted(held)}")
        if chord:
            lines.append(script.chord_line(script.CODE_OF[span], [e[2] for e in chord]))
        else:
            lines.extend(script.rest_line(code) for code in rest_codes(span, t))
    return lines


def rest_codes(span, at):
    codes = []
    for code, length in script.DURATIONS:
        while span >= length:
            codes.append(code)
            span -= length
    if span:
        raise ConversionError(f"the wait at {at} B cannot be written with the duration codes")
    return codes


def script_text(path, report):
    notes, tempo = read_midi(path)
    base, steps = base_and_steps(tempo)
    lines = merge(quantise(notes, base, report))
    # A T line moves the base length by one step the other way round: "T-" shortens it.
    opening, closing = (script.LONGER, script.SHORTER) if steps > 0 else (script.SHORTER,
                                                                            script.LONGER)
    lines = [opening] * abs(steps) + lines + [closing] * abs(steps)
    for line in lines:
        if len(line) > script.LONGEST_LINE:
            raise ConversionError(f"line {line} is longer than {script.LONGEST_LINE} characters")
    return script.text_of(lines)


def main(argv):
    compare = len(argv) == 4 and argv[1] == "--compare"
    paths = argv[2:] if compare else argv[1:]
    if len(paths) not in (1, 2) or (compare and len(paths) != 2):
        print(__doc__, file=sys.stderr)
        return 2
    roundings = []
    try:
        text = script_text(paths[0], roundings.append)
    except (ConversionError, OSError, ValueError) as error:
        print(f"{paths[0]}: {error}", file=sys.stderr)
        return 1
    if compare:
        with open(paths[1], "rb") as committed:
            if committed.read() != text:
                print(f"{paths[1]} is not what {paths[0]} gives; run make_all.sh", file=sys.stderr)
                return 1
        return 0
    for rounding in roundings:
        print(f"{paths[0]}: {rounding}", file=sys.stderr)
    if len(paths) == 2:
        with open(paths[1], "wb") as output:
            output.write(text)
    else:
        sys.stdout.write("\n".join(script.lines_of(text)) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
