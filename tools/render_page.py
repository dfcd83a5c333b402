"""The page a teacher projects: one self-contained HTML file (inline SVG and
CSS, no script, nothing fetched). page() writes, in this order, a heading with
the sections' links, then the lecture, at most eight screens: what the
demonstration found, in figures; the words that the screens use and how the
figures were made; each program's result and the lines of its hottest method,
a screen each; how the cost grows; what to take away; the class's turn. The
reference follows, the evidence for the lecture's sentences: before and after,
the call graphs, the growth step by step, what measuring costs and, once for
each program, the details: what sortshow sorts, what the program printed, the
time account, the work table, the control experiment, every method line by line,
what an ordinary build would show, and gprof's own report with a guide to it.
Last, for print only, the answers to the class's questions."""

import re
from html import escape
from pathlib import Path
from string import Template

import control
import clocked
import counts
import formats
import history
import palette
import programs
import render_control
import render_chart
import render_graph
import render_growth
import sampling
import summary
import theory
import wording
from i18n import N_, _, language
from palette import HEAT_FILLS, HEAT_LEVELS
from programs import seqshow, sortshow

# The page's style, in page.css: its colours in a light scheme and a dark one; the rules, the code's backing and
# the quiet lines are the pictures' own, put in for its ${BAR}, ${CODE} and ${LINE}.
CSS = "\n" + Template((Path(__file__).parent / "page.css").read_text(encoding="utf-8")).substitute(
    BAR=palette.BAR, CODE=palette.CODE, LINE=palette.LINE)


def num(text: str) -> str:
    """A figure that must never break across a line."""
    return f'<span class="num">{text}</span>'


# A figure in running text: 331 160 281, 1 + 14 491, 0.47 s, 93.1 %, 8.9 ns, 0,53 ms.
FIGURE = re.compile(r"(?<![\w.,])(?:\d{1,3}(?: \d{3})+|\d+)(?:[.,]\d+)?(?: \+ (?:\d{1,3}(?: \d{3})+|\d+))*"
                    r"(?: ?(?:s|ms|µs|ns|%)(?!\w))?")


# Two figures joined by a dash, a range: 0.74–0.88.
RANGE = re.compile(r'<span class="num">([^<]*)</span>–<span class="num">([^<]*)</span>')


def prose(text: str) -> str:
    """Plain text for the page, escaped, each figure in it, and each range of two, kept on one line."""
    return RANGE.sub(r'<span class="num">\1–\2</span>', FIGURE.sub(lambda match: num(match[0]), escape(text)))


def whole(html: str) -> str:
    """Text with markup, each figure in its text kept on one line; tags, and code, which never breaks, as they
    are."""
    return "".join(piece if piece.startswith("<") else FIGURE.sub(lambda match: num(match[0]), piece)
                   for piece in re.split(r"(<code>.*?</code>|<[^>]+>)", html))


def scroll(content: str, label: str) -> str:
    """A region that scrolls sideways where its content is wider than the column: keyboard users reach it too."""
    return f'<div class="scroll" tabindex="0" role="region" aria-label="{escape(label)}">{content}</div>'


def table(head: list[str], rows: list[list[str]], numeric: set[int] = frozenset(), label: str = "",
          ident: str = "", right: set[int] = frozenset()) -> str:
    """A table; where label is given, in a region that scrolls sideways if the column is too narrow. The
    numeric columns' cells are each a figure on one line; the right columns' are aligned the same way but may
    break between their figures (each of them marked with num)."""
    attribute = f' id="{ident}"' if ident else ""
    aligned = set(numeric) | set(right)
    out = [f"<table{attribute}>",
           "<tr>" + "".join(f'<th class="r">{h}</th>' if i in aligned else f"<th>{h}</th>"
                            for i, h in enumerate(head)) + "</tr>"]
    for cells in rows:
        out.append("<tr>" + "".join(f'<td class="n">{c}</td>' if i in numeric else
                                    f'<td class="r">{c}</td>' if i in right else f"<td>{c}</td>"
                                    for i, c in enumerate(cells)) + "</tr>")
    out.append("</table>")
    return scroll("\n".join(out), label) if label else "\n".join(out)


def calls(called: str) -> str:
    return num(formats.spaced_calls(called)) if called else _("no calls counted")


def sampled_time(time: float, samples: int, period: float, unseen: str = "", uncertainty: bool = True) -> str:
    """A sampled time as one figure, with its uncertainty (0.47 s ± 0.14) or alone (0.47 s), or why there is
    none."""
    if not samples:
        return whole(escape(unseen or summary.no_sample(period)))
    if not uncertainty:
        return num(formats.seconds(time))
    return num(_("{seconds} ± {uncertainty}").format(
        seconds=formats.seconds(time), uncertainty=formats.decimal(sampling.uncertainty(time, samples))))


def time_account(s: summary.Summary) -> str:
    rows = []
    for row in s.rows:
        rows.append([escape(row.name), calls(row.called), str(row.samples),
                     sampled_time(row.self_seconds, row.samples, s.sample_period), formats.percent(row.share),
                     prose(row.own_per_call)])
    hook = s.hook
    rows.append([_("{hook}, run on each of the {calls} counted calls").format(
                     hook=escape(hook.label), calls=num(formats.spaced(hook.calls))), "",
                 str(hook.samples), sampled_time(hook.seconds, hook.samples, s.sample_period, s.hook_unseen),
                 "" if s.hook_unseen else formats.percent(hook.share), prose(hook.charged)])
    if s.others:
        others = sampling.count(s.others_seconds, s.sample_period)
        rows.append([f"{_('elsewhere')}: {escape(', '.join(name for name, _time in s.others))}", "", str(others),
                     sampled_time(s.others_seconds, others, s.sample_period),
                     formats.percent(s.share(s.others_seconds)), ""])
    return (table([_("function"), _("calls"), _("samples"), num(_("self time, ± 95 %")), escape(s.share_label),
                   _("own time per call")], rows, {1, 2, 4},
                  _("{program}: the time account").format(program=s.program), f"{s.program}-times", right={3})
            + "\n" + "\n".join(f"<p>{prose(line)}</p>" for line in wording.account(s)))


