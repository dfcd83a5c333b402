#!/usr/bin/env python3
"""The demonstration's report.

Runs sortshow and seqshow, each in a folder of its own under OUT, keeps gprof's
report of each run (OUT/PROGRAM.gprof.txt) and its flat profile of the counting
hook, which gprof shows only where it is named (OUT/PROGRAM.hook.txt), and sets each profile beside the
work that the algorithms fix in advance: the summary (OUT/summary.md, its
lessons printed), a chart (OUT/summary.svg) and the page (OUT/index.html). Where the
same sources built the ordinary way are given, they run too and the page shows
what their profiles count. sortshow, built without the hook, runs once more under valgrind's branch
simulator, on the other processor, for the mispredicted branches of each method, and so do the
methods on the control experiment's inputs (OUT/control/), which the counting build counts
too. The same functions run at other sizes too, profiled and counted (tools/growth.cpp,
OUT/growth/), for how the cost grows. Last, alone on the machine, the timing driver
(tools/timed.cpp, OUT/timed/) clocks every function at every size and on the control's inputs:
every time that the page states. The functions are those that each program's main calls, at its
size, as the sources given are built. A call count of this
project's build that disagrees with the theory is reported and makes the exit status 1, and so
does a sort whose result the drivers found out of order or not its input's numbers.
Code that is not the textbook's (the sources given) is set beside the textbook's figures
instead, and beside earlier runs (OUT/history/). A program that crashes or runs past the time limit stops the demo with
the exit status 1, and the previous run's results stay as they were.
"""

import argparse
import dataclasses
import os
import re
import shutil
import signal
import subprocess
import sys
import threading
import time
from concurrent.futures import Future, ThreadPoolExecutor
from pathlib import Path

import addresses
import branches
import clocked
import control
import formats
import gmonfile
import gprofread
import growth
import history
import i18n
import profiled
import programs
import render_chart
import render_graph
import render_markdown
import render_page
import results
import summary
import textsize
import wording
from i18n import _


# The longest that one run of a program may take before the demo stops it: many times what the textbook's
# methods take (a second or two, profiled), so that only a method that runs away reaches it (--time-limit).
TIME_LIMIT = 60.0


class Stopped(Exception):
    """A program that did not end as it should (a crash, an error status, a run past the time limit): the demo
    stops there, and what it wrote before stays as it was."""


def stopped(program: Path, error: Exception, step: str = "") -> Stopped:
    """What happened to a program, in a sentence that names it, and, for a run past the time limit, the step it
    was in: the last line it printed, or the driver's case."""
    if isinstance(error, subprocess.TimeoutExpired):
        where = _(" in its step \u201c{step}\u201d").format(step=step) if step else ""
        return Stopped(_("{program} ran longer than {limit} s and was stopped{where}: an endless loop, or a machine "
                         "too slow for the limit (a longer one: cmake --preset demo "
                         "-DDEMO_TIME_LIMIT=SECONDS).").format(
            program=program.name, limit=formats.plain(error.timeout), where=where))
    status = error.returncode if isinstance(error, subprocess.CalledProcessError) else None
    if status is not None and status < 0:
        try:
            name = signal.Signals(-status).name
        except ValueError:
            name = str(-status)
        return Stopped(_("{program} was stopped by the signal {signal}.").format(program=program.name, signal=name))
    return Stopped(_("{program} ended with the status {status}.").format(program=program.name, status=status))


def _processor_time() -> tuple[float, float] | None:
    """The whole machine's busy and steal time so far, in seconds, from /proc/stat's first line; None where
    the system has no /proc/stat."""
    try:
        fields = [int(v) for v in Path("/proc/stat").read_text().split("\n", 1)[0].split()[1:9]]
    except (OSError, ValueError):
        return None
    user, nice, system, _idle, _iowait, irq, softirq, steal = fields + [0] * (8 - len(fields))
    tick = os.sysconf("SC_CLK_TCK")
    return (user + nice + system + irq + softirq) / tick, steal / tick


