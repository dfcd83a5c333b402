"""One run of a program read once: its transcript, its times, gprof's report
of its profile, and that profile set beside the theory. Every rendering of the
demo (markdown, chart, call graph, page) draws on a Summary."""

from dataclasses import dataclass, field
from math import sqrt

import addresses
import branches
import clocked
import control
import counts
import formats
import gprofread
import heat
import judged
import linecounts
import programs
import results
import sampling
import theory
from clocked import Clocked
from control import Control
from formats import decimal, duration, ns, percent, plain, ratio, seconds, spaced, times, times_range
from heat import HeatLine, Work, too_few
from i18n import _
from programs import seqshow, sortshow

# Where no sample shows the counting hook, it explains the time that the
# profile cannot see only where the counted calls, at a plausible cost each,
# add up to it (a build that runs the hook outside the profiled text).
HOOK_NS_PER_CALL_MAX = 50.0

# A time from n samples is stated within the uncertainty of sampling.py's one
# convention, two standard deviations of sqrt(n) samples. Below 25 samples that
# is more than two fifths of the time: a figure per call from so few is noise
# shown as precision, and the report says so instead.
MIN_SAMPLES = 25

# A time on a source line, or a method's that few samples catch (quicksort's),
# is stated only where it is larger than its uncertainty, 2·sqrt(n) samples:
# from 5 samples on. Fewer are "too few".
MIN_LINE_SAMPLES = 5

# Time spread over a run draws samples like a Poisson process: a function that
# took three sampling periods in all draws none with a chance of e^-3, about
# 5 %. So "no sample" means, with 95 % confidence, less than three periods.
NO_SAMPLE_PERIODS = 3


def no_sample(period: float) -> str:
    """The one wording for a function that drew no sample."""
    return _("no sample (< {bound})").format(bound=seconds(NO_SAMPLE_PERIODS * period))


def differ(a: "Row", b: "Row") -> bool:
    """Whether two sampled times differ by more than their uncertainty: two standard deviations of the
    difference, the square root of the sum of their variances."""
    return abs(a.self_seconds - b.self_seconds) > sqrt(a.seconds_uncertainty ** 2 + b.seconds_uncertainty ** 2)


@dataclass
class Machine:
    """What the rest of the machine did while a run went on, from /proc/stat: the processor time that other
    work took, and that the hypervisor took from this virtual machine (steal time)."""
    processors: int
    others_seconds: float
    steal_seconds: float


@dataclass
class Run:
    program: str
    transcript: str
    wall_seconds: float
    cpu_seconds: float | None  # the child's user and system time, where the system tells it
    report: str  # gprof -b
    note: str = ""  # what the report had to mend in the profile before gprof read it
    hook_report: str = ""  # gprof's flat profile of the counting hook's symbols, named (gprofread.hook_options)
    line_report: str = ""  # gprof's flat profile by source line (gprof -b -l -p)
    counts: str = ""  # the counting build's line counts, as gcov -t prints them; "" where not counted
    machine: Machine | None = None  # where /proc/stat tells it
    simulated: branches.Simulated | None = None  # the branch simulator's counts, where valgrind ran it
    counter_mispredicted: int | None = None  # the processor's own count of the run, where perf could read it
    counters_tried: bool = False  # whether perf was asked at all
    line_table: addresses.LineTable | None = None  # the profiled program's, where objdump read it
    next_functions: dict[str, str] = field(default_factory=dict)  # each function's neighbour in memory
    source: str = ""  # the program's main.cpp as built; "" where not given, and the textbook's is assumed
    # the timing driver's cases of this program's functions (clocked.case), clocked without the profiler
    clocked: dict[str, Clocked] = field(default_factory=dict)
    # the control experiment's runs, by input: the branch simulator's counts and the counting build's line counts
    control_simulated: dict[str, branches.Simulated] = field(default_factory=dict)
    control_counts: dict[str, str] = field(default_factory=dict)
    # how far each function's clocked time moved measurably with its code placed otherwise in memory, as a share of
    # its time: +0.12 for 12 % more; {} where it moved none measurably, None where that was not measured
    layout: dict[str, float] | None = None
    growth: dict[int, tuple[str, str]] = field(default_factory=dict)  # the driver's sizes: gprof -b, line counts
    # the sorts whose result was not their input in order, as the drivers found them at every size and filling
    wrong_sorts: list[results.Wrong] = field(default_factory=list)

    @property
    def seconds(self) -> float:
        """Its CPU time, or its wall time where the system does not tell the CPU time."""
        return self.wall_seconds if self.cpu_seconds is None else self.cpu_seconds


