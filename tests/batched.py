#!/usr/bin/env python3
"""The timing driver's batches: a call shorter than the clock can time well is timed in a batch, and its line must
give one call's share of the batch, not the batch's time. The recursion for F(20) is batched, for F(30) timed call
by call; the second makes 2·F(31) − 1 calls where the first makes 2·F(21) − 1, so its time must be about that many
times the first's (123), whatever the machine: a ratio of one thread's CPU times. Held within a factor of five
either way; a batch's time given as one call's would make it some ten thousand times smaller.

    batched.py TIMED
"""

import subprocess
import sys
from statistics import median

import clocked
import theory
from counts import CALLS

SHORT, LONG = 20, 30
FACTOR = 5


def main() -> int:
    cases = [f"Fibonacci_rekurzivne:{k}" for k in (SHORT, LONG)]
    output = subprocess.run([sys.argv[1], *cases], capture_output=True, text=True, check=True).stdout
    times = clocked.read(output)
    found = median(times[cases[1]]) / median(times[cases[0]])
    expected = theory.recursion(LONG)[CALLS] / theory.recursion(SHORT)[CALLS]
    print(f"F({LONG}) took {found:.0f} times as long as F({SHORT}) a call; its calls are {expected:.0f} times as many")
    if not expected / FACTOR <= found <= expected * FACTOR:
        print(f"FAIL: not within a factor of {FACTOR}: the driver's line does not give one call's time")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
