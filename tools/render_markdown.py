"""The summary as markdown (summary.md, also printed at the end of the demo)."""

import control
import formats
import programs
import render_control
import render_growth
import summary
import wording
from i18n import _


def _table(head: list[str], rows: list[list[str]]) -> list[str]:
    return (["| " + " | ".join(head) + " |", "|" + "---|" * len(head)]
            + ["| " + " | ".join(row) + " |" for row in rows] + [""])


def _joined(cell: str | list[str]) -> str:
    """A cell of several parts on one line."""
    return cell if isinstance(cell, str) else " ".join(cell).strip()


def markdown(summaries: list[summary.Summary]) -> str:
    lines = [f"# {_('What the algorithm costs: the profiles')}", ""]
    wrong = [f"- {s.program}: {sentence}" for s in summaries for sentence in s.wrong]
    if wrong:
        title = _("Wrong results: the figures below are those of code that computes wrong.")
        lines += [f"## {title}", "", *wrong, ""]
    for s in summaries:
        lines += [f"## {s.program}", "",
                  "| " + " | ".join([_("function"), _("calls"), _("self seconds"), s.share_label, _("theory"),
                                     _("per unit")]) + " |",
                  "|---|---:|---:|---:|---|---|"]

        def seconds(value: float, samples: int) -> str:
            return formats.decimal(value) if samples else summary.no_sample(s.sample_period)

        for row in s.rows:
            calls = (_("{calls} ({total} in all)").format(calls=formats.spaced_calls(row.called),
                                                          total=formats.spaced(row.total_calls))
                     if "+" in row.called else (row.called or "0"))
            name = f"{row.name} ({_('changed')})" if row.name in s.changed else row.name
            lines.append(f"| {name} | {calls} | {seconds(row.self_seconds, row.samples)} "
                         f"| {formats.percent(row.share)} | {row.expected.theory} | {row.per_unit} |")
        hook = s.hook
        label = _("{hook}, run on each of the {calls} counted calls").format(hook=hook.label,
                                                                             calls=formats.spaced(hook.calls))
        lines.append(f"| {label} | | {s.hook_time(formats.decimal(hook.seconds))} "
                     f"| {'' if s.hook_unseen else formats.percent(hook.share)} | | {hook.per_call} |")
        if s.others:
            lines.append(f"| {_('elsewhere')}: {', '.join(name for name, _seconds in s.others)} | "
                         f"| {formats.decimal(s.others_seconds)} | {formats.percent(s.share(s.others_seconds))} | | |")
        lines += [""] + [" ".join(wording.account(s) + [wording.hook_costs(s)]).strip()] + [""]
        if programs.controlled(s.program):
            lines += [f"### {_('{program}: what the time follows, a control experiment').format(program=s.program)}",
                      ""]
            if s.control and s.control.cases:
                head, rows = render_control.table(s.control)
                lines += [render_control.intro(s.control), ""] + _table(
                    [_joined(cell) for cell in head], [[_joined(cell) for cell in row] for row in rows])
                tested = control.tested(s.control)
                if tested:
                    lines += [render_control.model_intro(tested), ""] + _table(*render_control.model_table(tested))
            lines += [" ".join(control.findings(s.control) or wording.finding(s)), ""]
        if s.work:
            lines += [f"### {_('{program}: the work inside each method').format(program=s.program)}", "",
                      "| " + " | ".join([_("function"), _("work"), _("counted"), _("theory"),
                                         _("how the theory gets it"), _("own time per unit")]) + " |",
                      "|---|---|---:|---:|---|---:|"]
            for w in s.work:
                expected = _("no formula") if w.expected is None else formats.spaced(w.expected)
                lines.append(f"| {w.function} | {_(w.unit)} | {formats.spaced(w.counted)} | {expected} "
                             f"| {w.form} | {w.per_unit} |")
            lines.append("")
        if s.growth:
            lines += [f"### {_('{program}: how the cost grows').format(program=s.program)}", "",
                      " ".join(render_growth.reading(s.growth)), "", render_growth.steps_note(s.growth), ""]
            steps_head, steps = render_growth.steps_table(s.growth)
            lines += _table(steps_head, [[" ".join(cell) for cell in row] for row in steps])
            lines += _table(*render_growth.counts_table(s.growth))
    for title, sentences in wording.takeaway(summaries):
        lines += [f"## {title}", "", " ".join(sentences), ""]
    changed = [f"- {s.program}: {sentence}" for s in summaries for sentence in wording.changes(s)]
    if changed:
        lines += ["## " + _("Not the textbook's code:").rstrip(":"), ""] + changed + [""]
    mismatches = [f"- {s.program}: {m}" for s in summaries for m in s.mismatches]
    if mismatches:
        lines += [f"## {_('MISMATCH: the profile disagrees with the theory')}", ""] + mismatches + [""]
    elif changed:
        lines += [wording.verdict(summaries), ""]
    else:
        lines += [_("Every call count and every counted piece of work agrees with the theory."), ""]
    return "\n".join(lines)
