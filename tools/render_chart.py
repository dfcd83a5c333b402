"""The result at a glance, as SVG bars: sortshow's self time per sorting method
with the theory's work beside it, and seqshow's calls on a log scale and where
its time went. On the page each program's chart has a row per function, low
enough to share a screen; summary.svg sets sortshow's times and seqshow's side
by side as upright bars on one 1280x720 picture for a projector.

Every picture is made to be projected: no text under 20 CSS px at its natural
size, no figure broken over two lines, no label over another or over a line,
every text at least 4.5:1 against what lies behind it, and a <title> and a
<desc> that state its figures in words. Every text in the report's language,
its figures in that language's form; the layout makes room for the longer
labels of Czech."""

from collections.abc import Callable
from dataclasses import dataclass, field
from html import escape
from math import log10
from typing import NamedTuple

import formats
import programs
import summary
from palette import BAR, INK, MEASUREMENT, MUTED, PAPER
from textsize import text_width, wrap
from i18n import N_, _


FONT = 'font-family="DejaVu Sans, Arial, Helvetica, sans-serif"'
SUPERSCRIPT = str.maketrans("0123456789", "⁰¹²³⁴⁵⁶⁷⁸⁹")

# Sizes in CSS px at the picture's natural size.
TEXT = 20  # the smallest: what reads from the back of a room off a projector
FIGURE = 22  # a bar's seconds or calls
TITLE = 26
HEADLINE = 32  # summary.svg's own title
PITCH = 25  # baseline to baseline of TEXT lines: a descender clears the next line's digits by 5 px
GAP = 12  # the least room between the labels of neighbouring bars

# How each picture stays readable whatever the page does with colour. It brings
# its own opaque paper (class "paper"), so that in a dark page it stays a light
# card whose own colours keep their contrast, and prints as it is shown. In
# forced colours (Windows high contrast) the browser recolours the page but not
# an SVG's fills: here the paper takes the system's Canvas, every text
# CanvasText, bars Highlight and lines CanvasText, so that the picture follows
# the user's palette like the text around it. A <style> inside an inline SVG
# applies to the whole document: every rule is scoped to svg.picture.
FORCED_COLOURS = """@media (forced-colors: active) {
  svg.picture .paper { fill: Canvas; }
  svg.picture text { fill: CanvasText; }
  svg.picture .bar { fill: Highlight; }
  svg.picture line { stroke: CanvasText; }
}"""


def decade(exponent: int) -> str:
    """A power of ten as the logarithmic axes label it: 1, 10¹, 10⁶."""
    return "1" if exponent == 0 else "10" + str(exponent).translate(SUPERSCRIPT)


def svg_text(x, y, text, size=TEXT, anchor="middle", bold=False, ink=INK):
    weight = ' font-weight="bold"' if bold else ""
    return (f'<text x="{x:.1f}" y="{y:.1f}" font-size="{size}" text-anchor="{anchor}"{weight} fill="{ink}">'
            f"{escape(text)}</text>")


@dataclass
class Bar:
    names: list[str]  # the bar's name, a line each, bold under the axis
    fraction: float  # of the plot's height
    above: list[str]  # its figures above it, the first one larger
    below: list[str]  # under its name: the work that it did
    words: str  # the bar in a sentence, for the picture's <desc>

    def sizes(self) -> list[int]:
        """The font size of each line above the bar: a figure on the first larger than the rest."""
        return [FIGURE if k == 0 and line[0].isdigit() else TEXT for k, line in enumerate(self.above)]

    def labels(self):
        """(line, size, bold) of every label of the bar."""
        return ([(line, size, False) for line, size in zip(self.above, self.sizes())]
                + [(line, TEXT, True) for line in self.names] + [(line, TEXT, False) for line in self.below])


@dataclass
class Panel:
    width: float
    height: float
    elements: list[str]
    desc: str  # its figures in words
    drop: float = 0.0  # how much lower than usual its plot starts, under a longer heading


