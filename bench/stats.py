#!/usr/bin/python3
"""The bench scripts' figures over a set of samples: their one median and percentile.

Usage: stats.py median [FILE]     the median (the mean of the middle two for an even count)
       stats.py summary [FILE]    "median p99 lowest highest", two decimals each
       stats.py ratio A B         A / B as "1.23x"

FILE (standard input without it) holds figures separated by white space; words that are
no number, such as "lost" for a press never heard, are not figures and are left out.
Prints "-" for each figure when there are none, so that a table shows the hole.
"""

import math
import statistics
import sys


def figures(path):
    text = sys.stdin.read() if path is None else open(path, encoding="ascii").read()
    found = []
    for word in text.split():
        try:
            found.append(float(word))
        except ValueError:
            pass
    return found


def percentile(samples, q):
    """Nearest rank: with 25 samples the 99th percentile is the highest."""
    ordered = sorted(samples)
    rank = math.ceil(q * len(ordered))
    return ordered[min(max(rank, 1), len(ordered)) - 1]


def summary(samples):
    if not samples:
        return "- - - -"
    return " ".join(f"{x:.2f}" for x in (statistics.median(samples), percentile(samples, 0.99),
                                          min(samples), max(samples)))


def ratio(a, b):
    try:
        a, b = float(a), float(b)
    except ValueError:
        return "-"
    return f"{a / b:.2f}x" if b > 0 else "-"


def main(argv):
    if len(argv) == 4 and argv[1] == "ratio":
        print(ratio(argv[2], argv[3]))
        return 0
    if len(argv) in (2, 3) and argv[1] in ("median", "summary"):
        samples = figures(argv[2] if len(argv) == 3 else None)
        if argv[1] == "summary":
            print(summary(samples))
        else:
            print(f"{statistics.median(samples):.2f}" if samples else "-")
        return 0
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