@dataclass
class Row:
    expected: theory.Expected
    called: str  # as gprof prints it; "" where the profile counted no calls
    total_calls: int
    callers: dict[str, int]
    self_seconds: float
    samples: int
    share: float  # of the run's CPU time

    @property
    def name(self) -> str:
        return self.expected.name

    @property
    def seconds_uncertainty(self) -> float:
        return sampling.uncertainty(self.self_seconds, self.samples)

    @property
    def enough_samples(self) -> bool:
        return self.samples >= MIN_SAMPLES

    @property
    def per_unit(self) -> str:
        """The own time per call of a function whose one unit of work is its calls (the recursion): the whole
        time divided by the one count that makes it. A sorting method's cost per comparison or per mispredicted
        branch comes from the cost model instead, never from dividing its whole time by each count in turn."""
        own = self.own_per_call
        return own if not own or not self.enough_samples else _("own time {ns} ns per call").format(
            ns=ns(self.self_seconds, self.expected.work))

    @property
    def own_per_call(self) -> str:
        """The same in brief, under a heading that says what it is: 0.75 ns."""
        e = self.expected
        if not (e.work and e.unit == "call" and not e.sorting):
            return ""
        return f"{ns(self.self_seconds, e.work)} ns" if self.enough_samples else too_few(self.samples)


@dataclass
class Hook:
    """The counting hook: the profiler's code that runs on every entry of a
    profiled function and counts the call."""
    symbols: list[str]  # its symbols that drew samples
    seconds: float
    samples: int
    calls: int  # the calls of the program's functions, main's own included: the hook ran on each
    share: float  # of the samples

    @property
    def name(self) -> str:
        glibc = not self.symbols or any(s in ("mcount", "_mcount", "__mcount", "__mcount_internal")
                                        for s in self.symbols)
        return "mcount" if glibc else "_mcount_private"

    @property
    def label(self) -> str:
        return _("the counting hook ({name})").format(name=self.name)

    @property
    def per_call(self) -> str:
        """The samples that the profile puts on the hook, per run of it: what it is charged with."""
        brief = self.charged
        return brief if not brief or self.samples < MIN_SAMPLES else _("{ns} ns per call").format(
            ns=ns(self.seconds, self.calls))

    @property
    def charged(self) -> str:
        """The same in brief, under a heading that says what it is: 8.5 ns."""
        if not self.samples:
            return ""
        return f"{ns(self.seconds, self.calls)} ns" if self.samples >= MIN_SAMPLES else too_few(self.samples)


@dataclass
class Marginal:
    """What the counting hook adds to the run: this profiled run's CPU time less the clocked time of the same
    functions built without it (the medians of repeated calls, added up), set against how much the same code's
    time moved in this run where it lay elsewhere in memory (layout, a share of the time; None where that was not
    measured)."""
    with_hook: float
    without: float
    calls: int
    layout: float | None = None

    @property
    def seconds(self) -> float:
        return self.with_hook - self.without

    @property
    def measurable(self) -> bool:
        """More than the placement of the same code moved its time, and more than a twentieth of a second."""
        return self.layout is not None and self.seconds > self.layout * self.without and self.seconds >= 0.05

    @property
    def ns_per_call(self) -> float:
        return self.seconds / self.calls * 1e9 if self.calls else 0.0


