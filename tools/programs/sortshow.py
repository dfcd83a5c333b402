"""What the report knows of sortshow/main.cpp: its functions and the methods' textbook names, the size of its array, the
source lines whose counts in a counting build are the work inside each method, its printed lines in English, and the
page's sentences about it alone. A change to main.cpp that renames a function, rewrites a counted line or changes a
message changes this file too (docs/hacking.md)."""

import re
from typing import NamedTuple

import formats
from counts import CALLS, COMPARISONS, EXCHANGES, STEPS
from i18n import N_, _
from linecounts import ENTRY, Rule

SIZE = 20000  # main's `const int size` as the textbook has it: the array that each method sorts
SIZE_LINE = re.compile(r"(?<=const int size = )(\d+)(?=;)")  # where the code as built says its size

# The textbook's sorting methods, in the order its main runs them (as built, programs.methods reads main), each on a
# filling of its own, the generator's next after the one before (theory.fillings).
SORTING_METHODS = ("selectsort", "bubblesort", "shakersort", "quicksort")
TEXTBOOK_ORDER = SORTING_METHODS
# The function that fills the array before each method.
FILLING = "generujpole"
# Its growth (growth.py): n and its halvings, drawn and fitted as a power of n, on a logarithmic axis of n.
GROWS_AS_POWER = True

# The control experiment: each method on its own filling and on three other orders of data (tools/inputs.h), at an
# eighth of the program's n, where the branch simulator, some 25 times slower than the processor, runs all sixteen
# cases in a few seconds, and the clock times each case many times (programs.control_size). The first is the
# program's own data, against which the others are set.
CONTROL_FRACTION = 8
CONTROL_INPUTS = {"program": N_("its own filling"), "sorted": N_("sorted"), "reversed": N_("reversed"),
                  "permutation": N_("a permutation")}

# Each function as the textbook writes it, as a fingerprint of its code (programs.fingerprint): a function whose
# code differs is not the textbook's method any more. main's decides the calls and the data of every method.
TEXTBOOK = {"generujpole": "18411e72bf8a64a5", "selectsort": "c2a6f994a65e13c2", "bubblesort": "a8d25c6b5e07945a",
            "shakersort": "22ca79d2e43aff31", "quicksort": "c5d2bc7e4dab1f95", "main": "9d3d0c2c9b99ccd7"}


class Method(NamedTuple):
    """What the tooling cannot read of a method from the code: its name in a textbook (in English, shown in the
    page's language), and which of its lines count what (linecounts.Rule), by the unit counted."""
    name: str
    rules: dict[str, Rule]


# One entry a method. A method that a student adds and calls from main is profiled, checked, clocked and grown
# without one; an entry gives it its textbook name and its counted work (docs/lab.md).
#
# Which lines count what. At -O2 GCC gives no count of its own to a line whose code it merged into another's (a
# load shared with the comparison before it, a return folded into a shared exit), so each rule names lines that
# keep code in both compilers: an exchange is counted on its first store, a leaf as the calls that passed one test
# and not the next. A scanning `while (cond) {` line counts every evaluation of its condition, the failing last
# one too, in both readers; the outer `while` line does not (GCC adds its entry block to it), so the partition
# steps are the turns of the `if` inside it.
METHODS = {
    "selectsort": Method(N_("selection sort"), {
        COMPARISONS: Rule(("if (a[j] < a[min]) {",)),
        EXCHANGES: Rule(("a[min] = a[i];",)),
    }),
    "bubblesort": Method(N_("bubble sort"), {
        COMPARISONS: Rule(("if (a[j] < a[j - 1]) {",)),
        EXCHANGES: Rule(("a[j - 1] = a[j];",)),
    }),
    "shakersort": Method(N_("shaker sort"), {  # a pass down, then a pass up
        COMPARISONS: Rule(("if (pole[i - 1] > pole[i]) {", "if (pole[i] > pole[i + 1]) {")),
        EXCHANGES: Rule(("pole[i - 1] = pole[i];", "pole[i + 1] = pole[i];")),
    }),
    "quicksort": Method(N_("quicksort"), {
        CALLS: Rule((ENTRY,)),
        STEPS: Rule(("if (dolnimez <= hornimez) {",)),
        COMPARISONS: Rule(("while (a[dolnimez] < mez) {", "while (a[hornimez] > mez) {")),
        EXCHANGES: Rule(("a[dolnimez] = a[hornimez];",)),
    }),
}

# The methods' names as a textbook calls them, beside the functions' names; the lines that count their work.
METHOD_NAMES = {function: method.name for function, method in METHODS.items()}
RULES = {function: method.rules for function, method in METHODS.items()}

# What main prints, line by line, in English: the page's gloss of the Czech transcript.
GLOSS = {
    "Ukazka efektivnosti trideni pro 20000 prvku pole.":
        "Demonstration of sorting efficiency for 20000 array elements.",
    "Generuji pole.": "Generating the array.",
    "Select Sort.": "(the method's name, in English)",
    "Bubble Sort.": "(the method's name, in English)",
    "Shaker Sort.": "(the method's name, in English)",
    "Quick Sort.": "(the method's name, in English)",
}

# What the page says of sortshow alone (render_page, through programs.PROGRAMS).
RECURSIVE = "quicksort"  # the recursion whose calls the guide to gprof's report explains
# The data that the methods sort, with the generator's figures (theory.py); given only where a program has it.
DATA = N_("{size} numbers from one generator, values 0 to {highest} (<code>rand() / 1000</code>), many "
          "repeated; a fresh filling for each method, with {inversions} pairs out of order.")
# How gprof's report shows the recursion (its calls as recursive_calls gives them) and the methods' caller.
RECURSION_GUIDE = N_("The flat profile's <code>calls</code> column counts only the calls from outside a recursion: "
                     "it shows {outside} for <code>quicksort</code>. The call graph shows all of them as "
                     "<code>{called}</code>: {outside} call from <code>main</code> and {own} that quicksort made of "
                     "itself, one for each part of the array it split off.")
CALLER_GUIDE = N_("A line above a function in the call graph names a caller and how many of the calls came from "
                  "it: <code>{count}/{count} main</code> above <code>generujpole</code> says that all {count} of its "
                  "calls came from <code>main</code>.")
# Changes that the class's turn suggests making in the code.
TRY = [
    N_("In <code>bubblesort</code>, stop the inner loop where the sorted part begins: <code>j &gt; i</code> "
       "instead of <code>j &gt; 0</code>. Look at its comparisons, its exchanges and its time."),
    N_("In <code>bubblesort</code>, stop when a pass exchanged nothing. Look at how many comparisons that saves on "
       "random data."),
    N_("In <code>quicksort</code>, take the first element as the pivot: <code>int mez = a[levy];</code>. Look at "
       "its calls and comparisons."),
]


def title(size: int) -> str:
    """The heading of the program's screen, at its size as built."""
    return _("sortshow: sorting {size} numbers").format(size=formats.spaced(size))
