"""The result at a glance, as SVG bars: sortshow's self time per sorting method
with the theory's work under each bar, and seqshow's calls on a log scale and
where its time went. Each program's panel stands alone on the page at its
natural size; summary.svg sets sortshow's times and seqshow's side by side on
one 1280x720 picture for a projector.

Every picture is made to be projected: no text under 20 CSS px at its natural
size, no figure broken over two lines, no label over another or over a line,
every text at least 4.5:1 against what lies behind it, and a <title> and a
<desc> that state its figures in words."""

from dataclasses import dataclass
from html import escape
from math import log10

import summary as summ
import theory

FONT = 'font-family="DejaVu Sans, Arial, Helvetica, sans-serif"'
SUPERSCRIPT = str.maketrans("0123456789", "⁰¹²³⁴⁵⁶⁷⁸⁹")

# Sizes in CSS px at the picture's natural size.
TEXT = 20  # the smallest: what reads from the back of a room off a projector
FIGURE = 22  # a bar's seconds or calls
TITLE = 26
HEADLINE = 32  # summary.svg's own title
PITCH = 25  # baseline to baseline of TEXT lines: a descender clears the next line's digits by 5 px
GAP = 12  # the least room between the labels of neighbouring bars

# Colours, each text at least 4.5:1 on the white paper (WCAG): ink 21:1,
# muted 12.6:1; the bars 5.3:1 and the grid lines, which carry no figure, paler.
PAPER = "#ffffff"
INK = "#000000"
MUTED = "#333333"
BAR = "#2f6db5"
GRID = "#b3b3b3"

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
  svg.picture line.grid { stroke: GrayText; }
}"""

# Advance widths of DejaVu Sans, the first and widest of the fonts named, in
# em, each rounded up: enough to lay labels out without measuring them in a
# browser (a few per cent over). Bold is about 10 % wider.
_EM = {c: em for em, chars in ((0.3, "'ijlIJ"), (0.34, " ,.·/:;\\|"), (0.42, "f-()[]t!r²⁰¹³⁴⁵⁶⁷⁸⁹"),
                                (0.56, '"*_`?szLc'), (0.64, "FkvxyPTYaeo$0123456789ESbdghnpqu{}"),
                                (0.8, "KABCRVXZUHN&DGOQw"))
       for c in chars}  # any other character: 1 em


def text_width(text: str, size: float, bold: bool = False) -> float:
    """About the width of text drawn in DejaVu Sans, never much less than it is."""
    return sum(_EM.get(c, 1.0) for c in text) * size * (1.1 if bold else 1.0)


def _breaks_before(previous: str, word: str) -> bool:
    """Whether a line may end between two words: before a word, or before a
    figure after a word or at the end of a clause; never inside a figure
    ("331 160 281", "1 + 14 491", "2·F(41) − 1") nor between a figure and its
    unit ("0.03 s", "93.1 %")."""
    if word[0].isalpha() or word[0] == "(":
        return not (previous[-1].isdigit() and len(word.strip("(),.;:")) < 3)
    return word[0].isdigit() and (previous[-1].isalpha() or previous[-1] in "=,:;")


def wrap(text: str, size: float, limit: float, bold: bool = False) -> list[str]:
    """text in as few lines no wider than limit as it can be broken into, of
    even lengths, broken at the end of a clause where that costs little
    ("1 call," / "39 additions"). A figure stays whole, so that a line may
    stay wider than limit where nothing else would do."""
    words = text.split(" ")
    inside = (limit / 3) ** 2  # what a break inside a clause costs, as the room left at a line's end
    # best[i]: (width beyond the limit, lines, unevenness, lines) of words[i:]
    best = {len(words): (0.0, 0, 0.0, [])}
    for i in range(len(words) - 1, -1, -1):
        options = []
        for j in range(i + 1, len(words) + 1):
            if j < len(words) and not _breaks_before(words[j - 1], words[j]):
                continue
            line = " ".join(words[i:j])
            width = text_width(line, size, bold)
            over, count, uneven, rest = best[j]
            uneven += max(0.0, limit - width) ** 2
            if j < len(words):  # a break after a figure ("39" / "additions") only where nothing else will do
                clause = words[j - 1][-1] in ",:;=" or words[j][0] == "("
                uneven += limit ** 2 if words[j - 1][-1].isdigit() else 0 if clause else inside
            options.append((over + max(0.0, width - limit), count + 1, uneven, [line] + rest))
        best[i] = min(options, key=lambda option: option[:3])
    return best[0][3]


def _text(x, y, text, size=TEXT, anchor="middle", bold=False, ink=INK):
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


def _plot(x0, top, bottom, bars, slot, grid=()):
    """Bars side by side from x0, each in a slot as wide as its widest label
    needs; grid: (y, label) of lines across the plot, labelled left of x0 and
    kept clear of it by a slot's first GAP px, and broken where a label
    above a bar would sit on them. Returns where the plot ends on the right,
    the baseline of its lowest label and its elements."""
    width = round(0.62 * slot)  # the same for every bar, so that areas compare like heights
    slots = [max(slot, max(text_width(line, size, bold) for line, size, bold in bar.labels()) + GAP)
             for bar in bars]
    inset = GAP if grid else 0
    end = x0 + inset + sum(slots)
    shapes, labels, boxes = [], [], []  # boxes: (x from, x to, y from, y to) of labels above the bars
    x, depth = x0 + inset, bottom
    for bar, room in zip(bars, slots):
        middle = x + room / 2
        height = max(bar.fraction * (bottom - top), 2)
        shapes.append(f'<rect x="{middle - width / 2:.1f}" y="{bottom - height:.1f}" width="{width}" '
                      f'height="{height:.1f}" class="bar" fill="{BAR}"/>')
        y = bottom - height - 10
        for line, size in reversed(list(zip(bar.above, bar.sizes()))):
            labels.append(_text(middle, y, line, size))
            half = text_width(line, size) / 2
            boxes.append((middle - half - 6, middle + half + 6, y - 0.95 * size - 3, y + 0.25 * size + 3))
            y -= PITCH + 1
        y = bottom + 28
        for line in bar.names:
            labels.append(_text(middle, y, line, bold=True))
            y += PITCH
        y += 2
        for line in bar.below:
            labels.append(_text(middle, y, line, ink=MUTED))
            y += PITCH
        x, depth = x + room, max(depth, y - PITCH)
    lines = []
    for y, label in grid:
        gaps = sorted((left, right) for left, right, high, low in boxes if high <= y <= low)
        start = x0
        for left, right in gaps + [(end, end)]:
            if left > start:
                lines.append(f'<line class="grid" x1="{start:.1f}" y1="{y:.1f}" x2="{left:.1f}" y2="{y:.1f}" '
                             f'stroke="{GRID}"/>')
            start = max(start, right)
        lines.append(_text(x0 - 10, y + 7, label, anchor="end", ink=MUTED))
    axis = (f'<line x1="{x0}" y1="{bottom}" x2="{end:.1f}" y2="{bottom}" stroke="{INK}" '
            'stroke-width="2"/>')
    return end, depth, lines + shapes + [axis] + labels


def _heading(title, lines):
    """The panel's title and the lines under it: elements and their widest."""
    out = [_text(0, 30, title, TITLE, "start", bold=True)]
    out += [_text(0, 62 + PITCH * k, line, anchor="start", ink=MUTED) for k, line in enumerate(lines)]
    return out, max([text_width(title, TITLE, True)] + [text_width(line, TEXT) for line in lines])


