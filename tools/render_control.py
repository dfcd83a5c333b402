"""The control experiment and the models tried on it, as tables and sentences: each cell a plain string, which the
page and the summary each wrap in their own markup."""

import clocked
import control
import formats
import model
from i18n import _


def clocked_time(c: clocked.Clocked | None) -> list[str]:
    """A clocked time, the middle half of its calls, and their number: 12 ms, (11–13), 15 calls."""
    if c is None:
        return [_("not clocked")]
    return [*formats.duration_parts(c.seconds, c.low, c.high), _("{runs} calls").format(runs=c.runs)]


def figure(value: int | None) -> str:
    return _("not counted") if value is None else formats.spaced(value)


def intro(c: control.Control) -> str:
    return _("Each method sorted {n} numbers four ways: its own filling as sortshow makes it, the same values "
             "sorted and reversed, and a permutation of 0 … n − 1, every value distinct. The comparisons and "
             "exchanges are counted by the counting build; the wrong guesses are those of valgrind's branch "
             "simulator, a model of a simple branch predictor, not of this processor; each time is clocked in the "
             "thread's CPU time, the median of repeated calls on fresh copies of the data, with the middle half "
             "of them. The last column sets each time against the same method's on the program's data, with the "
             "range that the two medians allow: each median is uncertain by 1.57 times the width of its middle "
             "half divided by the square root of its calls (a box plot's notch), and two times differ measurably "
             "where these ranges do not overlap, so that the ratio's range leaves out 1.").format(
        n=formats.spaced(c.size))


def table(c: control.Control) -> tuple[list[str], list[list[str]]]:
    """Every case: method, input, comparisons, exchanges, simulated wrong guesses, clocked time and how many calls,
    against the program's data and whether measurably; a heading or a cell of several parts is a list."""
    head = [_("method"), _("data"), _("comparisons"), _("exchanges"), [_("wrong guesses"), _("(simulated)")],
            [_("time, clocked"), _("(middle half)")], _("against its own filling")]
    rows = []
    for method in c.methods:
        own = c.case(method, "program")
        for data, label in control.INPUTS.items():
            case = c.case(method, data)
            if case is None:
                continue
            against = [""]
            if data != "program" and own and own.time and case.time:
                verdict = clocked.compare(case.time, own.time)
                r = clocked.ratio(case.time, own.time)
                span = _("({low}–{high})").format(low=formats.share(r.low), high=formats.share(r.high))
                against = [formats.share(r.value), span,
                           _("no measurable difference") if verdict == 0 else _("measurably less") if verdict < 0
                           else _("measurably more")]
            rows.append([method, _(label), figure(case.comparisons), figure(case.exchanges),
                         figure(case.mispredicted), clocked_time(case.time), against])
    return head, rows


def model_intro(tested: list[control.Tested]) -> str:
    """What the models are, how they were fitted, and how they fared on the cases they never saw."""
    held = len(tested[0].held_out)
    verdicts = "; ".join(_("{model}: {within} of {held}").format(model=_(t.name), within=t.within, held=held)
                         for t in tested)
    return _("A model of the time, fitted on the program's data and sorted data of every method (each case "
             "weighed by how uncertain its median is), predicts the reversed data and the permutation, which it "
             "never saw. A prediction holds where it lies within the measured median's uncertainty or within "
             "{tolerance} of it, whichever is larger. Predictions that held: {verdicts}.").format(
        tolerance=formats.percent(model.TOLERANCE), verdicts=verdicts)


def cost(each: float, uncertainty: float) -> str:
    return _("{ns} ± {uncertainty} ns").format(ns=formats.decimal(each * 1e9, 2),
                                               uncertainty=formats.decimal(uncertainty * 1e9, 2))


def model_table(tested: list[control.Tested]) -> tuple[list[str], list[list[str]]]:
    """Each model's fitted costs, then each held-out case: measured, predicted, off by, held or not."""
    head = [_("model"), _("case"), _("measured"), _("predicted"), _("off by")]
    rows = []
    for t in tested:
        costs = _("a comparison {a}").format(a=cost(t.fit.per_comparison, t.fit.per_comparison_uncertainty))
        if any(m.mispredicted for m in t.fit.methods):
            costs += "; " + _("a wrong guess {b}").format(
                b=cost(t.fit.per_misprediction, t.fit.per_misprediction_uncertainty))
        rows.append([_(t.name), costs, "", "", ""])
        for p in t.held_out:
            method, data = p.method.name.split(":")
            rows.append(["", f"{method}, {_(control.INPUTS[data])}", formats.duration(p.method.seconds),
                         _("{time} ± {uncertainty}").format(time=formats.duration(p.seconds),
                                                            uncertainty=formats.duration(p.uncertainty)),
                         formats.change(p.deviation) + " " + (_("within") if p.holds else _("outside"))])
    return head, rows
