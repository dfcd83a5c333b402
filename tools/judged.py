"""A run held to the theory: its call counts and its work against what theory.py fixes for the same data, what its
code computed wrong, what differs from the textbook's version, and what an ordinary build counts otherwise.
profiled.py calls it as it sets a run beside the theory."""

import re
from dataclasses import dataclass

import formats
import programs
import results
import theory
from formats import spaced, spaced_calls
from i18n import _
from programs import sortshow
from summary import Row, Run, Summary, Work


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


def changes(s: Summary) -> list[str]:
    """What differs from the textbook's version of the program, a sentence a function, with this run's figures
    beside the textbook's for the same data."""
    found = []
    if "main" in s.changed:
        found.append(_("main is not the textbook's code: the calls and the data of every function may differ from "
                       "the textbook's, and no count is held to the theory."))
    for row in s.rows:
        name = programs.method_name(row.name) if row.name in sortshow.METHOD_NAMES else row.name
        if row.expected.added:
            found.append(_("{function} is not in the textbook version: its calls and time are this run's "
                           "alone.").format(function=name))
        if row.name not in s.changed:
            continue
        differences = [_("{counted} {unit} against the textbook's {expected} ({difference})").format(
            counted=spaced(w.counted), unit=_(w.unit), expected=spaced(w.expected),
            difference=formats.change((w.counted - w.expected) / w.expected))
            for w in s.work if w.function == row.name and w.expected and w.counted != w.expected]
        text = _("{function} is not the textbook's code").format(function=name)
        text += (": " + "; ".join(differences) + ".") if differences else "."
        if s.uncounted.get(row.name):
            text += " " + _("Its {counts} are no longer counted: the lines that count them changed.").format(
                counts=", ".join(_(unit) for unit in s.uncounted[row.name]))
        found.append(text)
    found += [_("{function} is defined, but main never calls it: it has no calls, no time and no counts to "
                "show.").format(function=name) for name in s.unused]
    return found


def verdict(summaries: list[Summary]) -> str:
    """The verdict on changed code whose counts agreed: what was held to the theory, the textbook's code, or
    nothing where main is not the textbook's (its calls and data may differ)."""
    unheld = [s.program for s in summaries if "main" in s.changed]
    if len(unheld) == len(summaries):
        return _("No count was held to the theory: main is not the textbook's code.")
    if unheld:
        return _("Every count of the textbook code agrees with the theory; {programs}'s are not held to it: its "
                 "main is not the textbook's code.").format(programs=", ".join(unheld))
    return _("Every count of the textbook code agrees with the theory.")


@dataclass
class Change:
    """A function whose calls an ordinary build counts otherwise than the theory."""
    row: Row  # in the ordinary build's profile
    what: str  # what the profile shows


def ordinary_changes(ordinary: Summary) -> list[Change]:
    changes = []
    for row in ordinary.rows:
        e = row.expected
        if not row.called:
            changes.append(Change(row, _("gone from the profile: no calls counted")))
        elif row.total_calls != e.total_calls:
            changes.append(Change(row, _("{called} calls ({total} in all) instead of {expected} ({expected_total})")
                                  .format(called=spaced_calls(row.called),
                                          total=spaced(row.total_calls),
                                          expected=spaced_calls(e.called),
                                          expected_total=spaced(e.total_calls))))
    return changes
