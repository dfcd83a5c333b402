"""The summary as markdown (summary.md, also printed at the end of the demo)."""

import summary as summ
import theory


def markdown(summaries: list[summ.Summary]) -> str:
    lines = ["# What the algorithm costs: the profiles", ""]
    for s in summaries:
        lines += [f"## {s.program}", "",
                  f"| function | calls | self seconds | {s.share_label} | theory | per unit |",
                  "|---|---:|---:|---:|---|---|"]

        def seconds(value: float, samples: int) -> str:
            return f"{value:.2f}" if samples else summ.no_sample(s.sample_period)

        for row in s.rows:
            calls = (f"{theory.spaced_calls(row.called)} ({theory.spaced(row.total_calls)} in all)" if "+" in row.called
                     else (row.called or "0"))
            lines.append(f"| {row.name} | {calls} | {seconds(row.self_seconds, row.samples)} "
                         f"| {summ.percent(row.share)} | {row.expected.theory} | {row.per_unit} |")
        hook = s.hook
        lines.append(f"| {hook.label}, run on each of the {theory.spaced(hook.calls)} counted calls | "
                     f"| {s.hook_time(f'{hook.seconds:.2f}')} | {'' if s.hook_unseen else summ.percent(hook.share)} "
                     f"| | {hook.per_call} |")
        if s.others:
            lines.append(f"| elsewhere: {', '.join(name for name, _ in s.others)} | | {s.others_seconds:.2f} "
                         f"| {summ.percent(s.share(s.others_seconds))} | | |")
        lines += [""] + [" ".join(summ.account(s))] + [""]
        if s.work:
            lines += [f"### {s.program}: the work inside each method", "",
                      "| function | work | counted | theory | how the theory gets it | own time per unit |",
                      "|---|---|---:|---:|---|---:|"]
            for w in s.work:
                expected = "no formula" if w.expected is None else theory.spaced(w.expected)
                lines.append(f"| {w.function} | {w.unit} | {theory.spaced(w.counted)} | {expected} | {w.form} "
                             f"| {w.per_unit} |")
            lines.append("")
    mismatches = [f"- {s.program}: {m}" for s in summaries for m in s.mismatches]
    if mismatches:
        lines += ["## MISMATCH: the profile disagrees with the theory", ""] + mismatches + [""]
    else:
        lines += ["Every call count agrees with the theory.", ""]
    return "\n".join(lines)