def time_label(seconds: float, samples: int, share: float, period: float, unseen: str = "") -> list[str]:
    """Above a time bar: the seconds and the share of the run's time, or no sample."""
    if unseen and not samples:
        return unseen.rsplit(" ", 2)[0:1] + [" ".join(unseen.rsplit(" ", 2)[1:])]
    if not samples:
        head, tail = summ.no_sample(period).split(" (", 1)
        return [head, f"({tail}"]
    return [f"{seconds:.2f} s", f"{summ.percent(share)}"]


def _time_words(s: summ.Summary, seconds: float, samples: int, share: float, unseen: str = "") -> str:
    if unseen and not samples:
        return unseen
    if not samples:
        return summ.no_sample(s.sample_period)
    return f"{seconds:.2f} s, {summ.percent(share)} of {s.share_label.removeprefix('share of ')}"


# The least width of a bar's slot: roomy on the page, narrower on summary.svg,
# where two panels share 1280 px.
PAGE_SLOT, SUMMARY_SLOT = 150, 128
LABEL = 150  # the widest a line under a bar grows before it breaks, so that neighbours stay apart


def sortshow_panel(s: summ.Summary, slot: int = PAGE_SLOT) -> Panel:
    top, bottom = 156, 406
    out, widest = _heading("sortshow: self time per sorting method",
                           [f"{theory.spaced(theory.SIZE)} elements; seconds sampled, {s.share_label};",
                            "under each method, the work that the theory fixes"])
    order = [e.name for e in theory.sortshow()]
    sorts = sorted((row for row in s.rows if row.expected.sorting), key=lambda row: order.index(row.name))
    longest = max([row.self_seconds for row in sorts] + [s.hook.seconds]) or 1
    work = {"comparison": "comparisons", "call": "calls"}
    bars = []
    for row in sorts:
        e = row.expected
        below = [theory.spaced(e.work), work[e.unit]] if e.work else ["comparisons", "depend on", "the data"]
        time = _time_words(s, row.self_seconds, row.samples, row.share)
        bars.append(Bar([row.name], row.self_seconds / longest,
                        time_label(row.self_seconds, row.samples, row.share, s.sample_period), below,
                        f"{row.name}: {time}; {e.theory}."))
    hook = s.hook
    time = _time_words(s, hook.seconds, hook.samples, hook.share, s.hook_unseen)
    bars.append(Bar(["counting", "hook"], hook.seconds / longest,
                    time_label(hook.seconds, hook.samples, hook.share, s.sample_period, s.hook_unseen),
                    wrap(f"{theory.spaced(hook.calls)} runs", TEXT, LABEL),
                    f"{hook.label}: {time}; it ran on each of the {theory.spaced(hook.calls)} counted calls."))
    end, depth, elements = _plot(0, top, bottom, bars, slot)
    out += elements
    width, height = max(widest, end), depth + 10
    desc = [f"Self time of each sorting method on {theory.spaced(theory.SIZE)} elements, as the profile sampled "
            "it, beside the work that the theory fixes."] + [bar.words for bar in bars]
    for row in s.rows:
        if not row.expected.sorting:
            time = f"{row.self_seconds:.2f} s" if row.samples else summ.no_sample(s.sample_period)
            height += 10
            for line in wrap(f"Not a sorting method: {row.name}, {row.expected.theory}:", TEXT, max(width, 600)) \
                    + [f"{time}."]:
                height += PITCH
                out.append(_text(0, height, line, anchor="start", ink=MUTED))
                width = max(width, text_width(line, TEXT))
            desc.append(f"Not a sorting method: {row.name}, {row.expected.theory}: {time}.")
    return Panel(width, height + 10, out, " ".join(desc))


