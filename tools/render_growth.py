"""How the cost grows, drawn and tabled: for each program a picture of two panels on logarithmic axes, the work
counted (the theory's line dashed through it) and the time sampled (the theory's line drawn through the largest
size's time), each against the size; a table of each step's growth and the fitted growth; a table of the counts at
every size beside the theory. The page and the summary both take their tables from here.

The picture keeps the rules of the others (render_chart.py): text of 20 CSS px and more at its natural size,
within the page's column, no label over another or over a line, every text 4.5:1 against the paper, and a <desc>
that states its figures in words. Each function is told apart by its colour, its marker and its name at the end of
its line."""

from dataclasses import dataclass
from math import ceil, floor, log10

import formats
import grown
import programs
import sampling
from counts import CALLS
from i18n import _
from palette import INK, MEASUREMENT, MUTED, PAPER, SERIES
from render_chart import PITCH, TEXT, TITLE, decade, svg_open, svg_text
from textsize import text_width

# Each series' marker, as many as the palette's colours (palette.SERIES).
MARKERS = ("circle", "square", "triangle", "diamond", "down", "plus")


def name(function: str) -> str:
    """A function as the picture and the tables name it: the method's name, or the way of computing, as its
    program's module names it (METHOD_NAMES); else the function's own name."""
    for module in programs.PROGRAMS.values():
        if function in module.METHOD_NAMES:
            return _(module.METHOD_NAMES[function])
    return _(function)


def labelled(g: grown.Growth) -> str:
    """A function's name, marked where its code is not the textbook's."""
    return name(g.function) + (f" ({_('changed')})" if g.changed else "")


def size_label(program: str, size: int) -> str:
    """A size as the tables name it: 1 250 (numbers sorted), or F(30)."""
    return formats.spaced(size) if grown.POWER[program] else f"F({size})"


def fit_text(kind: str, fit: grown.FittedGrowth | None, few: str = "", brief: bool = False) -> str:
    """A fitted growth in words: 2.00 ± 0.01 (an exponent of n), 1.618 ± 0.004 times per step of k (a base), or
    1.00 ± 0.00 more per step (a line); brief, under a heading that says what it is: 2.00 ± 0.01, 1.618 ± 0.004×,
    +1.00 ± 0.00."""
    if fit is None:
        return few
    places = 3 if kind == "base" else 2
    text = _("{value} ± {uncertainty}").format(value=formats.decimal(fit.value, places),
                                               uncertainty=formats.decimal(fit.uncertainty, places))
    if kind == "base":
        return f"{text}×" if brief else _("{growth} times per step").format(growth=text)
    if kind == "line":
        return f"+{text}" if brief else _("{growth} more per step").format(growth=text)
    return text


def time_fit_text(g: grown.Growth, fit: grown.FittedGrowth | None, few: str = "", brief: bool = False) -> str:
    """A fitted growth of the time: as fit_text, but a line's (the iteration's) in nanoseconds per step of k."""
    if fit is None or g.kind != "line":
        return fit_text(g.kind, fit, few, brief)
    text = _("{value} ± {uncertainty}").format(value=formats.decimal(fit.value, 2),
                                               uncertainty=formats.decimal(fit.uncertainty, 2))
    return _("+{growth} ns") .format(growth=text) if brief else _("{growth} ns more per step").format(growth=text)


def step_time(step: grown.Step) -> str:
    """How many times the time grew in a step: clocked, with its range (3.97×, 3.90–4.05); sampled, with its
    uncertainty."""
    if step.time is not None and step.time_range:
        return _("{value}× ({low}–{high})").format(value=formats.decimal(step.time),
                                                   low=formats.decimal(step.time_range[0]),
                                                   high=formats.decimal(step.time_range[1]))
    return times(step.time, step.time_uncertainty)


def times(value: float | None, uncertainty: float = 0.0) -> str:
    """How many times a figure grew: 4.00×, or 3.9 ± 0.4×."""
    if value is None:
        return ""
    if uncertainty:
        return _("{value} ± {uncertainty}×").format(value=formats.decimal(value, 1),
                                                    uncertainty=formats.decimal(uncertainty, 1))
    return f"{formats.decimal(value)}×"


def few_samples(g: grown.Growth) -> str:
    """Why a function's time is not drawn at every size."""
    stated = sum(p.time_stated for p in g.points)
    if not stated:
        return _("too few samples at every size to time it ({least} at least)").format(
            least=sampling.MIN_LINE_SAMPLES)
    return _("samples enough to time it ({least} at least) at {timed} of {sizes} sizes").format(
        least=sampling.MIN_LINE_SAMPLES, timed=stated, sizes=len(g.points))


