#!/usr/bin/env python3
"""A student's changes, end to end: a copy of the project with one change to
the programs' code, configured, built and demonstrated as the demo preset
does it. A changed method is a result, not a fault; a program that crashes or
runs away stops the demo with a sentence that says so, and the previous run's
page stays as it was.

    lab.py --source DIR --cxx COMPILER --scratch DIR CASE
"""

import argparse
import html
import os
import re
import shutil
import subprocess
import sys
from pathlib import Path

# What a copy needs to build and demonstrate; the tests stay out (BUILD_TESTING=OFF).
TREE = ("CMakeLists.txt", "CMakePresets.json", "cmake", "sortshow", "seqshow", "tools", "po")

INSERTION = """void insertsort(int* a, int n)
{
    for (int i = 1; i < n; i++) {
        int x = a[i];
        int j = i - 1;
        while (j >= 0 && a[j] > x) {
            a[j + 1] = a[j];
            j--;
        }
        a[j + 1] = x;
    }
}

int main()"""

# Each case: the changes (file, the text as committed, the text instead), the time limit, whether the textbook's
# code is demonstrated first, and what must hold: the exit status, and sentences in the terminal's output and in
# the page's text.
CASES = {
    "inner-loop": {
        "changes": [("sortshow/main.cpp", "for (int j = n - 1; j > 0; j--) {", "for (int j = n - 1; j > i; j--) {"),
                    ("sortshow/main.cpp", "int main()", INSERTION),
                    ("sortshow/main.cpp", "    quicksort(a, 0, size - 1);\n",
                     "    quicksort(a, 0, size - 1);\n    generujpole(a, size);\n    insertsort(a, size);\n"),
                    # the one entry that says what the tooling cannot read from the code: its name, its counted lines
                    ("tools/programs/sortshow.py", "\n}\n\n# The methods' names as a textbook calls them",
                     '\n    "insertsort": Method(N_("insertion sort"), {\n'
                     '        COMPARISONS: Rule(("while (j >= 0 && a[j] > x) {",)),\n'
                     '        EXCHANGES: Rule(("a[j + 1] = a[j];",)),\n    }),\n'
                     "}\n\n# The methods' names as a textbook calls them")],
        "textbook first": True,
        "status": 0,
        "said": ["bubble sort (bubblesort) is not the textbook's code: 199 990 000 comparisons against the "
                 "textbook's 399 960 001 (−50.0 %).",
                 "insertsort(int*, int) is not in the textbook version: its calls and time are this run's alone."],
        "page": ["bubble sort (bubblesort) is not the textbook's code: 199 990 000 comparisons against the "
                 "textbook's 399 960 001 (−50.0 %).", "insertion sort (insertsort), line by line",
                 "Against the previous run, whose code differed", "399 960 001 → 199 990 000",
                 # its growth: the same exponent, half the work at every size (n(n − 1)/2 at 10 000)
                 "bubble sort (changed): its comparisons grow as n to the power 2.00 ± 0.00", "49 995 000",
                 # the added method grown, clocked and checked like the others, in a colour of its own
                 "insertion sort: its comparisons grow as n to the power 2.00", "#a50f15",
                 # its heat map once, under its entry's name, linked from the first screen
                 'href="#sortshow-insertsort"', 'id="sortshow-insertsort"',
                 # the answer to Your turn: the textbook's figure, then this run's as changed code's
                 "(n − 1)² = 399 960 001: n − 1 passes, each of n − 1 comparisons of neighbours. This run's "
                 "bubblesort is not the textbook's code, and counted 199 990 000."],
    },
    # two sorts that no longer sort, and a function that main never calls: each named, the page written, status 1
    "wrong-sort": {
        "changes": [("sortshow/main.cpp", "for (int j = i + 1; j <= n - 1; j++) {",
                     "for (int j = i + 1; j < n - 1; j++) {"),
                    ("sortshow/main.cpp", "if (a[j] < a[j - 1]) {", "if (a[j] > a[j - 1]) {"),
                    ("sortshow/main.cpp", "int main()", INSERTION)],
        "status": 1,
        "said": ["Wrong results: sortshow: selectsort left a[19 999] = 6 after a[19 998] = 32, sorting 20 000 "
                 "numbers: it does not sort. sortshow: bubblesort left a[465] = 31 after a[464] = 32, sorting "
                 "20 000 numbers: it does not sort.",
                 "insertsort is defined, but main never calls it: it has no calls, no time and no counts to show.",
                 "WRONG RESULT: the code computed a wrong result (above); its figures are a wrong program's."],
        "page": ["Wrong results: the figures below are those of code that computes wrong. sortshow: selectsort left "
                 "a[19 999] = 6 after a[19 998] = 32, sorting 20 000 numbers: it does not sort.",
                 "selectsort wrong result", "bubblesort wrong result",
                 "insertsort is defined, but main never calls it"],
    },
    # sortshow's main at another size: every heading, sentence, ratio and driver at that size, the counts held to
    # the theory; seqshow's recursion with the memo of docs/lab.md, its counts named truly
    "size-and-memo": {
        "changes": [("sortshow/main.cpp", "const int size = 20000;", "const int size = 10000;"),
                    ("sortshow/main.cpp", "pro 20000 prvku", "pro 10000 prvku"),
                    ("seqshow/main.cpp", "int Fibonacci_rekurzivne(int to)\n{\n",
                     "int Fibonacci_rekurzivne(int to)\n{\n    static int known[posledni + 1];\n"),
                    ("seqshow/main.cpp", "    // The call for to - 1 comes first",
                     "    if (known[to] != 0) {\n        return known[to];\n    }\n"
                     "    // The call for to - 1 comes first"),
                    ("seqshow/main.cpp", "    return r + Fibonacci_rekurzivne(to - 2);\n",
                     "    known[to] = r + Fibonacci_rekurzivne(to - 2);\n    return known[to];\n")],
        "status": 0,
        "said": ["The comparisons of quicksort: 147 337,",
                 "Fibonacci_rekurzivne is not the textbook's code: 79 calls against the textbook's 331 160 281",
                 "Its leaves returning 1, additions are no longer counted: the lines that count them changed."],
        "page": ["sortshow: a fresh filling of 10 000 numbers for each method:",
                 "sortshow: sorting 10 000 numbers",
                 "Every count of the textbook code agrees with the theory.",
                 "This run's Fibonacci_rekurzivne is not the textbook's code, and counted 79.",
                 "its calls grow 2.00 ± 0.00 more per step"],
        # the textbook's size nowhere, a figure of its own or inside a sentence; the textbook recursion's leaves,
        # which are not the memo's (its `return 1;` runs twice); no leftover counts of an earlier build
        "absent": r"(?<![\d ])20 000(?! ?\d)|39 leaves returning 1|libgcov|profiling error",
    },
    # a typo: the compiler's error, then one line that the page shown is the previous run's
    "compile-error": {
        "changes": [("sortshow/main.cpp", "int pom = a[min];", "int pom = a[min]")],
        "status": 1,
        "said": ["The build failed (above), so the demo did not run: the page "],
    },
    "crash": {
        "changes": [("sortshow/main.cpp", "void selectsort(int* a, int n)\n{\n",
                     "void selectsort(int* a, int n)\n{\n    std::raise(SIGSEGV);\n")],
        "status": 1,
        "said": ["sortshow was stopped by the signal SIGSEGV. The demo stops here, with no profile of this run to "
                 "show: the page and the results of the previous run stay as they were."],
    },
    "endless-loop": {
        # selection sort's outer step forgotten (i++): the step it hung in is the last line the program printed
        "changes": [("sortshow/main.cpp", "for (int i = 0; i <= n - 1; i++) {", "for (int i = 0; i <= n - 1;) {")],
        "limit": 3,
        "status": 1,
        "said": ["sortshow ran longer than 3 s and was stopped in its step \u201cSelect Sort.\u201d: an endless loop, "
                 "or a machine too slow for the limit (a longer one: cmake --preset demo -DDEMO_TIME_LIMIT=SECONDS).",
                 "The demo stops here, with no profile of this run to show: the page and the results of the previous "
                 "run stay as they were. The page"],
    },
    # changes in a row: a sort that no longer sorts is no one's before, so the next run, mended and changed
    # otherwise, is set beside the textbook's; the run after that beside it, and beside the textbook's too
    "changes-in-a-row": {
        "changes": [("sortshow/main.cpp", "if (a[j] < a[j - 1]) {", "if (a[j] > a[j - 1]) {")],
        "textbook first": True,
        "status": 1,
        "said": ["WRONG RESULT"],
        "page": ["bubblesort wrong result"],
        "then": [{
            "changes": [("sortshow/main.cpp", "if (a[j] > a[j - 1]) {", "if (a[j] < a[j - 1]) {"),
                        ("sortshow/main.cpp", "for (int j = n - 1; j > 0; j--) {",
                         "for (int j = n - 1; j > i; j--) {")],
            "status": 0,
            "said": ["bubble sort (bubblesort) is not the textbook's code: 199 990 000 comparisons"],
            "page": [],
            # the wrong run's exchanges (every pair in order exchanged) would show as changed ones
            "compared": {
                "Against the previous run, whose code differed": (["399 960 001 → 199 990 000"], ["→ 97 182 017"]),
            },
        }, {
            "changes": [("sortshow/main.cpp", "int mez = a[(levy + pravy) / 2];", "int mez = a[levy];")],
            "status": 0,
            "said": ["quicksort is not the textbook's code"],
            "page": [],
            "compared": {
                "Against the previous run, whose code differed": (["306 444 → 310 821"], ["399 960 001 → 199 990 000"]),
                "Against the last run of the textbook's code": (["399 960 001 → 199 990 000", "306 444 → 310 821"], []),
            },
        }],
    },
}

