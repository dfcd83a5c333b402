"""How the cost grows with the size: each method of the programs run at several sizes (tools/growth.cpp, the
programs' own functions compiled as the demonstrated programs are), its exact counts at each size beside the
theory's, its time from each profile, and the growth fitted (judged.py holds the counts to the theory). sortshow's
sizes double up to its own n (20 000 in the textbook), so that a quadratic method's work and time grow about 4
times from one to the next; seqshow's argument grows by 2 up to its own k (40), and the recursion's calls about
2.618 times (φ², φ the golden ratio) per step. The largest size of each is the demonstrated run itself, as main sets
it in the code as built."""

from dataclasses import replace
from math import exp, log, sqrt

import clocked
import gprofread
import programs
import sampling
import theory
from clocked import Clocked
from counts import MISPREDICTED
from grown import KIND, POWER, FittedGrowth, Growth, Point, Step, clocked_case
from linecounts import Counted
from programs import seqshow
from summary import Row, Run, Work, named


def sizes(program: str) -> tuple[int, ...]:
    """The sizes of a program's growth, its own size as built the largest (programs.size): of a program that grows
    as a power (sortshow), n and its halvings; else (seqshow) k and the even steps below it; none below 2."""
    own = programs.size(program)
    found = (own >> halvings for halvings in range(4, -1, -1)) if POWER[program] else range(own - 10, own + 1, 2)
    return tuple(size for size in found if size >= 2)


def points(program: str, methods: tuple[str, ...], size: int, profile: gprofread.Profile,
           functions: dict[str, Counted] | None, times: dict[str, Clocked]) -> dict[str, Point]:
    """Each function's point at a size, from the driver's profile and, where it ran, its counted run (each
    function's work by its rules, linecounts.counted; None where none ran), and the clock's times."""
    # by the functions' plain names: gprof gives a C++ function's with its parameters
    flat = {programs.plain(entry.name): entry for entry in profile.flat}
    graph = {programs.plain(name): entry for name, entry in profile.graph.items()}
    work = theory.WORK[program](size)
    found = {}
    for function in methods:
        sampled = flat[function].self_seconds if function in flat else 0.0
        counted = {} if functions is None else functions[function].work
        found[function] = Point(size, graph[function].total_calls if function in graph else 0, sampled,
                                sampling.count(sampled, profile.period), counted, work.get(function, {}),
                                clocked=times.get(clocked_case(function, size)))
    return found


def demonstrated(run: Run, rows: list[Row], work: list[Work], function: str) -> Point:
    """The demonstrated run's own point: its size, its profile (its rows), its counts (its work)."""
    size = sizes(run.program)[-1]
    row = named(rows, function)
    counted = {w.unit: w.counted for w in work if w.function == function and w.unit != MISPREDICTED}
    return Point(size, row.total_calls if row else 0, row.self_seconds if row else 0.0, row.samples if row else 0,
                 counted, theory.WORK[run.program](size).get(function, {}), driven=False,
                 clocked=run.clocked.get(clocked_case(function, size)))


def clocked_cases() -> list[str]:
    """Every function of both programs at every size, for the timing driver."""
    return [clocked_case(function, size) for program in programs.PROGRAMS for function in programs.methods(program)
            for size in sizes(program)]


def layout_cases() -> list[str]:
    """The cases that both timing drivers clock, the code placed two ways: each function at a size where one
    call takes milliseconds at most (the sorts at the control experiment's size)."""
    steps = sizes("seqshow")
    return [clocked_case(function, programs.control_size()) for function in programs.methods(programs.CONTROLLED)] + [
        clocked_case(seqshow.RECURSION, steps[min(1, len(steps) - 1)]), clocked_case(seqshow.ITERATION, steps[-1])]


def driven(program: str, source: str) -> tuple[int, ...]:
    """The sizes that the driver runs: all but the demonstrated run's, or all of them where main is not the
    textbook's, whose run may differ from the driver's in its data or its size."""
    found = sizes(program)
    return found if source and "main" in programs.changed(program, source) else found[:-1]


def growths(run: Run, methods: tuple[str, ...], runs: dict[int, tuple[gprofread.Profile, dict[str, Counted] | None]],
            rows: list[Row], work: list[Work], changed: set[str]) -> list[Growth]:
    """The growth of each of the methods (programs.methods): the driver's runs, read (size -> its profile and its
    counted functions, None where not counted), and the demonstrated run (its rows and its work) for the largest
    size where the driver did not run it."""
    read = [points(run.program, methods, size, profile, functions, run.clocked)
            for size, (profile, functions) in sorted(runs.items())]
    found = []
    for function in methods:
        line = [at[function] for at in read]
        if sizes(run.program)[-1] not in runs:
            line.append(demonstrated(run, rows, work, function))
        g = Growth(run.program, function, line, function in changed)
        if not POWER[run.program] and (g.changed or function not in KIND):
            g = replace(g, kind=kind(g))
        found.append(fitted(g))
    return found


def fitted(g: Growth) -> Growth:
    """The growth with its fits and its steps, computed once from its points."""
    return replace(g, work_fit=work_fit(g), theory_fit=work_fit(g, theory_counts=True), time_fit=time_fit(g),
                   steps=steps(g))