@dataclass
class Summary:
    run: Run
    rows: list[Row]
    hook: Hook
    sample_period: float
    sampled_seconds: float  # all that the profile attributes to some symbol, the hook's included
    program_seconds: float  # of that, to the program's own functions
    others: list[tuple[str, float]]  # other symbols that got samples, with their seconds
    mismatches: list[str] = field(default_factory=list)
    work: list[Work] = field(default_factory=list)  # empty where the run was not counted
    heat: dict[str, list[HeatLine]] = field(default_factory=dict)  # each method's source lines
    control: Control | None = None  # the control experiment, where any of it ran (sortshow)
    changed: set[str] = field(default_factory=set)  # functions whose code is not the textbook's
    wrong: list[str] = field(default_factory=list)  # what the code computed wrong: the run's first finding
    wrong_methods: set[str] = field(default_factory=set)  # the methods whose sort is wrong (results.py)
    uncounted: dict[str, list[str]] = field(default_factory=dict)  # a changed function's counts no line gives
    unused: list[str] = field(default_factory=list)  # functions the source defines and the run never called
    growth: list = field(default_factory=list)  # each function's growth over the sizes (growth.Growth), where run

    @property
    def program(self) -> str:
        return self.run.program

    @property
    def samples(self) -> int:
        return sampling.count(self.sampled_seconds, self.sample_period)

    @property
    def counted_calls(self) -> int:
        return judged.hooked_calls(self.rows)

    @property
    def run_seconds(self) -> float:
        return self.run.seconds

    @property
    def share_label(self) -> str:
        return _("share of the samples")

    @property
    def others_seconds(self) -> float:
        return sum(seconds for _, seconds in self.others)

    @property
    def unseen_seconds(self) -> float:
        """Time of the run that the profile attributes to no symbol; negative
        where the samples add up to more than the measured time."""
        return self.run_seconds - self.sampled_seconds

    @property
    def uncertainty_seconds(self) -> float:
        """Two standard deviations of the sampled time."""
        return sampling.sample_uncertainty(max(self.samples, 1)) * self.sample_period

    @property
    def hook_ns_per_call(self) -> float | None:
        """Where the profile shows no hook: the unseen time per counted call,
        where the counting hook explains it."""
        if self.hook.samples or self.counted_calls == 0 or self.unseen_seconds <= self.uncertainty_seconds:
            return None
        per_call = self.unseen_seconds / self.counted_calls * 1e9
        return per_call if per_call <= HOOK_NS_PER_CALL_MAX else None

    @property
    def hook_unseen(self) -> str:
        """Where the hook runs outside the profiled text: what stands for its time."""
        return _("outside the profiled text") if self.hook_ns_per_call is not None else ""

    def hook_time(self, seconds: str) -> str:
        """The hook's time as a rendering prints it: seconds, no sample, or outside the profile."""
        return seconds if self.hook.samples else self.hook_unseen or no_sample(self.sample_period)

    def share(self, seconds: float) -> float:
        """seconds as a share of all that the profile sampled: the shares add up to 100 %."""
        return seconds / self.sampled_seconds if self.sampled_seconds > 0 else 0.0

    def row(self, name: str) -> Row | None:
        """A function's row, by its name as gprof gives it or without the parameters of a C++ function's."""
        return next((row for row in self.rows if name in (row.name, programs.plain(row.name))), None)

    @property
    def marginal(self) -> Marginal | None:
        """What the hook adds to the CPU time, where the program's functions were clocked without it: those that
        do its work (not the filling of sortshow's array, a ten-thousandth of its time)."""
        working = [row.name for row in self.rows if row.name != sortshow.FILLING and not row.expected.added]
        times = [self.clocked(name) for name in working]
        if self.run.cpu_seconds is None or not times or None in times:
            return None
        layout = None if self.run.layout is None else max((abs(share) for share in self.run.layout.values()),
                                                          default=0.0)
        return Marginal(self.run.cpu_seconds, sum(c.seconds for c in times), self.counted_calls, layout)

    def mispredicted(self, name: str) -> int | None:
        """The branch simulator's mispredictions in a function, where it ran."""
        return None if self.run.simulated is None else self.run.simulated.mispredicted.get(name, 0)

    def comparisons(self, name: str) -> int | None:
        """A sorting method's comparisons: counted where the counting build ran, else the theory's where it
        fixes them: the textbook's code's, never changed code's."""
        counted = next((w.counted for w in self.work if w.function == name and w.unit == counts.COMPARISONS), None)
        if counted is not None or name in self.changed or "main" in self.changed:
            return counted
        row = self.row(name)
        return row.expected.work if row and row.expected.unit == "comparison" else None

    def clocked(self, function: str, size: int | None = None) -> Clocked | None:
        """A function's time clocked without the profiler at a size (by default the program's own), on its own
        data where it sorts."""
        size = programs.size(self.program) if size is None else size
        function = programs.plain(function)
        data = "program" if function in programs.methods("sortshow") else ""
        return self.run.clocked.get(clocked.case(function, size, data))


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
                judged.hooked_calls(rows), share(hook_seconds))
    own = sum(entry.self_seconds for name, entry in flat.items() if name in names)
    others = [(name, entry.self_seconds) for name, entry in flat.items()
              if name not in names and name not in gprofread.HOOK_SYMBOLS and entry.self_seconds > 0]
    summary = Summary(run, rows, hook, period, sampled, own, others, changed=changed)
    if run.source and judge:  # the ordinary build's profile may lose functions that were called
        called = {programs.plain(name) for name, entry in graph.items() if entry.total_calls}
        summary.unused = [name for name in programs.defined(run.source) if name not in called]
    if run.counts:
        lines = linecounts.line_counts(run.counts)
        summary.work = heat.counted_work(summary, lines)
        summary.heat = heat.heat_maps(summary, lines)
    if run.clocked or run.control_simulated or run.control_counts:
        if run.program == "sortshow":
            summary.control = control.build(programs.control_size(), run.clocked, run.control_simulated,
                                            run.control_counts, changed)
    summary.work += heat.mispredicted_work(summary)
    if judge:
        # what the textbook's code computes wrong is a fault of the build too; what changed code does, its own
        wrong = judged.wrong_results(run)
        summary.wrong = wrong
        summary.wrong_methods = {w.method for w in run.wrong_sorts}
        summary.mismatches = judged.mismatches(summary, graph) + ([] if changed else wrong) + [
            _("{function}: {counted} {unit} counted, the theory {expected}").format(
                function=w.function, counted=w.counted, unit=_(w.unit), expected=w.expected) for w in summary.work
            if not w.agrees and w.function not in changed and "main" not in changed]
    return summary


