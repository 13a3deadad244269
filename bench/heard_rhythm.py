#!/usr/bin/python3
"""The rhythm of a pulse as the sink heard it.

Usage: heard_rhythm.py write FILE.mid [NOTES]   the pulse: a second of silence, then
                                                NOTES (400) notes 150 ms apart, 50 ms long
       heard_rhythm.py measure RAW [NOTES]      the onsets in a recording (48 kHz stereo
                                                float32), printed as figures

Prints "p95 worst first drift heard": the 95th percentile and the largest deviation
of an interval from 150 ms (ms), the first interval (ms), the drift of the whole run
against 150 ms per note (percent; positive: slow), and how many onsets were heard.
"""

import array
import math
import struct
import sys

RATE = 48000
INTERVAL_MS = 150
# A new note: the level (root mean square over 2 ms, a period of the lowest note's
# fundamental and more) rises by a third of the loud notes' level within 10 ms, at least
# 100 ms after the last note. A rise, not a level: the last note's tail is still there,
# and the first note, after silence, is found at the same point of its attack.
LEVEL_FRAMES = 96
RISE_FRAMES = 480
RISE_SHARE = 1 / 3
APART_FRAMES = 4800
def write(path, notes):
    # A tick is a millisecond: 480 ticks a quarter at 480,000 microseconds a quarter.
    def var(value):
        out = [value & 0x7F]
        value >>= 7
        while value:
            out.insert(0, 0x80 | (value & 0x7F))
            value >>= 7
        return bytes(out)

    track = bytearray(b"\x00\xff\x51\x03" + (480000).to_bytes(3, "big"))
    delta = 1000
    for _ in range(notes):
        track += var(delta) + bytes([0x90, 72, 100])
        track += var(50) + bytes([0x80, 72, 0])
        delta = INTERVAL_MS - 50
    track += b"\x00\xff\x2f\x00"
    with open(path, "wb") as f:
        f.write(b"MThd" + struct.pack(">IHHH", 6, 0, 1, 480))
        f.write(b"MTrk" + struct.pack(">I", len(track)) + bytes(track))


def onsets(path):
    samples = array.array("f")
    with open(path, "rb") as f:
        samples.frombytes(f.read())
    left = samples[0::2]
    squares = 0.0
    levels = array.array("f", bytes(4 * len(left)))
    for i, x in enumerate(left):
        squares += x * x
        if i >= LEVEL_FRAMES:
            squares -= left[i - LEVEL_FRAMES] ** 2
        levels[i] = math.sqrt(max(squares, 0.0) / LEVEL_FRAMES)
    loud = sorted(levels)[int(0.99 * len(levels))] if len(levels) else 0
    rise = RISE_SHARE * loud
    found = []
    last = -APART_FRAMES
    i = RISE_FRAMES
    while i < len(levels):
        if i - last >= APART_FRAMES and levels[i] - levels[i - RISE_FRAMES] > rise:
            # Back to where the rise began to exceed half of it: less hangs on the tail.
            lowest = min(levels[i - RISE_FRAMES : i])
            at = i
            while at > i - RISE_FRAMES and levels[at - 1] - lowest > rise / 2:
                at -= 1
            found.append(at * 1000.0 / RATE)
            last = i
            i += APART_FRAMES // 2
            continue
        i += 8
    return found


def measure(path, notes):
    heard = onsets(path)
    if len(heard) < 2:
        print("- - - -", len(heard))
        return
    intervals = [b - a for a, b in zip(heard, heard[1:])]
    deviations = sorted(abs(i - INTERVAL_MS) for i in intervals)
    p95 = deviations[min(len(deviations) - 1, int(0.95 * len(deviations) + 0.5) - 1)]
    drift = ((heard[-1] - heard[0]) / (len(heard) - 1) / INTERVAL_MS - 1) * 100
    print(f"{p95:.2f} {deviations[-1]:.2f} {intervals[0]:.2f} {drift:+.4f} {len(heard)}")
    if len(heard) != notes:
        print(f"heard_rhythm: {len(heard)} onsets heard of {notes}", file=sys.stderr)


if __name__ == "__main__":
    what, path = sys.argv[1], sys.argv[2]
    count = int(sys.argv[3]) if len(sys.argv) > 3 else 400
    if what == "write":
        write(path, count)
    else:
        measure(path, count)
