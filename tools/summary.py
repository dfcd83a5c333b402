"""One run of a program read once: its transcript, its times, gprof's report
of its profile, and that profile set beside the theory. Every rendering of the
demo (markdown, chart, call graph, page) draws on a Summary."""

from dataclasses import dataclass, field
from math import sqrt

import gprofread
import linecounts
import theory
import work
from i18n import _, decimal, percent, plain

# Where no sample shows the counting hook, it explains the time that the
# profile cannot see only where the counted calls, at a plausible cost each,
# add up to it (a build that runs the hook outside the profiled text).
HOOK_NS_PER_CALL_MAX = 50.0

# A time from n samples is uncertain by about the square root of n. Below 25
# samples that is more than a fifth of it: a figure per call or per comparison
# from so few is noise shown as precision, and the report says so instead.
MIN_SAMPLES = 25

# Time spread over a run draws samples like a Poisson process: a function that
# took three sampling periods in all draws none with a chance of e^-3, about
# 5 %. So "no sample" means, with 95 % confidence, less than three periods.
NO_SAMPLE_PERIODS = 3


def seconds(value: float) -> str:
    """Seconds as the report prints them: 0.47 s."""
    return f"{decimal(value)} s"


def no_sample(period: float) -> str:
    """The one wording for a function that drew no sample."""
    return _("no sample (< {bound})").format(bound=seconds(NO_SAMPLE_PERIODS * period))


def ns(seconds: float, count: int) -> str:
    """seconds / count in nanoseconds: two significant digits, no more than the samples carry."""
    value = seconds / count * 1e9
    return decimal(value, 2 if value < 1 else 1 if value < 10 else 0)


def uncertainty(seconds: float, samples: int) -> float:
    """A time from n samples is uncertain by about the square root of n samples."""
    return sqrt(samples) * seconds / samples if samples else 0.0


def too_few(samples: int) -> str:
    return _("too few samples ({samples})").format(samples=samples)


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

    @property
    def seconds(self) -> float:
        """Its CPU time, or its wall time where the system does not tell the CPU time."""
        return self.wall_seconds if self.cpu_seconds is None else self.cpu_seconds


@dataclass
class Work:
    """One kind of work inside a function: counted in the counting build, beside the theory."""
    function: str
    unit: str  # work.COMPARISONS, work.EXCHANGES, ...
    counted: int
    expected: int | None  # None where no theory fixes it
    form: str  # how the theory gets it
    per_unit: str  # the function's own time per unit, where the samples are enough

    @property
    def agrees(self) -> bool:
        return self.expected is None or self.counted == self.expected


@dataclass
class HeatLine:
    """A source line of a function with its execution count and its sampled time."""
    number: int
    text: str
    count: int | None  # None where the line has no code of its own
    seconds: float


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
        return uncertainty(self.self_seconds, self.samples)

    @property
    def enough_samples(self) -> bool:
        return self.samples >= MIN_SAMPLES

    @property
    def per_unit(self) -> str:
        """The function's own time per unit of the work that the theory fixes."""
        e = self.expected
        if not (e.work and e.unit in ("comparison", "call")):
            return ""
        if not self.enough_samples:
            return too_few(self.samples)
        if e.unit == "call":
            return _("own time {ns} ns per call").format(ns=ns(self.self_seconds, e.work))
        return _("{ns} ns per comparison").format(ns=ns(self.self_seconds, e.work))


@dataclass
class Hook:
    """The counting hook: the profiler's code that runs on every entry of a
    profiled function and counts the call."""
    symbols: list[str]  # its symbols that drew samples
    seconds: float
    samples: int
    calls: int  # the counted calls of the program's functions: the hook ran on each
    share: float  # of the run's CPU time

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
        if not self.samples:
            return ""
        if self.samples < MIN_SAMPLES:
            return too_few(self.samples)
        return _("{ns} ns per call").format(ns=ns(self.seconds, self.calls))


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

    @property
    def program(self) -> str:
        return self.run.program

    @property
    def samples(self) -> int:
        return round(self.sampled_seconds / self.sample_period)

    @property
    def counted_calls(self) -> int:
        return sum(row.total_calls for row in self.rows)

    @property
    def run_seconds(self) -> float:
        return self.run.seconds

    @property
    def share_label(self) -> str:
        return _("share of the run's time") if self.run.cpu_seconds is None else _("share of CPU time")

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
        return 2 * sqrt(max(self.samples, 1)) * self.sample_period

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
        """seconds as a share of the run's CPU time (of its wall time where the CPU time is not known)."""
        return seconds / self.run_seconds if self.run_seconds > 0 else 0.0

    def row(self, name: str) -> Row | None:
        return next((row for row in self.rows if row.name == name), None)


