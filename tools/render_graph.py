"""The call graph as a picture: the project's reading of gprof's call graph
written in Graphviz's language and laid out by dot as SVG. A node per
function with its calls, self time and share, coloured by self time (the key
to the colours is a line of the page); an edge per caller with its call count;
the theory in a note beside a node.

Made to be projected at its natural size: dot's SVG is in pt, and text of
15 pt is 20 CSS px; each line of a node in a table cell of its own, so that
lines stand apart; a function's name and calls on one line where they fit, so
that the graph is low enough for a screen; long lines broken, so that the
graph stays within a 976 px column and, printed at 717 px, its text stays
above 9 pt. Every text in the report's language, its figures in that
language's form."""

import re
import shutil
import subprocess
from html import escape

import formats
import palette
import summary
from palette import FILLS, LEVELS
from textsize import text_width, wrap
from i18n import _

FONT_PT = 15  # 20 CSS px
NODE_PX = 340  # the widest a line of a function's box grows before it breaks, in CSS px
NOTE_PX = 340  # the same of a note and of the counting hook's box

# dot's SVG keeps its own white paper (graph bgcolor), so that in a dark page
# it stays a light card whose colours keep their contrast. In forced colours
# (Windows high contrast) the browser leaves an SVG's fills alone: here the
# paper, each label's backing and the notes take Canvas, every text
# CanvasText, outlines and edges CanvasText. A box keeps its fill only as a
# frame around its label, which sits on a table of the box's colour (its
# polygon), and the page's key keeps its swatches, so that the key still
# tells the frames apart. A <style> inside an inline SVG applies to the whole
# document: every rule is scoped.
FORCED_COLOURS = """@media (forced-colors: active) {
  svg.callgraph .graph > polygon { fill: Canvas; stroke: none; }
  svg.callgraph text { fill: CanvasText; }
  svg.callgraph .node > polygon { fill: Canvas; }
  svg.callgraph .node > path, svg.callgraph .node > polyline,
  svg.callgraph .node > polygon:not([stroke="transparent"]) { stroke: CanvasText; }
  svg.callgraph .edge > path { stroke: CanvasText; }
  svg.callgraph .edge > polygon { fill: CanvasText; stroke: CanvasText; }
}"""


def level(samples: int, share: float):
    """The call graph's level of a function's share of the samples; its own where it drew none."""
    return palette.level(LEVELS[1:], 100 * share) if samples else LEVELS[0]


def time_text(s: summary.Summary, seconds: float, samples: int, share: float, words: bool = False) -> str:
    """A box's time: its seconds and its share of the samples, which the key beside the graph names; in words,
    for the description, the share named."""
    if not samples:
        return summary.no_sample(s.sample_period)
    text = _("{seconds} self, {share} of the samples") if words else _("{seconds} self, {share}")
    return text.format(seconds=formats.seconds(seconds), share=formats.percent(share))


def calls_text(row: summary.Row) -> str:
    """The function's calls as gprof counts them: 1 call, 4 calls, 1 + 14 491 from itself."""
    if "+" in row.called:
        return _("{calls} from itself").format(calls=formats.spaced_calls(row.called))
    return formats.calls(int(row.called or "0"))


def _label(lines: list[tuple[str, bool]], limit: float, fill: str = "") -> str:
    """An HTML-like label: a table with a row per line, padded so that a
    descender clears the next line's digits; each (text, bold) broken where it
    is wider than limit px. fill: the table's own backing, the node's colour."""
    return _table([(f"<B>{escape(line)}</B>" if bold else escape(line))
                   for text, bold in lines for line in wrap(text, FONT_PT * 4 / 3, limit, bold)], fill)


def _table(cells: list[str], fill: str = "") -> str:
    backing = f' BGCOLOR="{fill}"' if fill else ""
    rows = "".join(f"<TR><TD>{cell}</TD></TR>" for cell in cells)
    return f'<<TABLE BORDER="0" CELLBORDER="0" CELLSPACING="0" CELLPADDING="3"{backing}>{rows}</TABLE>>'


def _function_label(row: summary.Row, time: str, fill: str) -> str:
    """A function's box: its name in bold and its calls on the first line where
    they fit in NODE_PX, else a line each; its time under them."""
    px = FONT_PT * 4 / 3
    calls = ", " + calls_text(row)
    if text_width(row.name, px, True) + text_width(calls, px) <= NODE_PX:
        return _table([f"<B>{escape(row.name)}</B>{escape(calls)}"]
                      + [escape(line) for line in wrap(time, px, NODE_PX)], fill)
    return _label([(row.name, True), (calls_text(row), False), (time, False)], NODE_PX, fill)


