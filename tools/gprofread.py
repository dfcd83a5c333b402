"""Reading gprof's brief report (gprof -b): the flat profile and the call graph,
and the flat profile by source line (gprof -b -l -p) of a build with line
information (-g)."""

import re
from dataclasses import dataclass, field

# "  53.92      0.98     0.98        1   981.32   981.32  bubblesort"
# " 12.21      0.37     0.05                             _init"  (no calls counted)
_FLAT = re.compile(
    r"^\s*(?P<percent>\d+\.\d+)\s+(?P<cumulative>\d+\.\d+)\s+(?P<self>\d+\.\d+)"
    r"(?:\s+(?P<calls>\d+)\s+\d+\.\d+\s+\d+\.\d+)?\s+(?P<name>\S.*?)\s*$")

# "[6]      0.0    0.00    0.00       1+14491   quicksort [6]"
# "[1]    100.0    0.00    1.82                 main [1]"
_PRIMARY = re.compile(
    r"^\[(?P<index>\d+)\]\s+\d+\.\d+\s+\d+\.\d+\s+\d+\.\d+"
    r"(?:\s+(?P<called>\d+(?:\+\d+)?))?\s+(?P<name>\S.*?) \[\d+\]\s*$")

# "                0.00    0.00       4/4           main [1]"
# "                               14491             quicksort [6]"
_RELATIVE = re.compile(
    r"^\s+(?:\d+\.\d+\s+\d+\.\d+\s+)?(?P<count>\d+)(?:/\d+)?\s+(?P<name>\S.*?) \[\d+\]\s*$")


# The counting hook's symbols: glibc's (mcount, _mcount on aarch64, and the
# body __mcount_internal) and MinGW-w64's (_mcount_private, __fentry__, with a
# leading underscore in 32-bit programs). On aarch64 glibc's hook takes its
# lock through libgcc's out-of-line compare-and-swap, __aarch64_cas8_acq,
# which these single-threaded programs use for nothing else worth a sample.
# gprof leaves glibc's out of its report unless they are named, each with -p:
# hook_options() names them all.
HOOK_SYMBOLS = ("mcount", "_mcount", "__mcount", "__mcount_internal", "__aarch64_cas8_acq", "_mcount_private",
                "__fentry__", "_fentry__")


def hook_options() -> list[str]:
    """gprof's options for a flat profile of the counting hook's symbols alone."""
    return ["-b", "-p"] + [f"-p{symbol}" for symbol in HOOK_SYMBOLS]


@dataclass
class FlatEntry:
    name: str
    percent: float
    self_seconds: float
    calls: int | None  # None where gprof counted no calls (no counting hook)


@dataclass
class GraphEntry:
    name: str
    called: str  # as gprof prints it: "4", or "1+14491" for a recursive function
    callers: dict[str, int] = field(default_factory=dict)  # caller -> calls from it

    @property
    def total_calls(self) -> int:
        return total_calls(self.called)


def total_calls(called: str) -> int:
    """All the calls in gprof's form of a count: "4" is 4, "1+14491" is 14492, "" is none."""
    return sum(int(part) for part in called.split("+")) if called else 0


_PERIOD = re.compile(r"^Each sample counts as (?P<seconds>\d+(?:\.\d+)?) seconds\.", re.MULTILINE)


def sample_period(report: str) -> float:
    """The seconds that one sample stands for ("Each sample counts as 0.01 seconds.")."""
    match = _PERIOD.search(report)
    return float(match["seconds"]) if match else 0.01


def flat_profile(report: str) -> list[FlatEntry]:
    """The flat profile's rows, in gprof's order (most self time first)."""
    entries = []
    inside = False
    for line in report.splitlines():
        if line.lstrip().startswith("time   seconds"):
            inside = True
            continue
        if inside:
            match = _FLAT.match(line)
            if not match:
                if line.strip():
                    break
                continue
            calls = match["calls"]
            entries.append(FlatEntry(match["name"], float(match["percent"]),
                                     float(match["self"]), int(calls) if calls else None))
    return entries


def call_graph(report: str) -> dict[str, GraphEntry]:
    """The call graph's primary lines with their callers, by function name."""
    entries = {}
    callers: dict[str, int] = {}
    inside = False
    for line in report.splitlines():
        if line.startswith("index % time"):
            inside = True
            continue
        if not inside:
            continue
        if line.startswith("-----"):
            callers = {}
            continue
        if line.startswith("Index by function name"):
            break
        primary = _PRIMARY.match(line)
        if primary:
            entry = GraphEntry(primary["name"], primary["called"] or "", callers)
            entries[entry.name] = entry
            callers = None  # the lines below a primary line are its callees
            continue
        relative = _RELATIVE.match(line)
        if relative and callers is not None:
            callers[relative["name"]] = int(relative["count"])
    return entries


# "bubblesort (main.cpp:61 @ 4019d0)": the function, its source line and the address the samples fell at
_PLACE = re.compile(r"^(?P<function>.+?) \([^()]*?:(?P<line>\d+) @ (?P<address>[0-9a-fA-F]+)\)$")


@dataclass(frozen=True)
class Profile:
    """A brief report read whole: its flat profile, its call graph by function, and the seconds that one sample
    stands for."""
    flat: list[FlatEntry]
    graph: dict[str, GraphEntry]
    period: float


def profile(report: str) -> Profile:
    """A brief report (gprof -b) read whole."""
    return Profile(flat_profile(report), call_graph(report), sample_period(report))


def line_samples(report: str) -> list[tuple[str, int, int, float]]:
    """The rows of gprof -b -l -p: (function, source line, the address where that line's stretch of code starts,
    self seconds). Code without line information (a library's) comes as its function's line 0 at address 0."""
    rows = []
    for entry in flat_profile(report):
        match = _PLACE.match(entry.name)
        if match:
            rows.append((match["function"], int(match["line"]), int(match["address"], 16), entry.self_seconds))
        else:
            rows.append((entry.name, 0, 0, entry.self_seconds))
    return rows
