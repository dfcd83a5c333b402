"""What a run's counts and samples are charged to: each function's counted work beside the theory's (and the
branch simulator's mispredictions of each sorting method), and each method's source lines with their counts and
the samples that gprof's profile by line puts on them, the heat maps. profiled.py calls it as it reads a run."""

import counts
import programs
import sampling
import theory
from formats import ns
from i18n import _
from linecounts import Counted
from summary import HeatLine, Row, Run, Work, too_few


def counted_work(program: str, rows: list[Row], functions: dict[str, Counted]) -> list[Work]:
    """The counted work of each function beside what the theory fixes. The own time per call of the
    recursion, whose one count is its calls; the sorting methods' costs per unit come from the model."""
    expected, forms = theory.WORK[program](), theory.forms()
    by_name = {programs.plain(row.name): row for row in reversed(rows)}  # a name's first row, as summary.named
    result = []
    for name in programs.PROGRAMS[program].RULES:
        row = by_name.get(name)
        for unit, value in functions[name].work.items():
            theory_value = expected.get(name, {}).get(unit)
            per_unit = ""
            if row and value and unit == counts.CALLS and not row.expected.sorting:
                per_unit = f"{ns(row.self_seconds, value)} ns" if row.enough_samples else too_few(row.samples)
            result.append(Work(name, unit, value, theory_value, forms.get(name, {}).get(unit, ""), per_unit))
    return result


def mispredicted_work(run: Run, methods: tuple[str, ...]) -> list[Work]:
    """The branch simulator's mispredictions of each method (programs.methods), as work beside the rest."""
    if run.simulated is None:  # the simulator runs the program that sorts
        return []
    return [Work(name, counts.MISPREDICTED, run.simulated.mispredicted.get(name, 0), None,
                 _(theory.SIMULATED_BRANCHES), "") for name in methods]


def heat_maps(run: Run, functions: dict[str, Counted], added: list[str], samples: list[tuple[str, int, int, float]],
              period: float) -> dict[str, list[HeatLine]]:
    """Each counted function's source lines (the textbook's and the added ones, by their names in the profile),
    with their counts (each line's own, from the unoptimised counting build) and the time that gprof's profile by
    line of the profiled build puts on them (samples).

    A histogram bin holds a few bytes of code, and gprof shares its samples among the lines whose code lies
    in it. Where a line that never ran gets samples so, they are the code's that ran beside it: with the
    profiled program's line table, they go to the line whose code ends where the never-run line's begins (or
    else to the one after it), and the heat map says so; without the table, or where neither ran, they stay
    on the never-run line, marked as code it shares with lines that ran (the optimiser may give one instruction
    that serves several lines to one of them). A line that ran but has no code of its own in the profiled build
    was merged into another line by the optimiser, and is marked so."""
    table = run.line_table
    heat = {}
    for name in [*programs.PROGRAMS[run.program].RULES, *added]:
        body = functions[programs.plain(name)].lines
        if not body:
            continue  # gone from the source, or laid out otherwise than at the margin
        # a line without a count of its own (a brace, whose code the counting build gives to the line that opens
        # the function) may well have run in the profiled build; only a count of 0 says that a line never ran
        never = {line.number for line in body if line.count == 0}
        ran = {line.number for line in body} - never
        seconds: dict[int, float] = {}
        given: dict[int, list[int]] = {}
        for function, number, address, value in samples:
            if function != name:
                continue
            target = number
            if number in never:
                ahead = table.before(address) if table else None
                behind = table.after(address) if table else None
                target = ahead if ahead in ran else behind if behind in ran else number
                if target != number:
                    given.setdefault(target, []).append(number)
            seconds[target] = seconds.get(target, 0.0) + value
        heat[name] = [HeatLine(line.number, line.text, line.count, seconds.get(line.number, 0.0),
                               sampling.count(seconds.get(line.number, 0.0), period),
                               table.merged_into(line.number) if table and line.count else None,
                               not (table and line.count and not table.has_code(line.number)),
                               tuple(sorted(set(given.get(line.number, [])))),
                               run.simulated.by_line.get((name, line.number)) if run.simulated else None)
                      for line in body]
    return heat
