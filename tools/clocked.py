"""Times read from a clock: the timing driver's calls of the programs' functions (tools/timed.cpp), each case
repeated over several rounds on fresh copies of its data, in the thread's CPU time. A time is stated as the median
of its calls, with their spread (the middle half of them, from the lower to the upper quartile) and their number;
never one call.

The rule for "a measurable difference", fixed before any figure is seen, is a box plot's notches (McGill, Tukey
and Larsen, 1978): each median's notch reaches 1.57 interquartile ranges divided by the square root of its calls
either side of it, and two clocked times differ measurably where their notches do not overlap, which two medians
of the same time do with about 95 % confidence. A ratio of two times is given with the range that their notches
allow: it leaves out 1 exactly where the two differ measurably."""

from dataclasses import dataclass
from math import sqrt
from statistics import median

NOTCH = 1.57


@dataclass(frozen=True)
class Clocked:
    """The calls of one case: the seconds of each."""
    times: tuple[float, ...]

    @property
    def seconds(self) -> float:
        return median(self.times)

    @property
    def runs(self) -> int:
        return len(self.times)

    def _quartile(self, which: int) -> float:
        """The lower (1) or upper (3) quartile: the median of the lower or upper half (the middle value in
        neither), so that three calls give their smallest and largest."""
        ordered = sorted(self.times)
        half = len(ordered) // 2
        part = ordered[:half] if which == 1 else ordered[len(ordered) - half:]
        return median(part) if part else ordered[0]

    @property
    def low(self) -> float:
        return self._quartile(1)

    @property
    def high(self) -> float:
        return self._quartile(3)

    @property
    def spread(self) -> float:
        """The interquartile range, in seconds."""
        return self.high - self.low

    @property
    def notch(self) -> float:
        """How far either side of the median its notch reaches, in seconds."""
        return NOTCH * self.spread / sqrt(self.runs)

    def steady(self, share: float) -> bool:
        """Whether the median is known to within this share of it: its notch no wider either side."""
        return self.notch <= share * self.seconds


def differ(a: Clocked, b: Clocked) -> bool:
    """Whether two clocked times differ measurably: their notches do not overlap."""
    return abs(a.seconds - b.seconds) > a.notch + b.notch


def compare(a: Clocked, b: Clocked) -> int:
    """-1 where a is measurably less than b, 1 where measurably more, 0 where no measurable difference."""
    if not differ(a, b):
        return 0
    return -1 if a.seconds < b.seconds else 1


@dataclass(frozen=True)
class Ratio:
    """One clocked time against another: the ratio of their medians, and the range that their notches allow."""
    value: float
    low: float
    high: float


def ratio(a: Clocked, b: Clocked) -> Ratio:
    """a's time as a multiple of b's; the range from a's notch low against b's high to a's high against b's low
    (unbounded where b's notch reaches zero)."""
    top = b.seconds - b.notch
    return Ratio(a.seconds / b.seconds, max(a.seconds - a.notch, 0.0) / (b.seconds + b.notch),
                 (a.seconds + a.notch) / top if top > 0 else float("inf"))


def read(output: str) -> dict[str, list[float]]:
    """The timing driver's lines: each case as it was given, and the seconds of each call timed."""
    found: dict[str, list[float]] = {}
    for line in output.splitlines():
        words = line.split()
        if len(words) >= 2:
            found.setdefault(words[0], []).extend(float(word) for word in words[1:])
    return found


def case(function: str, size: int, data: str = "") -> str:
    """A case as the timing driver takes it: METHOD:INPUT:N for a sort, FUNCTION:K for the others."""
    return f"{function}:{data}:{size}" if data else f"{function}:{size}"
