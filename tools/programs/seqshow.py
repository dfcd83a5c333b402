"""What the report knows of seqshow/main.cpp: its two ways of computing a Fibonacci number and their names, the
argument it computes it for and how its growth is drawn, the source lines whose counts in a counting build are the
work inside each, its printed lines in English, and the page's sentences about it alone. A change to main.cpp that
renames a function, rewrites a counted line or changes a message changes this file too (docs/hacking.md)."""

import re

from counts import ADDITIONS, CALLS, ONES, ZEROS
from i18n import N_, _
from linecounts import ENTRY, Rule

SIZE = 40  # main's `int vstup` as the textbook has it: the member of the sequence both ways compute
SIZE_LINE = re.compile(r"(?<=int vstup = )(\d+)(?=;)")  # where the code as built says it

RECURSION = "Fibonacci_rekurzivne"
ITERATION = "Fibonacci_iteraci"
# The textbook's ways of computing, in the order its main runs them (as built, programs.methods reads main).
TEXTBOOK_ORDER = (RECURSION, ITERATION)
# The ways of computing as the growth's picture and tables name them, beside the functions' names (as
# programs/sortshow.py names its methods).
METHOD_NAMES = {RECURSION: N_("recursion"), ITERATION: N_("iteration")}
# Its growth (growth.py): k and the even steps below it, drawn and fitted on a linear axis of k, not as a power.
GROWS_AS_POWER = False

# Each function as the textbook writes it, as a fingerprint of its code (programs.fingerprint); main's decides
# the argument.
TEXTBOOK = {RECURSION: "d48244142abb659e", ITERATION: "01b19e3b12a39a35", "main": "18f08634a620b8b4"}

# Which lines count what (as programs/sortshow.py says).
RULES = {
    RECURSION: {  # the guards (to < 0, to > posledni) come before the leaves and count in none
        CALLS: Rule((ENTRY,)),
        ZEROS: Rule(("if (to == 0) {",), ("if (to == 1) {",), ("return 0;", "}")),
        ONES: Rule(("if (to == 1) {",), ("int r = Fibonacci_rekurzivne(to - 1);",), ("return 1;", "}")),
        ADDITIONS: Rule(("return r + Fibonacci_rekurzivne(to - 2);",)),
    },
    ITERATION: {
        ADDITIONS: Rule(("result = last_last + last;",)),
    },
}

# What main prints, line by line, in English: the page's gloss of the Czech transcript.
GLOSS = {
    "Rekurzivni vypocet fibonaciho cisla 40. clenu posloupnosti": "Recursive computation of the Fibonacci number "
                                                                  "of the sequence's 40th member",
    "Iterativni vypocet fibonaciho cisla 40. clenu posloupnosti": "Iterative computation of the Fibonacci number "
                                                                  "of the sequence's 40th member",
}

# What the page says of seqshow alone (as programs/sortshow.py says).
RECURSIVE = RECURSION
RECURSION_GUIDE = N_("The flat profile's <code>calls</code> column counts only the calls from outside a recursion: "
                     "it shows {outside} for <code>Fibonacci_rekurzivne</code>. The call graph shows all of them as "
                     "<code>{called}</code>: {outside} call from <code>main</code> and {own} that the recursion "
                     "made of itself.")
CALLER_GUIDE = N_("A line above a function in the call graph names a caller and how many of the calls came from "
                  "it: <code>1/1 main</code> above <code>Fibonacci_iteraci</code> says that its one call came from "
                  "<code>main</code>.")
TRY = [
    N_("In <code>Fibonacci_rekurzivne</code>, keep the numbers already computed in a table and return them. Look at "
       "its calls and at the call graph."),
]


def title(k: int) -> str:
    """The heading of the program's screen, for its argument as built."""
    return _("seqshow: F({k}) by recursion and by iteration").format(k=k)