def dot_source(s: summary.Summary) -> str:
    # every message outside an f-string, where xgettext finds it
    main = _label([("main", True), (_("started by the C runtime"), False)], 150, palette.CODE)
    lines = [f'digraph "{s.program}" {{',
             '  graph [rankdir=LR, nodesep=0.12, ranksep=0.3, pad=0.1, fontname="DejaVu Sans", bgcolor="white"];',
             f'  node [shape=box, style="rounded,filled", fontname="DejaVu Sans", fontsize={FONT_PT}, penwidth=1.5, '
             'margin="0.1,0.05"];',
             f'  edge [fontname="DejaVu Sans", fontsize={FONT_PT}, penwidth=1.3];',
             f'  main [label={main}, fillcolor="{palette.CODE}"];']
    for row in s.rows:
        *_level, fill, ink = level(row.samples, row.share)
        style = ', style="rounded,filled,dashed"' if not row.samples else ""
        label = _function_label(row, time_text(s, row.self_seconds, row.samples, row.share), fill)
        lines.append(f'  "{row.name}" [label={label}, fillcolor="{fill}", fontcolor="{ink}"{style}];')
        note = _label([(_("theory: {theory}").format(theory=row.expected.theory), False)], NOTE_PX)
        lines.append(f'  "{row.name} theory" [shape=note, style=filled, fillcolor="{palette.NOTE}", label={note}];')
        lines.append(f'  "{row.name}" -> "{row.name} theory" [style=dashed, arrowhead=none, color="{palette.LINE}"];')
        for caller, count in row.callers.items():
            if caller == row.name:
                lines.append(f'  "{row.name}" -> "{row.name}" [label=" {formats.spaced(count)}", dir=forward];')
            else:
                lines.append(f'  "{caller}" -> "{row.name}" [label=" {formats.spaced(count)}"];')
    # The counting hook runs on every entry of every counted function.
    hook = s.hook
    *_level, fill, ink = level(hook.samples, hook.share)
    # The measurement, not the program: a box of another shape, which says so.
    label = _label([(hook.label, True), (_("the measurement, not the program"), False),
                    (_("{calls} runs, one per call").format(calls=formats.spaced(hook.calls)), False),
                    (s.hook_time(time_text(s, hook.seconds, hook.samples, hook.share)), False)], NOTE_PX, fill)
    lines.append(f'  hook [label={label}, shape=box3d, style="filled,dashed", fillcolor="{fill}", '
                 f'fontcolor="{ink}"];')
    for row in s.rows:
        if row.total_calls:
            lines.append(f'  "{row.name}" -> hook [style=dotted, color="{palette.HOOK_EDGE}"];')
    lines.append("}")
    return "\n".join(lines) + "\n"


def _times(count: int) -> str:
    return _("once") if count == 1 else _("{count} times").format(count=formats.spaced(count))


def graph_desc(s: summary.Summary) -> str:
    """The graph in words, its figures as on the picture."""
    words = [_("{program}'s call graph. main is started by the C runtime.").format(program=s.program)]
    for row in s.rows:
        callers = ", ".join((_("by itself {times}") if caller == row.name else _("by {caller} {times}")).format(
            caller=caller, times=_times(count)) for caller, count in row.callers.items())
        time = time_text(s, row.self_seconds, row.samples, row.share, words=True)
        words.append((_("{name}: {calls}, called {callers}; {time}; theory: {theory}.") if callers
                      else _("{name}: {calls}; {time}; theory: {theory}.")).format(
            name=row.name, calls=calls_text(row), callers=callers, time=time, theory=row.expected.theory))
    hook = s.hook
    runs = _("{hook} runs on each of the {calls} calls of the program's functions: {time}.").format(
        hook=hook.label, calls=formats.spaced(hook.calls),
        time=s.hook_time(time_text(s, hook.seconds, hook.samples, hook.share, words=True)))
    words.append(runs[0].upper() + runs[1:])
    return " ".join(words)


def key_html(title: str = "", levels: list = LEVELS, fills: list[str] = FILLS) -> str:
    """A colour key as a line of the page, which wraps where the column is narrow: a swatch of each
    fill, named in words for those who do not see it, beside its share. By default the call graph's."""
    items = []
    for name, (_bound, label, fill, _ink) in zip(fills, levels):
        dashed = " dashed" if fill == palette.PAPER else ""
        items.append(f'<span class="level"><span class="swatch{dashed}" role="img" aria-label="{escape(_(name))}" '
                     f'style="background:{fill}"></span>{escape(_(label))}</span>')
    return f'<p class="key"><b>{escape(title or _("share of the samples"))}:</b> {" ".join(items)}</p>'


def dot_available() -> bool:
    return shutil.which("dot") is not None


def graph_svg(s: summary.Summary) -> str:
    """dot's layout as an SVG element to place inline in the page: ids made
    the program's own (two graphs share a page), dot's titles of each node and
    edge left out, a title, a description in words and forced colours' style
    put in."""
    result = subprocess.run(["dot", "-Tsvg"], input=dot_source(s), capture_output=True, text=True, check=True)
    svg = result.stdout[result.stdout.index("<svg"):]
    svg = re.sub(r"<!--.*?-->\n?", "", svg, flags=re.DOTALL)
    svg = re.sub(r"<title>.*?</title>\n?", "", svg, flags=re.DOTALL)
    svg = re.sub(r' id="([^"]*)"', lambda m: f' id="{s.program}-{m.group(1)}"', svg)
    # dot rounds the size in pt, which shrinks the drawing a little: the size in px, exactly 4/3 of the viewBox's
    box = [float(n) for n in re.search(r'viewBox="([^"]*)"', svg).group(1).split()]
    svg = re.sub(r'width="[\d.]+pt" height="[\d.]+pt"',
                 f'width="{box[2] * 4 / 3:.2f}" height="{box[3] * 4 / 3:.2f}"', svg, count=1)
    name = escape(_("Call graph of {program}").format(program=s.program))
    svg = svg.replace("<svg ", f'<svg class="callgraph" role="img" aria-label="{name}" ', 1)
    end = svg.index(">", svg.index("<svg")) + 1
    return (svg[:end] + f"\n<title>{name}</title>\n<desc>{escape(graph_desc(s))}</desc>\n"
            f"<style>\n{FORCED_COLOURS}\n</style>" + svg[end:])
