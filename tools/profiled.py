"""A profiled run read and set beside the theory: gprof's report of it into a Summary, built once and whole (its
rows, the hook's share, the work counted inside each function, the heat maps, the control experiment), and, where
asked, judged (judged.py). The modules that it calls each do one part; the Summary is theirs to read."""

import control
import gprofread
import heat
import judged
import linecounts
import programs
import sampling
import theory
from i18n import _
from summary import Hook, Row, Run, Summary, hooked_calls


def summarise(run: Run, judge: bool = True) -> Summary:
    """The run's profile beside the theory. With judge, every call count that
    disagrees with the theory is a mismatch."""
    flat = {entry.name: entry for entry in gprofread.flat_profile(run.report)}
    # The hook's symbols, which gprof shows only where they are named.
    flat.update({entry.name: entry for entry in gprofread.flat_profile(run.hook_report)
                 if entry.name in gprofread.HOOK_SYMBOLS})
    graph = gprofread.call_graph(run.report)
    period = gprofread.sample_period(run.report)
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
    found = Summary(run, rows, hook, period, sampled, own, others, changed=changed)
    if run.source and judge:  # the ordinary build's profile may lose functions that were called
        called = {programs.plain(name) for name, entry in graph.items() if entry.total_calls}
        found.unused = [name for name in programs.defined(run.source) if name not in called]
    if run.counts:
        lines = linecounts.line_counts(run.counts)
        found.work = heat.counted_work(found, lines)
        found.heat = heat.heat_maps(found, lines)
    if run.clocked or run.control_simulated or run.control_counts:
        if programs.controlled(run.program):
            found.control = control.build(programs.control_size(), run.clocked, run.control_simulated,
                                          run.control_counts, changed)
    found.work += heat.mispredicted_work(found)
    if judge:
        wrong = judged.wrong_results(run)
        found.wrong = wrong
        found.wrong_methods = {w.method for w in run.wrong_sorts}
        found.mismatches = judged.disagreements(found, graph, wrong)
    return found
