"""A run held to the theory: its call counts and its work against what theory.py fixes for the same data, what its
code computed wrong. profiled.py calls it as it sets a run beside the theory; what differs from the textbook's code
and what an ordinary build counts otherwise are wording.py's to say."""

import re

import programs
import results
import theory
from formats import spaced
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


def disagreements(rows: list[Row], changed: set[str], work: list[Work], graph: dict, wrong: list[str]) -> list[str]:
    """Everything of a run that disagrees with the theory: the profile's call counts (mismatches), what the code
    computed wrong (wrong, as wrong_results says it) where all of it is the textbook's, and each counted work that
    the theory fixes otherwise, but not a changed function's, nor any where main is changed."""
    # what the textbook's code computes wrong is a fault of the build too; what changed code does, its own
    return mismatches(rows, changed, graph) + ([] if changed else wrong) + [
        _("{function}: {counted} {unit} counted, the theory {expected}").format(
            function=w.function, counted=w.counted, unit=_(w.unit), expected=w.expected) for w in work
        if not w.agrees and w.function not in changed and "main" not in changed]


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