def _plot(x0, top, bottom, bars, slot):
    """Bars side by side from x0, each in a slot as wide as its widest label
    needs. Returns where the plot ends on the right, the baseline of its
    lowest label and its elements."""
    width = round(0.62 * slot)  # the same for every bar, so that areas compare like heights
    slots = [max(slot, max(text_width(line, size, bold) for line, size, bold in bar.labels()) + GAP)
             for bar in bars]
    end = x0 + sum(slots)
    shapes, labels = [], []
    x, depth = x0, bottom
    for bar, room in zip(bars, slots):
        middle = x + room / 2
        height = max(bar.fraction * (bottom - top), 2)
        shapes.append(f'<rect x="{middle - width / 2:.1f}" y="{bottom - height:.1f}" width="{width}" '
                      f'height="{height:.1f}" class="bar" fill="{BAR}"/>')
        y = bottom - height - 10
        for line, size in reversed(list(zip(bar.above, bar.sizes()))):
            labels.append(svg_text(middle, y, line, size))
            y -= PITCH + 1
        y = bottom + 28
        for line in bar.names:
            labels.append(svg_text(middle, y, line, bold=True))
            y += PITCH
        y += 2
        for line in bar.below:
            labels.append(svg_text(middle, y, line, ink=MUTED))
            y += PITCH
        x, depth = x + room, max(depth, y - PITCH)
    axis = (f'<line x1="{x0}" y1="{bottom}" x2="{end:.1f}" y2="{bottom}" stroke="{INK}" '
            'stroke-width="2"/>')
    return end, depth, shapes + [axis] + labels


TITLE_PITCH = 34  # baseline to baseline of a title's lines


def _heading(title, subtitle, room, limit=0.0):
    """The panel's title and its subtitle under it, the subtitle broken into
    lines no wider than room or the title, and both no wider than limit where
    one is given: the elements, their widest, and how much lower than under a
    title of one line and a subtitle of two the plot must start, so that the
    labels above its highest bar keep clear of them."""
    titles = wrap(title, TITLE, limit, bold=True) if limit else [title]
    widest = max(text_width(line, TITLE, True) for line in titles)
    below = wrap(subtitle, TEXT, min(max(room, widest), limit) if limit else max(room, widest))
    out = [svg_text(0, 30 + TITLE_PITCH * k, line, TITLE, "start", bold=True) for k, line in enumerate(titles)]
    under = 62 + TITLE_PITCH * (len(titles) - 1)
    out += [svg_text(0, under + PITCH * k, line, anchor="start", ink=MUTED) for k, line in enumerate(below)]
    widest = max([widest] + [text_width(line, TEXT) for line in below])
    return out, widest, TITLE_PITCH * (len(titles) - 1) + PITCH * max(0, len(below) - 2)


def _panel(title, subtitle, bars, slot, drop=0.0, room=0.0, limit=0.0):
    """A panel's heading over its bars, the plot as wide as its bars need.
    Under a title of one line and two lines of subtitle the plot starts at
    156 px, where the labels above its highest bar keep clear of them; a
    longer heading takes it lower, and so does drop, so that the axes of
    panels side by side line up. room: how wide the subtitle may grow where
    the plot is narrower; limit: the widest the heading may grow. Returns the
    elements, the width, the height and how much lower the plot starts."""
    top, bottom = 156, 406
    end = _plot(0, top, bottom, bars, slot)[0]
    out, widest, lower = _heading(title, subtitle, max(end, room), limit)
    lower = max(lower, drop)
    end, depth, elements = _plot(0, top + lower, bottom + lower, bars, slot)
    return out + elements, max(widest, end), depth + 10, lower


def time_label(seconds: float, samples: int, share: float, period: float, unseen: str = "") -> list[str]:
    """Above a time bar: the seconds and the share of the run's time, or no sample."""
    if not samples:
        return wrap(unseen or summary.no_sample(period), TEXT, LABEL)
    return [formats.seconds(seconds), formats.percent(share)]


