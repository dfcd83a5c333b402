"""The page a teacher projects: one self-contained HTML file (inline SVG and
CSS, no script, nothing fetched) with, for each program, what it printed, the
chart, the call graph, the time account, what an ordinary build would show,
and gprof's own report."""

from html import escape
from math import sqrt

import gprofread
import render_chart
import render_graph
import summary as summ
import theory

CSS = """
:root { color-scheme: light; }
body { font-family: "DejaVu Sans", Arial, Helvetica, sans-serif; font-size: 20px; line-height: 1.4;
       color: #111; background: #fff; margin: 0 auto; max-width: 1220px; padding: 16px 24px; }
h1 { font-size: 34px; margin: 8px 0; }
h2 { font-size: 30px; border-bottom: 3px solid #2f6db5; margin-top: 40px; }
h3 { font-size: 24px; margin: 28px 0 8px; }
pre { font-size: 17px; background: #f4f4f4; padding: 10px 14px; overflow-x: auto; }
table { border-collapse: collapse; margin: 8px 0; font-size: 18px; }
th, td { border: 1px solid #999; padding: 4px 10px; text-align: left; vertical-align: top; }
td.n { text-align: right; font-variant-numeric: tabular-nums; }
table.heat td { border: none; padding: 0 10px; }
table.heat code { white-space: pre; }
.wide { overflow-x: auto; }
svg { max-width: 100%; height: auto; }
.verdict { font-weight: bold; padding: 8px 12px; border: 3px solid #2f6db5; display: inline-block; }
.mismatch { border-color: #b00020; color: #b00020; }
.changed { font-weight: bold; }
.note { color: #333; }
nav a { margin-right: 18px; }
@media print {
  body { font-size: 12pt; max-width: none; }
  table { font-size: 10pt; }
  .wide { overflow: visible; }
  section + section { break-before: page; }
  h3 { break-after: avoid; }
  figure { break-inside: avoid; margin: 0; }
  figure svg { max-height: 11cm; }
  * { -webkit-print-color-adjust: exact; print-color-adjust: exact; }
}
"""


def seconds(row: summ.Row, period: float) -> str:
    return f"{row.self_seconds:.2f} s" if row.samples else escape(summ.no_sample(period))


def table(head: list[str], rows: list[list[str]], numeric: set[int] = frozenset()) -> str:
    out = ['<div class="wide"><table>', "<tr>" + "".join(f"<th>{h}</th>" for h in head) + "</tr>"]
    for cells in rows:
        out.append("<tr>" + "".join(f'<td class="n">{c}</td>' if i in numeric else f"<td>{c}</td>"
                                    for i, c in enumerate(cells)) + "</tr>")
    out.append("</table></div>")
    return "\n".join(out)


def calls(called: str) -> str:
    return theory.spaced_calls(called) if called else "no calls counted"


def spread(seconds: float, samples: int) -> str:
    return f"± {sqrt(samples) * seconds / samples:.2f} s (± {sqrt(samples):.0f} samples)" if samples else ""


def time_account(s: summ.Summary) -> str:
    rows = []
    for row in s.rows:
        rows.append([escape(row.name), calls(row.called), str(row.samples), seconds(row, s.sample_period),
                     spread(row.self_seconds, row.samples), summ.percent(row.share), escape(row.per_unit)])
    hook = s.hook
    rows.append([f"{escape(hook.label)}, run on each of the {theory.spaced(hook.calls)} counted calls", "",
                 str(hook.samples),
                 escape(s.hook_time(f"{hook.seconds:.2f} s")),
                 spread(hook.seconds, hook.samples), "" if s.hook_unseen else summ.percent(hook.share),
                 escape(hook.per_call)])
    if s.others:
        others = round(s.others_seconds / s.sample_period)
        rows.append([f"elsewhere: {escape(', '.join(name for name, _ in s.others))}", "", str(others),
                     f"{s.others_seconds:.2f} s", spread(s.others_seconds, others),
                     summ.percent(s.share(s.others_seconds)), ""])
    return (table(["function", "calls", "samples", "self time", "sampling uncertainty", escape(s.share_label),
                   "per unit"], rows, {1, 2, 3, 4, 5})
            + "\n" + "\n".join(f"<p>{escape(line)}</p>" for line in summ.account(s)))


