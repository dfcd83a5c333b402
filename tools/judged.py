"""A run held to the theory: its call counts and its work against what theory.py fixes for the same data, what its
code computed wrong. profiled.py calls it as it sets a run beside the theory; what differs from the textbook's code
and what an ordinary build counts otherwise are wording.py's to say."""

import re

import programs
import results
import theory
from counts import CALLS
from formats import spaced
from grown import Growth
from i18n import _
from summary import Row, Run, Work


def mismatches(rows: list[Row], changed: set[str], graph: dict) -> list[str]:
    found = []
    expected = {row.name for row in rows}
    # main is counted where the C runtime that calls it is profiled too (a static link)
    counted = {name for name, entry in graph.items() if entry.called} - {"main"}
    for name in sorted(counted - expected):
        found.append(_("{name} is call-counted in the profile, but it is no function of the program").format(
            name=name))
    for row in rows:
        e = row.expected
        if row.name in changed or "main" in changed or e.added:  # no theory to hold them to
            continue
        if not row.called:
            found.append(_("{name} has no call count in the profile").format(name=row.name))
            continue
        if row.called != e.called:
            found.append(_("{name}: the profile counts {called} calls ({total} in all), the theory {expected} "
                           "({expected_total} in all)").format(name=row.name, called=row.called,
                                                               total=row.total_calls, expected=e.called,
                                                               expected_total=e.total_calls))
        if row.callers.get("main") != e.from_main:
            found.append(_("{name}: {calls} calls from main in the profile, the theory {expected}").format(
                name=row.name, calls=row.callers.get("main"), expected=e.from_main))
    return found


def disagreements(rows: list[Row], changed: set[str], work: list[Work], graph: dict, wrong: list[str],
                  grown: list[Growth]) -> list[str]:
    """Everything of a run that disagrees with the theory: the profile's call counts (mismatches), what the code
    computed wrong (wrong, as wrong_results says it) where all of it is the textbook's, each counted work that
    the theory fixes otherwise, but not a changed function's, nor any where main is changed, and last each count
    of its growth at the driver's sizes that disagrees (growth_mismatches)."""
    # what the textbook's code computes wrong is a fault of the build too; what changed code does, its own
    return mismatches(rows, changed, graph) + ([] if changed else wrong) + [
        _("{function}: {counted} {unit} counted, the theory {expected}").format(
            function=w.function, counted=w.counted, unit=_(w.unit), expected=w.expected) for w in work
        if not w.agrees and w.function not in changed and "main" not in changed] + growth_mismatches(grown)


def expected_calls(program: str, function: str, size: int) -> int:
    """The calls that the profile must count at a size: the theory's, where it counts the calls of a recursive
    function's tree (quicksort's, the recursion's); else one, from main."""
    return theory.WORK[program](size).get(function, {}).get(CALLS, 1)


def growth_mismatches(found: list[Growth]) -> list[str]:
    """Every count of the textbook's code at a size that disagrees with the theory: a fault of the profile or of
    the counts, as at the demonstrated size."""
    wrong = []
    for g in found:
        if g.changed:
            continue
        for p in g.points:
            if not p.driven:
                continue
            calls = expected_calls(g.program, g.function, p.size)
            if p.calls != calls:
                wrong.append(_("{function} at {size}: {counted} calls counted, the theory {expected}").format(
                    function=g.function, size=p.size, counted=p.calls, expected=calls))
            for unit, value in p.counted.items():
                if unit in p.theory and value != p.theory[unit]:
                    wrong.append(_("{function} at {size}: {counted} {unit} counted, the theory {expected}").format(
                        function=g.function, size=p.size, counted=value, unit=_(unit), expected=p.theory[unit]))
    return wrong


def wrong_sorts(run: Run) -> list[str]:
    """A sort whose result is not its input in order, where the drivers first found it (results.py)."""
    return [w.sentence() for w in results.first(run.wrong_sorts, programs.size(run.program))]


def wrong_numbers(run: Run) -> list[str]:
    """Each number that seqshow prints that is not F(vstup)."""
    k = programs.size(run.program)
    right = theory.fibonacci(k)
    printed = [int(line) for line in run.transcript.splitlines() if re.fullmatch(r"\s*-?\d+\s*", line)]
    return [_("seqshow printed {printed} for F({k}), which is {right}: a wrong result").format(
        printed=value, k=k, right=spaced(right)) for value in printed if value != right]


# How each program's result is checked, by the program's name.
WRONG = {"sortshow": wrong_sorts, "seqshow": wrong_numbers}


def wrong_results(run: Run) -> list[str]:
    """What a program computed that is wrong, as its check finds it (WRONG)."""
    return WRONG[run.program](run)