def _time_words(s: summary.Summary, seconds: float, samples: int, share: float, unseen: str = "") -> str:
    if not samples:
        return unseen or summary.no_sample(s.sample_period)
    words = _("{seconds}, {share} of the samples")
    return words.format(seconds=formats.seconds(seconds), share=formats.percent(share))


# The least width of a bar's slot on summary.svg, where two panels share 1280 px.
SUMMARY_SLOT = 128
LABEL = 150  # the widest a line under a bar grows before it breaks, so that neighbours stay apart

# The work under each sorting method's bar, by the unit that the theory counts.
WORK = {"comparison": N_("{count} comparisons"), "call": N_("{count} calls")}


def _hook_words(s: summary.Summary) -> str:
    """The counting hook in a sentence, for a picture's <desc>."""
    hook = s.hook
    words = _("{hook}: {time}; it ran on each of the {calls} counted calls.").format(
        hook=hook.label, time=_time_words(s, hook.seconds, hook.samples, hook.share, s.hook_unseen),
        calls=formats.spaced(hook.calls))
    return words[0].upper() + words[1:]


def _hook_bar(s: summary.Summary, longest: float) -> Bar:
    """The counting hook's bar: its time and how often it ran."""
    hook = s.hook
    return Bar(wrap(_("counting hook"), TEXT, LABEL, bold=True), hook.seconds / longest,
               time_label(hook.seconds, hook.samples, hook.share, s.sample_period, s.hook_unseen),
               wrap(_("{count} runs").format(count=formats.spaced(hook.calls)), TEXT, LABEL), _hook_words(s))


def _not_sorting(s: summary.Summary) -> list[str]:
    """sortshow's functions that sort nothing (generujpole), each in a sentence to show apart from the methods."""
    notes = []
    for row in s.rows:
        if not row.expected.sorting:
            time = formats.seconds(row.self_seconds) if row.samples else summary.no_sample(s.sample_period)
            notes.append(_("Not a sorting method: {name}, {theory}: {time}.").format(
                name=row.name, theory=row.expected.theory, time=time))
    return notes


def _methods(s: summary.Summary) -> list[summary.Row]:
    """The sorting methods' rows, in main's order."""
    return [s.row(name) for name in programs.methods(s.program)]


def _functions(s: summary.Summary) -> list[summary.Row]:
    """Every function's row, the most self time first."""
    return s.rows


def _sorting_words(s: summary.Summary, row: summary.Row) -> str:
    """A sorting method in a sentence: its self time and the theory's work."""
    return f"{row.name}: {_time_words(s, row.self_seconds, row.samples, row.share)}; {row.expected.theory}."


def _calls_words(s: summary.Summary, row: summary.Row) -> str:
    """A function in a sentence: its calls and its self time."""
    return _("{name}: {calls}; {time}.").format(name=row.name, calls=formats.calls(row.total_calls),
                                                time=_time_words(s, row.self_seconds, row.samples, row.share))


def _method_bar(s: summary.Summary, row: summary.Row, longest: float) -> Bar:
    """A sorting method's bar: its self time, and under its name the work that the theory fixes."""
    e = row.expected
    # the work's figure on a line of its own, its unit under it, as under every other bar
    below = (wrap(_(WORK[e.unit]).format(count=formats.spaced(e.work)), TEXT,
                  min(LABEL, text_width(formats.spaced(e.work), TEXT))) if e.work
             else wrap(e.theory, TEXT, LABEL))
    return Bar([row.name], row.self_seconds / longest,
               time_label(row.self_seconds, row.samples, row.share, s.sample_period), below, _sorting_words(s, row))