# Wall time beyond CPU time is stated only beyond this: the run's own start and
# its waits for the disk take a little.
WALL_GAP_LEAST = 0.05


def wall_and_cpu(run: Run) -> str:
    """Wall time against CPU time, and what the machine measured of the difference: never a guess at a cause."""
    if run.cpu_seconds is None:
        return _("Wall time {wall}; CPU time not measured here: the wall time stands in for it.").format(
            wall=seconds(run.wall_seconds))
    text = _("Wall time {wall}; CPU time {cpu} (the program's own user and system time).").format(
        wall=seconds(run.wall_seconds), cpu=seconds(run.cpu_seconds))
    gap = run.wall_seconds - run.cpu_seconds
    if gap <= WALL_GAP_LEAST + 0.05 * run.cpu_seconds:
        return text
    text += " " + _("For {gap} of the wall time the program did not run on a processor.").format(gap=seconds(gap))
    if run.machine:
        text += " " + _("Meanwhile the machine's other work took {others} of processor time on its {processors} "
                        "processors, and the hypervisor {steal} (steal time); both from /proc/stat.").format(
            others=seconds(run.machine.others_seconds), processors=run.machine.processors,
            steal=seconds(run.machine.steal_seconds))
    return text + " " + _("The profile samples CPU time only: its figures do not depend on the wall time.")


# Code that runs once, at start or at exit: samples on it in a long run are the
# next function's, where the histogram's bins do not begin where functions do.
START_AND_EXIT = ("frame_dummy", "_init", "_start", "register_tm_clones", "deregister_tm_clones",
                  "__do_global_dtors_aux", "_fini")


def artefacts(s: Summary) -> list[str]:
    """The samples on other symbols that belong to the program's function after them in memory."""
    names = {row.name for row in s.rows} | {"main"}
    found = []
    for name, value in s.others:
        following = s.run.next_functions.get(name)
        if name in START_AND_EXIT and following in names:
            found.append(_("{symbol} is code that runs once, at start or at exit; its {seconds} are samples at the "
                           "start of {function}, which follows it in memory: in this build the histogram's bins do "
                           "not begin where the functions do, and gprof gives a bin that spans two functions to the "
                           "first.").format(symbol=name, seconds=seconds(value), function=following))
    return found


