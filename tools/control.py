"""The control experiment: what in the data decides a sorting method's time, tried on the machine at hand rather
than assumed. Each method sorts, at one size, its own filling as sortshow makes it and the same values sorted and
reversed, and a permutation (every value distinct): for each case its comparisons and exchanges counted by the
counting build, its mispredicted branches by valgrind's branch simulator (a model of a simple predictor, not this
processor's), and its time clocked without the profiler (clocked.py).

Selection and bubble sort compare the same pairs whatever the order of their data, so the order alone changes
their exchanges and the simulator's wrong guesses: sorted data take both away, reversed data take the wrong
guesses away and double the exchanges. What their times do then is the finding, by the rule of clocked.py for a
measurable difference, and either outcome is the lesson.

A model of the time is fitted on some cases and judged on the others: fitted on the program's data and sorted
data, it predicts reversed data and the permutation, which it never saw."""

from dataclasses import dataclass, field

import clocked
import formats
import linecounts
import model
import programs
from branches import Simulated
from counts import COMPARISONS, EXCHANGES
from i18n import N_, _

FITTED = ("program", "sorted")  # the inputs the model is fitted on; it predicts the others


# The program whose methods the experiment runs (programs.CONTROLLED), and the inputs it runs them on, by name.
PROGRAM = programs.PROGRAMS[programs.CONTROLLED]
INPUTS = PROGRAM.CONTROL_INPUTS


@dataclass(frozen=True)
class Case:
    """One method on one input."""
    method: str
    data: str  # a key of INPUTS
    comparisons: int | None
    exchanges: int | None
    mispredicted: int | None  # the branch simulator's, where it ran
    time: clocked.Clocked | None  # where the timing driver ran


@dataclass
class Control:
    size: int
    cases: list[Case] = field(default_factory=list)

    def case(self, method: str, data: str) -> Case | None:
        return next((c for c in self.cases if c.method == method and c.data == data), None)

    @property
    def methods(self) -> list[str]:
        return list(dict.fromkeys(c.method for c in self.cases))


def build(size: int, times: dict[str, clocked.Clocked], simulated: dict[str, Simulated],
          counted: dict[str, str], changed: set[str]) -> Control:
    """The cases from what ran: the clocked times by the timing driver's case, the simulator's counts and the
    counting build's line counts (as the reader printed them) by input. A case that nothing measured is left
    out."""
    found = Control(size)
    methods = programs.methods(programs.CONTROLLED)
    rules = programs.rules(programs.CONTROLLED, methods)
    lenient = programs.lenient(programs.CONTROLLED, methods, changed)
    for data in INPUTS:
        functions = linecounts.counted(counted[data], rules, lenient) if counted.get(data) else {}
        for method in methods:
            work = functions[method].work if functions else {}
            guesses = simulated[data].mispredicted.get(method, 0) if data in simulated else None
            case = Case(method, data, work.get(COMPARISONS), work.get(EXCHANGES), guesses,
                        times.get(clocked.case(method, size, data)))
            if case.time or work or guesses is not None:
                found.cases.append(case)
    return found


# What the two controls of a method that compares whatever the data show, each as -1 (measurably less time than on
# the program's data), 0 (no measurable difference) or 1 (measurably more): (sorted, reversed).
VERDICTS = {
    (0, 0): N_("Neither difference is measurable: on this processor the order of the data, with the exchanges and "
               "the wrong guesses that it brings, does not change {method}'s time."),
    (-1, -1): N_("Both take measurably less time, with no exchanges or with all of them: on this processor the "
                 "wrong guesses, which both take away, cost {method} time, and the exchanges do not decide it."),
}
UNDECIDED = N_("The order of the data changes {method}'s time measurably, but these two controls do not tell the "
               "exchanges' part from the wrong guesses'.")


def outcome(c: Control, method: str) -> tuple[int, ...] | None:
    """How the time on sorted and on reversed data compares with the time on the program's data, where all three
    were clocked: (sorted, reversed). Where both are measurably less, the exchanges are cleared of the time only if
    reversed data (all of them) took no measurably other time than sorted data (none): else a third figure, how
    reversed compares with sorted, keeps the outcome from the verdict that says so."""
    own, ordered, reverse = (c.case(method, data) for data in ("program", "sorted", "reversed"))
    if not (own and ordered and reverse and own.time and ordered.time and reverse.time):
        return None
    found = clocked.compare(ordered.time, own.time), clocked.compare(reverse.time, own.time)
    between = clocked.compare(reverse.time, ordered.time)
    return found + (between,) if found == (-1, -1) and between else found


def same_comparisons(c: Control, method: str) -> bool:
    """Whether the method made the same comparisons on every input the control counted: the order of the data
    alone then changes its exchanges and its wrong guesses."""
    found = {case.comparisons for case in c.cases if case.method == method}
    return len(found) == 1 and None not in found


def relative(case: Case, own: Case) -> str:
    """A case's time as a share of the time on the program's data, with its range: 0.54 (0.52–0.57)."""
    r = clocked.ratio(case.time, own.time)
    return _("{ratio} ({low}–{high})").format(ratio=formats.share(r.value), low=formats.share(r.low),
                                              high=formats.share(r.high))