def execute(program: Path, folder: Path, echo: bool = False, arguments: tuple[str, ...] = ()) -> tuple[
        bytes, float, float | None, summary.Machine | None]:
    """One run of a program in a folder, with no input: its output (shown as it arrives, with echo), its wall
    time, its own CPU time (user and system, of this child alone, where the system tells it) and what the rest
    of the machine did meanwhile."""
    machine, start = _processor_time(), time.monotonic()
    transcript, cpu = b"", None
    # a group of its own, so that a run past the limit is stopped with whatever it started
    with subprocess.Popen([str(program.resolve()), *arguments], cwd=folder, stdin=subprocess.DEVNULL,
                          stdout=subprocess.PIPE, start_new_session=True) as child:
        expired = threading.Event()

        def stop():
            try:
                os.killpg(child.pid, signal.SIGKILL)
            except ProcessLookupError:  # it has just ended
                pass

        def expire():
            expired.set()
            stop()

        limit = threading.Timer(TIME_LIMIT, expire)
        limit.start()
        try:
            while chunk := os.read(child.stdout.fileno(), 4096):
                transcript += chunk
                if echo:
                    sys.stdout.write(chunk.decode(errors="replace"))
                    sys.stdout.flush()
        except BaseException:  # an interrupted demo leaves no run behind
            limit.cancel()
            stop()
            raise
        if hasattr(os, "wait4"):  # this child's own resource usage, whatever else runs beside it
            _pid, status, usage = os.wait4(child.pid, 0)
            child.returncode = os.waitstatus_to_exitcode(status)
            cpu = usage.ru_utime + usage.ru_stime
        else:
            child.wait()
        limit.cancel()
    wall = time.monotonic() - start
    if expired.is_set():
        printed = transcript.decode(errors="replace").strip().splitlines()
        step = printed[-1].strip() if printed else ""
        raise stopped(program, subprocess.TimeoutExpired(str(program), TIME_LIMIT),
                      step or " ".join(arguments))
    if child.returncode != 0:
        raise stopped(program, subprocess.CalledProcessError(child.returncode, str(program)))
    after = _processor_time()
    if machine and after and cpu is not None:
        machine = summary.Machine(os.cpu_count() or 1, max(0.0, after[0] - machine[0] - cpu), after[1] - machine[1])
    else:
        machine = None
    return transcript, wall, cpu, machine


def run(program: Path, folder: Path, gprof: str, name: str, echo: bool = True) -> summary.Run:
    """One run in a fresh folder: the transcript (shown as it arrives), the
    wall and CPU time, and gprof's report of the profile."""
    print(_("== Starting {program} in {folder}").format(program=program.name, folder=folder), flush=True)
    transcript, wall, cpu, machine = execute(program, fresh(folder), echo)
    profile = left_profile(program, folder)
    mended, arcs = gmonfile.mend(profile.read_bytes())
    note = ""
    if arcs:
        profile.write_bytes(mended)
        note = _("gprof would have read {arcs} call counts of this profile wrong: the 64-bit Windows "
                 "runtime stores each count in 4 bytes followed by 4 bytes it never sets, and gprof reads all "
                 "8, so the garbage becomes the count's high half (137438953473 for 1, say). The report "
                 "zeroed those 4 bytes first (tools/gmonfile.py), so these are the counts as they were "
                 "counted.").format(arcs=arcs)

    def read(options):
        return subprocess.run([gprof] + options + [str(program.resolve()), "gmon.out"], cwd=folder,
                              check=True, capture_output=True, text=True).stdout

    return summary.Run(name, transcript.decode(errors="replace"), wall, cpu, read(["-b"]), note,
                       read(gprofread.hook_options()), read(["-b", "-l", "-p"]), machine=machine)


def fresh(folder: Path) -> Path:
    """A folder for a profiled run, without an earlier run's profile."""
    folder.mkdir(parents=True, exist_ok=True)
    (folder / "gmon.out").unlink(missing_ok=True)
    return folder


def left_profile(program: Path, folder: Path) -> Path:
    """The profile that a run left in its folder."""
    profile = folder / "gmon.out"
    if not profile.is_file():
        raise Stopped(_("{program} left no gmon.out in {folder}.").format(program=program.name, folder=folder))
    return profile