def summarise(run: Run, judge: bool = True) -> Summary:
    """The run's profile beside the theory. With judge, every call count that
    disagrees with the theory is a mismatch."""
    flat = {entry.name: entry for entry in gprofread.flat_profile(run.report)}
    # The hook's symbols, which gprof shows only where they are named.
    flat.update({entry.name: entry for entry in gprofread.flat_profile(run.hook_report)
                 if entry.name in gprofread.HOOK_SYMBOLS})
    graph = gprofread.call_graph(run.report)
    period = gprofread.sample_period(run.report)
    expected = theory.PROGRAMS[run.program]()
    whole = run.seconds
    share = (lambda seconds: seconds / whole) if whole > 0 else (lambda seconds: 0.0)
    rows = []
    for e in expected:
        entry, counted = flat.get(e.name), graph.get(e.name)
        seconds = entry.self_seconds if entry else 0.0
        rows.append(Row(e, counted.called if counted else "", counted.total_calls if counted else 0,
                        dict(counted.callers) if counted else {}, seconds, round(seconds / period),
                        share(seconds)))
    rows.sort(key=lambda row: row.self_seconds, reverse=True)
    names = {e.name for e in expected} | {"main"}
    hooked = [entry for name, entry in flat.items() if name in gprofread.HOOK_SYMBOLS and entry.self_seconds > 0]
    hook_seconds = sum(entry.self_seconds for entry in hooked)
    hook = Hook([entry.name for entry in hooked], hook_seconds, round(hook_seconds / period),
                sum(row.total_calls for row in rows), share(hook_seconds))
    sampled = sum(entry.self_seconds for entry in flat.values())
    own = sum(entry.self_seconds for name, entry in flat.items() if name in names)
    others = [(name, entry.self_seconds) for name, entry in flat.items()
              if name not in names and name not in gprofread.HOOK_SYMBOLS and entry.self_seconds > 0]
    summary = Summary(run, rows, hook, period, sampled, own, others)
    if run.counts:
        lines = linecounts.line_counts(run.counts)
        summary.work = counted_work(summary, lines)
        summary.heat = heat_maps(summary, lines)
    if judge:
        summary.mismatches = mismatches(summary, graph) + [
            _("{function}: {counted} {unit} counted, the theory {expected}").format(
                function=w.function, counted=w.counted, unit=_(w.unit), expected=w.expected) for w in summary.work
            if not w.agrees]
    return summary


def counted_work(s: Summary, lines: dict[int, linecounts.Line]) -> list[Work]:
    """The counted work of each function beside what the theory fixes, with the time per unit."""
    counted = linecounts.counted_work(lines, s.program)
    expected = work.PROGRAMS[s.program]()
    result = []
    for name, units in counted.items():
        row = s.row(name)
        for unit, value in units.items():
            theory_value = expected.get(name, {}).get(unit)
            per_unit = ""
            if row and value and unit in (work.COMPARISONS, work.EXCHANGES, work.CALLS):
                per_unit = f"{ns(row.self_seconds, value)} ns" if row.enough_samples else too_few(row.samples)
            result.append(Work(name, unit, value, theory_value, work.FORMS[name][unit], per_unit))
    return result


def heat_maps(s: Summary, lines: dict[int, linecounts.Line]) -> dict[str, list[HeatLine]]:
    """Each counted function's source lines, with their counts and the seconds that gprof's
    profile by line puts on them."""
    seconds = gprofread.line_profile(s.run.line_report)
    return {name: [HeatLine(line.number, line.text, line.count, seconds.get((name, line.number), 0.0))
                   for line in linecounts.function_lines(lines, name)]
            for name in linecounts.RULES[s.program]}