def _function_bar(s: summary.Summary, row: summary.Row, longest: float) -> Bar:
    """A function's bar: its self time, and under its name, broken after its first underscore, how often it
    ran."""
    head, tail = row.name.split("_", 1)
    time = _time_words(s, row.self_seconds, row.samples, row.share)
    return Bar([f"{head}_", tail], row.self_seconds / longest,
               time_label(row.self_seconds, row.samples, row.share, s.sample_period),
               wrap(_("own code, {calls}").format(calls=formats.calls(row.total_calls)), TEXT, LABEL),
               _("{name}, its own code: {time}; {calls}.").format(name=row.name, time=time,
                                                                  calls=formats.calls(row.total_calls)))


def _sorting_heading(s: summary.Summary) -> tuple[str, str]:
    return (_("{program}: self time per sorting method").format(program=s.program),
            _("{count} elements; seconds sampled, {share}; under each method, the work that the theory fixes").format(
                count=formats.spaced(programs.size(s.program)), share=s.share_label))


def _time_heading(s: summary.Summary) -> tuple[str, str]:
    title = _("{program}: where the CPU time went") if s.run.cpu_seconds is not None else _(
        "{program}: where the time went")
    return (title.format(program=s.program),
            _("seconds sampled, {share}; under each, how often it ran").format(share=s.share_label))


def _sorting_intro(s: summary.Summary) -> str:
    return _("Self time of each sorting method on {count} elements, as the profile sampled it, beside the work "
             "that the theory fixes.").format(count=formats.spaced(programs.size(s.program)))


def _time_intro(s: summary.Summary) -> str:
    return (_("Where the CPU time of {program} went, as the profile sampled it.") if s.run.cpu_seconds is not None
            else _("Where the time of {program} went, as the profile sampled it.")).format(program=s.program)


def _calls_intro(s: summary.Summary) -> str:
    return _("Calls of each Fibonacci method for F({n}), as the profile counted them, on a log scale, and where "
             "the CPU time went, as the profile sampled it.").format(n=programs.size(s.program))


class Shown(NamedTuple):
    """What a program's pictures show, where the programs differ. Both: the functions shown, in their order
    (rows), and the notes under them (notes; None: no room for any). summary.svg's panel: each function's bar
    (bar), where the counting hook's bar stands among them (hook_at; None: last), its heading (title, subtitle)
    and its words' first sentence (panel_intro). The page's chart: its columns, each a bar of "calls" (on a log
    scale) or of "time", then "work" for the theory's work in words; its words' first sentence, each function
    in a sentence (words) and its name (label)."""
    rows: Callable[[summary.Summary], list[summary.Row]]
    notes: Callable[[summary.Summary], list[str]] | None
    bar: Callable[[summary.Summary, summary.Row, float], Bar]
    hook_at: int | None
    heading: Callable[[summary.Summary], tuple[str, str]]
    panel_intro: Callable[[summary.Summary], str]
    columns: tuple[str, ...]
    chart_intro: Callable[[summary.Summary], str]
    words: Callable[[summary.Summary, summary.Row], str]
    label: str


# Each program's pictures, by its name: sortshow's methods in main's order with the theory's work; seqshow's
# functions, the most self time first, their calls on a log scale beside their time.
SHOWN = {
    "sortshow": Shown(_methods, _not_sorting, _method_bar, None, _sorting_heading, _sorting_intro, ("time", "work"),
                      _sorting_intro, _sorting_words, N_("Self time per sorting method and of the counting hook")),
    "seqshow": Shown(_functions, None, _function_bar, 1, _time_heading, _time_intro, ("calls", "time"),
                     _calls_intro, _calls_words,
                     N_("Calls per Fibonacci method on a log scale, and where the time went")),
}


