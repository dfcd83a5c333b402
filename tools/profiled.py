"""A profiled run read and set beside the theory: gprof's report of it into a Summary, built once and whole (its
rows, the hook's share, the work counted inside each function, the heat maps, the control experiment, the growth
over the driver's sizes), and, where asked, judged (judged.py). The modules that it calls each do one part, once,
with what the ones before them read; the Summary is theirs to read."""

import control
import gprofread
import growth
import heat
import judged
import linecounts
import programs
import sampling
import theory
from i18n import _
from summary import Hook, Row, Run, Summary, hooked_calls


def summarise(run: Run, judge: bool = True) -> Summary:
    """The run's profile beside the theory, each module it calls called once, in the order of this code. With
    judge, every call count that disagrees with the theory is a mismatch."""
    profile = gprofread.profile(run.report)
    flat = {entry.name: entry for entry in profile.flat}
    # The hook's symbols, which gprof shows only where they are named.
    flat.update({entry.name: entry for entry in gprofread.flat_profile(run.hook_report)
                 if entry.name in gprofread.HOOK_SYMBOLS})
    graph, period = profile.graph, profile.period
    line_samples = gprofread.line_samples(run.line_report) if run.counts else []
    # the growth driver's runs at the other sizes, each one's profile (and below, its line counts where counted)
    driver_profiles = {size: gprofread.profile(report) for size, (report, _counts) in run.growth.items()}
    expected = theory.EXPECTED[run.program]()
    changed = programs.changed(run.program, run.source) if run.source else set()
    for e in expected:
        if e.name in changed:  # its theory is the textbook's code's, for the same data
            e.theory = _("textbook: {theory}").format(theory=e.theory)
    if run.source:  # a function that a student added and main calls, beside the textbook's
        known = {e.name for e in expected} | {"main"}
        for name, entry in graph.items():
            if name not in known and entry.called and programs.defines(run.source, name):
                expected.append(theory.Expected(name=name, called=entry.called,
                                                from_main=dict(entry.callers).get("main", 0),
                                                theory=_("not in the textbook version"), added=True))
    unused = []
    if run.source and judge:  # the ordinary build's profile may lose functions that were called
        called = {programs.plain(name) for name, entry in graph.items() if entry.total_calls}
        unused = [name for name in programs.defined(run.source) if name not in called]
    sampled = sum(entry.self_seconds for entry in flat.values())
    share = (lambda seconds: seconds / sampled) if sampled > 0 else (lambda seconds: 0.0)
    rows = []
    for e in expected:
        entry, counted = flat.get(e.name), graph.get(e.name)
        seconds = entry.self_seconds if entry else 0.0
        rows.append(Row(e, counted.called if counted else "", counted.total_calls if counted else 0,
                        dict(counted.callers) if counted else {}, seconds, sampling.count(seconds, period),
                        share(seconds)))
    rows.sort(key=lambda row: row.self_seconds, reverse=True)
    names = {e.name for e in expected} | {"main"}
    hooked = [entry for name, entry in flat.items() if name in gprofread.HOOK_SYMBOLS and entry.self_seconds > 0]
    hook_seconds = sum(entry.self_seconds for entry in hooked)
    hook = Hook([entry.name for entry in hooked], hook_seconds, sampling.count(hook_seconds, period),
                hooked_calls(rows), share(hook_seconds))
    own = sum(entry.self_seconds for name, entry in flat.items() if name in names)
    others = [(name, entry.self_seconds) for name, entry in flat.items()
              if name not in names and name not in gprofread.HOOK_SYMBOLS and entry.self_seconds > 0]
    rules = programs.PROGRAMS[run.program].RULES
    # an added function once: under its name in the profile where the rules have none
    added = [row.name for row in rows if row.expected.added and programs.plain(row.name) not in rules]
    wanted = {**rules, **{programs.plain(name): {} for name in added}}
    methods = programs.methods(run.program)
    measured = programs.rules(run.program, methods)  # what the driver runs of the program
    lenient = programs.lenient(run.program, {*wanted, *measured}, changed)
    driver_counts = {size: linecounts.counted(counts, measured, lenient) if counts else None
                     for size, (_report, counts) in run.growth.items()}
    work, heat_lines, uncounted = [], {}, {}
    if run.counts:
        functions = linecounts.counted(run.counts, wanted, lenient)
        uncounted = {name: function.missing for name, function in functions.items() if function.missing}
        work = heat.counted_work(run.program, rows, functions)
        work += heat.mispredicted_work(run, methods) if work else []
        heat_lines = heat.heat_maps(run, functions, added, line_samples, period)
    control_found = None
    if (run.clocked or run.control_simulated or run.control_counts) and programs.controlled(run.program):
        control_found = control.build(programs.control_size(), run.clocked, run.control_simulated,
                                      run.control_counts, changed)
    driver_runs = {size: (driver_profiles[size], driver_counts[size]) for size in run.growth}
    grown = growth.growths(run, methods, driver_runs, rows, work, changed) if run.growth else []
    wrong = judged.wrong_results(run) if judge else []
    return Summary(run, rows, hook, period, sampled, own, others,
                   mismatches=judged.disagreements(rows, changed, work, graph, wrong, grown) if judge else [],
                   work=work, heat=heat_lines, control=control_found, changed=changed, wrong=wrong,
                   wrong_methods={w.method for w in run.wrong_sorts} if judge else set(),
                   uncounted=uncounted, unused=unused, growth=grown)