def hook_costs(s: Summary) -> str:
    """The counting hook's two costs: the samples that the profile puts on it, and what it adds to the run; ""
    where neither is known (no sample of it, no run without it)."""
    if not (s.hook.samples or s.marginal):
        return ""
    parts = [_("{hook} ran on each of the {calls} calls of the program's functions, main's own included.").format(
        hook=s.hook.label, calls=spaced(s.hook.calls))]
    parts[0] = parts[0][0].upper() + parts[0][1:]
    if s.hook.samples:
        parts.append(_("The profile puts {seconds} on it, {share} of the samples{per_call}: the time charged "
                       "to it.").format(seconds=seconds(s.hook.seconds), share=percent(s.hook.share),
                                        per_call=f", {s.hook.per_call}" if s.hook.per_call else ""))
    marginal = s.marginal
    if marginal:
        built = _("Built without it, the program's functions took {without} of CPU time (their clocked medians "
                  "added up), against {with_hook} for this profiled run").format(
            without=seconds(marginal.without), with_hook=seconds(marginal.with_hook))
        if marginal.measurable:
            parts.append(built + _(": the hook adds {seconds}, {ns} ns to each call.").format(
                seconds=seconds(marginal.seconds), ns=decimal(marginal.ns_per_call, 1)))
        elif s.run.layout:
            parts.append(built + _(": no measurable cost of the hook. The same code placed otherwise in memory (its "
                                   "functions and loops aligned to 64 bytes, or all of it 48 bytes further on) took "
                                   "{changes} in this run, clocked alike, and these two differ by "
                                   "{difference}.").format(
                changes=", ".join(f"{name} {formats.change(share)}" for name, share in s.run.layout.items()),
                difference=formats.change(marginal.seconds / marginal.without)))
        elif marginal.layout is not None:
            parts.append(built + _(": a difference of {difference}, no measurable cost of the hook. The same code "
                                   "placed otherwise in memory moved none of these times measurably in this "
                                   "run.").format(
                difference=formats.change(marginal.seconds / marginal.without)))
        else:
            parts.append(built + _(": a difference of {seconds}; where the code lies in memory moves a time too, "
                                   "and this run did not measure how far, so the difference is not the hook's "
                                   "measured cost.").format(seconds=seconds(marginal.seconds)))
    return " ".join(parts)


def account(summary: Summary) -> list[str]:
    """The time account of the run in sentences: what was measured, what the
    profile sampled and where, and how much of the run it accounts for."""
    s, run = summary, summary.run
    lines = [wall_and_cpu(run)]
    measured = _("the run's time") if run.cpu_seconds is None else _("the CPU time")
    where = [_("{seconds} in the program's functions").format(seconds=seconds(s.program_seconds))]
    if s.hook.samples:
        where.append(_("{seconds} in {hook}").format(seconds=seconds(s.hook.seconds), hook=s.hook.label))
    if s.others:
        where.append(_("{seconds} elsewhere ({symbols})").format(
            seconds=seconds(s.others_seconds),
            symbols=", ".join(f"{name} {seconds(value)}" for name, value in s.others)))
    lines.append(_("The profile sampled {sampled}: {samples} samples of {period}, uncertain by ±{noise} samples "
                   "(two standard deviations, about 95 %); {where}.").format(
        sampled=seconds(s.sampled_seconds), samples=s.samples, period=f"{plain(s.sample_period)} s",
        noise=f"{sampling.sample_uncertainty(max(s.samples, 1)):.0f}", where=", ".join(where)))
    lines += artefacts(s)
    gap, within = s.unseen_seconds, s.uncertainty_seconds
    if abs(gap) <= within:
        relation = (_("the samples add up to it") if abs(gap) < 0.005 else
                    _("the samples exceed it by {seconds}").format(seconds=seconds(-gap)) if gap < 0 else
                    _("{seconds} of it is in no sample").format(seconds=seconds(gap)))
        lines.append(_("The profile accounts for all of {measured}, {total}, within the sampling's uncertainty "
                       "(±{within}): {relation}, and both agree.").format(
            measured=measured, total=seconds(s.run_seconds), within=seconds(within), relation=relation))
    elif gap < 0:
        lines.append(_("The samples exceed {measured} by {seconds}, more than the sampling's uncertainty "
                       "(±{within}).").format(measured=measured, seconds=seconds(-gap), within=seconds(within)))
    else:
        unseen = _("The profile accounts for {share} of {measured}: {seconds} of it is in no sample").format(
            share=f"{100 * s.sampled_seconds / s.run_seconds:.0f} %", measured=measured, seconds=seconds(gap))
        per_call = s.hook_ns_per_call
        if per_call is not None:
            lines.append(unseen + _(", about {ns} ns for each of the {calls} counted calls. That is the counting hook "
                                    "(mcount), which this build runs in the C library, outside the sampled program "
                                    "text, so the profile cannot show it.").format(
                ns=decimal(per_call, 1), calls=spaced(s.counted_calls)))
        else:
            lines.append(unseen + _(": start-up, the writing of gmon.out, and code outside the sampled program "
                                    "text."))
    timings = [(row.name, s.clocked(row.name)) for row in s.rows if s.clocked(row.name)]
    if timings:
        lines.append(_("Clocked without the profiler (a driver of the tooling calls the same code on fresh copies "
                       "of its data, in the thread's CPU time): {timings}.").format(timings=", ".join(
                           _("{function} {time} a call (middle half {low} to {high}, {runs} calls)").format(
                               function=name, time=duration(c.seconds), low=duration(c.low), high=duration(c.high),
                               runs=c.runs) for name, c in timings)))
    if run.note:
        lines.append(run.note)
    return lines


