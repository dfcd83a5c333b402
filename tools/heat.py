"""What a run's counts and samples are charged to: each function's counted work beside the theory's (and the
branch simulator's mispredictions of each sorting method), and each method's source lines with their counts and
the samples that gprof's profile by line puts on them, the heat maps. profiled.py calls it as it reads a run."""

import counts
import gprofread
import linecounts
import programs
import sampling
import theory
from formats import ns
from i18n import _
from summary import HeatLine, Summary, Work, too_few


def counted_work(s: Summary, lines: dict[int, linecounts.Line]) -> list[Work]:
    """The counted work of each function beside what the theory fixes. The own time per call of the
    recursion, whose one count is its calls; the sorting methods' costs per unit come from the model."""
    counted: dict[str, dict[str, int]] = {}
    for name, rules in programs.PROGRAMS[s.program].RULES.items():
        work, missing = linecounts.function_work(lines, name, rules,
                                                 lenient=not programs.strict(s.program, name, s.changed))
        if work:
            counted[name] = work
        if missing:
            s.uncounted[name] = missing
    expected, forms = theory.WORK[s.program](), theory.forms()
    result = []
    for name, units in counted.items():
        row = s.row(name)
        for unit, value in units.items():
            theory_value = expected.get(name, {}).get(unit)
            per_unit = ""
            if row and value and unit == counts.CALLS and not row.expected.sorting:
                per_unit = f"{ns(row.self_seconds, value)} ns" if row.enough_samples else too_few(row.samples)
            result.append(Work(name, unit, value, theory_value, forms.get(name, {}).get(unit, ""), per_unit))
    return result


def mispredicted_work(s: Summary) -> list[Work]:
    """The branch simulator's mispredictions of each sorting method, as work beside the rest."""
    if s.run.simulated is None or not s.work:  # the simulator runs the program that sorts
        return []
    return [Work(name, counts.MISPREDICTED, s.mispredicted(name), None, _(theory.SIMULATED_BRANCHES), "")
            for name in programs.methods(s.program)]


def heat_maps(s: Summary, lines: dict[int, linecounts.Line]) -> dict[str, list[HeatLine]]:
    """Each counted function's source lines, with their counts (each line's own, from the unoptimised
    counting build) and the time that gprof's profile by line of the profiled build puts on them.

    A histogram bin holds a few bytes of code, and gprof shares its samples among the lines whose code lies
    in it. Where a line that never ran gets samples so, they are the code's that ran beside it: with the
    profiled program's line table, they go to the line whose code ends where the never-run line's begins (or
    else to the one after it), and the heat map says so; without the table, or where neither ran, they stay
    on the never-run line, marked as code it shares with lines that ran (the optimiser may give one instruction
    that serves several lines to one of them). A line that ran but has no code of its own in the profiled build
    was merged into another line by the optimiser, and is marked so."""
    table = s.run.line_table
    heat = {}
    rules = programs.PROGRAMS[s.program].RULES
    # an added function once: under its entry's name where it has one
    added = [row.name for row in s.rows if row.expected.added and programs.plain(row.name) not in rules]
    for name in [*rules, *added]:
        try:
            body = linecounts.function_lines(lines, programs.plain(name))
        except ValueError:
            if name in s.changed or name in added:
                continue  # gone from the source, or laid out otherwise than at the margin
            raise
        # a line without a count of its own (a brace, whose code the counting build gives to the line that opens
        # the function) may well have run in the profiled build; only a count of 0 says that a line never ran
        never = {line.number for line in body if line.count == 0}
        ran = {line.number for line in body} - never
        seconds: dict[int, float] = {}
        given: dict[int, list[int]] = {}
        for function, number, address, value in gprofread.line_samples(s.run.line_report):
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
                               sampling.count(seconds.get(line.number, 0.0), s.sample_period),
                               table.merged_into(line.number) if table and line.count else None,
                               not (table and line.count and not table.has_code(line.number)),
                               tuple(sorted(set(given.get(line.number, [])))),
                               s.run.simulated.by_line.get((name, line.number)) if s.run.simulated else None)
                      for line in body]
    return heat