def steps_note(growths: list[grown.Growth]) -> str:
    """What one step of the steps table is, and what a dash there means."""
    program = growths[0].program
    sizes = " → ".join(size_label(program, p.size) for p in growths[0].points)
    points = growths[0].points
    step = _("Each step doubles n: {sizes}.") if grown.POWER[program] else _("Each step adds {step} to k: {sizes}.")
    text = step.format(sizes=sizes, step=points[1].size - points[0].size)
    if all(p.clocked for g in growths for p in g.points):
        return text + " " + _("Each time is clocked without the profiler, the median of repeated calls; in "
                              "brackets, the range that the two medians' uncertainties allow, by the same rule as the "
                              "control experiment's.")
    return text + " " + _("A dash: too few samples at either size to state how the time grew.")


def steps_table(growths: list[grown.Growth]) -> tuple[list[str], list[list[list[str]]]]:
    """Each function's growth from each size to the next, of its work and of its time, and the fitted growth of
    each, the work's beside the theory's (for changed code, the textbook's): each cell a list of figures, which
    may break between them and never inside one."""
    program = growths[0].program
    fitted = _("fitted exponent of n") if grown.POWER[program] else _("fitted growth when k grows by 1")
    head = [_("function"), _("the work, step by step"), _("the work: {fitted} (the theory's)").format(fitted=fitted),
            _("the time, step by step"), _("the time: {fitted}").format(fitted=fitted)]
    rows = []
    for g in growths:
        theory_fit = fit_text(g.kind, g.theory_fit, _("no formula"), True)
        rows.append([[f"{labelled(g)}:", _(g.unit)],
                     [times(step.work) or "—" for step in g.steps],
                     [fit_text(g.kind, g.work_fit, brief=True), f"({theory_fit})"],
                     [step_time(step) or "—" for step in g.steps],
                     [time_fit_text(g, g.time_fit, _("too few samples"), True)]])
    return head, rows


def counts_table(growths: list[grown.Growth]) -> tuple[list[str], list[list[str]]]:
    """Each function's work at every size, every count of it that was counted (calls from the profile where the
    lines were not counted) beside the theory's, and its time beside the first."""
    program = growths[0].program
    head = [_("function"), _("size"), _("work"), _("counted"), _("theory"), _("time")]
    rows = []
    for g in growths:
        for p in g.points:
            time = _("too few samples ({samples})").format(samples=p.samples)
            if p.clocked:
                time = _("{time} ({low}–{high})").format(time=formats.duration(p.clocked.seconds),
                                                         low=formats.duration(p.clocked.low),
                                                         high=formats.duration(p.clocked.high))
            elif p.time_stated:
                time = _("{seconds} ± {uncertainty}").format(seconds=formats.seconds(p.seconds),
                                                             uncertainty=formats.decimal(p.uncertainty))
            units = list(dict.fromkeys([g.unit] + list(p.theory) + list(p.counted)))
            for k, unit in enumerate(units):
                counted = p.counted.get(unit, p.calls if unit == CALLS else None)
                expected = p.theory.get(unit)
                rows.append([labelled(g), size_label(program, p.size), _(unit),
                             formats.spaced(counted) if counted is not None else _("not counted"),
                             formats.spaced(expected) if expected is not None else _("no formula"),
                             time if k == 0 else ""])
    return head, rows


def reading(growths: list[grown.Growth]) -> list[str]:
    """What the growth shows, a sentence a function."""
    found = []
    for g in growths:
        work, time = g.work_fit, g.time_fit
        if work is None:
            continue
        values = {"function": labelled(g), "unit": _(g.unit), "work": fit_text(g.kind, work),
                  "time": time_fit_text(g, time)}
        if g.kind == "power":
            text = _("{function}: its {unit} grow as n to the power {work}") if time is None else _(
                "{function}: its {unit} grow as n to the power {work}, its time as n to the power {time}")
        else:
            text = _("{function}: its {unit} grow {work}") if time is None else _(
                "{function}: its {unit} grow {work}, its time {time}")
        stated = sum(p.time_stated for p in g.points)
        few = ("" if stated == len(g.points) else " " + _("(its time from {timed} of {sizes} sizes)").format(
            timed=stated, sizes=len(g.points))) if time else "; " + _("too few samples to fit its time")
        found.append(text.format(**values) + few + ".")
    return found