def finding(s: Summary) -> list[str]:
    """What the sorting methods' times follow, as this run's control experiment shows it (control.py): the slowest
    method whose comparisons do not depend on the data, on sorted and reversed data against its own, and the
    verdict by the rule for a measurable difference; or what the experiment needs, where it did not run."""
    found = control.findings(s.control)
    if found:
        return found[:2]
    if s.run.simulated is None:
        return [_("What the methods' times follow is tried by a control experiment, which needs valgrind's branch "
                  "simulator: sudo apt-get install valgrind")]
    return [_("What the methods' times follow is tried by a control experiment, which needs the timing driver "
              "and the counting build; they did not run here.")]


def brief(s: Summary) -> list[str]:
    """The first screen's words on the times: how many calls each median is of, and in one sentence what the
    control experiment shows of the slowest method that compares whatever the data (finding, in full, is the
    control's section's)."""
    times = [c for c in (s.clocked(name) for name in programs.methods("sortshow")) if c]
    runs = _("Each time: the median of {least} to {most} calls (the thread's CPU time), in brackets the middle "
             "half.").format(
        least=min(c.runs for c in times), most=max(c.runs for c in times)) if times else ""
    found = control.brief(s.control)
    return [text for text in [runs, found] if text] or finding(s)[:1]


def clocked_against(s: Summary, messages: tuple[str, str], slow: tuple[str, str], fast: tuple[str, str]) -> list[str]:
    """The sentence that sets two functions clocked without the profiler against each other, each given as (its
    placeholder, its name), where both were clocked: their medians, and how many times as fast the faster was; the
    second message where the one expected to be slow was the faster (changed code, say)."""
    (slow_key, slow_name), (fast_key, fast_name) = slow, fast
    a, b = s.clocked(slow_name), s.clocked(fast_name)
    if not (a and b and a.seconds > 0 and b.seconds > 0):
        return []
    faster = a.seconds >= b.seconds
    r = clocked.ratio(a, b) if faster else clocked.ratio(b, a)
    return [messages[0 if faster else 1].format(**{slow_key: duration(a.seconds), fast_key: duration(b.seconds)},
                                                times=times(r.value), range=times_range(r.value, r.low, r.high))]