def grow(args, program: str, size: int, folder: Path) -> tuple[str, list[results.Wrong]]:
    """The growth driver's profiled run of a program's functions at one size: gprof's report of its profile,
    kept beside it (gprof.txt), as the demonstrated runs' are, and the sorts it found wrong."""
    output = execute(args.growth, fresh(folder), arguments=(program, str(size)))[0]
    left_profile(args.growth, folder)
    report = subprocess.run([args.gprof, "-b", str(args.growth.resolve()), "gmon.out"], cwd=folder, check=True,
                            capture_output=True, text=True).stdout
    (folder / "gprof.txt").write_text(report)
    return report, results.read(output.decode(errors="replace"))


def grow_counted(args, program: str, size: int, folder: Path) -> str:
    """The counting driver's run at one size: its line counts, kept beside them (counts.txt)."""
    objects = dict(zip(programs.NAMES, args.growth_counts))
    counted = count(args.growth_counting, objects[program], folder, args.line_counter, False, (program, str(size)),
                    args.growth_counts)
    (folder / "counts.txt").write_text(counted)
    return counted


# The timing driver's rounds: every case at least this many, and one that is not yet steady (its median's notch,
# clocked.py, reaching more than a twentieth of it either side) in more rounds, up to the most; no round starts
# once the clock has run this many seconds in all, so that a busy machine does not hold the demo up.
ROUNDS = 3
MOST_ROUNDS = 5
STEADY = 0.05
CLOCK_SECONDS = 10.0


def clock(drivers: list[tuple[Path, list[str]]], folder: Path) -> tuple[list[dict[str, clocked.Clocked]],
                                                                        list[results.Wrong]]:
    """Each driver's cases timed without the profiler, one round after another: in each round every driver runs
    once over its cases not yet steady, so that all of them see the machine alike. Each case's calls in the
    thread's CPU time, by driver; and the sorts that the drivers found wrong."""
    folder.mkdir(parents=True, exist_ok=True)
    times: list[dict[str, list[float]]] = [{} for _driver in drivers]
    wrong: set[results.Wrong] = set()
    start = time.monotonic()
    for done in range(MOST_ROUNDS):
        if done >= ROUNDS and time.monotonic() - start > CLOCK_SECONDS:
            break
        ran = False
        for (driver, cases), found in zip(drivers, times):
            wanted = [case for case in cases if done < ROUNDS or not clocked.Clocked(
                tuple(found.get(case, ()))).steady(STEADY)]
            if not wanted:
                continue
            ran = True
            try:
                output = subprocess.run([str(driver.resolve()), *wanted], cwd=folder, stdin=subprocess.DEVNULL,
                                        check=True, capture_output=True, text=True, timeout=TIME_LIMIT).stdout
            except (subprocess.CalledProcessError, subprocess.TimeoutExpired) as error:
                # the driver prints each case as it ends: the step it stopped in is the first case not printed
                printed = clocked.read(results.without((error.stdout or b"").decode(errors="replace")
                                                       if isinstance(error.stdout, bytes) else error.stdout or ""))
                raise stopped(driver, error, next((case for case in wanted if case not in printed), "")) from None
            wrong.update(results.read(output))
            for case, values in clocked.read(results.without(output)).items():
                found.setdefault(case, []).extend(values)
        if not ran:
            break
    for (driver, _cases), found in zip(drivers, times):
        (folder / f"{driver.stem}.txt").write_text("".join(f"{case} {' '.join(f'{t:.9g}' for t in values)}\n"
                                                           for case, values in found.items()))
    return [{case: clocked.Clocked(tuple(values)) for case, values in found.items()} for found in times], sorted(
        wrong, key=lambda w: (w.method, w.data, w.size))


def simulate_control(args, data: str, folder: Path) -> branches.Simulated:
    """The branch simulator's run of the methods on one input of the control experiment."""
    cases = [clocked.case(method, programs.control_size(), data) for method in programs.methods(programs.CONTROLLED)]
    return branches.simulate(args.valgrind, args.timed, folder, 20 * TIME_LIMIT, ["--once", *cases])


def count_control(args, data: str, folder: Path) -> str:
    """The counting driver's run of the methods on one input of the control experiment: its line counts,
    kept beside them (counts.txt)."""
    objects = dict(zip(programs.NAMES, args.growth_counts))
    counted = count(args.growth_counting, objects[programs.CONTROLLED], folder, args.line_counter, False,
                    ("control", data, str(programs.control_size())), args.growth_counts)
    (folder / "counts.txt").write_text(counted)
    return counted


