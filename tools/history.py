"""The demo's runs kept for the next one: each run's figures per function with the fingerprints of the sources
it ran, one small file a run under the output folder (OUT/history/), and this run set beside the previous run whose
sources differ and beside the last run of the textbook's code. Removing the build folder forgets them."""

import json
import time
from dataclasses import dataclass
from math import sqrt
from pathlib import Path

import counts
import programs
import sampling
import summary

# The figures kept of each function, by the name the comparison shows them under.
FIGURES = ("seconds", counts.CALLS, counts.COMPARISONS, counts.EXCHANGES, counts.MISPREDICTED)


def fingerprints(s: summary.Summary) -> dict[str, str]:
    """The code that ran, function by function: the textbook's functions and those added."""
    source = s.run.source
    if not source:  # not given: the textbook's, as the summary takes it
        return dict(programs.PROGRAMS[s.program].TEXTBOOK)
    added = [row.name for row in s.rows if row.expected.added]
    return programs.fingerprints(source, [*programs.PROGRAMS[s.program].TEXTBOOK, *added], s.program)


def record(summaries: list[summary.Summary]) -> dict:
    """What a later run compares itself with."""
    kept = {"time": time.time(), "programs": {}}
    for s in summaries:
        functions = {}
        for row in s.rows:
            # the time clocked without the profiler, with its spread; sampled where it was not clocked
            clock = s.clocked(row.name)
            figures = ({"seconds": clock.seconds, "spread": clock.spread} if clock else
                       {"seconds": row.self_seconds, "samples": row.samples})
            figures[counts.CALLS] = row.total_calls
            figures.update({w.unit: w.counted for w in s.work if w.function == row.name
                            and w.unit in (counts.COMPARISONS, counts.EXCHANGES, counts.MISPREDICTED)})
            functions[row.name] = figures
        kept["programs"][s.program] = {"sources": fingerprints(s), "size": programs.size(s.program),
                                       "period": s.sample_period, "functions": functions}
    return kept


def textbook(kept: dict) -> bool:
    """Whether a run ran the textbook's code, every function of it and nothing added, at the textbook's size."""
    return all(program["sources"] == dict(programs.PROGRAMS[name].TEXTBOOK)
               and program.get("size", programs.PROGRAMS[name].SIZE) == programs.PROGRAMS[name].SIZE
               for name, program in kept["programs"].items())


def sources(kept: dict) -> dict:
    """The code of a run, program by program and function by function, and the size its main set."""
    return {name: (program["sources"], program.get("size")) for name, program in kept["programs"].items()}


def keep(folder: Path, kept: dict) -> None:
    """This run's file, named for when it ran."""
    folder.mkdir(parents=True, exist_ok=True)
    (folder / f"{time.strftime('%Y%m%d-%H%M%S', time.localtime(kept['time']))}-{time.time_ns() % 10**9:09d}.json"
     ).write_text(json.dumps(kept, ensure_ascii=False, indent=1), encoding="utf-8")


def earlier(folder: Path) -> list[dict]:
    """The runs kept so far, oldest first; a file that cannot be read is left out."""
    found = []
    for file in sorted(folder.glob("*.json")) if folder.is_dir() else []:
        try:
            found.append(json.loads(file.read_text(encoding="utf-8")))
        except (OSError, ValueError):
            continue
    return sorted(found, key=lambda kept: kept.get("time", 0))


def baselines(now: dict, before: list[dict]) -> list[tuple[str, dict]]:
    """The runs to compare this one with: the latest whose sources differ, and the latest of the textbook's code
    where this run's is not the textbook's (each once)."""
    found = []
    previous = next((kept for kept in reversed(before) if sources(kept) != sources(now)), None)
    if previous:
        found.append(("previous", previous))
    if not textbook(now):
        book = next((kept for kept in reversed(before) if textbook(kept)), None)
        if book and book is not previous:
            found.append(("textbook", book))
    return found


@dataclass
class FigureChange:
    """One figure of one function, before and after (changes)."""
    program: str
    function: str
    figure: str  # one of FIGURES
    before: float | None  # None: the function did not run then
    after: float | None
    measurable: bool = True  # a time: whether the difference is beyond both times' spreads or uncertainties
    unseen: tuple[bool, bool] = (False, False)  # a sampled time, before and after: no sample fell in it


def changes(now: dict, then: dict) -> list[FigureChange]:
    """Function by function, each figure before and after; times held to their spreads where both were clocked
    (clocked.py's rule), else to their sampling's uncertainty."""
    found = []
    for program, current in now["programs"].items():
        old = then["programs"].get(program, {"functions": {}, "period": current["period"]})
        for function in [*current["functions"], *(f for f in old["functions"] if f not in current["functions"])]:
            a, b = old["functions"].get(function), current["functions"].get(function)
            for figure in FIGURES:
                before = a.get(figure) if a else None
                after = b.get(figure) if b else None
                if before is None and after is None:
                    continue
                measurable, unseen = True, (False, False)
                if figure == "seconds":
                    unseen = tuple(bool(kept) and "spread" not in kept and kept.get("samples") == 0 for kept in (a, b))
                if figure == "seconds" and a and b:
                    if "spread" in a and "spread" in b:
                        spread = a["spread"] + b["spread"]
                    else:
                        spread = sqrt(sampling.uncertainty(before, a.get("samples", 0)) ** 2
                                      + sampling.uncertainty(after, b.get("samples", 0)) ** 2)
                    measurable = abs(after - before) > spread
                found.append(FigureChange(program, function, figure, before, after, measurable, unseen))
    return found