def seqshow_calls_panel(s: summ.Summary, slot: int = PAGE_SLOT) -> Panel:
    top, bottom, axis = 156, 406, 56
    decades = 10  # the axis runs from 1 to 10^10 calls
    title = f"seqshow: calls for F({theory.VSTUP})"
    out, widest = _heading(title, ["calls counted by the profile, log scale"])
    grid = [(bottom - k / decades * (bottom - top), "1" if k == 0 else "10" + str(k).translate(SUPERSCRIPT))
            for k in range(0, decades, 3)]
    bars, desc = [], [f"Calls of each Fibonacci method for F({theory.VSTUP}), as the profile counted them, on a "
                      "log scale."]
    for row in s.rows:
        calls = row.total_calls
        e = row.expected
        formula = e.theory.split(" = ")[0]
        below = [f"{formula} {e.unit}s"] if " = " in e.theory else [e.theory]
        head, tail = row.name.split("_", 1)
        bars.append(Bar([f"{head}_", tail], log10(calls) / decades if calls > 0 else 0, [theory.spaced(calls)],
                        [line for text in below for line in wrap(text, TEXT, LABEL)],
                        f"{row.name}: {theory.spaced(calls)} call{'' if calls == 1 else 's'}; the theory: "
                        f"{e.theory}."))
    end, depth, elements = _plot(axis, top, bottom, bars, slot, grid)
    out += elements
    return Panel(max(widest, end), depth + 10, out, " ".join(desc + [bar.words for bar in bars]))