def ordinary_section(own: summ.Summary, ordinary: summ.Summary | None) -> str:
    if ordinary is None:
        return '<p class="note">The ordinary build was not run.</p>'
    changes = {change.row.name: change for change in summ.ordinary_changes(ordinary)}
    rows = []
    for row in own.rows:
        other = ordinary.row(row.name)
        changed = row.name in changes
        cell = calls(other.called) if other else "no calls counted"
        rows.append([escape(row.name), calls(row.expected.called), calls(row.called),
                     f'<span class="changed">{cell}</span>' if changed else cell,
                     seconds(row, own.sample_period), seconds(other, ordinary.sample_period) if other else ""])
    intro = ("<p>The same sources built the way gprof tutorials build them, <code>-O2 -pg</code> and nothing "
             "else, run and read the same way. Counts in <b>bold</b> differ from the theory: the optimiser "
             "changed them, not the algorithm. That is the lesson, not a fault of the demonstration.</p>")
    parts = [intro, table(["function", "theory", "this project's build", "ordinary build",
                           "self time here", "self time ordinary"], rows, {1, 2, 3, 4, 5})]
    if changes:
        parts.append("<ul>")
        for name, change in changes.items():
            parts.append(f"<li><b>{escape(name)}</b>: {escape(change.what)}. Why: "
                         f"{escape(change.row.expected.optimiser)}.</li>")
        parts.append("</ul>")
    else:
        parts.append("<p>Here the ordinary build counted every call as the theory says.</p>")
    slower = [f"{escape(row.name)} {other.self_seconds / row.self_seconds:.1f} times"
              for row in own.rows if row.samples and (other := ordinary.row(row.name)) and other.samples
              and other.self_seconds >= 1.5 * row.self_seconds]
    if slower:
        parts.append(f"<p>The ordinary build is also slower here: {', '.join(slower)} the time of this project's "
                     "build. Its optimiser compiles these loops otherwise (the README's section on speed says "
                     "how); the work, and so the comparison of the methods, is the same.</p>")
    return "\n".join(parts)


def work_section(s: summ.Summary) -> str:
    if not s.work:
        return ('<p class="note">Not counted here: the counting build or the reader of its line counts '
                "(gcov, llvm-cov) is missing.</p>")
    rows = []
    for w in s.work:
        expected = "no formula" if w.expected is None else theory.spaced(w.expected)
        counted = theory.spaced(w.counted) if w.agrees else f'<b class="changed">{theory.spaced(w.counted)}</b>'
        rows.append([escape(w.function), escape(w.unit), counted, expected, escape(w.form), escape(w.per_unit)])
    intro = ("<p>The same sources built to count how often each source line runs (<code>--coverage</code>), "
             "run once beside the profiled run: the work inside each method, set beside what the theory fixes. "
             "The time per unit is the method's own sampled time divided by that work.</p>")
    parts = [intro, table(["function", "work", "counted", "theory", "how the theory gets it", "own time per unit"],
                          rows, {2, 3, 5})]
    parts.append('<p>Each method as written, line by line: how often each line ran, and the time that gprof\'s '
                 "profile by line (<code>gprof -l</code>) puts on it, darker where more time went. The optimised "
                 "code mixes neighbouring lines, so a sample may land on the line next to the one that ran.</p>")
    for name, lines in s.heat.items():
        parts.append(heat_map(name, lines, s.sample_period))
    return "\n".join(parts)


def heat_map(name: str, lines: list[summ.HeatLine], period: float) -> str:
    hottest = max((line.seconds for line in lines), default=0.0)
    out = [f'<div class="wide"><table class="heat" aria-label="{escape(name)}, line by line">',
           "<tr><th>line</th><th>runs</th><th>time</th><th>source</th></tr>"]
    for line in lines:
        _, _, fill, ink = render_graph.LEVELS[0] if not line.seconds else \
            [entry for entry in render_graph.LEVELS[1:] if 100 * line.seconds / hottest >= entry[0]][-1]
        count = "" if line.count is None else theory.spaced(line.count)
        seconds = f"{line.seconds:.2f} s" if line.seconds else ""
        out.append(f'<tr style="background:{fill};color:{ink}"><td class="n">{line.number}</td>'
                   f'<td class="n">{count}</td><td class="n">{seconds}</td><td><code>{escape(line.text)}</code></td></tr>')
    out.append("</table></div>")
    return "\n".join(out)