def _figures(c: Control, method: str) -> dict[str, str]:
    """The figures that the sentences on one method fill in: its name, counts and times against its own data."""
    own, ordered, reverse = (c.case(method, data) for data in ("program", "sorted", "reversed"))
    figures = dict(method=_(PROGRAM.METHOD_NAMES.get(method, method)), function=method,
                   comparisons=formats.spaced(own.comparisons), n=formats.spaced(c.size),
                   exchanges=formats.spaced(own.exchanges or 0),
                   exchanges_sorted=formats.spaced(ordered.exchanges or 0),
                   exchanges_reversed=formats.spaced(reverse.exchanges or 0), sorted=relative(ordered, own),
                   reversed=relative(reverse, own))
    if None not in (own.mispredicted, ordered.mispredicted, reverse.mispredicted):
        figures.update(guesses=formats.spaced(own.mispredicted), guesses_sorted=formats.spaced(ordered.mispredicted),
                       guesses_reversed=formats.spaced(reverse.mispredicted))
    return figures


def _capital(text: str) -> str:
    return text[0].upper() + text[1:]


def finding(c: Control, method: str) -> list[str]:
    """What the control shows of one method that compares whatever the data, in two sentences: the cases, then
    the verdict by the rule of a measurable difference."""
    found = outcome(c, method)
    if found is None or not same_comparisons(c, method):
        return []
    figures = _figures(c, method)
    if "guesses" in figures:
        text = _("{method} ({function}) makes the same {comparisons} comparisons whatever the order of its {n} "
                 "numbers. Sorted, it makes {exchanges_sorted} exchanges and the simulator counts {guesses_sorted} "
                 "wrong guesses (against {exchanges} and {guesses} on the program's data): it took {sorted} of the "
                 "time. Reversed, {exchanges_reversed} exchanges and {guesses_reversed} wrong guesses: {reversed}.")
    else:
        text = _("{method} ({function}) makes the same {comparisons} comparisons whatever the order of its {n} "
                 "numbers. Sorted, it makes {exchanges_sorted} exchanges (against {exchanges} on the program's "
                 "data): it took {sorted} of the time. Reversed, {exchanges_reversed} exchanges: {reversed}.")
    return [_capital(text.format(**figures)), _(VERDICTS.get(found, UNDECIDED)).format(**figures)]


# The same verdicts in brief, for the first screen.
BRIEF = {
    (0, 0): N_("Does the order of its data change {method}'s time, its {comparisons} comparisons the same ({n} "
               "numbers)? Sorted (no exchanges, {guesses_sorted} wrong guesses instead of {guesses}): {sorted} of "
               "its time; reversed: {reversed}. Neither is measurable: here the order does not change its time."),
    (-1, -1): N_("Does the order of its data change {method}'s time, its {comparisons} comparisons the same ({n} "
                 "numbers)? Sorted (no exchanges, {guesses_sorted} wrong guesses instead of {guesses}): {sorted} of "
                 "its time; reversed (every exchange): {reversed}. Both measurably less: the wrong guesses cost it "
                 "time, not the exchanges."),
}
# (Each of these sentences about as long as the others: the first screen holds the longest at 1024×768.)
BRIEF_UNDECIDED = N_("Does the order of its data change {method}'s time, its {comparisons} comparisons the same ({n} "
                     "numbers)? Sorted (no exchanges, {guesses_sorted} wrong guesses instead of {guesses}): {sorted} "
                     "of its time; reversed: {reversed}. It does, measurably; these two controls do not tell the "
                     "exchanges' part from the wrong guesses'.")


def brief(c: Control | None) -> str:
    """The control's finding for the slowest method that compares whatever the data, in one sentence; "" where the
    control, or the simulator's counts of it, are missing."""
    if c is None:
        return ""
    for method in _slowest_first(c):
        found = outcome(c, method)
        if found is None or not same_comparisons(c, method):
            continue
        figures = _figures(c, method)
        if "guesses" in figures:
            return _capital(_(BRIEF.get(found, BRIEF_UNDECIDED)).format(**figures))
    return ""


def _slowest_first(c: Control) -> list[str]:
    methods = [m for m in c.methods if c.case(m, "program") and c.case(m, "program").time]
    return sorted(methods, key=lambda m: -c.case(m, "program").time.seconds)


def findings(c: Control | None) -> list[str]:
    """The control's sentences for every method that compares whatever the data, slowest first."""
    if c is None:
        return []
    return [sentence for m in _slowest_first(c) for sentence in finding(c, m)]


@dataclass(frozen=True)
class Tested:
    """A model fitted on some cases, and its predictions of the others."""
    name: str  # what it counts, in words
    fit: model.Fit
    held_out: list[model.Prediction]

    @property
    def within(self) -> int:
        return sum(p.holds for p in self.held_out)


# The models tried: the work each one counts.
MODELS = {N_("comparisons alone"): False, N_("comparisons and wrong guesses"): True}


def _methods(c: Control, inputs: tuple[str, ...], guesses: bool) -> list[model.Method]:
    """The cases of these inputs as the model takes them: their work and clocked time, where all are known."""
    return [model.Method(f"{case.method}:{case.data}", case.comparisons, case.mispredicted if guesses else 0,
                         case.time.seconds, case.time.notch)
            for case in c.cases if case.data in inputs and case.time and case.comparisons is not None
            and (case.mispredicted is not None or not guesses)]


def tested(c: Control | None) -> list[Tested]:
    """Each model, fitted on the program's data and sorted data and judged on the other inputs."""
    if c is None:
        return []
    found = []
    for name, guesses in MODELS.items():
        fitted = _methods(c, FITTED, guesses)
        held = _methods(c, tuple(d for d in INPUTS if d not in FITTED), guesses)
        fit = model.fit(fitted, guesses)
        if fit and held:
            found.append(Tested(name, fit, [fit.prediction(m) for m in held]))
    return found
