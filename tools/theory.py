"""What the algorithms fix in advance: for each function of the two programs,
the calls that the profile must count and the work that one run does."""

from dataclasses import dataclass
from functools import cache

import gprofread
import work
from i18n import N_, _
from work import SIZE, VSTUP, fibonacci


# sortshow's methods, in the order it runs them; the three whose work grows with the square of n.
SORTING_METHODS = ("selectsort", "bubblesort", "shakersort", "quicksort")
QUADRATIC = SORTING_METHODS[:3]

# The methods' names as a textbook in the page's language calls them, beside the functions' names.
METHOD_NAMES = {"selectsort": N_("selection sort"), "bubblesort": N_("bubble sort"), "shakersort": N_("shaker sort"),
                "quicksort": N_("quicksort")}


def method_name(function: str) -> str:
    """The method's textbook name with its function's: selection sort (selectsort); quicksort alone where the
    two are one."""
    method = _(METHOD_NAMES[function])
    return function if method == function else _("{method} ({function})").format(method=method, function=function)


@cache
def quicksort_calls() -> int:
    """The calls in quicksort's tree on sortshow's fourth array: the same generator and
    partition rules, counted here rather than profiled."""
    return work.quicksort(work.fillings()[3])[work.CALLS]


def spaced(number: int) -> str:
    """331160281 as 331 160 281."""
    return f"{number:,}".replace(",", " ")


def spaced_calls(called: str) -> str:
    """gprof's count in readable form: "1+14491" as "1 + 14 491", "4" as "4"."""
    return " + ".join(spaced(int(part)) for part in called.split("+"))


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

    @property
    def total_calls(self) -> int:
        return gprofread.total_calls(self.called)


def folded() -> str:
    return _("an ordinary build inlines it into its caller, so it is no function of its own any more: "
             "this build forbids inlining (-fno-inline)")


def sortshow() -> list[Expected]:
    tree = quicksort_calls()
    select, bubble = SIZE * (SIZE - 1) // 2, (SIZE - 1) ** 2
    return [
        Expected("selectsort", "1", 1, _("n(n − 1)/2 = {count} comparisons").format(count=spaced(select)), select,
                 "comparison", True, folded()),
        Expected("bubblesort", "1", 1, _("(n − 1)² = {count} comparisons").format(count=spaced(bubble)), bubble,
                 "comparison", True, folded()),
        Expected("shakersort", "1", 1, _("comparisons depend on the data"), sorting=True, optimiser=folded()),
        Expected("quicksort", f"1+{tree - 1}", 1,
                 _("{calls} calls, 1 of them from main, simulated").format(calls=spaced(tree)), tree, "call",
                 True,
                 _("its second recursive call is the last thing it does, and an ordinary build makes that call "
                   "a jump (a sibling call), which the counting hook never sees: this build keeps every call "
                   "a call (-fno-optimize-sibling-calls)")),
        Expected("generujpole", "4", 4, _("4 fillings of {count} values").format(count=spaced(SIZE)), 4 * SIZE,
                 "value", optimiser=folded()),
    ]


def seqshow() -> list[Expected]:
    calls = 2 * fibonacci(VSTUP + 1) - 1
    return [
        Expected("Fibonacci_rekurzivne", f"1+{calls - 1}", 1,
                 _("2·F(41) − 1 = {calls} calls").format(calls=spaced(calls)), calls, "call",
                 optimiser=_("an ordinary build inlines the recursion into itself and makes its last call a jump, "
                             "so most calls become a loop inside one counted call: this build forbids both "
                             "(-fno-inline -fno-optimize-sibling-calls)")),
        Expected("Fibonacci_iteraci", "1", 1, _("1 call, 39 additions"), optimiser=folded()),
    ]


PROGRAMS = {"sortshow": sortshow, "seqshow": seqshow}