GUIDE = """<p>How to read gprof's report:</p>
<ul>
<li>The flat profile's <code>calls</code> column counts only the calls from outside a recursion: it shows 1
for <code>Fibonacci_rekurzivne</code>. The call graph shows all of them as <code>1+331160280</code>: 1 call from
outside (from <code>main</code>) and 331 160 280 from itself.</li>
<li>In the call graph, a line above a function names a caller and how many of the calls came from it
(<code>4/4 main</code>); a line below names a function it called.</li>
<li>"Each sample counts as 0.01 seconds": 100 times a second the runtime notes where the program is, and each
note adds 0.01 s to the function it finds there. A function that was never found shows 0.00: it drew no sample,
which is not the same as no time. Time spread over a run is missed by every sample with a chance of e<sup>-3</sup>,
about 5 %, when it adds up to three sampling periods: so no sample means less than 0.03 s, with 95 % confidence.</li>
<li>gprof leaves the counting hook (<code>mcount</code>, <code>__mcount_internal</code>) out of its report unless it
is named: <code>gprof -b -p -pmcount -p__mcount_internal PROGRAM gmon.out</code> shows its time, given below
the report.</li>
</ul>"""


def program_section(s: summ.Summary, ordinary: summ.Summary | None, graph: str | None) -> str:
    chart = render_chart.sortshow_chart(s) if s.program == "sortshow" else render_chart.seqshow_charts(s)
    if graph is None:
        graph_html = ('<p class="note">The call graph picture needs Graphviz\'s <code>dot</code>: '
                      "<code>sudo apt-get install graphviz</code>, then run the demo again.</p>")
    else:
        graph_html = f"<figure>{render_graph.legend_svg()}\n{graph}</figure>"
    mismatch = "".join(f"<li>{escape(m)}</li>" for m in s.mismatches)
    return f"""<section id="{s.program}">
<h2>{s.program}</h2>
{f'<div class="verdict mismatch">MISMATCH: the profile disagrees with the theory<ul>{mismatch}</ul></div>'
 if s.mismatches else ''}
<h3>1. What it printed</h3>
<pre>
{escape(s.run.transcript)}</pre>
<h3>2. The result at a glance</h3>
<figure>{chart}</figure>
<h3>3. The call graph</h3>
{graph_html}
<h3>4. The time account</h3>
{time_account(s)}
<h3>5. The work inside each method</h3>
{work_section(s)}
<h3>6. What an ordinary build would show</h3>
{ordinary_section(s, ordinary)}
<h3>7. gprof's own report</h3>
{GUIDE}
{f'<p>{escape(s.run.note)}</p>' if s.run.note else ''}
<details><summary>gprof -b, as it printed it</summary>
<pre>{escape(s.run.report)}</pre>
<p>The counting hook, named (<code>gprof {escape(' '.join(gprofread.hook_options()))}</code>):</p>
<pre>{escape(s.run.hook_report)}</pre>
</details>
</section>"""


def page(summaries: list[summ.Summary], ordinary: dict[str, summ.Summary], graphs: dict[str, str | None],
         build: str) -> str:
    agree = not any(s.mismatches for s in summaries)
    verdict = ('<p class="verdict">Every call count agrees with the theory.</p>' if agree else
               '<p class="verdict mismatch">MISMATCH: a profile disagrees with the theory; '
               "the demonstration would be lying.</p>")
    nav = " ".join(f'<a href="#{s.program}">{s.program}</a>' for s in summaries)
    sections = "\n".join(program_section(s, ordinary.get(s.program), graphs.get(s.program)) for s in summaries)
    return f"""<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>What the algorithm costs: the profiles</title>
<style>{CSS}</style>
</head>
<body>
<h1>What the algorithm costs: the profiles</h1>
<p>Two programs, each run once with execution profiling, their profiles read with gprof and set beside what the
algorithms fix in advance. Build: {escape(build)}.</p>
{verdict}
<nav>{nav}</nav>
{sections}
</body>
</html>
"""