def kind(g: Growth) -> str:
    """How a changed or added function's work grows, of the forms that k's can take: a base to the power k or a
    line in k, whichever the counted work lies closer to (the least squares of the logarithms' residuals)."""
    pairs = [(p.size, g.work(p)) for p in g.points if g.work(p)]
    if len(pairs) < 3:
        return g.kind

    xs, ys = [float(size) for size, _work in pairs], [float(work) for _size, work in pairs]

    def residuals(form: str) -> float:
        fitted = ys if form == "line" else [log(y) for y in ys]  # a line through (k, work) or (k, log work)
        slope, _uncertainty = _line(xs, fitted)
        mx, my = sum(xs) / len(xs), sum(fitted) / len(fitted)
        predicted = [my + slope * (x - mx) for x in xs]
        if form == "line":
            if min(predicted) <= 0:
                return float("inf")
            predicted = [log(value) for value in predicted]
        return sum((log(y) - value) ** 2 for y, value in zip(ys, predicted))

    return min(("base", "line"), key=residuals)


def _line(xs: list[float], ys: list[float], weights: list[float] | None = None,
          scatter: bool = False) -> tuple[float, float] | None:
    """The slope of the least-squares line through the points and two standard deviations of it: from the
    weights (1/variance of each y) where given, else from the scatter about the line; with scatter, the larger
    of the two. None for fewer than two points."""
    if len(xs) < 2:
        return None
    w = weights or [1.0] * len(xs)
    total = sum(w)
    mx, my = sum(wi * x for wi, x in zip(w, xs)) / total, sum(wi * y for wi, y in zip(w, ys)) / total
    sxx = sum(wi * (x - mx) ** 2 for wi, x in zip(w, xs))
    slope = sum(wi * (x - mx) * (y - my) for wi, x, y in zip(w, xs, ys)) / sxx
    deviation = sqrt(1 / sxx) if weights else 0.0
    if (scatter or not weights) and len(xs) > 2:
        residuals = sum(wi * (y - my - slope * (x - mx)) ** 2 for wi, x, y in zip(w, xs, ys))
        deviation = max(deviation, sqrt(residuals / (len(xs) - 2) / sxx))
    return slope, sampling.stated(deviation)


def _fit(kind: str, sizes: list[int], values: list[float], weights: list[float] | None = None,
         scatter: bool = False) -> FittedGrowth | None:
    """The growth of values over the sizes, as a kind of growth (KIND) fits it."""
    xs = [log(size) if kind == "power" else float(size) for size in sizes]
    ys = values if kind == "line" else [log(value) for value in values]
    line = _line(xs, ys, weights, scatter)
    if line is None:
        return None
    slope, deviation = line
    if kind == "base":  # the base per step of k, and its uncertainty
        return FittedGrowth(exp(slope), exp(slope) * deviation, len(sizes))
    return FittedGrowth(slope, deviation, len(sizes))


def work_fit(g: Growth, theory_counts: bool = False) -> FittedGrowth | None:
    """The growth of the counted work (with theory_counts, of the theory's, where it fixes the work)."""
    pairs = [(p.size, p.theory.get(g.unit) if theory_counts else g.work(p)) for p in g.points]
    pairs = [(size, value) for size, value in pairs if value]
    return _fit(g.kind, [size for size, _value in pairs], [float(value) for _size, value in pairs])


# The least spread a clocked time is weighed with in a fit, as a share of it.
LEAST_SPREAD = 0.01


def time_fit(g: Growth) -> FittedGrowth | None:
    """The growth of the time over the sizes. Clocked at every size: each time weighed by its median's
    uncertainty (its notch, clocked.py, as a share of it stands for the uncertainty of its logarithm, at least a
    hundredth), and the fit's uncertainty the larger of what those and what the scatter about the fit say; a
    line's (the iteration's) in nanoseconds per step of k. Else the sampled time, over the sizes with samples
    enough, each weighted by its samples (the variance of a time's logarithm from n samples is 1/n), and nothing
    to fit for a line."""
    if all(p.clocked for p in g.points):
        line = g.kind == "line"
        spreads = [max(p.clocked.notch / p.time, LEAST_SPREAD) * (p.time * 1e9 if line else 1.0) for p in g.points]
        return _fit(g.kind, [p.size for p in g.points], [p.time * 1e9 if line else p.time for p in g.points],
                    [1 / spread ** 2 for spread in spreads], scatter=True)
    if g.kind == "line":
        return None
    stated = [p for p in g.points if p.time_stated]
    return _fit(g.kind, [p.size for p in stated], [p.time for p in stated], [float(p.samples) for p in stated])


def steps(g: Growth) -> list[Step]:
    """Each step's growth, from each size to the next."""
    found = []
    for a, b in zip(g.points, g.points[1:]):
        wa, wb = g.work(a), g.work(b)
        work = wb / wa if wa and wb else None
        time = uncertainty = span = None
        if a.clocked and b.clocked:
            r = clocked.ratio(b.clocked, a.clocked)
            time, span = r.value, (r.low, r.high)
        elif a.time_stated and b.time_stated:
            time = b.time / a.time
            uncertainty = sampling.stated(time * sqrt(1 / a.samples + 1 / b.samples))
        found.append(Step(work, time, uncertainty or 0.0, span))
    return found