def mismatches(summary: Summary, graph: dict) -> list[str]:
    found = []
    expected = {row.name for row in summary.rows}
    # main is counted where the C runtime that calls it is profiled too (a static link)
    counted = {name for name, entry in graph.items() if entry.called} - {"main"}
    for name in sorted(counted - expected):
        found.append(_("{name} is call-counted in the profile, but it is no function of the program").format(
            name=name))
    for row in summary.rows:
        e = row.expected
        if not row.called:
            found.append(_("{name} has no call count in the profile").format(name=row.name))
            continue
        if row.called != e.called:
            found.append(_("{name}: the profile counts {called} calls ({total} in all), the theory {expected} "
                           "({expected_total} in all)").format(name=row.name, called=row.called,
                                                               total=row.total_calls, expected=e.called,
                                                               expected_total=e.total_calls))
        if row.callers.get("main") != e.from_main:
            found.append(_("{name}: {calls} calls from main in the profile, the theory {expected}").format(
                name=row.name, calls=row.callers.get("main"), expected=e.from_main))
    return found


@dataclass
class Change:
    """A function whose calls an ordinary build counts otherwise than the theory."""
    row: Row  # in the ordinary build's profile
    what: str  # what the profile shows


def ordinary_changes(ordinary: Summary) -> list[Change]:
    changes = []
    for row in ordinary.rows:
        e = row.expected
        if not row.called:
            changes.append(Change(row, _("gone from the profile: no calls counted")))
        elif row.total_calls != e.total_calls:
            changes.append(Change(row, _("{called} calls ({total} in all) instead of {expected} ({expected_total})")
                                  .format(called=theory.spaced_calls(row.called),
                                          total=theory.spaced(row.total_calls),
                                          expected=theory.spaced_calls(e.called),
                                          expected_total=theory.spaced(e.total_calls))))
    return changes


def account(summary: Summary) -> list[str]:
    """The time account of the run in sentences: what was measured, what the
    profile sampled and where, and how much of the run it accounts for."""
    s, run = summary, summary.run
    noise = sqrt(max(s.samples, 1))
    lines = []
    if run.cpu_seconds is None:
        lines.append(_("Wall time {wall}; CPU time not measured here: the wall time stands in for it.").format(
            wall=seconds(run.wall_seconds)))
        measured = _("the run's time")
    else:
        wall = _("Wall time {wall}; CPU time {cpu} (the program's own user and system time).").format(
            wall=seconds(run.wall_seconds), cpu=seconds(run.cpu_seconds))
        if run.wall_seconds > 1.2 * run.cpu_seconds + 0.05:
            wall += " " + _("The wall time is longer because the machine was busy with other work while the "
                            "program waited; the profile samples CPU time only, so its figures do not depend on that.")
        lines.append(wall)
        measured = _("the CPU time")
    where = [_("{seconds} in the program's functions").format(seconds=seconds(s.program_seconds))]
    if s.hook.samples:
        where.append(_("{seconds} in {hook}").format(seconds=seconds(s.hook.seconds), hook=s.hook.label))
    if s.others:
        where.append(_("{seconds} elsewhere ({symbols})").format(
            seconds=seconds(s.others_seconds),
            symbols=", ".join(f"{name} {seconds(value)}" for name, value in s.others)))
    lines.append(_("The profile sampled {sampled}: {samples} samples of {period}, uncertain by about ±{noise} "
                   "samples (the square root of their number); {where}.").format(
        sampled=seconds(s.sampled_seconds), samples=s.samples, period=f"{plain(s.sample_period)} s",
        noise=f"{noise:.0f}", where=", ".join(where)))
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
                ns=decimal(per_call, 1), calls=theory.spaced(s.counted_calls)))
        else:
            lines.append(unseen + _(": start-up, the writing of gmon.out, and code outside the sampled program "
                                    "text."))
    if s.hook.samples:
        ran = _("{hook} ran on each of the {calls} counted calls: {seconds}, {share} of {measured}").format(
            hook=s.hook.label, calls=theory.spaced(s.hook.calls), seconds=seconds(s.hook.seconds),
            share=percent(s.hook.share), measured=measured)
        lines.append(ran[0].upper() + ran[1:] + (f", {s.hook.per_call}." if s.hook.per_call else "."))
    if run.note:
        lines.append(run.note)
    return lines