PREVIOUS = "the previous run's page"


def text_of(page: str) -> str:
    """The page's words as a reader reads them: tags out, entities read, spaces as one."""
    return " ".join(html.unescape(re.sub(r"<[^>]+>", "", page)).split())


def demonstrate(copy: Path, build: Path, step: dict) -> list[str]:
    """One change made and demonstrated: what must hold of its run, as the case's step says."""
    for file, old, new in step["changes"]:
        text = (copy / file).read_text()
        if text.count(old) != 1:
            return [f"{file} has {text.count(old)} times, not once: {old!r}"]
        (copy / file).write_text(text.replace(old, new))
    # the demo's own temporary folder: what its runs leave behind is judged there, whatever else the machine runs
    own = copy / "tmp"
    shutil.rmtree(own, ignore_errors=True)
    own.mkdir()
    demo = subprocess.run(["cmake", "--build", str(build), "--target", "demo"], stdout=subprocess.PIPE,
                          stderr=subprocess.STDOUT, text=True, env={**os.environ, "TMPDIR": str(own)})
    # the runs stopped beside a stopped one leave nothing behind (valgrind's debugger pipes, say)
    failures = [f"left behind: {path}" for path in own.glob("vgdb-pipe-*")]
    print(demo.stdout)
    if (demo.returncode == 0) != (step["status"] == 0):
        failures.append(f"the demo ended with {demo.returncode}, not {step['status']}")
    said = " ".join(demo.stdout.split())
    failures += [f"not said: {sentence}" for sentence in step["said"] if sentence not in said]
    page = (build / "profile" / "index.html").read_text()
    if "absent" in step:
        failures += [f"{where}: {found.group()!r} in \u201c{text[max(found.start() - 60, 0):found.end() + 20]}\u201d"
                     for where, text in (("said", said), ("on the page", text_of(page)))
                     for found in re.finditer(step["absent"], text)]
    if step["status"] and "page" not in step:
        if page != PREVIOUS:
            failures.append("the previous run's page was not kept")
    else:
        failures += [f"not on the page: {sentence}" for sentence in step["page"]
                     if sentence not in text_of(page) and sentence not in page]
        failures += [f"an id twice on the page: {ident}" for ident in set(re.findall(r' id="([^"]+)"', page))
                     if page.count(f' id="{ident}"') > 1]
        failures += [f"an id with a space: {ident}" for ident in re.findall(r' id="([^"]*\s[^"]*)"', page)]
    # before and after, table by table: under each heading, what it compares and what it must not
    for heading, (shown, not_shown) in step.get("compared", {}).items():
        marker = f">{html.escape(heading)}</h3>"
        part = re.split(r"<h[23]\b", page.split(marker, 1)[1], maxsplit=1)[0] if marker in page else None
        if part is None:
            failures.append(f"no table under {heading!r}")
            continue
        cells = " ".join(html.unescape(re.sub(r"<[^>]+>", " ", part)).split())  # a space between cells
        failures += [f"under {heading!r}, not: {figure}" for figure in shown if figure not in cells]
        failures += [f"under {heading!r}, yet: {figure}" for figure in not_shown if figure in cells]
    return failures


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--source", type=Path, required=True)
    parser.add_argument("--cxx", required=True)
    parser.add_argument("--scratch", type=Path, required=True)
    parser.add_argument("case", choices=sorted(CASES))
    args = parser.parse_args()
    case = CASES[args.case]
    copy = args.scratch / args.case
    shutil.rmtree(copy, ignore_errors=True)
    copy.mkdir(parents=True)
    for name in TREE:
        source = args.source / name
        (shutil.copytree if source.is_dir() else shutil.copy)(source, copy / name)
    build = copy / "build"
    subprocess.run(["cmake", "-S", str(copy), "-B", str(build), f"-DCMAKE_CXX_COMPILER={args.cxx}",
                    "-DBUILD_TESTING=OFF", "-DQUIET_BUILD=ON", f"-DDEMO_TIME_LIMIT={case.get('limit', 60)}"],
                   check=True)
    if case.get("textbook first"):
        subprocess.run(["cmake", "--build", str(build), "--target", "demo"], check=True, stdout=subprocess.DEVNULL)
    else:
        (build / "profile").mkdir()
        (build / "profile" / "index.html").write_text(PREVIOUS)
    failures = []
    for k, step in enumerate([case] + case.get("then", []), 1):
        if k > 1:
            print(f"== step {k}")
        failures += [f"step {k}: {failure}" if k > 1 else failure for failure in demonstrate(copy, build, step)]
    for failure in failures:
        print(f"FAIL: {failure}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