# The picture: two panels one above the other, each a plot on logarithmic axes.
WIDTH = 952  # within the page's column (976 CSS px) with the paper's margin
PLOT_LEFT = 110  # room for the tick labels of the vertical axis
PLOT_HEIGHT = 200
MARKER = 7  # half the marker's size
PAD = 12


@dataclass
class Series:
    label: str
    colour: str
    marker: str
    points: list[tuple[float, float]]  # (size, value)
    theory: list[tuple[float, float]]  # the theory's line, dashed; [] where it fixes none


def _marker(kind: str, x: float, y: float, colour: str) -> str:
    m = MARKER
    if kind == "circle":
        return f'<circle cx="{x:.1f}" cy="{y:.1f}" r="{m}" fill="{colour}"/>'
    if kind == "square":
        return f'<rect x="{x - m:.1f}" y="{y - m:.1f}" width="{2 * m}" height="{2 * m}" fill="{colour}"/>'
    t = m / 3  # half a plus's arm
    corners = {"triangle": [(x, y - m - 1), (x + m + 1, y + m), (x - m - 1, y + m)],
               "down": [(x, y + m + 1), (x + m + 1, y - m), (x - m - 1, y - m)],
               "diamond": [(x, y - m - 1), (x + m + 1, y), (x, y + m + 1), (x - m - 1, y)],
               "plus": [(x - t, y - m), (x + t, y - m), (x + t, y - t), (x + m, y - t), (x + m, y + t), (x + t, y + t),
                        (x + t, y + m), (x - t, y + m), (x - t, y + t), (x - m, y + t), (x - m, y - t),
                        (x - t, y - t)]}[kind]
    return f'<polygon points="{" ".join(f"{a:.1f},{b:.1f}" for a, b in corners)}" fill="{colour}"/>'


def _decade(value: float) -> str:
    """A power of ten as the vertical axis of counts labels it: 10⁶."""
    return decade(round(log10(value)))


def _panel(program: str, title: str, series: list[Series], sizes: list[int], tick, top: float,
           notes: list[str]) -> tuple[list[str], float]:
    """One plot: its title, its axes, each series' points joined and its theory dashed, each named at its end;
    notes under it. Returns the elements and the panel's bottom."""
    out = [svg_text(0, top + TITLE, title, TITLE, "start", bold=True)]
    values = [v for s in series for _x, v in s.points + s.theory if v > 0]
    low, high = floor(log10(min(values))), ceil(log10(max(values)))
    high = max(high, low + 1)
    labels = [s.label for s in series]
    right = WIDTH - max(text_width(label, TEXT) for label in labels) - 24
    plot_bottom = top + TITLE + 24 + PLOT_HEIGHT
    power = grown.POWER[program]
    first, last = (log10(sizes[0]), log10(sizes[-1])) if power else (sizes[0], sizes[-1])

    def x_of(size: float) -> float:
        at = log10(size) if power else size
        return PLOT_LEFT + 20 + (at - first) / (last - first) * (right - PLOT_LEFT - 40)

    def y_of(value: float) -> float:
        return plot_bottom - (log10(value) - low) / (high - low) * PLOT_HEIGHT

    for exponent in range(low, high + 1):
        y = y_of(10 ** exponent)
        out.append(f'<line x1="{PLOT_LEFT}" y1="{y:.1f}" x2="{right}" y2="{y:.1f}" stroke="{MEASUREMENT}" '
                   f'stroke-width="1" stroke-dasharray="2 4"/>')
        out.append(svg_text(PLOT_LEFT - 10, y + 7, tick(10 ** exponent), anchor="end", ink=MUTED))
    out.append(f'<line x1="{PLOT_LEFT}" y1="{plot_bottom}" x2="{right}" y2="{plot_bottom}" stroke="{INK}"/>')
    for size in sizes:
        out.append(svg_text(x_of(size), plot_bottom + PITCH, size_label(program, size) if power else str(size),
                            ink=MUTED))
    ends = []
    for s in series:
        if s.theory:
            path = " ".join(f"{x_of(a):.1f},{y_of(b):.1f}" for a, b in s.theory if b > 0)
            out.append(f'<polyline points="{path}" fill="none" stroke="{s.colour}" stroke-width="2" '
                       f'stroke-dasharray="8 6"/>')
        if s.points:
            path = " ".join(f"{x_of(a):.1f},{y_of(b):.1f}" for a, b in s.points)
            out.append(f'<polyline points="{path}" fill="none" stroke="{s.colour}" stroke-width="3"/>')
            out += [_marker(s.marker, x_of(a), y_of(b), s.colour) for a, b in s.points]
            ends.append([y_of(s.points[-1][1]) + 7, s])
    # each name at the end of its line, moved apart where two ends lie closer than a line of text
    ends.sort(key=lambda end: end[0])
    for i in range(1, len(ends)):
        ends[i][0] = max(ends[i][0], ends[i - 1][0] + PITCH)
    for y, s in ends:
        out.append(svg_text(right + 18, y, s.label, anchor="start", ink=s.colour, bold=True))
    bottom = plot_bottom + PITCH + 6
    for note in notes:
        bottom += PITCH
        out.append(svg_text(0, bottom, note, anchor="start", ink=MUTED))
    return out, bottom + 10


