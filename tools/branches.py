"""Mispredicted branches: where the processor guessed the outcome of a conditional jump (an `if`, a loop's test)
wrong and threw away the work it had begun on the guess. Counted two ways: by valgrind's branch simulator
(cachegrind --branch-sim=yes), which is deterministic and counts per function and per source line wherever
valgrind runs; and, where Linux lets a program read them, by the processor's own counters (perf stat), for the
whole run, as a cross-check."""

import os
import re
import shutil
import subprocess
import tempfile
from dataclasses import dataclass, field
from pathlib import Path

# What valgrind runs: the branch simulator alone (no cache simulation), its counts to a file of our choosing.
# --vgdb=no: no debugger's pipes in /tmp, which a run stopped beside a crash would leave behind
SIMULATOR = ["--tool=cachegrind", "--cache-sim=no", "--branch-sim=yes", "--vgdb=no"]


@dataclass
class Simulated:
    """What the branch simulator counted, by function and by (function, source line)."""
    instructions: dict[str, int] = field(default_factory=dict)
    branches: dict[str, int] = field(default_factory=dict)  # conditional branches executed
    mispredicted: dict[str, int] = field(default_factory=dict)  # of those, guessed wrong
    by_line: dict[tuple[str, int], int] = field(default_factory=dict)  # mispredicted, per line of main.cpp

    @property
    def total_mispredicted(self) -> int:
        return sum(self.mispredicted.values())


def simulated(out: str, source: str = "main.cpp") -> Simulated:
    """A cachegrind.out file's counts (events Ir, Bc, Bcm among others): whole functions over every file, lines
    of the one source file."""
    result = Simulated()
    events: list[str] = []
    file = function = ""
    for text in out.splitlines():
        if text.startswith("events:"):
            events = text.split()[1:]
        elif text.startswith("fl="):
            file = text[3:].strip().replace("\\", "/")
        elif text.startswith("fn="):
            # a C++ function by its plain name, without the parameters that valgrind shows: insertsort(int*, int)
            function = text[3:].strip()
            function = function.split("(")[0] or function
        elif text[:1].isdigit() and function:
            number, *values = (int(v) for v in text.split())
            counts = dict(zip(events, values))
            for kind, table in (("Ir", result.instructions), ("Bc", result.branches), ("Bcm", result.mispredicted)):
                table[function] = table.get(function, 0) + counts.get(kind, 0)
            if counts.get("Bcm") and file.rsplit("/", 1)[-1] == source:
                place = (function, number)
                result.by_line[place] = result.by_line.get(place, 0) + counts["Bcm"]
    if "Bcm" not in events:
        raise ValueError("no mispredicted branches (Bcm) in the simulator's counts: was --branch-sim=yes given?")
    return result


# Where the simulator runs a program: a folder of a fixed length's name, so that every run starts alike (below).
PLACE = "/tmp" if Path("/tmp").is_dir() else None


def simulate(valgrind: str, program: Path, folder: Path, timeout: float | None = None,
             arguments: list[str] | None = None) -> Simulated:
    """One run of the program (with its arguments) under the branch simulator, its counts written in a folder of
    its own, stopped after timeout seconds.

    The simulator's predictor is one table of counters for all the code that runs, indexed by the last branches'
    outcomes and the low bits of a branch's address, so the C runtime's start-up code shares counters with the
    sorts, and a start-up that takes another path moves their counts by one or two: glibc reads every variable of
    the environment, and keeps the executable's folder (from /proc/self/exe) in a string whose length moves every
    later heap address. So every run starts alike: a copy of the program, as ./program, in a new folder whose name
    has always the same length, with the same few variables and nothing inherited (Debian's valgrind is a shell
    script that exports PWD unless it names the folder already). The same binary then gives the same counts from
    any build folder, run after run."""
    folder.mkdir(parents=True, exist_ok=True)
    out = folder / "cachegrind.out"
    command = shutil.which(valgrind) or valgrind
    with tempfile.TemporaryDirectory(prefix="branchsim-", dir=PLACE) as place:
        shutil.copy2(program.resolve(), Path(place) / "program")
        subprocess.run([command, *SIMULATOR, f"--cachegrind-out-file={out.resolve()}", "./program",
                        *(arguments or [])], cwd=place, env={"PATH": os.defpath, "PWD": "/proc/self/cwd"},
                       stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True,
                       timeout=timeout)
    return simulated(out.read_text())


# perf stat -x, prints a line per event: "91321067,,branch-misses:u,812345,100.00,,"; or
# "<not supported>,,branch-misses:u,0,100.00,," where the machine gives no such counter (a virtual one, often).
_COUNTER = re.compile(r"^(?P<value>\d+|<not supported>|<not counted>),[^,]*,(?P<event>[\w:-]+),")


def counted(output: str, event: str = "branch-misses:u") -> int | None:
    """The processor's count of an event from `perf stat -x,`, or None where it could not be read."""
    for text in output.splitlines():
        match = _COUNTER.match(text)
        if match and match["event"] == event:
            return int(match["value"]) if match["value"].isdigit() else None
    return None


def count(perf: str, program: Path, folder: Path) -> int | None:
    """The mispredicted branches of one whole run as the processor counted them; None where perf cannot read
    the counter here (a virtual machine without it, a kernel that forbids it, a perf that does not fit)."""
    folder.mkdir(parents=True, exist_ok=True)

    def stat(command: list[str]) -> int | None:
        try:
            done = subprocess.run([perf, "stat", "-x,", "-e", "branch-misses:u", "--", *command], cwd=folder,
                                  stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                                  text=True, timeout=120)
        except (OSError, subprocess.TimeoutExpired):
            return None
        return counted(done.stderr) if done.returncode == 0 else None

    # A program that does nothing tells at once whether the counter can be read here at all.
    nothing = shutil.which("true")
    if nothing and stat([nothing]) is None:
        return None
    return stat([str(program.resolve())])