def where(objdump: str | None, program: Path) -> tuple[addresses.LineTable | None, dict[str, str]]:
    """The program's line table and its functions' order, where objdump can read them; else none, and the heat
    maps mark shared bins instead of giving their samples away."""
    if not (objdump and shutil.which(objdump)):
        return None, {}
    try:
        return addresses.read(objdump, str(program.resolve()))
    except subprocess.CalledProcessError:
        print(_("{objdump} could not read {program}'s line table").format(objdump=objdump, program=program.name),
              file=sys.stderr)
        return None, {}


# What the counting runtime prints where it could not write a program's counts as they were counted (an earlier
# build's counts of other code, say): the counts read afterwards would not be this run's.
COUNTING_ERROR = re.compile(r"\bprofiling(?: error)?:")


def count(program: Path, counts: Path, folder: Path, reader: list[str], say: bool = True,
          arguments: tuple[str, ...] = (), linked: tuple[Path, ...] = ()) -> str:
    """One run of the counting build in a fresh folder, and the line counts that it
    leaves beside its object file, as the reader prints them. Every object linked into the program (counts, and
    linked) starts without counts: an earlier run's would add up, and an earlier build's would not fit."""
    folder.mkdir(parents=True, exist_ok=True)
    for linked_object in {counts, *linked}:
        linked_object.with_suffix(".gcda").unlink(missing_ok=True)
    if say:
        print(_("== Counting with {program} in {folder}").format(program=program.name, folder=folder), flush=True)
    try:
        ran = subprocess.run([str(program.resolve()), *arguments], cwd=folder, stdin=subprocess.DEVNULL,
                             stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, check=True, timeout=TIME_LIMIT,
                             text=True, errors="replace")
    except (subprocess.CalledProcessError, subprocess.TimeoutExpired) as error:
        raise stopped(program, error) from None
    if COUNTING_ERROR.search(ran.stderr):
        raise Stopped(_("{program}'s counts were not written as counted: {error}").format(
            program=program.name, error=" ".join(ran.stderr.split())))
    return subprocess.run(reader + ["-t", "-a", str(counts.resolve())], cwd=folder, check=True, capture_output=True,
                          text=True).stdout


def measure(args, out: Path) -> tuple[list[summary.Run], dict[str, summary.Summary]]:
    """Every run of the demo, in folders of their own under out; nothing else there is written."""
    # Beside the timed runs, on another processor: the branch simulator, the processor's counters and the
    # counting build, whose times are not measured. Each child's CPU time is its own (execute).
    lane = ThreadPoolExecutor(max_workers=1)
    try:
        return _measure(args, out, lane)
    except BaseException:
        kill_children()  # a run that was stopped leaves the lane's runs nothing to finish
        raise
    finally:
        lane.shutdown(cancel_futures=True)


def kill_children():
    """Stops this process's children where /proc lists them: the runs of the lane beside a stopped one."""
    for stat in Path("/proc").glob("[0-9]*/stat"):
        try:
            parent = int(stat.read_text().rsplit(")", 1)[1].split()[1])
            if parent == os.getpid():
                os.kill(int(stat.parent.name), signal.SIGKILL)
        except (OSError, ValueError, IndexError):
            pass