def ordinary_section(own: summary.Summary, ordinary: summary.Summary | None) -> str:
    if ordinary is None:
        return f'<p class="note">{_("The ordinary build was not run.")}</p>'
    changes = {change.row.name: change for change in wording.ordinary_changes(ordinary)}
    rows = []
    for row in own.rows:
        other = ordinary.row(row.name)
        gone = other is None or not other.called
        cell = _("gone") if gone else calls(other.called)
        ours = calls(row.called) if row.called == row.expected.called else _("{counted} (theory {expected})").format(
            counted=calls(row.called), expected=calls(row.expected.called))
        rows.append([escape(row.name), ours,
                     f'<span class="changed">{cell}</span>' if row.name in changes else cell,
                     sampled_time(row.self_seconds, row.samples, own.sample_period, uncertainty=False),
                     _("no function of its own") if gone
                     else sampled_time(other.self_seconds, other.samples, ordinary.sample_period, uncertainty=False)])
    intro = "<p>" + _("The same sources built the way gprof tutorials build them, <code>-O2 -pg</code> and nothing "
                      "else, linked as usual (dynamically), run and read the same way. Counts in <b>bold</b> differ "
                      "from the theory: the optimiser changed them, not the algorithm. That is the lesson, not a "
                      "fault of the demonstration.") + "</p>"
    parts = [intro, table([_("function"), _("theory and this project's build"), _("ordinary build"),
                           _("self time sampled here"), _("self time sampled ordinary")], rows, {1, 2},
                          _("{program}: the ordinary build").format(program=own.program), right={3, 4})]
    if changes:
        parts.append("<ul>")
        for name, change in changes.items():
            parts.append(f"<li><b>{escape(name)}</b>: " + whole(_("{what}. Why: {why}.").format(
                what=escape(change.what), why=escape(change.row.expected.optimiser))) + "</li>")
        parts.append("</ul>")
    else:
        parts.append(f"<p>{_('Here the ordinary build counted every call as the theory says.')}</p>")
    recursion, other = own.row(seqshow.RECURSION), ordinary.row(seqshow.RECURSION)
    if recursion and other and other.called and other.total_calls < recursion.total_calls:
        parts.append("<p>" + _("Its recursion's own time differs from this build's ({other} against {own}): it "
                               "makes {calls} real calls instead of {all_calls}, the rest is a loop inside them, so "
                               "its code runs otherwise; and its counting hook runs in the C library, outside the "
                               "profile, as its time account says.").format(
            other=num(formats.seconds(other.self_seconds)), own=num(formats.seconds(recursion.self_seconds)),
            calls=num(formats.spaced(other.total_calls)), all_calls=num(formats.spaced(recursion.total_calls)))
                     + "</p>")
    slower = [f"{escape(row.name)} " + num(_("{ratio} times").format(ratio=formats.decimal(other.self_seconds
                                                                                           / row.self_seconds, 1)))
              for row in own.rows if row.samples and (other := ordinary.row(row.name)) and other.samples
              and other.self_seconds >= 1.5 * row.self_seconds and summary.differ(row, other)]
    if slower:
        parts.append("<p>" + _("The ordinary build is also slower here: {functions} the time of this project's "
                               "build. Its optimiser merges the neighbouring loads and stores of an exchange into "
                               "wider moves, and each step then waits for the one before; this build turns that off "
                               "(<code>-fno-tree-slp-vectorize</code>). The work, and so the comparison of the "
                               "methods, is the same.").format(functions=", ".join(slower)) + "</p>")
    # a difference within the sampling's uncertainty is no finding, and the page says so
    alike = [escape(row.name) for row in own.rows if row.samples and (other := ordinary.row(row.name))
             and other.samples and not summary.differ(row, other)]
    if alike:
        parts.append("<p>" + _("{functions}: no measurable difference between the two builds' times (within "
                               "their uncertainty).").format(functions=", ".join(alike)) + "</p>")
    parts.append(f"<p>{' '.join(prose(line) for line in wording.account(ordinary)[1:])}</p>")
    return "\n".join(parts)


def work_table(s: summary.Summary) -> str:
    rows = []
    for w in s.work:
        expected = _("no formula") if w.expected is None else num(formats.spaced(w.expected))
        counted = num(formats.spaced(w.counted))
        rows.append([escape(w.function), escape(_(w.unit)),
                     counted if w.agrees else f'<b class="changed">{counted}</b>', expected, escape(w.form),
                     prose(w.per_unit)])
    return table([_("function"), _("work"), _("counted"), _("theory"), _("how the theory gets it"),
                  _("cost per unit")], rows, {2, 3},
                 _("{program}: the work inside each method").format(program=s.program), f"{s.program}-work-table",
                 right={5})


def control_section(s: summary.Summary) -> str:
    """The control experiment: every method on four orders of data, its counts, the simulator's wrong guesses and
    its clocked times; what it shows; the models fitted on some of its cases and judged on the others."""
    if not programs.controlled(s.program):
        return ""
    title = (f'<h3 id="{s.program}-control">'
             f'{_("{program}: what the time follows, a control experiment").format(program=s.program)}</h3>')
    c = s.control
    parts = [title]
    if c is None or not c.cases:
        parts.append(f'<p class="note">{escape(wording.finding(s)[0])}</p>')
    else:
        head, rows = render_control.table(c)
        cells = [[escape(row[0]), escape(row[1]), *(num(cell) for cell in row[2:5]),
                  *("<br>".join(whole(escape(part)) for part in cell) for cell in row[5:])] for row in rows]
        parts += [f"<p>{prose(render_control.intro(c))}</p>",
                  table([h if isinstance(h, str) else "<br>".join(h) for h in head], cells, {2, 3, 4},
                        _("{program}: the control experiment").format(program=s.program),
                        f"{s.program}-control-table", right={5, 6})]
        found = control.findings(c)
        if found:
            parts.append("<p>" + " ".join(prose(sentence) for sentence in found) + "</p>")
        tested = control.tested(c)
        if tested:
            head, rows = render_control.model_table(tested)
            parts += [f'<h4 id="{s.program}-model">{_("A model, tested on cases it was not fitted on")}</h4>',
                      f"<p>{prose(render_control.model_intro(tested))}</p>",
                      table(head, [[escape(row[0]), prose(row[1]), *(prose(cell) for cell in row[2:])]
                                   for row in rows], set(), _("{program}: the models tested").format(
                                       program=s.program), f"{s.program}-model-table", right={2, 3, 4})]
    simulated = s.run.simulated
    if simulated is not None:
        counters = _("valgrind's branch simulator (<code>valgrind --tool=cachegrind --branch-sim=yes</code>) counts "
                     "the wrong guesses of a simple model of a branch predictor, not of this processor's: "
                     "{total} in the whole run of sortshow, on the same code built without the counting "
                     "hook.").format(total=formats.spaced(simulated.total_mispredicted))
        if s.run.counter_mispredicted is not None:
            counters += " " + _("The processor's own counters (<code>perf stat -e branch-misses:u</code>) counted "
                                "{counted} in a run of it.").format(counted=formats.spaced(s.run.counter_mispredicted))
        elif s.run.counters_tried:
            counters += " " + _("The processor's own counters could not be read here (perf says the event is not "
                                "supported, as in most virtual machines): the simulator's figures stand alone.")
        parts.append(f"<p>{whole(counters)}</p>")
    return "\n".join(parts)


