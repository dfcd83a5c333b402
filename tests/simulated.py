#!/usr/bin/env python3
"""The branch simulator's counts of one binary, the same however it is started: the program at two paths of
other lengths, its counts written to two folders of other lengths, and the second run with the caller's
environment grown by a variable. Its predictor shares counters between the C runtime's start-up code and the
program's own, and that start-up reads the environment and the program's path; the report starts every run alike
(branches.simulate), and this holds it to that.

    simulated.py VALGRIND TIMED SCRATCH
"""

import os
import shutil
import sys
from pathlib import Path

import branches

CASES = ["--once", "selectsort:program:300", "quicksort:program:300", "Fibonacci_rekurzivne:12"]


def main() -> int:
    valgrind, timed, scratch = sys.argv[1], Path(sys.argv[2]), Path(sys.argv[3])
    shutil.rmtree(scratch, ignore_errors=True)
    found = []
    for depth, noise in ((1, ""), (9, "x" * 300)):
        folder = scratch.joinpath(*(f"level{i}" for i in range(depth)))
        folder.mkdir(parents=True)
        program = folder / "timed"
        shutil.copy2(timed, program)
        os.environ["SIMULATED_NOISE"] = noise
        found.append(branches.simulate(valgrind, program, folder / ("out" * depth), 600, CASES))
    del os.environ["SIMULATED_NOISE"]
    first, second = found
    if first.mispredicted != second.mispredicted:
        moved = {name: (first.mispredicted.get(name), second.mispredicted.get(name))
                 for name in set(first.mispredicted) | set(second.mispredicted)
                 if first.mispredicted.get(name) != second.mispredicted.get(name)}
        print(f"FAIL: the counts moved with the program's path and the environment: {moved}")
        return 1
    print(f"the same {first.total_mispredicted} mispredicted branches from both places")
    return 0


if __name__ == "__main__":
    sys.exit(main())
