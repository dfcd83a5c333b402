"""The sentences that the page, the summary and the terminal say of a run, with its figures, in the order the page
shows them: the first screen's words on the times, the two lessons, what differs from the textbook's code and the
verdict on it, the counting hook's costs, the time account, what the control experiment shows, and, in the reference's
details, what an ordinary build counts otherwise."""

from dataclasses import dataclass

import clocked
import control
import counts
import formats
import programs
import sampling
import theory
from formats import decimal, duration, percent, plain, ratio, seconds, spaced, spaced_calls, times, times_range
from i18n import _
from programs import seqshow, sortshow
from summary import Row, Run, Summary


def brief(s: Summary) -> list[str]:
    """The first screen's words on the times: how many calls each median is of, and in one sentence what the
    control experiment shows of the slowest method that compares whatever the data (finding, in full, is the
    control's section's)."""
    times = [c for c in (s.clocked(name) for name in programs.methods(programs.CONTROLLED)) if c]
    runs = _("Each time: the median of {least} to {most} calls (the thread's CPU time), in brackets the middle "
             "half.").format(
        least=min(c.runs for c in times), most=max(c.runs for c in times)) if times else ""
    found = control.brief(s.control)
    return [text for text in [runs, found] if text] or finding(s)[:1]


def sorting_lesson(sort: Summary) -> tuple[str, list[str]] | None:
    """sortshow's lesson, a quadratic method against an n log n one: bubble sort's comparisons as the textbook
    writes it (or as changed), quicksort's beside n·log₂ n, and both clocked; None where the run lacks either."""
    if not (sort.row("bubblesort") and sort.row("quicksort")):
        return None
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
    return _("Quadratic against n log n"), text


def sequence_lesson(seq: Summary) -> tuple[str, list[str]] | None:
    """seqshow's lesson, an exponential computation against a linear one: the recursion's calls, the iteration's
    additions, both clocked; None where the run has no recursion."""
    if not seq.row(seqshow.RECURSION):
        return None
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
                additions=theory.seqshow_work(k)[seqshow.ITERATION][counts.ADDITIONS])]
    text += clocked_against(seq, (
        _("Clocked without the profiler (medians of repeated runs), the recursion took {recursion} and the "
          "iteration {iteration}: the iteration was {times} as fast ({range})."),
        _("Clocked without the profiler (medians of repeated runs), the recursion took {recursion} and the "
          "iteration {iteration}: the recursion was {times} as fast ({range}).")),
        ("recursion", seqshow.RECURSION), ("iteration", seqshow.ITERATION))
    return _("Exponential against linear"), text


# Each program's lesson, by the program's name, in the order the page tells them.
LESSONS = {"sortshow": sorting_lesson, "seqshow": sequence_lesson}


def takeaway(summaries: list[Summary]) -> list[tuple[str, list[str]]]:
    """The demonstration's lessons, each a title and sentences with this run's figures: each program's that ran
    (LESSONS)."""
    found = {s.program: s for s in summaries if s}
    return [lesson for program, said in LESSONS.items() if program in found and (lesson := said(found[program]))]


def changes(s: Summary) -> list[str]:
    """What differs from the textbook's version of the program, a sentence a function, with this run's figures
    beside the textbook's for the same data."""
    found = []
    if "main" in s.changed:
        found.append(_("main is not the textbook's code: the calls and the data of every function may differ from "
                       "the textbook's, and no count is held to the theory."))
    for row in s.rows:
        name = programs.method_name(row.name) if row.name in sortshow.METHOD_NAMES else row.name
        if row.expected.added:
            found.append(_("{function} is not in the textbook version: its calls and time are this run's "
                           "alone.").format(function=name))
        if row.name not in s.changed:
            continue
        differences = [_("{counted} {unit} against the textbook's {expected} ({difference})").format(
            counted=spaced(w.counted), unit=_(w.unit), expected=spaced(w.expected),
            difference=formats.change((w.counted - w.expected) / w.expected))
            for w in s.work if w.function == row.name and w.expected and w.counted != w.expected]
        text = _("{function} is not the textbook's code").format(function=name)
        text += (": " + "; ".join(differences) + ".") if differences else "."
        if s.uncounted.get(row.name):
            text += " " + _("Its {counts} are no longer counted: the lines that count them changed.").format(
                counts=", ".join(_(unit) for unit in s.uncounted[row.name]))
        found.append(text)
    found += [_("{function} is defined, but main never calls it: it has no calls, no time and no counts to "
                "show.").format(function=name) for name in s.unused]
    return found


def verdict(summaries: list[Summary]) -> str:
    """The verdict on changed code whose counts agreed: what was held to the theory, the textbook's code, or
    nothing where main is not the textbook's (its calls and data may differ)."""
    unheld = [s.program for s in summaries if "main" in s.changed]
    if len(unheld) == len(summaries):
        return _("No count was held to the theory: main is not the textbook's code.")
    if unheld:
        return _("Every count of the textbook code agrees with the theory; {programs}'s are not held to it: its "
                 "main is not the textbook's code.").format(programs=", ".join(unheld))
    return _("Every count of the textbook code agrees with the theory.")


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
                                  .format(called=spaced_calls(row.called),
                                          total=spaced(row.total_calls),
                                          expected=spaced_calls(e.called),
                                          expected_total=spaced(e.total_calls))))
    return changes