def hottest(s: summary.Summary) -> str:
    """The counted method with the most self time."""
    return max(s.heat, key=lambda name: s.row(name).self_seconds if s.row(name) else 0.0)


# On a program's screen, a line of the hottest method that did not run (or is a brace) stands there only
# if it took this share of the method's sampled time: a sample or two that the optimised code puts on a
# line next to the one that ran would make the table too long for the screen.
BRIEF_SHARE = 0.05


def line_time(line: summary.HeatLine, period: float) -> str:
    """What a heat map says of a line's time: stated with its uncertainty only where the samples are enough."""
    if line.never_ran:
        if line.samples:
            return _("never ran; samples on code it shares: {count}").format(count=line.samples)
        return _("never ran")
    if not line.own_code:
        if line.merged_into is not None:
            return _("in line {line}").format(line=line.merged_into)
        return _("merged")
    if not line.samples:
        return "" if line.count is None else _("no sample")
    if line.samples < sampling.MIN_LINE_SAMPLES:
        text = summary.too_few(line.samples)
    else:
        text = sampled_time(line.seconds, line.samples, period)
    if line.given_from:
        text += " " + _("(+ line {lines})").format(lines=", ".join(map(str, line.given_from)))
    return text


def heat_map(name: str, lines: list[summary.HeatLine], period: float, brief: bool = False,
             ident: str = "") -> str:
    """A method's lines with how often each ran, its mispredicted branches where they were simulated, and its
    time, darker where more of the method's time went; brief: only the lines that ran, other than braces, with
    code of their own in the profiled build, and those with a stated time of BRIEF_SHARE of the method's, short
    enough for a screen whatever the compiler counts."""
    total = sum(line.seconds for line in lines)
    least = BRIEF_SHARE * total
    guesses = any(line.mispredicted is not None for line in lines)
    label = (_("{function}: what ran, and where the time went") if brief
             else _("{function}, line by line")).format(function=name)
    attribute = f' id="{ident}"' if ident else ""
    out = [f'<table class="heat"{attribute} aria-label="{escape(label)}">',
           f'<tr><th class="n">{_("line")}</th><th class="n">{_("runs")}</th>'
           + (f'<th class="r">{_("mispredicted")}<br>{_("(simulated)")}</th>' if guesses else "")
           + f'<th class="r">{_("time sampled")}</th><th>{_("source")}</th></tr>']
    for line in lines:
        stated = line.samples >= sampling.MIN_LINE_SAMPLES and not line.never_ran
        ran = line.count and line.text.strip(" {}") and line.own_code
        if brief and not ran and not (stated and line.seconds >= least):
            continue
        style = ""
        if stated and total:
            *_level, fill, ink = palette.level(HEAT_LEVELS, 100 * line.seconds / total)
            style = f' style="background:{fill};color:{ink}"'
        count = "—" if line.count is None else formats.spaced(line.count)
        guessed = "" if not line.mispredicted else formats.spaced(line.mispredicted)
        out.append(f'<tr{style}><td class="n">{line.number}</td><td class="n">{count}</td>'
                   + (f'<td class="n">{guessed}</td>' if guesses else "")
                   + f'<td class="r">{line_time(line, period)}</td><td><code>{escape(indented(line.text))}</code>'
                   '</td></tr>')
    out.append("</table>")
    key = render_graph.key_html(_("share of the method's time"), HEAT_LEVELS, HEAT_FILLS)
    return scroll("\n".join(out), label) + key


