"""One run of a program read once: its transcript, its times, gprof's report
of its profile, and that profile set beside the theory. Every rendering of the
demo (markdown, chart, call graph, page) draws on a Summary."""

from dataclasses import dataclass, field
from math import sqrt

import addresses
import branches
import counts
import grown
import programs
import results
import sampling
import theory
from clocked import Clocked
from control import Control
from formats import ns, seconds
from i18n import _


# Where no sample shows the counting hook, it explains the time that the
# profile cannot see only where the counted calls, at a plausible cost each,
# add up to it (a build that runs the hook outside the profiled text).
HOOK_NS_PER_CALL_MAX = 50.0


def no_sample(period: float) -> str:
    """The one wording for a function that drew no sample."""
    return _("no sample (< {bound})").format(bound=seconds(sampling.NO_SAMPLE_PERIODS * period))


def differ(a: "Row", b: "Row") -> bool:
    """Whether two sampled times differ by more than their uncertainty: two standard deviations of the
    difference, the square root of the sum of their variances."""
    return abs(a.self_seconds - b.self_seconds) > sqrt(a.seconds_uncertainty ** 2 + b.seconds_uncertainty ** 2)


def too_few(samples: int) -> str:
    return _("too few samples ({samples})").format(samples=samples)


@dataclass
class Work:
    """One kind of work inside a function: counted in the counting build (or by the branch simulator), beside
    the theory."""
    function: str
    unit: str  # counts.COMPARISONS, counts.EXCHANGES, ...
    counted: int
    expected: int | None  # None where no theory fixes it
    form: str  # how the theory gets it, in the page's language
    per_unit: str  # what one unit costs, where the cost model fixes it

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
    samples: int = 0
    merged_into: int | None = None  # the line whose code the profiled build merged this one's into, where known
    own_code: bool = True  # whether the profiled build has code of this line's own (known where its table was read)
    given_from: tuple[int, ...] = ()  # never-run lines whose bins' samples were given to this one
    mispredicted: int | None = None  # the branch simulator's count on this line, where it ran

    @property
    def never_ran(self) -> bool:
        return self.count == 0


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
        return self.samples >= sampling.MIN_SAMPLES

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


def named(rows: list[Row], name: str) -> Row | None:
    """A function's row, by its name as gprof gives it or without the parameters of a C++ function's."""
    return next((row for row in rows if name in (row.name, programs.plain(row.name))), None)


def hooked_calls(rows: list[Row]) -> int:
    """The calls of the program's functions, on each of which the counting hook ran: those of the theory, and
    main's one, which carries the hook like every function of the program."""
    return sum(row.total_calls for row in rows) + 1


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
        return brief if not brief or self.samples < sampling.MIN_SAMPLES else _("{ns} ns per call").format(
            ns=ns(self.seconds, self.calls))

    @property
    def charged(self) -> str:
        """The same in brief, under a heading that says what it is: 8.5 ns."""
        if not self.samples:
            return ""
        return f"{ns(self.seconds, self.calls)} ns" if self.samples >= sampling.MIN_SAMPLES else too_few(self.samples)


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
    growth: list[grown.Growth] = field(default_factory=list)  # each function's growth over the sizes, where run

    @property
    def program(self) -> str:
        return self.run.program

    @property
    def samples(self) -> int:
        return sampling.count(self.sampled_seconds, self.sample_period)

    @property
    def counted_calls(self) -> int:
        return hooked_calls(self.rows)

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
        return named(self.rows, name)

    @property
    def marginal(self) -> Marginal | None:
        """What the hook adds to the CPU time, where the program's functions were clocked without it: those that
        do its work (not the filling of sortshow's array, a ten-thousandth of its time)."""
        filling = programs.filling(self.program)
        working = [row.name for row in self.rows if row.name != filling and not row.expected.added]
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
        return self.run.clocked.get(grown.clocked_case(programs.plain(function), size))