def panel(s: summary.Summary, slot: int = SUMMARY_SLOT, drop: float = 0.0, limit: float = 0.0) -> Panel:
    """A program's panel of summary.svg: a bar for the self time of each function it shows and of the counting
    hook, as its SHOWN entry says. drop: how much lower than usual its plot starts at least, so that the axes of
    panels side by side line up; limit: the width that its heading may fill."""
    shown = SHOWN[s.program]
    rows = shown.rows(s)
    longest = max([row.self_seconds for row in rows] + [s.hook.seconds]) or 1
    bars = [shown.bar(s, row, longest) for row in rows]
    bars.insert(len(bars) if shown.hook_at is None else shown.hook_at, _hook_bar(s, longest))
    title, subtitle = shown.heading(s)
    out, width, height, lower = _panel(title, subtitle, bars, slot, drop, room=limit, limit=limit)
    desc = [shown.panel_intro(s)] + [bar.words for bar in bars]
    if shown.notes:
        for note in shown.notes(s):
            height += 10
            for line in wrap(note, TEXT, max(width, 600)):
                height += PITCH
                out.append(svg_text(0, height, line, anchor="start", ink=MUTED))
                width = max(width, text_width(line, TEXT))
            desc.append(note)
        height += 10
    return Panel(width, height, out, " ".join(desc), lower)


def svg_open(width, height, view_box, label, desc):
    """The picture's element with its name (aria-label and <title>), its figures in words and its style."""
    return [f'<svg xmlns="http://www.w3.org/2000/svg" class="picture" role="img" aria-label="{escape(label)}" '
            f'width="{width}" height="{height}" viewBox="{view_box}" {FONT}>',
            f"<title>{escape(label)}</title>", f"<desc>{escape(desc)}</desc>",
            f"<style>\n{FORCED_COLOURS}\n</style>"]


PAD = 12  # the paper around a panel that stands alone
COLUMN = 976  # CSS px: the page's column at 1024x768


def standalone(panel: Panel, label: str) -> str:
    """The panel as a picture of its own, on its own paper."""
    pad = PAD
    width, height = round(panel.width) + 2 * pad, round(panel.height) + 2 * pad
    out = svg_open(width, height, f"{-pad} {-pad} {width} {height}", label, panel.desc)
    out.append(f'<rect class="paper" x="{-pad}" y="{-pad}" width="{width}" height="{height}" fill="{PAPER}"/>')
    return "\n".join(out + panel.elements) + "\n</svg>\n"


# The page's charts: a row per function, its bar lying to the right of the
# names' column and its figures after it, the theory's work in a column of its
# own; low enough that a screen holds the chart and the hottest method's lines.
ROW = 32  # px from one row to the next
BAR_HEIGHT = 20
WORK_PX = 320  # the widest a line of the work's column grows before it breaks


@dataclass
class LyingBar:
    """A row of a page's chart: a function's name, its bar lying to the right of the names and its figure after
    it."""
    name: str  # bold, in the names' column
    fraction: float  # of the full length; 0 draws no bar
    figure: str  # after the bar
    work: list[str] = field(default_factory=list)  # in the work's column, a line each
    measurement: bool = False  # the counting hook's row: set apart from the program's, under a dashed rule

    def height(self) -> float:
        return ROW + PITCH * max(0, len(self.work) - 1)


def _value(s: summary.Summary, seconds: float, samples: int, share: float, unseen: str = "") -> str:
    """After a time bar: its seconds and share on one line, or why there is no bar."""
    if not samples:
        return unseen or summary.no_sample(s.sample_period)
    return f"{formats.seconds(seconds)}, {formats.percent(share)}"


def _columns(heads: list[tuple[float, float, str]], elements: list[str]) -> float:
    """The columns' heads, each (x, width, text) broken to its column's width: where the rows start."""
    lines = [wrap(text, TEXT, width) for _x, width, text in heads]
    for (x, _width, _head), broken in zip(heads, lines):
        elements += [svg_text(x, 21 + PITCH * k, line, anchor="start", ink=MUTED) for k, line in enumerate(broken)]
    return 8 + PITCH * max(len(broken) for broken in lines)