def _measure(args, out: Path, lane: ThreadPoolExecutor) -> tuple[list[summary.Run], dict[str, summary.Summary]]:
    # The lane, on the other processor beside the profiled runs: the branch simulator's runs and the programs'
    # counted runs, none of them timed; those not begun when the main thread is done run there instead (taken). The
    # counted runs of the driver's objects follow each other on the main thread (each writes its counts where the
    # last one did). The clock runs last, alone: any busy processor beside it slows the call-heavy recursion's CPU
    # time by a fifth.
    counter_found = args.counting and args.line_counter and shutil.which(args.line_counter[0])
    simulated, counters, control_simulated, counting = submitted(args, out, lane, counter_found)
    sources = {name: path.read_text(errors="replace")
               for name, path in zip(programs.NAMES, args.sources or ())}
    sizes = [(name, size) for name in programs.NAMES for size in growth.driven(name, sources.get(name, ""))]
    paths = {name: getattr(args, name) for name in programs.NAMES}
    runs = [run(path, out / name, args.gprof, name) for name, path in paths.items()]
    # each run's line table and its functions' order: gathered, like all else that a run is built with, for each
    # Run to be built whole at the end
    tables = [where(args.objdump, path) for path in paths.values()]
    ordinary = {}
    if args.ordinary:
        print("\n" + _("== The same sources built the ordinary way (-O2 -pg), for comparison"), flush=True)
        for name, path in zip(programs.NAMES, args.ordinary):
            ordinary_run = run(path, out / "ordinary" / name, args.gprof, name, echo=False)
            ordinary[name] = profiled.summarise(dataclasses.replace(
                ordinary_run, next_functions=where(args.objdump, path)[1], source=sources.get(name, "")), judge=False)
    growth_profiles = {}
    wrong_sorts: list[results.Wrong] = []  # the controlled program's, as the drivers found them
    if args.growth:
        print("\n" + _("== The same functions at other sizes, for how the cost grows"), flush=True)
        grown = {(name, size): grow(args, name, size, out / "growth" / f"{name}-{size}") for name, size in sizes}
        growth_profiles = {key: report for key, (report, _wrong) in grown.items()}
        wrong_sorts += [w for _report, found in grown.values() for w in found]
    growth_counted, control_counted = {}, {}
    if counter_found and args.growth and args.growth_counting:
        growth_counted = {(name, size): grow_counted(args, name, size, out / "growth" / f"{name}-{size}" / "counted")
                          for name, size in sizes}
        control_counted = {data: count_control(args, data, out / "control" / data / "counted")
                           for data in control.INPUTS}
    if simulated or counting:
        print("\n" + _("== Waiting for the branch simulator and the counting build"), flush=True)
    # the lane's runs last submitted first: those not yet begun run here
    counted = {r.program: taken(*counting[r.program]) for r in reversed(runs) if r.program in counting}
    control_found = {}
    try:
        found = {data: taken(*pair) for data, pair in reversed(control_simulated.items())}
        control_found = {data: found[data] for data in control.INPUTS if data in found}
    except (subprocess.CalledProcessError, subprocess.TimeoutExpired, ValueError) as failure:
        print("\n" + _("The branch simulator failed ({failure}): the control experiment has no mispredicted "
                       "branches").format(failure=failure), file=sys.stderr)
    if args.counting and not counter_found:
        print("\n" + _("The work inside the methods needs the line counts' reader: {install}").format(
            install=f"sudo apt-get install {args.line_counter_package}"), file=sys.stderr)
    simulation = simulation_found(args, simulated)
    counter_mispredicted, counters_tried = (counters.result(), True) if counters else (None, False)
    clocked_times, layouts, wrong = clocked_runs(args, out, runs)
    wrong_sorts += [w for w in wrong if w not in wrong_sorts]
    # the controlled program's alone: the branch simulator's counts and the processor's, the control experiment's,
    # the checked sorts
    controlled = dict(simulated=simulation, counter_mispredicted=counter_mispredicted, counters_tried=counters_tried,
                      control_simulated=control_found, control_counts=control_counted, wrong_sorts=wrong_sorts)
    built = [dataclasses.replace(
        r, source=sources.get(r.program, ""), line_table=table, next_functions=following,
        counts=counted.get(r.program, ""), clocked=clocked_times.get(r.program, {}), layout=layouts.get(r.program),
        growth={size: (report, growth_counted.get((name, size), ""))
                for (name, size), report in growth_profiles.items() if name == r.program},
        **(controlled if r.program == programs.CONTROLLED else {})) for r, (table, following) in zip(runs, tables)]
    return built, ordinary


# The lane's runs as submitted: the simulator's and the counters' (None where not run), and the control's inputs'
# and the programs' counted runs, each by name with the call that makes it (taken).
Submitted = tuple[Future | None, Future | None, dict[str, tuple[Future, tuple]], dict[str, tuple[Future, tuple]]]