def _seconds_tick(value: float) -> str:
    """A power of ten of seconds in the unit that makes it 1, 10 or 100: 100 ms, 10 ns."""
    for scale, unit in ((1, "s"), (1e3, "ms"), (1e6, "µs"), (1e9, "ns")):
        if value * scale >= 0.999 or unit == "ns":
            return f"{formats.plain(round(value * scale, 6))} {unit}"


def chart(growths: list[grown.Growth]) -> str:
    """The program's growth picture: its work counted and its time sampled against the size."""
    program = growths[0].program
    sizes = [p.size for p in growths[0].points]
    work, time, notes, words = [], [], [], []
    for i, g in enumerate(growths):
        colour, marker = SERIES[i % len(SERIES)], MARKERS[i % len(MARKERS)]
        counted = [(p.size, g.work(p)) for p in g.points if g.work(p)]
        theory = [(p.size, p.theory[g.unit]) for p in g.points if p.theory.get(g.unit)]
        work.append(Series(labelled(g), colour, marker, counted, theory))
        stated = [(p.size, p.time) for p in g.points if p.time_stated]
        if stated:
            last = g.points[-1]
            scale = [(p.size, g.work(p) / g.work(last) * last.time) for p in g.points
                     if last.time_stated and g.work(p) and g.work(last)]
            time.append(Series(labelled(g), colour, marker, stated, scale))
        if len(stated) < len(g.points):
            notes.append(_("{function}: {few}").format(function=name(g.function), few=few_samples(g)))
        words.append(_("{function}, {unit}: {counts}; time: {times}.").format(
            function=name(g.function), unit=_(g.unit),
            counts=", ".join(f"{size_label(program, size)} {formats.spaced(value)}" for size, value in counted),
            times=", ".join(f"{size_label(program, size)} {formats.duration(took)}" for size, took in stated)
            or _("too few samples")))
    axis = _("n, on a logarithmic axis") if grown.POWER[program] else _("k, of F(k)")
    dashed = (_("Dashed: the theory's counts (of the textbook's code, for a changed function).")
              if any(g.changed for g in growths) else _("Dashed: the theory's counts."))
    elements, bottom = _panel(program, _("The work counted, against {axis}").format(axis=axis), work, sizes,
                              _decade, 0, [dashed])
    time_elements: list[str] = []
    notes.insert(0, _("Dashed: the theory's growth, drawn through the time at {size}.").format(
        size=size_label(program, sizes[-1])))
    if time:
        title = (_("The time clocked, against {axis}") if all(p.clocked for g in growths for p in g.points)
                 else _("The time sampled, against {axis}"))
        time_elements, bottom = _panel(program, title.format(axis=axis), time, sizes, _seconds_tick, bottom + 10,
                                       notes)
    else:  # no size drew samples enough: only the notes say so
        for note in notes[1:]:
            bottom += PITCH
            time_elements.append(svg_text(0, bottom, note, anchor="start", ink=MUTED))
        bottom += 10
    values = [v for series in time for _x, v in series.points + series.theory if v > 0]
    ticks = [_seconds_tick(10 ** e) for e in range(floor(log10(min(values))), ceil(log10(max(values))) + 1)] \
        if values else []
    label = _("{program}: how the cost grows").format(program=program)
    desc = " ".join([_("Sizes: {sizes}.").format(sizes=", ".join(size_label(program, s) for s in sizes)),
                     _("The time axis is marked at {ticks}.").format(ticks=", ".join(ticks))] + words + notes)
    height = round(bottom) + 2 * PAD
    width = WIDTH + 2 * PAD
    out = svg_open(width, height, f"{-PAD} {-PAD} {width} {height}", label, desc)
    out.append(f'<rect class="paper" x="{-PAD}" y="{-PAD}" width="{width}" height="{height}" fill="{PAPER}"/>')
    return "\n".join(out + elements + time_elements) + "\n</svg>\n"