def _bars(rows: list[LyingBar], x0: float, top: float, length: float, elements: list[str], named: bool = True):
    """The rows' bars from x0, full length at fraction 1, a row under the other from top, with an axis
    along x0; named: with the names right-aligned before x0. Returns where the last row ends."""
    y = top
    for row in rows:
        if row.measurement:
            rule = y + 1
            elements.append(f'<line x1="0" y1="{rule:.1f}" x2="{x0 + length + _figures(rows):.1f}" y2="{rule:.1f}" '
                            f'stroke="{MUTED}" stroke-dasharray="6 4"/>')
            y += 6
        baseline = y + (ROW + TEXT) / 2 - 3
        if named:
            elements.append(svg_text(x0 - GAP, baseline, row.name, anchor="end", bold=True))
        bar = max(row.fraction * length, 2) if row.fraction else 0
        if bar:
            elements.append(f'<rect x="{x0:.1f}" y="{y + (ROW - BAR_HEIGHT) / 2:.1f}" width="{bar:.1f}" '
                            f'height="{BAR_HEIGHT}" class="bar" fill="{MEASUREMENT if row.measurement else BAR}"/>')
        elements.append(svg_text(x0 + bar + 8, baseline, row.figure, anchor="start"))
        for k, line in enumerate(row.work):
            elements.append(svg_text(x0 + length + _figures(rows), baseline + PITCH * k, line, anchor="start",
                                     ink=MUTED))
        y += row.height()
    elements.append(f'<line x1="{x0:.1f}" y1="{top:.1f}" x2="{x0:.1f}" y2="{y:.1f}" stroke="{INK}" '
                    'stroke-width="2"/>')
    return y


def _names(rows: list[LyingBar]) -> float:
    """The names' column, up to the bars."""
    return max(text_width(row.name, TEXT, True) for row in rows) + GAP


def _figures(rows: list[LyingBar]) -> float:
    """From a full bar's end to the next column."""
    return max(text_width(row.figure, TEXT) for row in rows) + 8 + GAP


DECADES = 10  # the calls' axis runs from 1 to 10^10


def _work(bars: list[LyingBar], rows: list[summary.Row], hook: summary.Hook, head: str) -> float:
    """Gives the bars of the functions (rows) and the counting hook's last the theory's work, in words: returns
    the work's column's width, its head's (head) included."""
    for bar, row in zip(bars, rows):
        e = row.expected
        bar.work = wrap(_(WORK[e.unit]).format(count=formats.spaced(e.work)) if e.work else e.theory, TEXT, WORK_PX)
    bars[-1].work = [_("the measurement: {count} runs").format(count=formats.spaced(hook.calls))]
    return max([text_width(line, TEXT) for bar in bars for line in bar.work] + [min(text_width(head, TEXT), WORK_PX)])


def _log_axis(x: float, axis: float, length: float, elements: list[str]) -> float:
    """The calls' logarithmic axis at height axis, from x and as long as the bars' full length, a tick every
    three decades: returns where the picture ends under it."""
    elements.append(f'<line x1="{x:.1f}" y1="{axis:.1f}" x2="{x + length:.1f}" y2="{axis:.1f}" stroke="{INK}" '
                    'stroke-width="2"/>')
    for k in range(0, DECADES, 3):
        tick = x + k / DECADES * length
        elements.append(f'<line x1="{tick:.1f}" y1="{axis:.1f}" x2="{tick:.1f}" y2="{axis + 6:.1f}" stroke="{INK}"/>')
        elements.append(svg_text(tick, axis + 28, decade(k), anchor="start" if k == 0 else "middle", ink=MUTED))
    return axis + 34