def indented(text: str) -> str:
    """A source line as the heat maps show it: half its indent, two spaces a level, so that a method's lines
    fit the screen beside their figures; where it must wrap, it wraps only between statements, arguments or the
    terms of a sum, never inside an expression: every other space, the indent's too, is a no-break space. A
    comment is prose and wraps at its words."""
    stripped = text.lstrip(" ")
    code, slashes, comment = stripped.partition("//")
    kept, depth = [], 0
    for i, character in enumerate(code):
        depth += (character in "([") - (character in ")]")
        # after a sum's operator, before a name: between the terms of F(n - 1) + F(n - 2), not of y - 1
        term = depth == 0 and code[i - 2:i] in (" +", " -") and code[i + 1:i + 2].isalpha()
        kept.append(" " if character == " " and (code[i - 1:i] in (";", ",") or term) else
                    "\u00a0" if character == " " else character)
    return "\u00a0" * ((len(text) - len(stripped)) // 2) + "".join(kept) + slashes + comment


def heat_note(s: summary.Summary, first: str) -> str:
    """How to read a heat map: said in full under the first program's (first), pointed to under the others."""
    if first != s.program:
        note = _('The columns read as under <a href="#{first}-lines">{first}: each method, line by line</a>.').format(
            first=first)
    else:
        note = _("Each line as written: how often it ran, counted in a build without optimisation where every line "
                 "keeps code of its own (— : no code at all), and the time that gprof's profile by line "
                 "(<code>gprof -l</code>) of the profiled, optimised build puts on it, with its uncertainty; from "
                 "fewer than {least} samples a line's time is too uncertain to state. The optimised code mixes "
                 "neighbouring lines: \"in line N\" marks a line that ran but whose code the optimiser merged into "
                 "line N's, \"merged\" one whose code it merged with others'. A histogram bin holds a few bytes of "
                 "code: samples that fell in a bin shared with a line that never ran are given to the line that ran "
                 "beside it in the code, marked \"(+ line N)\"; where no such line ran, the line that never ran keeps "
                 "them and says that they fell on code it shares.").format(
            least=sampling.MIN_LINE_SAMPLES)
    if s.run.simulated is not None:
        note += " " + _("\"mispredicted (simulated)\": the wrong guesses of valgrind's branch simulator on the "
                        "line, a model of a simple branch predictor, not of this processor.")
    return note


def recursive_calls(s: summary.Summary, name: str) -> dict[str, str]:
    """A recursive function's calls as gprof's call graph writes them (1+14491), from the profile, or from the
    theory where the profile has none: the calls from outside and those that the function made of itself."""
    row = s.row(name)
    called = row.called if row and "+" in row.called else next(e.called for e in theory.EXPECTED[s.program]()
                                                               if e.name == name)
    outside, own = called.split("+")
    return {"called": called, "outside": outside, "own": formats.spaced(int(own))}


def guide(s: summary.Summary, first: summary.Summary) -> str:
    """How to read gprof's report of this program; what a sample is, said under the first program's (first), and
    under another's only where its period differs."""
    module = programs.PROGRAMS[s.program]
    recursion = _(module.RECURSION_GUIDE).format(**recursive_calls(s, module.RECURSIVE))
    caller = _(module.CALLER_GUIDE).format(count=len(programs.methods(s.program)))
    main = _("<code>main</code> itself is called once, by the C runtime (<code>__libc_start_call_main</code>), "
             "which this build links into the profiled program.")
    period = s.sample_period
    if first is not s and first.sample_period == period:
        samples_note = _('"Each sample counts as …": as under <a href="#{first}-gprof">{first}: gprof\'s own '
                         'report</a>.').format(first=first.program)
    else:
        samples_note = _("\"Each sample counts as {quoted} seconds\": {rate} times a second the runtime notes where "
                         "the program is, and each note adds {period} to the function it finds there. A function "
                         "that was never found shows 0.00: it drew no sample, which is not the same as no time. Time "
                         "spread over a run escapes every sample with a chance of about 5 % when it adds up to three "
                         "sampling periods: so no sample means less than {bound}, with 95 % confidence.").format(
            quoted=f"{period:g}", rate=round(1 / period), period=formats.seconds(period),
            bound=formats.seconds(sampling.NO_SAMPLE_PERIODS * period))
    hook = _("gprof leaves the counting hook out of its report unless it is named. The second report below names "
             "it:")
    symbols = " ".join(f"-p{symbol}" for symbol in s.hook.symbols or ["mcount", "__mcount_internal"])
    return f"""<ul>
<li>{whole(recursion)}</li>
<li>{whole(caller)} {whole(main)}</li>
<li>{whole(samples_note)}</li>
<li>{whole(hook)}</li>
</ul>
<pre tabindex="0">gprof -b -p {symbols} {s.program} gmon.out</pre>"""


def clocked_cell(c: clocked.Clocked | None) -> str:
    """A clocked time with the middle half of its calls, on one line: 0.78 s (0.75–0.92)."""
    if c is None:
        return escape(_("not clocked"))
    return num(formats.duration_range(c.seconds, c.low, c.high))


def fillings(program: str) -> str:
    """What a program's methods sort, stated truly (its module's DATA, with the generator's figures), or nothing
    where it has no such sentence."""
    data = getattr(programs.PROGRAMS[program], "DATA", "")
    if not data:
        return ""
    counts = theory.filling_inversions()
    return _(data).format(size=num(formats.spaced(programs.size(program))), highest=theory.HIGHEST,
                          inversions=", ".join(num(formats.spaced(c)) for c in counts))


def sortshow_found(s: summary.Summary) -> str:
    """sortshow on the first screen: each method's clocked time and counted work, and what they show."""
    counted = {(w.function, w.unit): w.counted for w in s.work}
    rows = []
    for name in programs.methods(s.program):
        comparisons = s.comparisons(name)
        exchanges = counted.get((name, counts.EXCHANGES))
        guesses = s.mispredicted(name)
        mark = (f' <span class="changed wrong">{_("wrong result")}</span>' if name in s.wrong_methods else
                f' <span class="changed">{_("changed")}</span>' if name in s.changed else "")
        rows.append([f'<a href="#{s.program}-{name}">{name}</a>{mark}', clocked_cell(s.clocked(name)),
                     "" if comparisons is None else formats.spaced(comparisons),
                     "" if exchanges is None else formats.spaced(exchanges),
                     "" if guesses is None else formats.spaced(guesses)])
    return ("<div><p>" + _("<b>sortshow</b>: a fresh filling of {size} numbers for each "
                           "method:").format(size=num(formats.spaced(programs.size(s.program))))
            + "</p>"
            + table([_("method"), _("time, clocked"), _("comparisons"), _("exchanges"),
                     _("wrong guesses (simulated)")], rows, {1, 2, 3, 4},
                    label=_("sortshow: each method's time and work"))
            + "<p>" + " ".join(prose(line) for line in wording.brief(s)) + " "
            + _('<a href="#sortshow-control">Every method on four orders of data</a>.') + "</p></div>")


def seqshow_found(s: summary.Summary) -> str:
    """seqshow on the first screen: the number computed, both ways' calls, and what counting them cost."""
    recursion, iteration = s.row(seqshow.RECURSION), s.row(seqshow.ITERATION)
    marginal = s.marginal
    if marginal and marginal.measurable:
        cost = (_("Counting the calls takes most of the run: without the counting hook the same functions "
                  "take {without} clocked, not the profiled run's {with_hook}.")
                if marginal.seconds > marginal.with_hook / 2 else
                _("Without the counting hook the same functions take {without} clocked, not the profiled "
                  "run's {with_hook}.")).format(
            without=num(formats.seconds(marginal.without)), with_hook=num(formats.seconds(marginal.with_hook)))
    else:
        cost = _("This profiled run took {run} of CPU time.").format(run=num(formats.duration(s.run_seconds)))
    k = programs.size(s.program)
    return ("<div><p>" + _("<b>seqshow</b>: F({k}) = {value}, twice.").format(
                k=k, value=num(formats.spaced(theory.fibonacci(k)))) + " "
            + _("By recursion: <b>{calls} calls</b>. By iteration: <b>{one} call</b>, {additions} "
                "additions.").format(calls=num(formats.spaced(recursion.total_calls)),
                                     one=num(formats.spaced(iteration.total_calls)),
                                     additions=num(str(k - 1)))
            + f" {cost}</p></div>")


# What the first screen shows of each program, by its name.
FOUND = {"sortshow": sortshow_found, "seqshow": seqshow_found}


def lesson(summaries: list[summary.Summary]) -> str:
    """What the demonstration found, in figures: the first screen."""
    parts = ['<section id="lesson" aria-labelledby="lesson-title">',
             f'<h2 id="lesson-title">{_("What the demonstration found")}</h2>']
    wrong = [(s.program, sentence) for s in summaries for sentence in s.wrong]
    if wrong:
        said = _("Wrong results: the figures below are those of code that computes wrong.")
        items = "\n".join(f"<li><b>{escape(program)}</b>: {prose(sentence)}</li>" for program, sentence in wrong)
        parts.append(f'<div class="verdict mismatch wrong-result"><p>{said}</p>\n<ul>\n{items}\n</ul></div>')
    parts += [FOUND[s.program](s) for s in summaries]
    agree = not any(s.mismatches for s in summaries)
    changed = [(s.program, sentence) for s in summaries for sentence in wording.changes(s)]
    if changed:
        parts.append('<div class="changed-code"><p>' + _("Not the textbook's code:") + "</p><ul>"
                     + "".join(f"<li><b>{escape(program)}</b>: {prose(sentence)}</li>" for program, sentence in changed)
                     + "</ul></div>")
    parts.append(f'<p class="verdict">{_("Every call count and every counted piece of work agrees with the theory.")}'
                 "</p>" if agree and not changed else
                 f'<p class="verdict">{escape(wording.verdict(summaries))}</p>'
                 if agree else
                 '<p class="verdict mismatch">' + _("MISMATCH: a profile disagrees with the theory; the "
                                                    "demonstration would be lying. See below.") + "</p>")
    parts.append("</section>")
    return "\n".join(parts)


def takeaway(summaries: list[summary.Summary]) -> str:
    """The closing screen: the two lessons, each with its measured ratios."""
    lessons = wording.takeaway(summaries)
    if not lessons:
        return ""
    parts = ['<section id="takeaway" aria-labelledby="takeaway-title">',
             f'<h2 id="takeaway-title">{_("What to take away")}</h2>']
    for title, sentences in lessons:
        parts.append(f"<h3>{escape(title)}</h3><p>{' '.join(prose(sentence) for sentence in sentences)}</p>")
    parts.append("</section>")
    return "\n".join(parts)


def sortshow_questions(sort: summary.Summary) -> list[tuple[str, str]]:
    """sortshow's questions: bubble sort's comparisons, the slowest method and why, bubble sort at twice n."""
    if not sort.row("bubblesort"):
        return []
    asked = []
    n, work = programs.size(sort.program), theory.sortshow_work()
    textbook = work["bubblesort"][counts.COMPARISONS]
    counted = sort.comparisons("bubblesort")
    asked.append((_("How many comparisons will bubble sort make for {n} numbers?").format(n=formats.spaced(n)),
                  _("(n − 1)² = {textbook}: n − 1 passes, each of n − 1 comparisons of neighbours.").format(
                      textbook=formats.spaced(textbook)) + " " + this_run(sort, "bubblesort", counted)))
    clocked_methods = [name for name in programs.methods(sort.program) if sort.clocked(name)]
    if clocked_methods:
        slowest = max(clocked_methods, key=lambda name: sort.clocked(name).seconds)
        guesses, comparisons = sort.mispredicted(slowest), sort.comparisons(slowest)
        reason = (_("it made {comparisons} comparisons, and valgrind's model of a branch predictor guessed "
                    "wrong {guesses} times which way one would go; the control experiment shows what of that "
                    "costs time on this processor").format(comparisons=formats.spaced(comparisons),
                                                           guesses=formats.spaced(guesses))
                  if guesses is not None and comparisons is not None else
                  _("it made the most work of the methods clocked"))
        asked.append((_("Which sorting method will take longest, and why?"),
                      _("{method}, {seconds} clocked: {reason}.").format(
                          method=programs.method_name(slowest), seconds=formats.duration(
                              sort.clocked(slowest).seconds), reason=reason)))
    twice = theory.comparisons("bubblesort", 2 * n)
    asked.append((_("What happens to bubble sort's time when n doubles?"),
                  _("Its comparisons grow as (n − 1)²: {comparisons} for {n} numbers, {twice} for {doubled}, "
                    "{ratio} times as many. Here {n} numbers took {seconds} (clocked): double n in main and run "
                    "the demo again to see what the time does.").format(
                      comparisons=formats.spaced(textbook), n=formats.spaced(n), twice=formats.spaced(twice),
                      doubled=formats.spaced(2 * n), ratio=formats.decimal(twice / textbook),
                      seconds=formats.duration(sort.clocked("bubblesort").seconds)
                      if sort.clocked("bubblesort") else _("no time: not clocked"))))
    return asked


def seqshow_questions(seq: summary.Summary) -> list[tuple[str, str]]:
    """seqshow's question: how many calls the recursion makes."""
    if not seq.row(seqshow.RECURSION):
        return []
    k = programs.size(seq.program)
    calls = theory.recursion(k)[counts.CALLS]
    return [(_("How many calls will the recursion make for F({k})?").format(k=k),
             _("2·F({next}) − 1 = {calls}: each call for n > 1 makes two more, so the calls grow like the "
               "Fibonacci numbers themselves.").format(next=k + 1, calls=formats.spaced(calls)) + " "
             + this_run(seq, seqshow.RECURSION, seq.row(seqshow.RECURSION).total_calls))]


# The class's questions on each program, by its name, asked in this order.
QUESTIONS = {"sortshow": sortshow_questions, "seqshow": seqshow_questions}


def exercises(summaries: list[summary.Summary]) -> list[tuple[str, str]]:
    """Questions that ask the class to predict before it looks, each with its answer and the reason, from this
    run's figures and the theory."""
    found = {s.program: s for s in summaries}
    return [question for program, ask in QUESTIONS.items() if program in found for question in ask(found[program])]


def this_run(s: summary.Summary, function: str, counted: int | None) -> str:
    """What this run counted, after the theory's figure for the textbook's code: the same count, or changed code's
    own, said to be that."""
    if counted is None:
        return _("This run did not count it.")
    if function in s.changed:
        return _("This run's {function} is not the textbook's code, and counted {counted}.").format(
            function=function, counted=formats.spaced(counted))
    return _("This run counted {counted}.").format(counted=formats.spaced(counted))


def try_it(summaries: list[summary.Summary]) -> str:
    """The class's turn: predict, then look; change the code, then run again."""
    asked = exercises(summaries)
    parts = ['<section id="try-it" aria-labelledby="try-it-title">',
             f'<h2 id="try-it-title">{_("Your turn: predict, then look")}</h2>']
    # printed, the answers stand on a page of their own at the end (#answers), not under their questions
    parts += [f'<details data-printed="answers"><summary>{prose(question)}</summary><p>{prose(answer)}</p></details>'
              for question, answer in asked]
    parts.append("<p>" + _("Change a method, run <code>cmake --workflow --preset demo</code> again and compare: the "
                           "page sets the changed code's counts beside the textbook's. "
                           "<code>git checkout -- sortshow seqshow</code> brings the textbook's code back.") + "</p>")
    # changes to make in the code, each program's (its module's TRY), and what to look for after running again
    parts.append("<ul>" + "".join(f"<li>{whole(_(change))}</li>" for module in programs.PROGRAMS.values()
                                  for change in module.TRY) + "</ul>")
    parts.append("</section>")
    return "\n".join(parts)


def answers(summaries: list[summary.Summary]) -> str:
    """Your turn's questions with their answers, for print only: the handout's last page, so that a class predicts
    before it reads the answer."""
    asked = exercises(summaries)
    if not asked:
        return ""
    items = "".join(f"<li><p><b>{prose(question)}</b></p><p>{prose(answer)}</p></li>" for question, answer in asked)
    return (f'<section id="answers" aria-labelledby="answers-title">\n'
            f'<h2 id="answers-title">{_("Your turn: the answers")}</h2>\n<ol>{items}</ol>\n</section>')


# The runs that this one is compared with, as the page names them.
BASELINES = {"previous": N_("Against the previous run, whose code differed"),
             "textbook": N_("Against the last run of the textbook's code")}


def figure(name: str, value: float | None, unseen: bool = False) -> str:
    if value is None:
        return _("did not run")
    if unseen:  # a sampled time that no sample fell in
        return _("no sample")
    return formats.duration(value) if name == "seconds" else formats.spaced(round(value))


def before_after(compared: list[tuple[str, list[history.FigureChange]]]) -> str:
    """This run beside earlier ones whose code differed: before → after, function by function."""
    if not compared:
        return ""
    parts = ['<section id="before-after" aria-labelledby="before-after-title">',
             f'<h2 id="before-after-title">{_("Before and after")}</h2>']
    head = [_("function"), _("time, clocked"), _(counts.CALLS), _(counts.COMPARISONS), _(counts.EXCHANGES),
            _("wrong guesses (simulated)")]
    for baseline, found in compared:
        rows = {}
        for change in found:
            cells = rows.setdefault((change.program, change.function), [""] * len(history.FIGURES))
            before, after = (figure(change.figure, value, unseen)
                             for value, unseen in zip((change.before, change.after), change.unseen))
            cell = whole(escape(after if before == after else f"{before} → {after}"))
            if change.figure == "seconds" and not change.measurable and before != after:
                # free to break before its note: a time's cell stays within a narrow window
                cell += " " + whole(escape("(" + _("no measurable change") + ")"))
            cells[history.FIGURES.index(change.figure)] = cell
        parts.append(f"<h3>{escape(_(BASELINES[baseline]))}</h3>")
        parts.append(table(head, [[f"<code>{escape(function)}</code>", *cells]
                                  for (program, function), cells in rows.items()],
                           right={1, 2, 3, 4, 5}, label=_(BASELINES[baseline])))
    parts.append("</section>")
    return "\n".join(parts)


def measurement(summaries: list[summary.Summary]) -> str:
    """What measuring cost, in one place: the counting hook, what the profile charges it with and what it adds
    to each run."""
    parts = ['<section id="measurement" aria-labelledby="measurement-title">',
             f'<h2 id="measurement-title">{_("What measuring costs")}</h2>',
             "<p>" + _('The <a href="#words">counting hook</a> is the measurement, not the program: where the '
                       "charts and the call graphs show it, it stands apart, in grey or in a box of its own.")
             + "</p>"]
    for s in summaries:
        if costs := wording.hook_costs(s):
            parts.append(f"<p><b>{escape(s.program)}</b>: {prose(costs)}</p>")
    parts.append("</section>")
    return "\n".join(parts)


def program_section(s: summary.Summary) -> str:
    """What a teacher projects of one program: one screen that fits a projector's 1280x720 and a 1024x768
    screen, the result and what ran inside the hottest method."""
    p = s.program
    chart = render_chart.chart(s)
    mismatch = "".join(f"<li>{escape(m)}</li>" for m in s.mismatches)
    if s.heat:
        name = hottest(s)
        work_title = _("{program}: inside <code>{function}</code>, what ran and where the time went").format(
            program=p, function=escape(name))
        work_html = heat_map(name, s.heat[name], s.sample_period, brief=True)
    else:
        work_title = _("{program}: the work inside the methods").format(program=p)
        work_html = ('<p class="note">' + _("Not counted here: the counting build or the reader of its line counts "
                                            "(gcov, llvm-cov) is missing.") + "</p>")
    verdict = (f'<div class="verdict mismatch">{_("MISMATCH: the profile disagrees with the theory")}'
               f"<ul>{mismatch}</ul></div>" if s.mismatches else "")
    return f"""<section id="{p}" class="program" aria-labelledby="{p}-title">
<div class="screen">
<h2 id="{p}-title">{escape(programs.PROGRAMS[p].title(programs.size(p)))}</h2>
{verdict}
<h3 id="{p}-result" class="unseen">{_("{program}: the result").format(program=p)}</h3>
<figure aria-describedby="{p}-times">{scroll(chart, _("{program}: the result").format(program=p))}</figure>
<h3 id="{p}-work">{work_title}</h3>
{work_html}
</div>
</section>"""


def graph_section(s: summary.Summary, graph: str | None) -> str:
    """A program's call graph, in the reference: who called whom how often, with the theory in notes."""
    p = s.program
    if graph is None:
        graph_html = ('<p class="note">' + _("The call graph picture needs Graphviz's <code>dot</code>: "
                                             "<code>sudo apt-get install graphviz</code>, then run the demo again.")
                      + "</p>")
    else:
        graph_html = (f'<figure>{render_graph.key_html()}'
                      + scroll(graph, _("{program}: the call graph").format(program=p))
                      + "<figcaption>" + _("Calls on the arrows, the theory in notes; the figures in words: "
                                           "<a href=\"#{program}-details\">{program} in detail</a>.")
                      .format(program=p) + "</figcaption></figure>")
    return f"""<section id="{p}-graph" class="screen">
<h2 id="{p}-graph-title">{_("{program}: the call graph").format(program=p)}</h2>
{graph_html}
</section>"""


def sortshow_grows(p: str, sizes: tuple[int, ...]) -> tuple[str, str, str]:
    """How sortshow's cost grows with n: the section's title, the sizes run, and what each doubling does."""
    title = _("{program}: how the cost grows with n").format(program=p)
    intro = _("The same functions, compiled the same way, run by a small program of their own (a driver) at n = "
              "{sizes}; the last size, {size}, is the run above.").format(
        sizes=", ".join(formats.spaced(n) for n in sizes[:-1]), size=formats.spaced(sizes[-1]))
    grows = _("Each doubling of n multiplies a quadratic method's work by about four, and quicksort's by a "
              "little over 2: on logarithmic axes the quadratic methods' lines rise nearly twice as "
              "steeply. n·log₂ n itself grows over these sizes as n to the power {power}: a power a little over "
              "1 is what n log n looks like.").format(power=formats.decimal(theory.n_log_n_power(sizes)))
    return title, intro, grows


def seqshow_grows(p: str, sizes: tuple[int, ...]) -> tuple[str, str, str]:
    """How seqshow's cost grows with k: the section's title, the arguments run, and what each step does."""
    k = sizes[-1]
    calls = {n: theory.recursion(n)[counts.CALLS] for n in (k - 2, k - 1, k)}
    title = _("{program}: how the cost grows with k").format(program=p)
    intro = _("The same functions, compiled the same way, run by a small program of their own (a driver) for "
              "F({sizes}); the last, F({k}), is the run above.").format(
        sizes="), F(".join(str(n) for n in sizes[:-1]), k=k)
    grows = _("Each step of k multiplies the recursion's calls by about {phi} (the golden ratio), two steps by "
              "{phi2}; the iteration makes one addition more.").format(
        phi=formats.decimal(calls[k] / calls[k - 1], 3), phi2=formats.decimal(calls[k] / calls[k - 2], 3))
    return title, intro, grows


# How each program's cost grows, in words, by its name.
GROWS = {"sortshow": sortshow_grows, "seqshow": seqshow_grows}


def growth_section(s: summary.Summary) -> str:
    """How the cost grows: the program's functions at the smaller sizes beside the demonstrated run, drawn, their
    growth fitted, and their counts at every size beside the theory."""
    if not s.growth:
        return ""
    p, sizes = s.program, tuple(point.size for point in s.growth[0].points)
    # where main is not the textbook's, the driver ran the largest size too
    driven = s.growth[0].points[-1].driven
    title, intro, grows = GROWS[p](p, sizes)
    if driven:
        intro = _("The same functions, compiled the same way, run by a small program of their own (a driver) at "
                  "every size: main is not the textbook's, so its run may differ from the driver's in its data or its "
                  "size.")
    intro += " " + grows
    label = _("{program}: how the cost grows").format(program=p)
    sentences = "".join(f"<li>{prose(sentence)}</li>" for sentence in render_growth.reading(s.growth))
    more = _('Step by step, and the counts at every size beside the theory: <a href="#{program}-steps">{program}: '
             'the growth step by step</a>.').format(program=p)
    return f"""<section id="{p}-growth" aria-labelledby="{p}-growth-title">
<h2 id="{p}-growth-title">{escape(title)}</h2>
<p>{prose(intro)}</p>
<figure>{scroll(render_growth.chart(s.growth), label)}</figure>
<ul>{sentences}</ul>
<p>{more}</p>
</section>"""


def steps_section(s: summary.Summary) -> str:
    """The growth's figures, in the reference: each step's growth, and the counts and times at every size."""
    if not s.growth:
        return ""
    p = s.program
    head, rows = render_growth.steps_table(s.growth)
    counts_head, counts_rows = render_growth.counts_table(s.growth)
    steps = table([escape(h) for h in head],
                  [[" ".join(num(escape(item)) for item in cell) for cell in row] for row in rows],
                  right={1, 2, 3, 4}, label=_("{program}: the growth of each step").format(program=p))
    every = table([escape(h) for h in counts_head], [[whole(escape(c)) for c in row] for row in counts_rows],
                  numeric={3, 4, 5}, label=_("{program}: every size").format(program=p))
    return f"""<section id="{p}-steps" aria-labelledby="{p}-steps-title">
<h2 id="{p}-steps-title">{_("{program}: the growth step by step").format(program=p)}</h2>
<p>{prose(render_growth.steps_note(s.growth))}</p>
{steps}
<details><summary>{_("The counts and times at every size, beside the theory")}</summary>
{every}
</details>
</section>"""


def transcript(s: summary.Summary) -> str:
    """What the program printed, in Czech without diacritics, glossed line by line where the page is not Czech."""
    printed = f'<pre lang="cs" tabindex="0">{escape(s.run.transcript)}</pre>'
    if language() == "cs":
        return printed
    rows = []
    for line in s.run.transcript.split("\n")[:-1]:
        gloss = programs.PROGRAMS[s.program].GLOSS.get(line.strip(), "(an empty line)" if not line.strip() else "")
        rows.append([f'<code lang="cs">{escape(line)}</code>', escape(gloss)])
    return (printed + "\n<p>The programs speak Czech, written without diacritics; line by line in English:</p>"
            + table(["printed", "in English"], rows, label=f"{s.program}: what it printed, glossed"))


def details_section(s: summary.Summary, ordinary: summary.Summary | None, summaries: list[summary.Summary]) -> str:
    """Everything else about one program, once; what reads alike for every program explained under the first's."""
    p = s.program
    counted = next(other.program for other in summaries if other.heat or other is s)
    heat = "".join("<p>" + _("{method}, line by line:").format(
                       method=escape(programs.method_name(name)) if name in sortshow.METHOD_NAMES
                       else f"<code>{escape(name)}</code>") + "</p>"
                   + heat_map(name, s.heat[name], s.sample_period, ident=f"{p}-{programs.plain(name)}")
                   for name in s.heat)
    lines = (f'<h3 id="{p}-lines">{_("{program}: each method, line by line").format(program=p)}</h3>'
             f"<p>{whole(heat_note(s, counted))}</p>{heat}" if heat else "")
    work = (f'<h3 id="{p}-work-details">{_("{program}: the work inside each method").format(program=p)}</h3>'
            f"{work_table(s)}" if s.work else "")
    return f"""<section id="{p}-details" class="details" aria-labelledby="{p}-details-title">
<h2 id="{p}-details-title">{_("{program} in detail").format(program=p)}</h2>
{f'<p id="{p}-data">{data}</p>' if (data := fillings(p)) else ""}
<h3 id="{p}-printed">{_("{program}: what it printed").format(program=p)}</h3>
{transcript(s)}
<h3 id="{p}-account">{_("{program}: the time account").format(program=p)}</h3>
{time_account(s)}
{work}
{control_section(s)}
{lines}
<h3 id="{p}-ordinary">{_("{program}: what an ordinary build would show").format(program=p)}</h3>
{ordinary_section(s, ordinary)}
<h3 id="{p}-gprof">{_("{program}: gprof's own report").format(program=p)}</h3>
{guide(s, summaries[0])}
{f'<p>{escape(s.run.note)}</p>' if s.run.note else ''}
<details><summary>{_("gprof -b, as it printed it, and the counting hook named")}</summary>
<pre tabindex="0">{escape(s.run.report)}</pre>
<pre tabindex="0">{escape(s.run.hook_report)}</pre>
</details>
</section>"""


def page(summaries: list[summary.Summary], ordinary: dict[str, summary.Summary], graphs: dict[str, str | None],
         build: str, compared: list[tuple[str, list[history.FigureChange]]] = (), made: str = "") -> str:
    """The lecture (id lecture), in the order a teacher tells it: what the run found, each program's result, how
    the cost grows, what to take away, the class's turn; then the reference (id reference), the evidence for each
    of its sentences: before and after, the call graphs, the growth step by step, what measuring costs and each
    program in detail; last, for print only, Your turn's answers."""
    grown = [s.program for s in summaries if s.growth]
    nav = ([f'<a href="#lesson">{_("found")}</a>']
           + [f'<a href="#{s.program}">{s.program}</a>' for s in summaries]
           + ([f'<a href="#{grown[0]}-growth">{_("growth")}</a>'] if grown else [])
           + [f'<a href="#takeaway">{_("takeaway")}</a>', f'<a href="#try-it">{_("your turn")}</a>',
              f'<a href="#reference">{_("reference")}</a>'])
    lecture = "\n".join([lesson(summaries), f'<p id="words">{whole(intro(summaries, build, made))}</p>']
                        + [program_section(s) for s in summaries] + [growth_section(s) for s in summaries]
                        + [takeaway(summaries), try_it(summaries)])
    reference = "\n".join([before_after(compared)] + [graph_section(s, graphs.get(s.program)) for s in summaries]
                          + [steps_section(s) for s in summaries] + [measurement(summaries)]
                          + [details_section(s, ordinary.get(s.program), summaries) for s in summaries])
    return f"""<!DOCTYPE html>
<html lang="{language()}">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>{_("What the algorithm costs: the profiles")}</title>
<style>{CSS}</style>
</head>
<body>
<header>
<h1>{_("What the algorithm costs")}</h1>
<nav aria-label="{_("Sections")}">{' '.join(nav)}</nav>
</header>
<main>
<div id="lecture">
{lecture}
</div>
<div id="reference">
<p class="divider">{_("The reference: the evidence for each of the lecture's sentences, in full.")}</p>
{reference}
</div>
{answers(summaries)}
</main>
</body>
</html>
"""


def intro(summaries: list[summary.Summary], build: str, made: str) -> str:
    """How the figures were made, and the words that the lecture's screens use."""
    period = summaries[0].sample_period
    text = _("Each program ran once in a profiling build ({build}), read with gprof, beside what theory says of the "
             "algorithms in advance. <b>Self time</b>: the time spent in a function's own lines, not in the "
             "functions it calls. The profile <b>samples</b> it: {rate} times a second it notes where the program "
             "is. Every ±: the sampling's uncertainty (two standard deviations, about 95 % confidence). <b>Wrong "
             "guesses</b>: how often a simulated branch predictor guessed wrong which way an <code>if</code> or a "
             "loop would go. <b>The counting hook</b> (<code>mcount</code>): a call that the profiling build puts at "
             "the start of every function, so that gprof can count which function called which; it is the "
             "measurement, not the program. In a method's lines, \"in line N\": a line whose code the optimiser "
             "merged into line N's; \"(+ line N)\": a line with the samples of line N, which never ran and shares "
             "its code.").format(
        build=escape(build), rate=round(1 / period))
    if made:
        text += " " + _("This run: {when}.").format(when=escape(made))
    return text
