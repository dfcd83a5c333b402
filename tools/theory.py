"""What the algorithms fix in advance, from the generator and the programs' own constants alone: the work that each
function of the two programs must do on the real run's data (comparisons, exchanges, calls, additions), how the
theory gets each count, and the calls that the profile must count. Every figure of the theory on the page and in the
summary is computed here, for any size, so that none is written into prose."""

from collections.abc import Sequence
from dataclasses import dataclass
from functools import cache
from math import log, log2

import gprofread
import programs
from counts import ADDITIONS, CALLS, COMPARISONS, EXCHANGES, ONES, STEPS, ZEROS, Work
from formats import spaced
from i18n import N_, _
from programs import seqshow, sortshow


def fillings(size: int | None = None, count: int = len(sortshow.TEXTBOOK_ORDER)) -> list[list[int]]:
    """sortshow's consecutive fillings of its array: rand() / 1000 from the Windows C runtime's generator, a 32-bit
    linear congruential one that starts at 1; one for each of the textbook's methods, in main's order
    (sortshow.TEXTBOOK_ORDER). At the program's size as built, where no size is given."""
    size = programs.size("sortshow") if size is None else size
    state = 1
    result = []
    for _filling in range(count):
        values = []
        for _value in range(size):
            state = (state * 214013 + 2531011) % 2**32
            values.append(((state >> 16) & 0x7FFF) // 1000)
        result.append(values)
    return result


# The values of a filling: rand() / 1000 of a rand that yields 0 ... 32767.
HIGHEST = 0x7FFF // 1000


def filling(method: str, size: int) -> list[int]:
    """The filling that sortshow's main sorts with this method of the textbook's (sortshow.TEXTBOOK_ORDER): the
    generator's next after those of the methods before it."""
    return fillings(size, sortshow.TEXTBOOK_ORDER.index(method) + 1)[-1]


def filling_inversions(size: int | None = None) -> tuple[int, ...]:
    """The inversions of each of sortshow's fillings, in the order of sortshow.TEXTBOOK_ORDER: how far from sorted
    each method's data start."""
    return _filling_inversions(programs.size("sortshow") if size is None else size)


@cache
def _filling_inversions(size: int) -> tuple[int, ...]:
    return tuple(inversions(values) for values in fillings(size))


def fibonacci(k: int) -> int:
    last_last, last = 0, 1
    for _step in range(k):
        last_last, last = last, last_last + last
    return last_last


def inversions(values: Sequence[int]) -> int:
    """The pairs i < j with values[i] > values[j], counted while merge-sorting: the exchanges that any sort of
    adjacent exchanges (bubble, shaker) must do."""
    def sort(part: list[int]) -> tuple[list[int], int]:
        if len(part) < 2:
            return part, 0
        middle = len(part) // 2
        left, left_count = sort(part[:middle])
        right, right_count = sort(part[middle:])
        merged, count, i, j = [], left_count + right_count, 0, 0
        while i < len(left) and j < len(right):
            if right[j] < left[i]:
                merged.append(right[j])
                count += len(left) - i  # right[j] stands before every value left of it still to be merged
                j += 1
            else:
                merged.append(left[i])
                i += 1
        return merged + left[i:] + right[j:], count

    return sort(list(values))[1]


def quicksort(values: Sequence[int]) -> Work:
    """quicksort(a, 0, n - 1) on a copy of the values, counted as it runs: its calls, its partition steps (turns of
    the outer while), every comparison with the bound (the failing last one of each scan too) and its exchanges."""
    a = list(values)
    work = {CALLS: 0, STEPS: 0, COMPARISONS: 0, EXCHANGES: 0}
    pending = [(0, len(a) - 1)]  # the calls still to make; their parts of the array are disjoint, so order is free
    while pending:
        levy, pravy = pending.pop()
        work[CALLS] += 1
        dolnimez, hornimez, mez = levy, pravy, a[(levy + pravy) // 2]
        while dolnimez <= hornimez:
            work[STEPS] += 1
            work[COMPARISONS] += 1
            while a[dolnimez] < mez:
                dolnimez += 1
                work[COMPARISONS] += 1
            work[COMPARISONS] += 1
            while a[hornimez] > mez:
                hornimez -= 1
                work[COMPARISONS] += 1
            if dolnimez <= hornimez:
                a[dolnimez], a[hornimez] = a[hornimez], a[dolnimez]
                work[EXCHANGES] += 1
                dolnimez, hornimez = dolnimez + 1, hornimez - 1
        if hornimez > levy:
            pending.append((levy, hornimez))
        if dolnimez < pravy:
            pending.append((dolnimez, pravy))
    return work


@cache
def _quicksort_work(size: int) -> tuple[tuple[str, int], ...]:
    return tuple(quicksort(filling("quicksort", size)).items())


def recursion(k: int) -> Work:
    """Fibonacci_rekurzivne(k), k >= 1, as a tree: F(k) leaves return 1, F(k-1) return 0, and each of the
    F(k+1) - 1 inner calls adds its two children's results."""
    inner = fibonacci(k + 1) - 1
    return {CALLS: 2 * inner + 1, ONES: fibonacci(k), ZEROS: fibonacci(k - 1), ADDITIONS: inner}


def comparisons(method: str, size: int) -> int:
    """The comparisons of a quadratic method that compares whatever the data: every pair once (selectsort), every
    neighbouring pair in each of n − 1 passes (bubblesort)."""
    return {"selectsort": size * (size - 1) // 2, "bubblesort": (size - 1) ** 2}[method]


def sortshow_work(size: int | None = None) -> dict[str, Work]:
    """What each sorting method must do on its filling. Shakersort's comparisons depend on where its passes stop,
    which no formula gives, so only its exchanges are here."""
    size = programs.size("sortshow") if size is None else size
    inverted = dict(zip(sortshow.TEXTBOOK_ORDER, filling_inversions(size)))
    return {
        "selectsort": {COMPARISONS: comparisons("selectsort", size), EXCHANGES: size},  # one exchange a step
        "bubblesort": {COMPARISONS: comparisons("bubblesort", size), EXCHANGES: inverted["bubblesort"]},
        "shakersort": {EXCHANGES: inverted["shakersort"]},
        "quicksort": dict(_quicksort_work(size)),
    }


def seqshow_work(vstup: int | None = None) -> dict[str, Work]:
    """What each way of computing F(vstup) must do."""
    vstup = programs.size("seqshow") if vstup is None else vstup
    return {seqshow.RECURSION: recursion(vstup), seqshow.ITERATION: {ADDITIONS: vstup - 1}}


WORK = {"sortshow": sortshow_work, "seqshow": seqshow_work}

SIMULATED = N_("a simulation of the same code on the same data")
INVERSIONS = N_("the inversions of its filling: each exchange of neighbours removes one")
SIMULATED_BRANCHES = N_("counted by valgrind's branch simulator")


def forms() -> dict[str, dict[str, str]]:
    """How the theory gets each count, in words, beside the figure, in the page's language."""
    k = programs.size("seqshow")
    return {
        "selectsort": {COMPARISONS: _("n(n − 1)/2"),
                       EXCHANGES: _("n: one per outer step, also of an element with itself")},
        "bubblesort": {COMPARISONS: _("(n − 1)²"), EXCHANGES: _(INVERSIONS)},
        "shakersort": {COMPARISONS: _("counted, not predicted: it depends on where the passes stop"),
                       EXCHANGES: _(INVERSIONS)},
        "quicksort": {CALLS: _(SIMULATED), STEPS: _(SIMULATED), COMPARISONS: _(SIMULATED), EXCHANGES: _(SIMULATED)},
        seqshow.RECURSION: {
            CALLS: _("2·F({k}) − 1").format(k=k + 1),
            ONES: _("F({k}): the result is the number of these leaves").format(k=k),
            ZEROS: _("F({k})").format(k=k - 1),
            ADDITIONS: _("F({k}) − 1: one in each call that is no leaf").format(k=k + 1)},
        seqshow.ITERATION: {ADDITIONS: _("n − 1")},
    }


@dataclass
class Expected:
    name: str
    called: str  # as gprof prints it: "4", or "1+14491" for a recursive function
    from_main: int  # of those calls, how many come from main
    theory: str  # the work in words
    work: int = 0  # the units of work that the theory fixes, where it fixes them
    unit: str = ""  # "comparison" or "call"
    sorting: bool = False  # one of the four sorting methods
    optimiser: str = ""  # what an ordinary optimising build does to its calls, and the counter to it
    added: bool = False  # a function that the textbook's version of the program does not have

    @property
    def total_calls(self) -> int:
        return gprofread.total_calls(self.called)


def folded() -> str:
    return _("an ordinary build inlines it into its caller, so it is no function of its own any more: "
             "this build forbids inlining (-fno-inline)")


def sortshow_expected() -> list[Expected]:
    size, work = programs.size("sortshow"), sortshow_work()
    fills = len(programs.methods("sortshow"))  # a fresh filling before each method
    tree = work["quicksort"][CALLS]
    select, bubble, quick = (work[name][COMPARISONS] for name in ("selectsort", "bubblesort", "quicksort"))
    return [
        Expected(name="selectsort", called="1", from_main=1,
                 theory=_("n(n − 1)/2 = {count} comparisons").format(count=spaced(select)), work=select,
                 unit="comparison", sorting=True, optimiser=folded()),
        Expected(name="bubblesort", called="1", from_main=1,
                 theory=_("(n − 1)² = {count} comparisons").format(count=spaced(bubble)), work=bubble,
                 unit="comparison", sorting=True, optimiser=folded()),
        Expected(name="shakersort", called="1", from_main=1, theory=_("comparisons depend on the data"),
                 sorting=True, optimiser=folded()),
        # its comparisons, as the other methods' are: a figure for one quantity in every row
        Expected(name="quicksort", called=f"1+{tree - 1}", from_main=1,
                 theory=_("{comparisons} comparisons and {calls} calls, 1 of them from main, simulated").format(
                     comparisons=spaced(quick), calls=spaced(tree)), work=quick, unit="comparison", sorting=True,
                 optimiser=_("its second recursive call is the last thing it does, and an ordinary build makes "
                             "that call a jump (a sibling call), which the counting hook never sees: this build "
                             "keeps every call a call (-fno-optimize-sibling-calls)")),
        Expected(name=sortshow.FILLING, called=str(fills), from_main=fills,
                 theory=_("{fills} fillings of {count} values").format(fills=fills, count=spaced(size)),
                 work=fills * size, unit="value", optimiser=folded()),
    ]


def seqshow_expected() -> list[Expected]:
    k, work = programs.size("seqshow"), seqshow_work()
    calls = work[seqshow.RECURSION][CALLS]
    return [
        Expected(name=seqshow.RECURSION, called=f"1+{calls - 1}", from_main=1,
                 theory=_("2·F({k}) − 1 = {calls} calls").format(k=k + 1, calls=spaced(calls)), work=calls,
                 unit="call",
                 optimiser=_("an ordinary build inlines the recursion into itself and makes its last call a jump, "
                             "so most calls become a loop inside one counted call: this build forbids both "
                             "(-fno-inline -fno-optimize-sibling-calls)")),
        Expected(name=seqshow.ITERATION, called="1", from_main=1, theory=_("1 call, {additions} additions").format(
            additions=work[seqshow.ITERATION][ADDITIONS]), optimiser=folded()),
    ]


EXPECTED = {"sortshow": sortshow_expected, "seqshow": seqshow_expected}


def n_log_n(n: int) -> int:
    """n·log₂ n, the order of quicksort's work on random data, rounded: 285 754 for n = 20 000."""
    return round(n * log2(n))


def n_log_n_power(sizes: list[int]) -> float:
    """The power of n that n·log₂ n looks like over these sizes: the slope of a straight line fitted through
    log(n·log₂ n) against log n, as the growth fits a method's counts."""
    xs = [log(n) for n in sizes]
    ys = [log(n * log2(n)) for n in sizes]
    mx, my = sum(xs) / len(xs), sum(ys) / len(ys)
    return sum((x - mx) * (y - my) for x, y in zip(xs, ys)) / sum((x - mx) ** 2 for x in xs)