def takeaway(sort: Summary | None, seq: Summary | None) -> list[tuple[str, list[str]]]:
    """The demonstration's two lessons, each a title and sentences with this run's figures: a quadratic method
    against an n log n one, an exponential computation against a linear one."""
    lessons = []
    if sort and sort.row("bubblesort") and sort.row("quicksort"):
        n, work = programs.size("sortshow"), theory.sortshow_work()
        bubble, half = work["bubblesort"][counts.COMPARISONS], work["selectsort"][counts.COMPARISONS]
        quick = sort.comparisons("quicksort")
        if quick is None and not {"quicksort", "main"} & sort.changed:  # not counted here: the textbook's, exact
            quick = work["quicksort"][counts.COMPARISONS]
        if "bubblesort" in sort.changed and sort.comparisons("bubblesort") is None:
            bubble = None  # not counted: no figure of the textbook's stands in for it
            first = _("This run's {bubble} is changed from the textbook's, and its comparisons were not counted: the "
                      "lines that count them changed. The textbook's makes (n − 1)² = {textbook} for n = {n}.").format(
                bubble=programs.method_name("bubblesort"), textbook=spaced(work["bubblesort"][counts.COMPARISONS]),
                n=spaced(n))
        elif "bubblesort" in sort.changed:  # the run's own count, not the textbook's
            bubble = sort.comparisons("bubblesort")
            first = _("This run's {bubble}, changed from the textbook's, made {comparisons} comparisons for n = {n}: "
                      "the textbook's makes (n − 1)² = {textbook}, and n(n − 1)/2 = {half} is what a version that "
                      "leaves out the part already sorted makes.").format(
                bubble=programs.method_name("bubblesort"), comparisons=spaced(bubble), n=spaced(n),
                textbook=spaced(work["bubblesort"][counts.COMPARISONS]), half=spaced(half))
        else:
            first = _("This {bubble} never shortens its passes: each of its n − 1 = {passes} passes compares all "
                      "{passes} neighbouring pairs, (n − 1)² = {comparisons} comparisons for n = {n}, twice the "
                      "n(n − 1)/2 = {half} of the usual textbook version, which leaves out the part already "
                      "sorted.").format(bubble=programs.method_name("bubblesort"), passes=spaced(n - 1),
                                        comparisons=spaced(bubble), n=spaced(n), half=spaced(half))
        text = [first]
        if bubble and quick:  # both counted, or the textbook's
            text.append(_("The comparisons of {quick_name}: {quick}, beside n·log₂ n = {n_log_n} for n = {n}; {ratio} "
                          "times fewer than bubble sort's.").format(
                quick_name=programs.method_name("quicksort"), quick=spaced(quick), n_log_n=spaced(theory.n_log_n(n)),
                n=spaced(n), ratio=ratio(bubble / quick)))
        text += clocked_against(sort, (
            _("Clocked without the profiler on the program's own fillings (medians of repeated runs), bubble sort took "
              "{bubble} and quicksort {quick}: quicksort was {times} as fast ({range})."),
            _("Clocked without the profiler on the program's own fillings (medians of repeated runs), bubble sort took "
              "{bubble} and quicksort {quick}: bubble sort was {times} as fast ({range}).")),
            ("bubble", "bubblesort"), ("quick", "quicksort"))
        lessons.append((_("Quadratic against n log n"), text))
    if seq and seq.row("Fibonacci_rekurzivne"):
        k = programs.size("seqshow")
        calls, previous = theory.recursion(k)[counts.CALLS], theory.recursion(k - 1)[counts.CALLS]
        if seqshow.RECURSION in seq.changed:  # the run's own count, not the textbook's
            first = _("This run's recursion, changed from the textbook's, made {calls} calls for n = {n}: the "
                      "textbook's makes 2·F(n + 1) − 1 = {textbook}.").format(
                calls=spaced(seq.row(seqshow.RECURSION).total_calls), n=k, textbook=spaced(calls))
        else:
            first = _("Each call of the recursion for n > 1 makes the calls for n − 1 and n − 2, so its calls grow "
                      "as C(n) = C(n − 1) + C(n − 2) + 1 = 2·F(n + 1) − 1: about {growth} times as many with each "
                      "step of n, {calls} for n = {n} against {previous} for n = {before}.").format(
                growth=decimal(calls / previous, 3), calls=spaced(calls), n=k, previous=spaced(previous),
                before=k - 1)
        text = [first,
                _("The iteration makes {additions} additions in one call.").format(
                    additions=theory.seqshow_work(k)["Fibonacci_iteraci"][counts.ADDITIONS])]
        text += clocked_against(seq, (
            _("Clocked without the profiler (medians of repeated runs), the recursion took {recursion} and the "
              "iteration {iteration}: the iteration was {times} as fast ({range})."),
            _("Clocked without the profiler (medians of repeated runs), the recursion took {recursion} and the "
              "iteration {iteration}: the recursion was {times} as fast ({range}).")),
            ("recursion", "Fibonacci_rekurzivne"), ("iteration", "Fibonacci_iteraci"))
        lessons.append((_("Exponential against linear"), text))
    return lessons