def submitted(args, out: Path, lane: ThreadPoolExecutor, counter_found) -> Submitted:
    """The lane's runs, submitted before the profiled runs begin: the branch simulator's and the processor
    counters' runs of the controlled program, the simulator's of the control experiment's inputs, and each
    program's counted run; each of the last two with the call that makes it (taken)."""
    simulated = counters = None
    # the same code without the hook: no profiling timer, whose signal valgrind delivers late (CMakeLists.txt)
    branching = dict(zip(programs.NAMES, args.unhooked))[programs.CONTROLLED] if args.unhooked else getattr(
        args, programs.CONTROLLED)
    if args.valgrind and shutil.which(args.valgrind):
        # the simulator runs a program some ten times slower than the processor does
        simulated = lane.submit(branches.simulate, args.valgrind, branching, out / "branches" / programs.CONTROLLED,
                                20 * TIME_LIMIT)
    if args.perf:
        counters = lane.submit(branches.count, args.perf, branching, out / "counters" / programs.CONTROLLED)
    # the control experiment's inputs under the branch simulator, after the program's run there; those not begun
    # when the main thread is done run there instead (taken)
    control_simulated = {}
    if simulated and args.timed:
        for data in control.INPUTS:
            call = (simulate_control, args, data, out / "control" / data / "branches")
            control_simulated[data] = (lane.submit(*call), call)
    counting = {}
    if counter_found:
        for name, program, counts in zip(programs.NAMES, args.counting, args.counts):
            call = (count, program, counts, out / "counting" / name, args.line_counter, False)
            counting[name] = (lane.submit(*call), call)
    return simulated, counters, control_simulated, counting


def simulation_found(args, simulated) -> branches.Simulated | None:
    """The branch simulator's run of the controlled program, where it ran and did not fail; else none, and the
    reason said."""
    if not simulated:
        print("\n" + _("The mispredicted branches need valgrind's branch simulator: {install}").format(
            install=f"sudo apt-get install {args.valgrind_package}"), file=sys.stderr)
        return None
    try:
        return simulated.result()
    except (subprocess.CalledProcessError, subprocess.TimeoutExpired, ValueError) as failure:
        print("\n" + _("The branch simulator failed ({failure}): the page has no mispredicted branches").format(
            failure=failure), file=sys.stderr)
        return None


Clocks = dict[str, dict[str, clocked.Clocked]]  # each program's cases, by program
Layouts = dict[str, dict[str, float] | None]  # how far the placement moves each program's functions, by program


def clocked_runs(args, out: Path, runs: list[summary.Run]) -> tuple[Clocks, Layouts, list[results.Wrong]]:
    """Each program's functions clocked without the profiler, at every size and on the control experiment's
    data, by program, with how far their placement moves their times; and the sorts that the drivers found
    wrong."""
    if not args.timed:
        return {}, {}, []
    print("\n" + _("== The programs' functions clocked without the profiler, at every size and on the control "
                   "experiment's data"), flush=True)
    cases = growth.clocked_cases() + [clocked.case(method, programs.control_size(), data)
                                      for data in control.INPUTS for method in programs.methods(programs.CONTROLLED)]
    drivers = [(args.timed, list(dict.fromkeys(cases)))] + [(driver, growth.layout_cases())
                                                            for driver in args.timed_placed or ()]
    (times, *placed), wrong = clock(drivers, out / "timed")
    clocked_times, layouts = {}, {}
    for r in runs:
        functions = set(programs.methods(r.program))
        clocked_times[r.program] = {case: value for case, value in times.items() if case.split(":")[0] in functions}
        layouts[r.program] = layout(times, placed, functions)
    return clocked_times, layouts, wrong


def taken(future, call: tuple):
    """A run submitted to the lane: its result there, or, where it has not begun yet, its result here."""
    if future.cancel():
        return call[0](*call[1:])
    return future.result()


def layout(times: dict[str, clocked.Clocked], placed: list[dict[str, clocked.Clocked]],
           functions: set[str]) -> dict[str, float] | None:
    """How far each function's clocked time moved with its code placed otherwise in memory: of the placements
    clocked, the one furthest from the build's own, as a share of its time (+0.12: 12 % slower), where the move is
    measurable (clocked.py's rule); a function the placement did not move measurably is left out. None where no
    placement was clocked."""
    if not placed:
        return None
    found: dict[str, float] = {}
    for times_placed in placed:
        for case, value in times_placed.items():
            name = case.split(":")[0]
            if name in functions and case in times and clocked.differ(value, times[case]):
                share = value.seconds / times[case].seconds - 1
                if abs(share) > abs(found.get(name, 0.0)):
                    found[name] = share
    return found


