#!/usr/bin/env python3
"""The counting build's real run against the theory: each program built with
the compiler's line counting (--coverage) runs once, its line counts are read
with the compiler's reader, and the work inside every method must equal, unit
for unit, what the generator and the algorithms fix in advance. With the growth
driver's counting build, the same at each of the growth's smaller sizes.

    counted.py --line-counter gcov [--growth DRIVER SORTSHOW_OBJECT SEQSHOW_OBJECT]
               sortshow PROGRAM OBJECT seqshow PROGRAM OBJECT
"""

import argparse
import shutil
import sys
import tempfile
from pathlib import Path

import growth
import linecounts
import programs
import report
import theory
from counts import COMPARISONS, Work

# Shakersort's comparisons on its filling, which no formula gives (the unit tests
# of the line counts' reading hold their fixtures to it too): both of its
# passes simulated once (65 619 764 down, 65 609 408 up), too slow to redo here.
SHAKER_COMPARISONS = 131229172


def counted_work(lines: dict[int, linecounts.Line], rules: dict[str, dict[str, linecounts.Rule]]) -> dict[str, Work]:
    """The work inside each function of a program, as the counted run did it, by the program's rules: for each
    function, for each count, the lines that make it up (the report reads one function at a time)."""
    return {name: linecounts.function_counted(lines, name, counts).work for name, counts in rules.items()}


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--line-counter", action="append", required=True, help="the reader, word by word")
    parser.add_argument("--growth", nargs=3, metavar=("DRIVER", "SORTSHOW_OBJECT", "SEQSHOW_OBJECT"),
                        help="the growth driver's counting build and its objects of each program's code")
    parser.add_argument("runs", nargs="+", help="NAME PROGRAM OBJECT, for each program")
    args = parser.parse_args()
    if not shutil.which(args.line_counter[0]):
        print(f"The reader of the line counts is missing: {args.line_counter[0]}")
        return 1
    # (name, size, program, object, the driver's arguments): the programs, then the driver at each smaller size
    runs = [(name, None, program, counts, ()) for name, program, counts in
            zip(args.runs[0::3], args.runs[1::3], args.runs[2::3])]
    if args.growth:
        driver, *objects = args.growth
        runs += [(name, size, driver, counts, (name, str(size)))
                 for name, counts in zip(("sortshow", "seqshow"), objects) for size in growth.sizes(name)[:-1]]
    failures = []
    with tempfile.TemporaryDirectory() as scratch:
        for name, size, program, counts, arguments in runs:
            text = report.count(Path(program), Path(counts), Path(scratch) / name, args.line_counter,
                                arguments=arguments)
            counted = counted_work(linecounts.line_counts(text), programs.PROGRAMS[name].RULES)
            expected = theory.WORK[name]() if size is None else theory.WORK[name](size)
            if name == "sortshow" and size is None:
                expected["shakersort"][COMPARISONS] = SHAKER_COMPARISONS
            at = "" if size is None else f" at {size}"
            for function, units in expected.items():
                for unit, value in units.items():
                    got = counted[function][unit]
                    print(f"{function}{at} {unit}: counted {got}, theory {value}")
                    if got != value:
                        failures.append(f"{function}{at} {unit}: counted {got}, the theory {value}")
    for failure in failures:
        print(f"FAIL: {failure}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
