"""What the growth measured: each function's point at each size (its calls, its sampled and clocked time, its
counted work beside the theory's), a function's growth over the sizes with its fits and steps, and the count that
stands for its work. growth.py reads the points and fits them, once; a Summary holds the growths of its program,
and the renderers read them as they are."""

from dataclasses import dataclass, field

import clocked
import programs
import sampling
from clocked import Clocked
from counts import ADDITIONS, CALLS, COMPARISONS, Work
from programs import PROGRAMS, seqshow, sortshow

# Whether a program's sizes are drawn and fitted on a logarithmic axis of n (sortshow), or on a linear axis of k
# (seqshow): each program's module says (GROWS_AS_POWER).
POWER = {name: module.GROWS_AS_POWER for name, module in PROGRAMS.items()}
# The count that stands for each textbook function's work on the chart and in the fit (measure).
MEASURE = {**{method: COMPARISONS for method in sortshow.SORTING_METHODS},
           seqshow.RECURSION: CALLS, seqshow.ITERATION: ADDITIONS}
# How each textbook function's work is fitted: as a power of n (its exponent, on logarithmic axes), as a base to
# the power k (the base per step of k, on a logarithmic axis of the work), or as a line in k (what each step of k
# adds). Changed and added code's is chosen by the fit (kind).
KIND = {**{method: "power" for method in sortshow.SORTING_METHODS}, seqshow.RECURSION: "base",
        seqshow.ITERATION: "line"}


def measure(program: str, function: str) -> str:
    """The count that stands for a function's work: the textbook's; for a function added to a program, its
    comparisons where the program's rules count them (programs/), else its calls."""
    if function in MEASURE:
        return MEASURE[function]
    return COMPARISONS if COMPARISONS in PROGRAMS[program].RULES.get(function, {}) else CALLS


def clocked_case(function: str, size: int) -> str:
    """The timing driver's case of a function at a size: a method of the controlled program (programs.CONTROLLED)
    on its own filling, as the program sorts it."""
    return clocked.case(function, size, "program" if function in programs.methods(programs.CONTROLLED) else "")


@dataclass
class Point:
    """One function at one size: its calls and sampled time from the profile, its counted work, the theory's."""
    size: int
    calls: int
    seconds: float
    samples: int
    counted: Work = field(default_factory=dict)  # {} where no counting build ran
    theory: Work = field(default_factory=dict)
    driven: bool = True  # run by the driver; else the demonstrated run's, which its summary judges
    clocked: Clocked | None = None  # its time clocked without the profiler, where the timing driver ran

    @property
    def time_stated(self) -> bool:
        """Whether the time can be stated: clocked, or else samples enough, more than their uncertainty."""
        return self.clocked is not None or self.samples >= sampling.MIN_LINE_SAMPLES

    @property
    def time(self) -> float:
        """The time stated: clocked where it was, else sampled."""
        return self.clocked.seconds if self.clocked else self.seconds

    @property
    def uncertainty(self) -> float:
        return sampling.uncertainty(self.seconds, self.samples)


@dataclass(frozen=True)
class FittedGrowth:
    """A fitted growth: an exponent of n (sortshow) or a factor per step of k (seqshow), with its uncertainty
    (two standard deviations, as every uncertainty of the report)."""
    value: float
    uncertainty: float
    points: int


@dataclass(frozen=True)
class Step:
    """From one size to the next: how many times the work and the time grew."""
    work: float | None
    time: float | None  # None where either time has too few samples
    time_uncertainty: float = 0.0  # of a sampled time's growth
    time_range: tuple[float, float] | None = None  # of a clocked time's: each one's quartiles against the other's


@dataclass
class Growth:
    program: str
    function: str
    points: list[Point]
    changed: bool = False  # its code is not the textbook's: its theory is the textbook's code's
    kind: str = ""  # how its work is fitted (KIND); the textbook's where not given
    # what growth.py fits to the points, once: the counted work's growth, the theory's, the time's, each step's
    work_fit: FittedGrowth | None = None
    theory_fit: FittedGrowth | None = None
    time_fit: FittedGrowth | None = None
    steps: list[Step] = field(default_factory=list)

    def __post_init__(self):
        self.kind = self.kind or KIND.get(self.function, "power")

    @property
    def unit(self) -> str:
        return measure(self.program, self.function)

    def work(self, point: Point) -> int | None:
        """The point's work in the measure's unit: counted (calls from the profile), else the theory's for the
        textbook's code."""
        if self.unit == CALLS:
            return point.calls
        if self.unit in point.counted:
            return point.counted[self.unit]
        return None if self.changed else point.theory.get(self.unit)