def arguments() -> argparse.ArgumentParser:
    """The report's command line: every program's builds, the tools it runs them with, where it writes."""
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--out", required=True, type=Path, help="folder for the runs and the report")
    parser.add_argument("--gprof", default="gprof")
    parser.add_argument("--build", default="this project's profiling build", help="described on the page")
    parser.add_argument("--ordinary", nargs=2, type=Path, metavar=("SORTSHOW", "SEQSHOW"),
                        help="the same programs built the ordinary way (-O2 -pg)")
    parser.add_argument("--counting", nargs=2, type=Path, metavar=("SORTSHOW", "SEQSHOW"),
                        help="the same programs built to count how often each source line runs (--coverage)")
    parser.add_argument("--counts", nargs=2, type=Path, metavar=("SORTSHOW_OBJECT", "SEQSHOW_OBJECT"),
                        help="the counting build's object files, beside which the counts are written")
    parser.add_argument("--line-counter", action="append", default=[],
                        help="the reader of the counts, word by word: gcov, or llvm-cov then gcov")
    parser.add_argument("--line-counter-package", default="gcc", help="the Debian package that has the reader")
    parser.add_argument("--unhooked", nargs=2, type=Path, metavar=("SORTSHOW", "SEQSHOW"),
                        help="the same programs built without the counting hook, which the branch simulator runs")
    parser.add_argument("--valgrind", help="valgrind, whose branch simulator counts the mispredicted branches")
    parser.add_argument("--valgrind-package", default="valgrind", help="the Debian package that has valgrind")
    parser.add_argument("--perf",
                        help="perf, to read the processor's own count of mispredicted branches where it can")
    parser.add_argument("--objdump", help="objdump, to read the profiled programs' line tables and symbols")
    parser.add_argument("--timed", type=Path,
                        help="the driver that times the programs' functions without the profiler (tools/timed.cpp)")
    parser.add_argument("--timed-placed", type=Path, nargs="*",
                        help="the same driver with the programs' code placed otherwise in memory, for how far the "
                             "placement alone moves its time")
    parser.add_argument("--growth", type=Path,
                        help="the driver that runs the programs' functions at other sizes, profiled "
                             "(tools/growth.cpp)")
    parser.add_argument("--growth-counting", type=Path, help="the same driver of the counting build")
    parser.add_argument("--growth-counts", nargs=2, type=Path, metavar=("SORTSHOW_OBJECT", "SEQSHOW_OBJECT"),
                        help="the counting driver's object files of each program's code")
    parser.add_argument("--lang", choices=i18n.LANGUAGES,
                        help="the language of the page and the summary; by default the locale's: Czech where "
                             "LC_ALL, LC_MESSAGES or LANG is cs_*, English otherwise")
    parser.add_argument("--locale-dir", type=Path,
                        help="where the compiled catalogues are (LANG/LC_MESSAGES/report.mo)")
    parser.add_argument("--sources", nargs=2, type=Path, metavar=("SORTSHOW_CPP", "SEQSHOW_CPP"),
                        help="the programs' sources as built: a function that differs from the textbook's is "
                             "shown beside it, not held to its theory")
    parser.add_argument("--time-limit", type=float, default=TIME_LIMIT,
                        help="the seconds that one run of a program may take before the demo stops it "
                             f"(default: {TIME_LIMIT:g})")
    for name in programs.NAMES:
        parser.add_argument(name, type=Path)
    return parser