def seqshow_time_panel(s: summ.Summary, slot: int = PAGE_SLOT) -> Panel:
    top, bottom = 156, 406
    title = ("seqshow: where the CPU time went" if s.run.cpu_seconds is not None
             else "seqshow: where the time went")
    out, widest = _heading(title, [f"seconds sampled, {s.share_label};", "under each, how often it ran"])
    hook = s.hook
    longest = max([row.self_seconds for row in s.rows] + [hook.seconds]) or 1
    bars = []
    for row in s.rows:
        runs = f"{theory.spaced(row.total_calls)} call{'' if row.total_calls == 1 else 's'}"
        head, tail = row.name.split("_", 1)
        time = _time_words(s, row.self_seconds, row.samples, row.share)
        bars.append(Bar([f"{head}_", tail], row.self_seconds / longest,
                        time_label(row.self_seconds, row.samples, row.share, s.sample_period),
                        ["own code,"] + wrap(runs, TEXT, LABEL), f"{row.name}, its own code: {time}; {runs}."))
    time = _time_words(s, hook.seconds, hook.samples, hook.share, s.hook_unseen)
    bars.insert(1, Bar(["counting", "hook"], hook.seconds / longest,
                       time_label(hook.seconds, hook.samples, hook.share, s.sample_period, s.hook_unseen),
                       wrap(f"{theory.spaced(hook.calls)} runs", TEXT, LABEL),
                       f"{hook.label}: {time}; it ran on each of the {theory.spaced(hook.calls)} counted calls."))
    end, depth, elements = _plot(0, top, bottom, bars, slot)
    out += elements
    desc = [f"Where the {'CPU ' if s.run.cpu_seconds is not None else ''}time of seqshow went, as the profile "
            "sampled it."] + [bar.words for bar in bars]
    return Panel(max(widest, end), depth + 10, out, " ".join(desc))


def _svg_open(width, height, view_box, label, desc):
    """The picture's element with its name (aria-label and <title>), its figures in words and its style."""
    return [f'<svg xmlns="http://www.w3.org/2000/svg" class="picture" role="img" aria-label="{escape(label)}" '
            f'width="{width}" height="{height}" viewBox="{view_box}" {FONT}>',
            f"<title>{escape(label)}</title>", f"<desc>{escape(desc)}</desc>",
            f"<style>\n{FORCED_COLOURS}\n</style>"]


def standalone(panel: Panel, label: str, height: float = 0) -> str:
    """The panel as a picture of its own, on its own paper; height: at least that high."""
    pad = 12
    width, height = round(panel.width) + 2 * pad, round(max(panel.height, height)) + 2 * pad
    out = _svg_open(width, height, f"{-pad} {-pad} {width} {height}", label, panel.desc)
    out.append(f'<rect class="paper" x="{-pad}" y="{-pad}" width="{width}" height="{height}" fill="{PAPER}"/>')
    return "\n".join(out + panel.elements) + "\n</svg>\n"


def sortshow_chart(s: summ.Summary) -> str:
    return standalone(sortshow_panel(s), "Self time per sorting method and of the counting hook")


def seqshow_charts(s: summ.Summary) -> str:
    """Two pictures that stand side by side where the column is 976 px wide, as high as each other so
    that their axes line up."""
    calls, time = seqshow_calls_panel(s), seqshow_time_panel(s)
    height = max(calls.height, time.height)
    return (standalone(calls, "Calls per Fibonacci method, log scale", height) + "\n"
            + standalone(time, "Where the time went: the recursion's own code, the counting hook, the iteration",
                         height))


def summary_svg(sort: summ.Summary, seq: summ.Summary) -> str:
    """sortshow's times and seqshow's on one 1280x720 picture."""
    width, height = 1280, 720
    title = "What the algorithm costs, as the profile measured it"
    left, right = sortshow_panel(sort, SUMMARY_SLOT), seqshow_time_panel(seq, SUMMARY_SLOT)
    out = _svg_open(width, height, f"0 0 {width} {height}", title, f"{left.desc} {right.desc}")
    out += [f'<rect class="paper" width="{width}" height="{height}" fill="{PAPER}"/>',
            _text(width / 2, 52, title, HEADLINE, bold=True)]
    # the right panel as far left as 740, further right only where the left one needs it
    for x, panel in ((20, left), (max(740, round(20 + left.width + 20)), right)):
        out.append(f'<g transform="translate({x},110)">')
        out += panel.elements
        out.append("</g>")
    out.append("</svg>")
    return "\n".join(out) + "\n"
