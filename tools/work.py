"""The work inside each method for the real run, fixed by the generator alone: the four fillings of sortshow's
array, and for each function the comparisons, exchanges, calls or additions it must do on them."""

from collections.abc import Sequence
from functools import cache

from i18n import N_

SIZE = 20000  # sortshow's array
VSTUP = 40  # seqshow's argument

# The names of the counts, shared with linecounts.py's reading of a counted run.
CALLS = N_("calls")
STEPS = N_("partition steps")
COMPARISONS = N_("comparisons")
EXCHANGES = N_("exchanges")
ONES = N_("leaves returning 1")
ZEROS = N_("leaves returning 0")
ADDITIONS = N_("additions")
MISPREDICTED = N_("mispredicted branches")

Work = dict[str, int]  # count name -> units of work


def fillings(size: int = SIZE, count: int = 4) -> list[list[int]]:
    """sortshow's consecutive fillings of its array: rand() / 1000 from the Windows C runtime's generator, a 32-bit
    linear congruential one that starts at 1. The first is selectsort's, the fourth quicksort's."""
    state = 1
    result = []
    for _ in range(count):
        values = []
        for _ in range(size):
            state = (state * 214013 + 2531011) % 2**32
            values.append(((state >> 16) & 0x7FFF) // 1000)
        result.append(values)
    return result


# The values of a filling: rand() / 1000 of a rand that yields 0 ... 32767.
HIGHEST = 0x7FFF // 1000


@cache
def filling_inversions(size: int = SIZE) -> tuple[int, ...]:
    """The inversions of each of sortshow's four fillings: how far from sorted each method's data start."""
    return tuple(inversions(values) for values in fillings(size))


def fibonacci(k: int) -> int:
    last_last, last = 0, 1
    for _ in range(k):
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


def recursion(k: int) -> Work:
    """Fibonacci_rekurzivne(k), k >= 1, as a tree: F(k) leaves return 1, F(k-1) return 0, and each of the
    F(k+1) - 1 inner calls adds its two children's results."""
    inner = fibonacci(k + 1) - 1
    return {CALLS: 2 * inner + 1, ONES: fibonacci(k), ZEROS: fibonacci(k - 1), ADDITIONS: inner}


def sortshow(size: int = SIZE) -> dict[str, Work]:
    """What each sorting method must do on its filling. Shakersort's comparisons depend on where its passes stop,
    which no formula gives, so only its exchanges are here."""
    _, bubble, shaker, quick = fillings(size)
    return {
        "selectsort": {COMPARISONS: size * (size - 1) // 2, EXCHANGES: size},  # one exchange per outer step
        "bubblesort": {COMPARISONS: (size - 1) ** 2, EXCHANGES: inversions(bubble)},
        "shakersort": {EXCHANGES: inversions(shaker)},
        "quicksort": quicksort(quick),
    }


def seqshow(vstup: int = VSTUP) -> dict[str, Work]:
    """What each way of computing F(vstup) must do."""
    return {"Fibonacci_rekurzivne": recursion(vstup), "Fibonacci_iteraci": {ADDITIONS: vstup - 1}}


PROGRAMS = {"sortshow": sortshow, "seqshow": seqshow}

SIMULATED = N_("a simulation of the same code on the same data")
INVERSIONS = N_("the inversions of its filling: each exchange of neighbours removes one")
SIMULATED_BRANCHES = N_("counted by valgrind's branch simulator")

# How the theory gets each count, in words, beside the figure.
FORMS = {
    "selectsort": {COMPARISONS: N_("n(n − 1)/2"),
                   EXCHANGES: N_("n: one per outer step, also of an element with itself")},
    "bubblesort": {COMPARISONS: N_("(n − 1)²"), EXCHANGES: INVERSIONS},
    "shakersort": {COMPARISONS: N_("counted, not predicted: it depends on where the passes stop"),
                   EXCHANGES: INVERSIONS},
    "quicksort": {CALLS: SIMULATED, STEPS: SIMULATED, COMPARISONS: SIMULATED, EXCHANGES: SIMULATED},
    "Fibonacci_rekurzivne": {CALLS: N_("2·F(41) − 1"), ONES: N_("F(40): the result is the number of these leaves"),
                             ZEROS: N_("F(39)"), ADDITIONS: N_("F(41) − 1: one in each call that is no leaf")},
    "Fibonacci_iteraci": {ADDITIONS: N_("n − 1")},
}