def chart(s: summary.Summary) -> str:
    """A program's chart on the page, as its SHOWN entry says: a row for each function it shows and, apart from
    them, the counting hook's, in its columns of bars (the calls on a log scale, the self time) and the theory's
    work in words."""
    shown = SHOWN[s.program]
    rows, hook = shown.rows(s), s.hook
    longest = max([row.self_seconds for row in rows] + [hook.seconds]) or 1
    # the measurement last, apart from the program's functions
    found = [(row.name, row.total_calls, row.self_seconds, row.samples, row.share, "") for row in rows]
    found.append((_("counting hook"), hook.calls, hook.seconds, hook.samples, hook.share, s.hook_unseen))
    last = len(found) - 1
    kinds = [kind for kind in shown.columns if kind != "work"]
    columns = [[LyingBar(name, log10(count) / DECADES if count > 0 else 0.0, formats.spaced(count),
                         measurement=k == last) for k, (name, count, *_rest) in enumerate(found)]
               if kind == "calls" else
               [LyingBar(name, seconds / longest if samples else 0.0, _value(s, seconds, samples, share, unseen),
                         measurement=k == last)
                for k, (name, _count, seconds, samples, share, unseen) in enumerate(found)]
               for kind in kinds]
    work_head = _("the work that the theory fixes") if "work" in shown.columns else ""
    works = _work(columns[-1], rows, hook, work_head) if work_head else 0
    x0, room = _names(columns[0]), COLUMN - 2 * PAD
    length = room - x0
    for bars in columns:
        length -= _figures(bars)
    length = (length - works + GAP * (len(columns) - 1)) / len(columns)
    heads, x = [], x0
    for kind, bars in zip(kinds, columns):
        heads.append((x, length + _figures(bars) - GAP, _("calls, log scale") if kind == "calls" else
                      _("self time sampled, {share}").format(share=s.share_label)))
        x = x + length + _figures(bars)
    if work_head:
        heads.append((x, works, work_head))
    elements = []
    top = _columns(heads, elements)
    bottom = _bars(columns[0], x0, top, length, elements)
    for (x, _width, _head), bars in zip(heads[1:], columns[1:]):
        _bars(bars, x, top, length, elements, named=False)
    if "calls" in kinds:
        bottom = _log_axis(heads[kinds.index("calls")][0], bottom + 4, length, elements)
    desc = [shown.chart_intro(s)] + [shown.words(s, row) for row in rows] + [_hook_words(s)]
    for note in shown.notes(s) if shown.notes else []:
        bottom += 8
        for line in wrap(note, TEXT, room):
            bottom += PITCH
            elements.append(svg_text(0, bottom - 6, line, anchor="start", ink=MUTED))
        desc.append(note)
    return standalone(Panel(room, bottom, elements, " ".join(desc)), _(shown.label))


def _aligned(make_left, make_right):
    """Two panels side by side, made by make_left(drop) and make_right(drop):
    each plot as low as the lower one's, so that their axes line up."""
    left, right = make_left(0.0), make_right(0.0)
    drop = max(left.drop, right.drop)
    return (left if left.drop == drop else make_left(drop)), (right if right.drop == drop else make_right(drop))


def summary_svg(sort: summary.Summary, seq: summary.Summary) -> str:
    """sortshow's times and seqshow's on one 1280x720 picture: the panels
    20 px in from its edges, the right one as far left as 740, further right
    only where the left one needs it, its heading broken where it would come
    nearer the right edge than 10 px (its width as text_width estimates it,
    a few per cent over); both 110 px down, higher where they would reach
    past the bottom (each ends 10 px below its last line)."""
    width, height, margin = 1280, 720, 20
    title = _("What the algorithm costs, as the profile measured it")
    x = max(740, round(margin + panel(sort, SUMMARY_SLOT).width + margin))
    left, right = _aligned(lambda drop: panel(sort, SUMMARY_SLOT, drop),
                           lambda drop: panel(seq, SUMMARY_SLOT, drop, width - margin / 2 - x))
    y = max(70, min(110, round(height - max(left.height, right.height))))
    out = svg_open(width, height, f"0 0 {width} {height}", title, f"{left.desc} {right.desc}")
    out += [f'<rect class="paper" width="{width}" height="{height}" fill="{PAPER}"/>',
            svg_text(width / 2, 52, title, HEADLINE, bold=True)]
    for left_x, side in ((margin, left), (x, right)):
        out.append(f'<g transform="translate({left_x},{y})">')
        out += side.elements
        out.append("</g>")
    out.append("</svg>")
    return "\n".join(out) + "\n"