def main(argv=None):
    global TIME_LIMIT
    args = arguments().parse_args(argv)
    out = args.out
    language = args.lang or i18n.wanted()
    if not i18n.use(language, args.locale_dir):
        print(f"No catalogue for the language {language} in {args.locale_dir}: the report is in English. "
              "It is compiled by the build with msgfmt: sudo apt-get install gettext", file=sys.stderr)
    TIME_LIMIT = args.time_limit
    # everything the report runs and says at each program's size, of the functions its main calls, as built
    programs.read({name: path.read_text(errors="replace")
                   for name, path in zip(programs.NAMES, args.sources or ())})
    try:
        runs, ordinary = measure(args, out)
    except Stopped as failure:
        stops = _("The demo stops here, with no profile of this run to show: the page and the results of the "
                  "previous run stay as they were.")
        print(f"\n{failure} {stops}", file=sys.stderr)
        shown = out / "index.html"
        if shown.is_file():
            print(_("The page {page} is the previous run's, of {when}.").format(
                page=shown.resolve(), when=formats.when(shown.stat().st_mtime)), file=sys.stderr)
        return 1
    for name, s in ordinary.items():
        (out / f"{name}-ordinary.gprof.txt").write_text(s.run.report)
    summaries = [profiled.summarise(r) for r in runs]
    for s in summaries:
        (out / f"{s.program}.gprof.txt").write_text(s.run.report)
        (out / f"{s.program}.hook.txt").write_text(s.run.hook_report)
    if render_graph.dot_available():
        graphs = {s.program: render_graph.graph_svg(s) for s in summaries}
    else:
        graphs = {}
        print("\n" + _("The page's call graph pictures need Graphviz: {install}").format(
            install="sudo apt-get install graphviz"), file=sys.stderr)
    text = render_markdown.markdown(summaries)
    (out / "summary.md").write_text(text, encoding="utf-8")
    (out / "summary.svg").write_text(render_chart.summary_svg(*summaries), encoding="utf-8")
    # this run beside earlier ones whose code differed; kept for later ones where the profile told the truth
    kept, kept_in = history.record(summaries), out / "history"
    compared = [(baseline, history.changes(kept, then))
                for baseline, then in history.baselines(kept, history.earlier(kept_in))]
    (out / "index.html").write_text(render_page.page(summaries, ordinary, graphs, args.build, compared,
                                                     formats.when(time.time())), encoding="utf-8")
    # a run whose code computed wrong is no reference for later ones, nor one whose profile disagreed
    if not any(s.mismatches or s.wrong for s in summaries):
        history.keep(kept_in, kept)
    print(lesson(summaries))
    print("\n" + _("Written: {files}").format(files=", ".join(str(out / name) for name in (
        "summary.md", "summary.svg", *(f"{name}.gprof.txt" for name in programs.NAMES)))))
    if any(s.mismatches for s in summaries):
        print("\n" + _("MISMATCH: the profile disagrees with the theory; the demonstration would be lying."),
              file=sys.stderr)
    elif any(s.wrong for s in summaries):
        print("\n" + _("WRONG RESULT: the code computed a wrong result (above); its figures are a wrong "
                       "program's."), file=sys.stderr)
    # the page's path the very last line, where a teacher's eye goes
    print("\n" + _("The page to open or project: {page}").format(page=(out / "index.html").resolve()), flush=True)
    return 1 if any(s.mismatches or s.wrong for s in summaries) else 0


# The terminal's width for the lessons, at most: where the terminal is narrower, its own.
COLUMNS = 100


def lesson(summaries: list[summary.Summary], width: int | None = None) -> str:
    """The demonstration's lessons for the terminal, a title and its sentences each, each sentence broken at its
    words within the terminal's width (numbers whole), its later lines indented; the full tables are in
    summary.md."""
    width = width or min(COLUMNS, shutil.get_terminal_size((COLUMNS, 24)).columns)

    def sentence(text: str) -> list[str]:
        first, *rest = textsize.columns(text, width - 4)
        return [f"  {first}"] + [f"    {line}" for line in rest]

    lines = []
    wrong = [line for s in summaries for text in s.wrong for line in sentence(f"{s.program}: {text}")]
    if wrong:
        lines += ["", _("Wrong results:")] + wrong
    changed = [line for s in summaries for text in wording.changes(s) for line in sentence(f"{s.program}: {text}")]
    if changed:
        lines += ["", _("Not the textbook's code:")] + changed
    for title, sentences in wording.takeaway(summaries):
        lines += ["", f"{title}:"] + [line for text in sentences for line in sentence(text)]
    return "\n".join(lines)


if __name__ == "__main__":
    sys.exit(main())
