"""The demo's report on real gprof output kept in fixtures/: good runs of both
programs, linked dynamically (the counting hook outside the profile) and
statically with GCC and Clang (the hook inside it, in a flat profile of its
own where gprof is asked for it by name), runs of the same sources built the
ordinary way (-O2 -pg), runs of a build that let GCC turn calls into jumps,
and a 32-bit Windows run whose counting hook is sampled as symbols without
calls."""

import contextlib
import html
import io
import json
import re
import tempfile
import unittest
from pathlib import Path
from unittest import mock

import addresses
import branches
import clocked
import gmonfile
import gprofread
import history
import judged
import palette
import profiled
import programs
import render_chart
import render_graph
import render_markdown
import render_page
import report
import results
import summary
import theory
import wording
from counted import SHAKER_COMPARISONS
from counts import CALLS
from programs import sortshow

ROOT = Path(__file__).resolve().parent.parent
FIXTURES = ROOT / "tests" / "fixtures"


def fixture(name):
    return (FIXTURES / f"{name}.gprof.txt").read_text()


def clocked_times(program):
    """A real run's clocked cases of the program's functions (GCC 12), as the timing driver printed them."""
    functions = {"sortshow": sortshow.SORTING_METHODS, "seqshow": ("Fibonacci_rekurzivne", "Fibonacci_iteraci")}
    return {case: clocked.Clocked(tuple(values))
            for case, values in clocked.read((FIXTURES / "timed.txt").read_text()).items()
            if case.split(":")[0] in functions[program]}


def summarise(name, program=None, wall=1.0, cpu=1.0, judge=True):
    program = program or name.split("-")[0]
    hook = FIXTURES / f"{name}.hook.txt"
    return profiled.summarise(summary.Run(program, "\nUkazka ...\n", wall, cpu, fixture(name),
                                          hook_report=hook.read_text() if hook.is_file() else "",
                                          clocked=clocked_times(program)), judge)


# The static builds' fixtures and the CPU time that each run took.
STATIC = {"seqshow-static": 3.18, "seqshow-static-clang": 4.21, "sortshow-static": 0.81,
          "sortshow-static-clang": 0.73}


class FlatProfile(unittest.TestCase):
    def test_rows_in_gprof_order_with_calls_and_self_time(self):
        rows = gprofread.flat_profile(fixture("sortshow"))
        self.assertEqual([r.name for r in rows],
                         ["bubblesort", "selectsort", "shakersort", "generujpole", "quicksort"])
        self.assertEqual((rows[0].calls, rows[0].self_seconds), (1, 0.37))
        self.assertAlmostEqual(sum(r.percent for r in rows), 100.0, delta=0.5)
        self.assertEqual(gprofread.sample_period(fixture("sortshow")), 0.01)

    def test_the_hook_named_and_no_time_accumulated(self):
        rows = {r.name: r.self_seconds for r in gprofread.flat_profile(
            (FIXTURES / "seqshow-static.hook.txt").read_text())}
        self.assertEqual(rows, {"__mcount_internal": 2.47, "mcount": 0.49})
        self.assertEqual(gprofread.flat_profile((FIXTURES / "sortshow-static.hook.txt").read_text()), [])
        self.assertIn("-p__mcount_internal", gprofread.hook_options())

    def test_symbols_without_calls(self):
        rows = {r.name: r for r in gprofread.flat_profile(fixture("seqshow-windows"))}
        self.assertEqual((rows["_mcount_private"].calls, rows["_mcount_private"].self_seconds), (None, 1.01))
        self.assertEqual((rows["Fibonacci_iteraci"].calls, rows["Fibonacci_iteraci"].self_seconds), (1, 0.0))


class CallGraph(unittest.TestCase):
    def test_counts_and_callers(self):
        graph = gprofread.call_graph(fixture("sortshow"))
        self.assertEqual(graph["generujpole"].called, "4")
        self.assertEqual(graph["generujpole"].callers, {"main": 4})
        self.assertEqual(graph["main"].called, "")  # spontaneous: called from outside the profile

    def test_recursive_function(self):
        entry = gprofread.call_graph(fixture("seqshow"))["Fibonacci_rekurzivne"]
        self.assertEqual(entry.called, "1+331160280")
        self.assertEqual(entry.total_calls, 331160281)
        self.assertEqual(entry.callers, {"main": 1, "Fibonacci_rekurzivne": 331160280})


class Theory(unittest.TestCase):
    def test_quicksort_tree_of_the_fourth_array(self):
        self.assertEqual(theory.sortshow_work()["quicksort"][CALLS], 14492)

    def test_expected_counts(self):
        expected = {e.name: e for e in theory.seqshow_expected() + theory.sortshow_expected()}
        self.assertEqual(expected["Fibonacci_rekurzivne"].called, "1+331160280")
        self.assertEqual(expected["quicksort"].total_calls, 14492)
        self.assertEqual(expected["bubblesort"].work, 399960001)


class Judgement(unittest.TestCase):
    def test_good_runs_agree(self):
        sort, seq = summarise("sortshow"), summarise("seqshow")
        self.assertEqual(sort.mismatches + seq.mismatches, [])
        self.assertEqual([r.name for r in sort.rows][:3], ["bubblesort", "selectsort", "shakersort"])
        # a sorting method's time is never divided by one of its counts: its costs per unit come from the model
        self.assertEqual([row.per_unit for row in sort.rows], [""] * 5)
        self.assertEqual((seq.others, seq.program_seconds), ([], seq.sampled_seconds))

    def test_static_builds_agree_and_main_counted_by_the_c_runtime_is_no_mismatch(self):
        for name in STATIC:
            with self.subTest(name):
                s = summarise(name, cpu=STATIC[name])
                self.assertEqual(gprofread.call_graph(s.run.report)["main"].called, "1")
                self.assertEqual(s.mismatches, [])

    def test_lost_calls_are_mismatches(self):
        sort, seq = summarise("sortshow-sibling-calls"), summarise("seqshow-sibling-calls")
        self.assertEqual(sort.mismatches, ["quicksort: the profile counts 1+7245 calls (7246 in all), "
                                           "the theory 1+14491 (14492 in all)"])
        self.assertEqual(len(seq.mismatches), 1)
        self.assertIn("165580141 in all", seq.mismatches[0])
        self.assertIn("## MISMATCH", render_markdown.markdown([sort, seq]))

    def test_extra_or_missing_call_counted_function_is_a_mismatch(self):
        run = summary.Run("sortshow", "", 1.0, 1.0, fixture("sortshow").replace("generujpole", "platform_rand"))
        mismatches = profiled.summarise(run).mismatches
        self.assertIn("platform_rand is call-counted in the profile, but it is no function of the program",
                      mismatches)
        self.assertIn("generujpole has no call count in the profile", mismatches)

    def test_ordinary_build_is_not_judged_but_its_changes_are_named(self):
        sort = summarise("sortshow-ordinary", judge=False)
        seq = summarise("seqshow-ordinary", judge=False)
        self.assertEqual(sort.mismatches + seq.mismatches, [])
        changes = {c.row.name: c.what for c in wording.ordinary_changes(sort) + wording.ordinary_changes(seq)}
        self.assertEqual(set(changes), {"quicksort", "Fibonacci_rekurzivne", "Fibonacci_iteraci"})
        self.assertIn("1 + 7 245 calls", changes["quicksort"])
        self.assertIn("1 + 15 538 219 calls", changes["Fibonacci_rekurzivne"])
        self.assertEqual(changes["Fibonacci_iteraci"], "gone from the profile: no calls counted")


class TimeAccount(unittest.TestCase):
    # (fixture, CPU seconds, what the account must say)
    CASES = [
        # the hook outside the profiled text: inferred from the counted calls
        ("seqshow", 2.20, "ns for each of the 331 160 283 counted calls. That is the counting hook (mcount), "
                          "which this build runs in the C library"),
        ("sortshow", 0.57, "accounts for all of the CPU time, 0.57 s, within the sampling's uncertainty"),
        ("sortshow", 0.90, "0.34 s of it is in no sample: start-up"),
        # the hook inside it: every share is a share of the whole run
        ("seqshow-static", 3.18, "accounts for all of the CPU time, 3.18 s, within the sampling's uncertainty "
                                 "(±0.35 s): 0.03 s of it is in no sample, and both agree"),
        ("seqshow-static", 3.18, "0.19 s in the program's functions, 2.96 s in the counting hook (mcount)"),
        ("seqshow-static-clang", 4.21, "0.38 s in the program's functions, 3.49 s in the counting hook (mcount)"),
        # more samples than CPU time: agreement, not "0.00 s the profile cannot see"
        ("sortshow-static", 0.81, "the samples exceed it by 0.01 s, and both agree"),
        ("sortshow-static-clang", 0.73,
         "0.73 s, within the sampling's uncertainty (±0.17 s): the samples add up to it"),
    ]

    def test_account(self):
        for name, cpu, says in self.CASES:
            with self.subTest(name=name, cpu=cpu):
                s = summarise(name, wall=cpu, cpu=cpu)
                text = " ".join(wording.account(s))
                self.assertIn(says, text)
                self.assertIn(f"{s.samples} samples of 0.01 s, uncertain by ±{round(2 * s.samples ** 0.5)} samples "
                              "(two standard deviations, about 95 %)", text)
                self.assertNotIn("0.00 s", text)

    def test_the_hook_is_inferred_only_where_the_counted_calls_explain_the_gap(self):
        self.assertAlmostEqual(summarise("seqshow", cpu=2.20).hook_ns_per_call,
                               (2.20 - 0.34) / 331160283 * 1e9, delta=0.1)
        self.assertIsNone(summarise("sortshow", cpu=0.90).hook_ns_per_call)  # 14 499 calls cannot take 0.34 s
        self.assertIsNone(summarise("seqshow-static", cpu=3.18).hook_ns_per_call)  # measured, not inferred

    def test_hook_row_and_shares_of_the_samples(self):
        # (fixture, hook seconds, hook's share, recursion's share): shares of all that the profile sampled
        # (3.15 s and 3.87 s), never of the CPU time, which another clock measured
        for name, seconds, hook_share, own_share, per_call in [
                ("seqshow-static", 2.96, 2.96 / 3.15, 0.19 / 3.15, "8.9 ns per call"),
                ("seqshow-static-clang", 3.49, 3.49 / 3.87, 0.38 / 3.87, "11 ns per call")]:
            with self.subTest(name):
                s = summarise(name, cpu=STATIC[name])
                self.assertEqual(sorted(s.hook.symbols), ["__mcount_internal", "mcount"])
                self.assertAlmostEqual(s.hook.seconds, seconds)
                self.assertAlmostEqual(s.hook.share, hook_share)
                self.assertAlmostEqual(s.row("Fibonacci_rekurzivne").share, own_share)
                self.assertEqual(s.hook.calls, 331160283)  # main's own call too
                shares = [row.share for row in s.rows] + [s.hook.share] + [s.share(v) for _n, v in s.others]
                self.assertAlmostEqual(sum(shares), 1.0)
                self.assertEqual(s.hook.per_call, per_call)
        # 19 samples of the recursion's own code (GCC) are too few for a time per call, 38 (Clang) are not
        self.assertEqual(summarise("seqshow-static", cpu=3.18).row("Fibonacci_rekurzivne").per_unit,
                         "too few samples (19)")
        self.assertEqual(summarise("seqshow-static-clang", cpu=4.21).row("Fibonacci_rekurzivne").per_unit,
                         "own time 1.1 ns per call")

    def test_too_few_samples_give_no_figure_per_unit(self):
        self.assertEqual(summary.Hook(["mcount"], 0.01, 1, 14500, 0.01).per_call, "too few samples (1)")
        windows = summarise("seqshow-windows", cpu=1.41)  # MinGW's hook, sampled without naming
        self.assertEqual((windows.hook.name, windows.hook.seconds), ("_mcount_private", 1.02))

    def test_no_sample_is_a_bound_of_three_periods(self):
        self.assertEqual(summary.no_sample(0.01), "no sample (< 0.03 s)")

    def test_uncertainty_is_two_standard_deviations_of_the_samples(self):
        bubble = summarise("sortshow").row("bubblesort")
        self.assertEqual(bubble.samples, 37)
        self.assertAlmostEqual(bubble.seconds_uncertainty, 2 * 37 ** 0.5 * 0.01)


# The reader of each compiler's line counts, and the suffix of the same compiler's profile by line and line table.
READERS = {"gcov": "", "llvm-cov": "-clang"}


def counted(program, reader="gcov", change=("", ""), table=True):
    """A run whose line counts, profile by line and line table come from fixtures of one compiler."""
    counts = (FIXTURES / f"{program}.{reader}.txt").read_text().replace(*change)
    suffix = READERS[reader]
    lines = addresses.line_table((FIXTURES / f"{program}{suffix}.decodedline.txt").read_text()) if table else None
    run = summary.Run(program, "", 1.0, 1.0, fixture(program), counts=counts,
                      line_report=(FIXTURES / f"{program}-lines{suffix}.gprof.txt").read_text(), line_table=lines)
    return profiled.summarise(run)


def heat_rows(page, label):
    """The line numbers of a heat map of the page, with the cells of each row."""
    table = re.search(rf'<table class="heat"[^>]*aria-label="{re.escape(label)}">(.*?)</table>', page, re.S)[1]
    return {int(number): re.findall(r'<td class="[nr]">(.*?)</td>', row)
            for number, row in re.findall(r'<tr[^>]*><td class="n">(\d+)</td>(.*?)</tr>', table)}


class WorkInside(unittest.TestCase):
    def test_counted_work_beside_the_theory_with_both_readers(self):
        for reader in READERS:
            with self.subTest(reader):
                sort, seq = counted("sortshow", reader), counted("seqshow", reader)
                self.assertEqual(sort.mismatches + seq.mismatches, [])
                found = {(w.function, w.unit): w for w in sort.work + seq.work}
                self.assertEqual(found["bubblesort", "exchanges"].counted, 97182017)
                self.assertEqual(found["shakersort", "comparisons"].expected, None)  # no formula
                self.assertEqual(found["Fibonacci_rekurzivne", "leaves returning 1"].expected, 102334155)
                # no branch simulation, no model: no cost per comparison or exchange, never the whole time
                # divided by one count
                self.assertEqual(found["bubblesort", "exchanges"].per_unit, "")
                self.assertEqual(found["selectsort", "comparisons"].per_unit, "")

    def test_a_count_that_disagrees_with_the_theory_is_a_mismatch(self):
        s = counted("sortshow", change=("97182017:   63:", "97182016:   63:"))
        self.assertEqual(s.mismatches, ["bubblesort: 97182016 exchanges counted, the theory 97182017"])

    def test_renderings_carry_the_work_and_the_heat_maps(self):
        s = counted("sortshow")
        text = render_markdown.markdown([s])
        self.assertIn("| bubblesort | exchanges | 97 182 017 | 97 182 017 |", text)
        self.assertIn("| shakersort | comparisons | 131 229 172 | no formula |", text)
        page = render_page.page([s], {}, {}, "GCC 12.2.0")
        # two spaces an indent, and no-break spaces within the expression
        self.assertIn("<code>      if (a[j] &lt; a[j - 1]) {</code>".replace(" ", "\u00a0"), page)
        # 22 samples: the time with its uncertainty, 2·sqrt(22) samples
        self.assertEqual(heat_rows(page, "bubblesort, line by line")[61],
                         ["399 960 001", '<span class="num">0.22 s ± 0.09</span>'])
        # the four sorting methods in the details, each with its anchor, and the hottest on its program's screen too
        self.assertEqual(page.count('class="heat"'), 5)
        for name in sortshow.SORTING_METHODS:
            self.assertIn(f'<table class="heat" id="sortshow-{name}"', page)
        self.assertIn("<h3 id=\"sortshow-work\">sortshow: inside <code>bubblesort</code>, what ran and where the "
                      "time went</h3>", page)

    def test_a_source_line_wraps_between_statements_or_terms_never_inside_an_expression(self):
        # ~ a no-break space; a space where the line may wrap
        for line, shown in [
            ("        for (int j = n - 1; j > 0; j--) {", "~~~~for~(int~j~=~n~-~1; j~>~0; j--)~{"),
            ("            if (a[j] < a[j - 1]) {", "~~~~~~if~(a[j]~<~a[j~-~1])~{"),
            ("    return Fibonacci_rekurzivne(to - 1) + Fibonacci_rekurzivne(to - 2);",
             "~~return~Fibonacci_rekurzivne(to~-~1)~+ Fibonacci_rekurzivne(to~-~2);"),
            ("    int a = 0, b = 1;", "~~int~a~=~0, b~=~1;"),
            ("    x = y - 1;", "~~x~=~y~-~1;"),
            ("    // The call for to - 1 comes first", "~~// The call for to - 1 comes first"),
        ]:
            with self.subTest(line):
                self.assertEqual(render_page.indented(line).replace("\u00a0", "~"), shown)

    def test_the_screen_shows_what_ran_and_where_the_time_went_whatever_the_reader(self):
        # (reader, program, method, the lines on the screen): those that ran, other than braces, with code of their
        # own in the profiled build, and those with a stated time of 5 % of the method's. Merged at -O2: the
        # signatures (57, 14), bubblesort's load into the exchange (62), return 0; (23), and with Clang the test
        # for 1 and its return (25, 26). 15 "{" has half of the recursion's time (GCC 14 samples, Clang 8),
        # 31 "}" 5 of GCC's 27, one of them from line 20's bin, and 13 of Clang's 27.
        cases = [("gcov", "sortshow", "bubblesort", [59, 60, 61, 63, 64]),
                 ("llvm-cov", "sortshow", "bubblesort", [59, 60, 61, 63, 64]),
                 ("gcov", "seqshow", "Fibonacci_rekurzivne", [15, 16, 19, 22, 25, 26, 29, 30, 31]),
                 ("llvm-cov", "seqshow", "Fibonacci_rekurzivne", [15, 16, 19, 22, 29, 30, 31])]
        for reader, program, method, expected in cases:
            with self.subTest(reader=reader, program=program):
                page = render_page.page([counted(program, reader)], {}, {}, "GCC 12.2.0")
                shown = list(heat_rows(page, f"{method}: what ran, and where the time went"))
                self.assertEqual(shown, expected)
                self.assertLess(set(shown), set(heat_rows(page, f"{method}, line by line")))

    def test_no_time_on_a_line_that_never_ran(self):
        # GCC's seqshow: a histogram bin of 4 bytes spans the end of line 31's code and the start of line 20's
        # (return -1;, which never runs): gprof gives line 20 a share of its samples. With the line table they
        # go to line 31; without it, line 20 says that they fell on code it shares. Line 62's load has no code
        # of its own at -O2: merged into line 63's.
        with_table = render_page.page([counted("seqshow")], {}, {}, "GCC 12.2.0")
        rows = heat_rows(with_table, "Fibonacci_rekurzivne, line by line")
        self.assertEqual(rows[20], ["0", "never ran"])
        self.assertEqual(rows[31], ["—", '<span class="num">0.05 s ± 0.04</span> (+ line 20)'])
        self.assertEqual(rows[23][1], "merged")  # return 0; ran 63 245 986 times, its code merged with others'
        without = render_page.page([counted("seqshow", table=False)], {}, {}, "GCC 12.2.0")
        rows = heat_rows(without, "Fibonacci_rekurzivne, line by line")
        self.assertEqual(rows[20], ["0", "never ran; samples on code it shares: 1"])
        self.assertEqual(rows[31][1], "too few samples (4)")
        sort = render_page.page([counted("sortshow")], {}, {}, "GCC 12.2.0")
        self.assertEqual(heat_rows(sort, "bubblesort, line by line")[62], ["97 182 017", "in line 63"])
        # the heat map's own colour scale, with its key: every row's colour is a swatch of that key, and none is
        # a colour of the call graph's key (a share of all the samples)
        heat_key = sort.split("share of the method&#x27;s time:")[1].split("</p>")[0]
        rows = set(re.findall(r'<tr style="background:(#\w+)', sort))
        self.assertTrue(rows)
        self.assertLessEqual(rows, set(re.findall(r"background:(#\w+)", heat_key)))
        self.assertFalse(rows & set(re.findall(r"background:(#\w+)", render_graph.key_html())))


def decided(suffix="", reader="gcov"):
    """sortshow's profiled run of one compiler with its branch simulation, both from fixtures of one run, and the
    line counts of the counting build."""
    run = summary.Run("sortshow", "", 1.0, 1.0, fixture(f"sortshow-model{suffix}"),
                      counts=(FIXTURES / f"sortshow.{reader}.txt").read_text(),
                      simulated=branches.simulated((FIXTURES / f"sortshow-model{suffix}.cachegrind.out").read_text()),
                      clocked=clocked_times("sortshow"))
    return profiled.summarise(run)


class WhatDecidesTheTime(unittest.TestCase):
    def test_the_simulator_counts_per_function_and_per_line(self):
        simulated = branches.simulated((FIXTURES / "sortshow-model.cachegrind.out").read_text())
        # bubblesort's comparison, line 61, holds nearly all of its mispredictions; selectsort's a[j] < a[min]
        # is almost never true, so it is almost never guessed wrong
        # the if and the inner loop's test (n − 1)² times each, the outer loop's test n times
        self.assertEqual(simulated.branches["bubblesort"], 2 * 19999 ** 2 + 20000)
        self.assertGreater(simulated.by_line["bubblesort", 61], 0.99 * simulated.mispredicted["bubblesort"])
        self.assertLess(simulated.mispredicted["selectsort"], 100000)
        self.assertEqual(sum(v for (f, _line), v in simulated.by_line.items() if f == "shakersort"),
                         simulated.mispredicted["shakersort"])
        with self.assertRaisesRegex(ValueError, "branch-sim"):
            branches.simulated("events: Ir\nfl=main.cpp\nfn=f\n3 10\n")

    def test_the_processors_counters_where_they_can_be_read(self):
        # a virtual machine's perf: the event is not supported (a real run here); a machine that has it
        self.assertIsNone(branches.counted((FIXTURES / "perf-not-supported.txt").read_text()))
        self.assertEqual(branches.counted("91321067,,branch-misses:u,812345,100.00,,\n"), 91321067)
        self.assertIsNone(branches.counted("812345,,instructions:u,812345,100.00,,\n"))


# What the theory and the fixtures' runs fix for sortshow (n = 20 000) and seqshow (F(40)), written out here, not
# taken from the code under test: the closed forms, the inversions of each filling as the counting build counted
# them, shakersort's comparisons (no formula), quicksort's counts as the simulation of the same code gave them.
N = 20000
WORK = {("selectsort", "comparisons"): N * (N - 1) // 2, ("selectsort", "exchanges"): N,
        ("bubblesort", "comparisons"): (N - 1) ** 2, ("bubblesort", "exchanges"): 97182017,
        ("shakersort", "comparisons"): SHAKER_COMPARISONS, ("shakersort", "exchanges"): 96323494,
        ("quicksort", "calls"): 14492, ("quicksort", "partition steps"): 110026,
        ("quicksort", "comparisons"): 306444, ("quicksort", "exchanges"): 109933}


def fib(k):
    a, b = 0, 1
    for _k in range(k):
        a, b = b, a + b
    return a


RECURSION = {("Fibonacci_rekurzivne", "calls"): 2 * fib(41) - 1, ("Fibonacci_rekurzivne", "leaves returning 1"):
             fib(40), ("Fibonacci_rekurzivne", "leaves returning 0"): fib(39),
             ("Fibonacci_rekurzivne", "additions"): fib(41) - 1, ("Fibonacci_iteraci", "additions"): 39}


def spaced(number):
    """331160281 as the page writes it, 331 160 281: done here, not by the code under test."""
    text = str(number)
    return " ".join(text[max(0, k - 3):k] for k in range(len(text) % 3 or 3, len(text) + 1, 3)).strip()


def simulated_by_hand(name):
    """A function's mispredicted branches: the Bcm column of the simulator's fixture summed by hand."""
    events, total, function = [], 0, ""
    for line in (FIXTURES / "sortshow-model.cachegrind.out").read_text().splitlines():
        if line.startswith("events:"):
            events = line.split()[1:]
        elif line.startswith("fn="):
            function = line[3:]
        elif line[:1].isdigit() and function == name:
            total += int(line.split()[1 + events.index("Bcm")])
    return total


# An SVG text element's baseline and text.
TEXT = r'<text x="[\d.]+" y="([\d.]+)"[^>]*>([^<]*)</text>'


def cells(html, ident):
    """The rows of the table with this id or label, each as its cells' text, tags left out."""
    table = re.search(rf'<table[^>]*(?:id|aria-label)="{re.escape(ident)}"[^>]*>(.*?)</table>', html, re.S)
    if table is None:  # the label on the region that scrolls around the table
        table = re.search(rf'aria-label="{re.escape(ident)}"><table[^>]*>(.*?)</table>', html, re.S)
    return [[re.sub(r"<[^>]+>", "", cell) for cell in re.findall(r"<t[dh][^>]*>(.*?)</t[dh]>", row)]
            for row in re.findall(r"<tr>(.*?)</tr>", table[1], re.S)]


class FiguresInTheirCells(unittest.TestCase):
    """Every figure in its own cell, equal to the count and the closed form, as a reader reads it off the page
    and the summary."""

    @classmethod
    def setUpClass(cls):
        cls.sort, cls.seq = decided(), counted("seqshow")
        cls.page = render_page.page([cls.sort, cls.seq], {}, {}, "GCC 12.2.0")
        cls.markdown = render_markdown.markdown([cls.sort, cls.seq])

    def test_the_first_screens_table(self):
        lesson = self.page.split('<section id="lesson"')[1].split("</section>")[0]
        head, *rows = cells(lesson.replace('<table>', '<table id="lesson-table">', 1), "lesson-table")
        self.assertEqual(head[2:5], ["comparisons", "exchanges", "wrong guesses (simulated)"])
        found = {row[0]: row for row in rows}
        self.assertEqual(list(found), ["selectsort", "bubblesort", "shakersort", "quicksort"])
        for name, row in found.items():
            with self.subTest(name):
                self.assertEqual(row[2:5], [spaced(WORK[name, "comparisons"]), spaced(WORK[name, "exchanges"]),
                                            spaced(simulated_by_hand(name))])
        seqshow = lesson.split("<b>seqshow</b>")[1]
        self.assertIn(f'<span class="num">{spaced(2 * fib(41) - 1)}</span> calls', seqshow)
        self.assertIn(f'<span class="num">{spaced(fib(40))}</span>', seqshow)

    def test_the_work_tables_on_the_page_and_in_the_summary(self):
        expected = {**WORK, **RECURSION}
        for program, s in (("sortshow", self.sort), ("seqshow", self.seq)):
            rows = cells(self.page, f"{program}-work-table")[1:]
            found = {(row[0], row[1]): row for row in rows}
            for key, value in expected.items():
                if key[0].startswith("Fibonacci") != (program == "seqshow"):
                    continue
                with self.subTest(program=program, work=key):
                    row = found[key]
                    self.assertEqual(row[2], spaced(value))  # counted
                    self.assertEqual(row[3], "no formula" if key == ("shakersort", "comparisons") else spaced(value))
                    markdown = f"| {key[0]} | {key[1]} | {spaced(value)} | "
                    self.assertIn(markdown, self.markdown)

    def test_the_charts_figures_beside_each_bar_and_in_its_description(self):
        chart = render_chart.chart(self.sort)
        texts = [(float(y), text) for y, text in re.findall(TEXT, chart)]
        for name, work in (("selectsort", "199 990 000 comparisons"), ("bubblesort", "399 960 001 comparisons"),
                           ("quicksort", "306 444 comparisons")):
            with self.subTest(name):
                y = next(y for y, text in texts if text == name)
                self.assertIn(work, [text for other, text in texts if other == y])  # on the name's own row
                sentence = re.search(rf"{name}: [^.]*\.(?:\d+[^.]*\.)*", chart)[0]
                self.assertIn(work.rsplit(" ", 1)[0], sentence)
        graph = render_graph.graph_desc(self.seq)
        self.assertIn(f"Fibonacci_rekurzivne: 1 + {spaced(2 * fib(41) - 2)} from itself", graph)
        # seqshow's calls, each beside its own bar: the recursion's, the iteration's, the hook's (theirs and main's)
        chart = render_chart.chart(self.seq)
        texts = [(float(y), text) for y, text in re.findall(TEXT, chart)]
        for name, calls in (("Fibonacci_rekurzivne", 2 * fib(41) - 1), ("Fibonacci_iteraci", 1),
                            ("counting hook", 2 * fib(41) - 1 + 1 + 1)):
            with self.subTest(name):
                y = next(y for y, text in texts if text == name)
                self.assertIn(spaced(calls), [text for other, text in texts if other == y])


class Verdict(unittest.TestCase):
    """The verdict notices every disagreement that it claims to check, each made in a real fixture."""

    # (what is wrong, the fixture changed: (file, old, new), what the mismatch says)
    CASES = [("a call from an unexpected caller", ("sortshow.gprof.txt", "1/1           main [1]\n[2]",
                                                   "1/1           selectsort [3]\n[2]"),
              "bubblesort: None calls from main in the profile, the theory 1"),
             ("a call count off by one", ("sortshow.gprof.txt", "1+14491", "1+14490"),
              "quicksort: the profile counts 1+14490 calls (14491 in all), the theory 1+14491 (14492 in all)"),
             ("a comparison count off by one", ("sortshow.gcov.txt", "399960001:   61", "399960000:   61"),
              "bubblesort: 399960000 comparisons counted, the theory 399960001"),
             ("an exchange count off by one", ("sortshow.gcov.txt", "97182017:   63:", "97182018:   63:"),
              "bubblesort: 97182018 exchanges counted, the theory 97182017")]

    def test_each_disagreement_turns_the_verdict(self):
        report, counts = fixture("sortshow"), (FIXTURES / "sortshow.gcov.txt").read_text()
        good = profiled.summarise(summary.Run("sortshow", "", 1.0, 1.0, report, counts=counts))
        self.assertEqual(good.mismatches, [])
        for what, (name, old, new), says in self.CASES:
            with self.subTest(what):
                changed = {"sortshow.gprof.txt": report, "sortshow.gcov.txt": counts}
                self.assertIn(old, changed[name])
                changed[name] = changed[name].replace(old, new)
                s = profiled.summarise(summary.Run("sortshow", "", 1.0, 1.0, changed["sortshow.gprof.txt"],
                                                   counts=changed["sortshow.gcov.txt"]))
                self.assertIn(says, s.mismatches)
                page = render_page.page([s], {}, {}, "GCC 12.2.0")
                self.assertIn('<p class="verdict mismatch">', page)
                self.assertNotIn("Every call count and every counted piece of work agrees", page)
                self.assertIn("MISMATCH", render_markdown.markdown([s]))


class Language(unittest.TestCase):
    def test_the_english_page_glosses_the_czech_transcript_and_keeps_gprofs_own_text(self):
        transcript = (FIXTURES.parent / "golden" / "sortshow.out").read_text()
        s = profiled.summarise(summary.Run("sortshow", transcript, 1.0, 1.0, fixture("sortshow")))
        page = render_page.page([s], {}, {}, "GCC 12.2.0")
        glossed = cells(page, "sortshow: what it printed, glossed")[1:]
        self.assertEqual([row[0] for row in glossed], transcript.split("\n")[:-1])
        self.assertIn(["Generuji pole.", "Generating the array."], glossed)
        self.assertIn(["Ukazka efektivnosti trideni pro 20000 prvku pole.",
                       "Demonstration of sorting efficiency for 20000 array elements."], glossed)
        # gprof's report as it printed it, byte for byte once unescaped, <spontaneous> and all
        shown = re.findall(r"<pre tabindex=\"0\">(.*?)</pre>", page, re.S)
        self.assertIn(fixture("sortshow"), [html.unescape(text) for text in shown])
        self.assertIn("&lt;spontaneous&gt;", page)


class Account(unittest.TestCase):
    """The time account states what was measured, never a guess."""

    def account(self, wall=1.0, cpu=1.0, machine=None, unhooked=None, name="seqshow-static", hook=False):
        """The account of a run; unhooked, the clocked times of its functions without the hook, by function."""
        program = name.split("-")[0]
        size = 20000 if program == "sortshow" else 40
        clocked_times = {clocked.case(function, size, "program" if program == "sortshow" else ""):
                         clocked.Clocked((seconds,)) for function, seconds in (unhooked or {}).items()}
        run = summary.Run(program, "", wall, cpu, fixture(name),
                          hook_report=(FIXTURES / f"{name}.hook.txt").read_text(), machine=machine,
                          clocked=clocked_times, layout={"bubblesort": 0.08} if unhooked else None)
        s = profiled.summarise(run)
        return wording.hook_costs(s) if hook else " ".join(wording.account(s))

    def test_wall_time_against_cpu_time(self):
        busy = summary.Machine(2, 0.61, 0.12)
        # (wall, CPU, machine, what must be said, what must not)
        cases = [(3.18, 3.18, busy, [], ["did not run on a processor", "busy"]),
                 (3.90, 3.18, busy, ["For 0.72 s of the wall time the program did not run on a processor.",
                                     "other work took 0.61 s of processor time on its 2 processors, and the "
                                     "hypervisor 0.12 s (steal time)"], ["busy"]),
                 (3.90, 3.18, None, ["For 0.72 s of the wall time the program did not run on a processor."],
                  ["hypervisor", "busy"]),
                 (3.18, None, None, ["CPU time not measured here"], ["did not run on a processor"])]
        for wall, cpu, machine, said, unsaid in cases:
            with self.subTest(wall=wall, cpu=cpu, machine=machine):
                text = self.account(wall, cpu, machine)
                for sentence in said:
                    self.assertIn(sentence, text)
                for words in unsaid:
                    self.assertNotIn(words, text)

    def test_a_time_that_is_no_whole_number_of_periods_in_binary(self):
        # 0.29 s is 28.999… periods of 0.01 s in floating point: 29 samples, ± 2·√29 samples
        s = profiled.summarise(summary.Run("sortshow", "", 1.0, 1.0, fixture("sortshow-model")))
        self.assertEqual(s.row("shakersort").samples, 29)
        self.assertEqual(cells(render_page.page([s], {}, {}, "GCC 12.2.0"), "sortshow-times")[2][:4],
                         ["shakersort", "1", "29", "0.29 s ± 0.11"])

    def test_the_hooks_two_costs(self):
        # charged: the samples on it; added: CPU time with it less without it, per run of the hook, main's too
        text = self.account(3.18, 3.18, unhooked={"Fibonacci_rekurzivne": 0.41, "Fibonacci_iteraci": 2e-8}, hook=True)
        self.assertIn("The counting hook (mcount) ran on each of the 331 160 283 calls of the program's functions, "
                      "main's own included.", text)
        self.assertIn("The profile puts 2.96 s on it, 94.0 % of the samples, 8.9 ns per call: the time charged to it.",
                      text)
        self.assertIn("Built without it, the program's functions took 0.41 s of CPU time (their clocked medians added "
                      "up), against 3.18 s for this profiled run: the hook adds 2.77 s, 8.4 ns to each call.", text)
        # sortshow's 14 500 runs of the hook: a build without it that is even slower measures no cost of it
        text = self.account(0.81, 0.81, unhooked={"selectsort": 0.2, "bubblesort": 0.5, "shakersort": 0.23,
                                                  "quicksort": 0.001}, name="sortshow-static", hook=True)
        self.assertIn("no measurable cost of the hook", text)
        self.assertNotIn("the hook adds", text)

    def test_samples_of_start_up_code_belong_to_the_function_after_it(self):
        # the ordinary build's frame_dummy, right before Fibonacci_rekurzivne in memory
        symbols = addresses.next_functions((FIXTURES / "seqshow-ordinary.symbols.txt").read_text())
        self.assertEqual(symbols["frame_dummy"], "Fibonacci_rekurzivne")
        run = summary.Run("seqshow", "", 1.0, 1.0, fixture("seqshow-sibling-calls"), next_functions=symbols)
        text = " ".join(wording.account(profiled.summarise(run, judge=False)))
        self.assertIn("frame_dummy is code that runs once, at start or at exit; its 0.04 s are samples at the start "
                      "of Fibonacci_rekurzivne", text)


class History(unittest.TestCase):
    """Each run kept beside the next: the previous run whose code differed, the last of the textbook's code, and
    before → after per function, a time's difference held to the sampling's uncertainty."""

    def setUp(self):
        self.book = history.record([summarise("sortshow", cpu=0.57), summarise("seqshow", cpu=2.2)])
        self.book["programs"]["sortshow"]["functions"]["bubblesort"]["comparisons"] = 399960001  # as counted

    def changed(self, seconds):
        """The same run, its bubble sort's code changed: half the comparisons, and the time given."""
        kept = json.loads(json.dumps(self.book))
        kept["time"] += 60
        sort = kept["programs"]["sortshow"]
        sort["sources"]["bubblesort"] = "0123456789abcdef"
        sort["functions"]["bubblesort"].update({"comparisons": 199990000, "seconds": seconds,
                                                "samples": round(seconds / sort["period"])})
        return kept

    def test_a_change_is_compared_with_the_run_before_it_and_no_change_is_not(self):
        self.assertEqual(history.baselines(self.book, [self.book]), [])  # the same code: nothing to compare
        now = self.changed(0.40)
        self.assertEqual([name for name, _then in history.baselines(now, [self.book])], ["previous"])
        later = self.changed(0.40)
        later["programs"]["sortshow"]["sources"]["quicksort"] = "fedcba9876543210"
        self.assertEqual([name for name, _then in history.baselines(later, [self.book, now])],
                         ["previous", "textbook"])
        # of two runs of the textbook's code, the later one, whose figures are this machine's latest
        newer = json.loads(json.dumps(self.book))
        newer["time"] += 30
        newer["programs"]["sortshow"]["functions"]["bubblesort"]["seconds"] = 0.9
        found = dict(history.baselines(later, [self.book, newer, now]))
        self.assertIs(found["textbook"], newer)

    def test_before_and_after_each_figure_and_the_time_within_its_uncertainty(self):
        book = self.book["programs"]["sortshow"]["functions"]["bubblesort"]
        for seconds, measurable in [(book["seconds"], False), (book["seconds"] / 4, True)]:
            with self.subTest(seconds=seconds):
                found = {(c.function, c.figure): c for c in history.changes(self.changed(seconds), self.book)}
                comparisons = found["bubblesort", "comparisons"]
                self.assertEqual((comparisons.before, comparisons.after), (399960001, 199990000))
                self.assertEqual(found["bubblesort", "seconds"].measurable, measurable)

    def test_the_textbook_s_sources_are_the_textbook_s_run_and_another_size_is_another_run(self):
        source = (ROOT / "sortshow" / "main.cpp").read_text()
        self.addCleanup(programs.read, {})
        found = {}
        for case, text in [("as committed", source), ("at 10 000", source.replace("20000", "10000"))]:
            programs.read({"sortshow": text})
            run = summary.Run("sortshow", "\nUkazka ...\n", 1.0, 1.0, fixture("sortshow"), source=text)
            found[case] = history.record([profiled.summarise(run)])
        self.assertEqual([history.textbook(kept) for kept in found.values()], [True, False])
        self.assertEqual([name for name, _then in history.baselines(found["at 10 000"], [found["as committed"]])],
                         ["previous"])

    def test_a_sampled_time_that_no_sample_fell_in_reads_no_sample(self):
        unseen = [name for name, kept in self.book["programs"]["sortshow"]["functions"].items()
                  if kept.get("samples") == 0 and "spread" not in kept]
        self.assertTrue(unseen)  # main, say: its own time too short for a sample
        text = render_page.before_after([("previous", history.changes(self.changed(0.40), self.book))])
        self.assertNotIn("0.00 s", text)
        row = text.split(f"<code>{unseen[0]}</code>")[1].split("</tr>")[0]
        self.assertIn("no sample", row)

    def test_runs_are_kept_and_read_back_and_a_broken_file_is_left_out(self):
        with tempfile.TemporaryDirectory() as folder:
            history.keep(Path(folder), self.book)
            (Path(folder) / "broken.json").write_text("{")
            self.assertEqual(history.earlier(Path(folder)), [self.book])


class Renderings(unittest.TestCase):
    def setUp(self):
        self.sort, self.seq = summarise("sortshow", cpu=0.57), summarise("seqshow", cpu=2.2)
        self.ordinary = {"sortshow": summarise("sortshow-ordinary", judge=False),
                         "seqshow": summarise("seqshow-ordinary", judge=False)}

    def test_markdown_names_every_function(self):
        text = render_markdown.markdown([self.sort, self.seq])
        for e in theory.sortshow_expected() + theory.seqshow_expected():
            self.assertIn(f"| {e.name} |", text)
        self.assertIn("1 + 331 160 280 (331 160 281 in all)", text)
        # linked dynamically, the hook runs outside the profile: its time is inferred, never "no sample"
        self.assertIn("counted calls | | outside the profiled text |  | |", text)
        self.assertIn("Every call count and every counted piece of work agrees with the theory.", text)

    def test_chart_shows_no_zero_times_and_keeps_inside_the_picture(self):
        chart = render_chart.summary_svg(self.sort, self.seq)
        for name in ["selectsort", "bubblesort", "shakersort", "quicksort", "Fibonacci_", "rekurzivne", "iteraci"]:
            self.assertIn(f">{name}<", chart)
        self.assertNotIn(">generujpole<", chart)  # not a sorting method: a note, not a bar
        self.assertIn("Not a sorting method: generujpole", chart)
        self.assertIn(">no sample<", chart)
        self.assertIn(">(&lt; 0.03 s)<", chart)
        self.assertNotIn("0.00 s", chart)
        self.assertIn(">331 160 283<", chart)  # the counting hook's bar: the program's calls and main's
        self.assertIn(">399 960 001<", chart)
        # panels at x 20 and at 740 or further right, level; the right one's axis ends 20 px short of the edge
        (left, top), (x, y) = [map(int, place) for place in re.findall(r'transform="translate\((\d+),(\d+)\)"', chart)]
        self.assertEqual((left, y), (20, top))
        self.assertGreaterEqual(x, 740)
        self.assertTrue(70 <= top <= 110, top)
        ends = [float(end) for end in re.findall(r'x2="([\d.]+)"', chart.split(f"translate({x},{y})")[1])]
        self.assertLessEqual(x + max(ends), 1260)
        calls = render_chart.chart(self.seq)
        self.assertIn(">10⁹<", calls)
        self.assertIn(">331 160 281<", calls)
        self.assertIn(">1<", calls)

    def test_static_build_draws_the_hook_as_the_biggest_bar_with_its_share_of_cpu_time(self):
        s = summarise("seqshow-static", cpu=3.18)
        chart = render_chart.chart(s)
        self.assertIn(">2.96 s, 94.0 %<", chart)
        self.assertIn("share of the samples", chart)
        # the time's bars, right of the calls' ones: the longest is the last row's, the hook's, apart from the
        # program's functions in grey under a dashed rule
        bars = [(float(x), float(y), float(width), fill) for x, y, width, fill in re.findall(
            r'<rect x="([\d.]+)" y="([\d.]+)" width="([\d.]+)" height="[\d.]+" class="bar" fill="(#\w+)"', chart)]
        times = sorted(bar for bar in bars if bar[0] == max(bar[0] for bar in bars))
        hook = max(times, key=lambda bar: bar[2])
        self.assertEqual(hook, max(times, key=lambda bar: bar[1]))
        self.assertEqual(hook[3], palette.MEASUREMENT)
        self.assertIn('stroke-dasharray="6 4"', chart)
        text = render_markdown.markdown([s])
        self.assertIn("| the counting hook (mcount), run on each of the 331 160 283 counted calls | | 2.96 | 94.0 % |",
                      text)
        self.assertIn("| share of the samples |", text)
        graph = render_graph.dot_source(s)
        # the hook's box: the measurement, not the program, in a shape of its own
        self.assertIn("<B>the counting hook (mcount)</B></TD></TR><TR><TD>the measurement,</TD></TR><TR><TD>not the "
                      "program</TD></TR><TR><TD>331 160 283 runs, one per call", graph)
        self.assertIn("shape=box3d", graph)
        self.assertIn("2.96 s self, 94.0 %", graph)
        self.assertIn('"Fibonacci_rekurzivne" -> hook', graph)

    def test_graph_source(self):
        source = render_graph.dot_source(self.seq)
        self.assertIn("1 + 331 160 280 from itself", source)
        self.assertIn('"Fibonacci_rekurzivne" -> "Fibonacci_rekurzivne" [label=" 331 160 280"', source)
        self.assertIn('"main" -> "Fibonacci_iteraci" [label=" 1"]', source)
        # a function's name and calls on one line where they fit, so that the graph fits a screen; else a line each
        self.assertIn("<TR><TD><B>Fibonacci_iteraci</B>, 1 call</TD></TR>", source)
        self.assertIn("<TR><TD><B>Fibonacci_rekurzivne</B></TD></TR><TR><TD>1 + 331 160 280 from itself</TD></TR>",
                      source)
        self.assertIn("theory: 2·F(41) − 1 =</TD></TR><TR><TD>331 160 281 calls", source)
        self.assertIn("no sample (&lt; 0.03 s)", render_graph.dot_source(self.sort))

    def test_the_class_predicts_then_looks_at_this_run_s_figures(self):
        page = render_page.page([self.sort, self.seq], self.ordinary, {}, "GCC 12.2.0")
        section = page.split('<section id="try-it"')[1].split("</section>")[0]
        asked = [(html.unescape(re.sub("<[^>]+>", "", question)), html.unescape(re.sub("<[^>]+>", "", answer)))
                 for question, answer in re.findall(r'<details data-printed="answers"><summary>(.*?)</summary>'
                                                    r"<p>(.*?)</p></details>", section)]
        slowest = max(sortshow.SORTING_METHODS, key=lambda name: self.sort.clocked(name).seconds)
        bubble = self.sort.clocked("bubblesort").seconds
        self.assertEqual([question for question, _answer in asked], [
            "How many comparisons will bubble sort make for 20 000 numbers?",
            "Which sorting method will take longest, and why?",
            "What happens to bubble sort's time when n doubles?",
            "How many calls will the recursion make for F(40)?"])
        for (question, answer), figures in zip(asked, [
                ["399 960 001", "This run counted 399 960 001."],
                [slowest, f"{self.sort.clocked(slowest).seconds:.2f} s clocked"],
                ["399 960 001 for 20 000 numbers, 1 599 920 001 for 40 000", "4.00 times", f"{bubble:.2f} s"],
                ["2·F(41) − 1 = 331 160 281", "counted 331 160 281"]]):
            for figure in figures:
                with self.subTest(question=question, figure=figure):
                    self.assertIn(figure, answer)
        self.assertEqual(section.count("<li>"), 4)  # the changes to try

    def test_page_is_a_lecture_then_the_reference_then_the_answers_for_print(self):
        page = render_page.page([self.sort, self.seq], self.ordinary, {}, "GCC 12.2.0")
        main = page.split("<main>")[1]
        lecture, reference = main.split('<div id="reference">')
        self.assertEqual(re.findall(r'<section id="([\w-]+)"', lecture),
                         ["lesson", "sortshow", "seqshow", "takeaway", "try-it"])
        self.assertEqual(re.findall(r'<section id="([\w-]+)"', reference),
                         ["sortshow-graph", "seqshow-graph", "measurement", "sortshow-details", "seqshow-details",
                          "answers"])
        self.assertTrue(reference.rstrip().endswith("</section>\n</main>\n</body>\n</html>"))
        for program in ("sortshow", "seqshow"):
            section = main.split(f'<section id="{program}"')[1].split("</section>")[0]
            # one screen, reached by its anchor: the result and the work inside; the call graph in the reference
            screens = section.split('<div class="screen">')[1:]
            self.assertEqual([re.findall(r'<h[23] id="([\w-]+)"', screen) for screen in screens],
                             [[f"{program}-title", f"{program}-result", f"{program}-work"]])
            graph = main.split(f'<section id="{program}-graph"')[1].split("</section>")[0]
            self.assertIn("sudo apt-get install graphviz", graph)  # no graphs given
            details = main.split(f'<section id="{program}-details"')[1].split("</section>")[0]
            self.assertIn("<details>", details)
            self.assertIn('no sample (&lt; <span class="num">0.03 s</span>)', details)
            self.assertIn('<pre lang="cs" tabindex="0">', details)
        lesson = main.split('<section id="lesson"')[1].split("</section>")[0]
        self.assertIn("399 960 001", lesson)
        self.assertIn('<span class="num">331 160 281</span> calls', lesson)
        self.assertIn('<span class="changed"><span class="num">1 + 7 245</span></span>', page)
        self.assertIn('<span class="changed"><span class="num">1 + 15 538 219</span></span>', page)
        self.assertIn("<b>Fibonacci_iteraci</b>: gone from the profile", page)
        self.assertIn("sibling call", page)
        self.assertIn("Every call count and every counted piece of work agrees with the theory.", page)
        self.assertNotIn("<script", page)
        self.assertIsNone(re.search(r'(src|href)="(?!#)', page))  # nothing to fetch
        # each program's reading guide explains its own report
        guides = {p: main.split(f'<h3 id="{p}-gprof">')[1].split("</ul>")[0] for p in ("sortshow", "seqshow")}
        self.assertIn("1+14491", guides["sortshow"])
        self.assertNotIn("331160280", guides["sortshow"])
        self.assertIn("1+331160280", guides["seqshow"])

    @unittest.skipUnless(render_graph.dot_available(), "Graphviz's dot is not installed")
    def test_graph_picture(self):
        svg = render_graph.graph_svg(self.seq)
        self.assertTrue(svg.startswith("<svg"))
        self.assertIn("331 160 280", svg)
        # a hook without samples: its label escaped like every other
        self.assertIn("no sample (&lt; 0.03 s)", render_graph.graph_svg(summarise("sortshow-static", cpu=0.81)))


class WrongResult(unittest.TestCase):
    def test_a_wrong_fibonacci_number_is_a_wrong_result(self):
        heading = "Rekurzivni vypocet fibonaciho cisla 40. clenu posloupnosti"
        for printed, said in [("102334155", []), ("102334156", [
                "seqshow printed 102334156 for F(40), which is 102 334 155: a wrong result"]),
                              # the lab's own example change, `return r - …`: a negative number, as wrong
                              ("-1", ["seqshow printed -1 for F(40), which is 102 334 155: a wrong result"])]:
            with self.subTest(printed=printed):
                run = summary.Run("seqshow", f"{heading}\n{printed}\n{heading}\n102334155\n", 1.0, 1.0,
                                  fixture("seqshow"))
                self.assertEqual(judged.wrong_results(run), said)
                self.assertEqual([m for m in profiled.summarise(run).mismatches if "wrong" in m], said)
                # changed code's wrong result is its own, said beside the change and no fault of the profile
                run.source = (ROOT / "seqshow" / "main.cpp").read_text().replace("return r + F", "return r - F")
                changed = profiled.summarise(run)
                self.assertEqual(([m for m in changed.mismatches if "wrong" in m], changed.wrong), ([], said))

    def test_a_sort_that_does_not_sort_is_the_first_finding(self):
        # found by the drivers at a growth size and at the program's own: the program's own is named
        run = summary.Run("sortshow", "\nUkazka ...\n", 1.0, 1.0, fixture("sortshow"),
                          clocked=clocked_times("sortshow"),
                          wrong_sorts=[results.Wrong("selectsort", "program", 1250, "unsorted", (1249, 32, 0)),
                                       results.Wrong("selectsort", "program", 20000, "unsorted", (19999, 32, 3)),
                                       results.Wrong("bubblesort", "sorted", 2500, "changed", (7, 1, 2))])
        said = ["selectsort left a[19 999] = 3 after a[19 998] = 32, sorting 20 000 numbers: it does not sort.",
                "bubblesort changed the numbers it sorted: 7 was 1 times in its data and is 2 times in its result, "
                "sorting 2 500 numbers: it does not sort."]
        textbook = profiled.summarise(run)
        self.assertEqual((textbook.wrong, textbook.wrong_methods), (said, {"selectsort", "bubblesort"}))
        self.assertEqual([m for m in textbook.mismatches if "sort." in m], said)  # the textbook's: a fault
        run.source = (ROOT / "sortshow" / "main.cpp").read_text().replace("j <= n - 1", "j < n - 1")
        changed = profiled.summarise(run)
        self.assertEqual(([m for m in changed.mismatches if "sort." in m], changed.wrong), ([], said))
        # first on the first screen, its row marked, and first in the terminal
        lesson = render_page.lesson([changed])
        words = html.unescape(re.sub(r"<[^>]+>", "", lesson.split("<table")[0]))
        self.assertIn(said[0], " ".join(words.split()))
        self.assertIn('selectsort</a> <span class="changed wrong">wrong result</span>', lesson)
        terminal = report.lesson([changed], width=1000).splitlines()
        self.assertEqual(terminal[1:3], ["Wrong results:", f"  sortshow: {said[0]}"])


class ChangedTakeaway(unittest.TestCase):
    """The closing screen of changed code: its own figures or none, never the textbook's in their place."""

    def test_a_comparison_no_longer_counted_gives_no_ratio(self):
        descending = ("if (a[j] < a[j - 1]) {", "if (a[j] > a[j - 1]) {")
        run = summary.Run("sortshow", "\nUkazka ...\n", 1.0, 1.0, fixture("sortshow"),
                          clocked=clocked_times("sortshow"),
                          counts=(FIXTURES / "sortshow.gcov.txt").read_text().replace(*descending),
                          source=(ROOT / "sortshow" / "main.cpp").read_text().replace(*descending))
        (_title, sentences), = wording.takeaway([profiled.summarise(run)])
        self.assertEqual(sentences[0], "This run's bubble sort (bubblesort) is changed from the textbook's, and its "
                                       "comparisons were not counted: the lines that count them changed. The "
                                       "textbook's makes (n − 1)² = 399 960 001 for n = 20 000.")
        self.assertFalse([s for s in sentences if "times fewer" in s])

    def test_the_faster_of_two_is_named_as_the_faster(self):
        seq = summarise("seqshow", cpu=2.2)
        times = dict(seq.run.clocked)
        seq.run.clocked = {case: clocked.Clocked(tuple(v * 1e-9 for v in c.times)) if "rekurzivne" in case else c
                           for case, c in times.items()}  # a memo's look-ups: nanoseconds
        said = " ".join(wording.takeaway([seq])[0][1])
        self.assertRegex(said, r"the recursion was [\d ]+ times as fast")
        self.assertNotIn("the iteration was", said)


class Main(unittest.TestCase):
    def run_report(self, seqshow_fixture, dot=True, extra=(), simulator=True, programs=None, previous=None):
        """The report with stand-ins for the programs (or, by name, the shell scripts given), for gprof, which
        replays fixtures, and for valgrind's branch simulator, which writes the counts of a real run of GCC's
        build; previous: files of an earlier run, by name, already in the output folder."""
        scratch = tempfile.TemporaryDirectory()
        self.addCleanup(scratch.cleanup)
        out = Path(scratch.name)
        for name, text in (previous or {}).items():
            (out / name).write_text(text)
        bin = out / "bin"
        bin.mkdir()
        for name in ("sortshow", "seqshow", "sortshow_ordinary", "seqshow_ordinary"):
            script = (programs or {}).get(name, f"printf 'transcript\\n'\ncp '{FIXTURES}/seqshow.gmon.out' gmon.out")
            (bin / name).write_text(f"#!/bin/sh\n{script}\n")
            (bin / name).chmod(0o755)
        gprof = bin / "gprof"
        # gprof PROGRAM gmon.out with -b alone, or with the hook's symbols named
        gprof.write_text(f"#!/bin/sh\n[ \"$2\" = -p ] && exit 0\n"
                         f"case \"$2\" in */sortshow) cat '{FIXTURES}/sortshow.gprof.txt';; "
                         f"*/seqshow) cat '{FIXTURES}/{seqshow_fixture}.gprof.txt';; "
                         f"*/sortshow_ordinary) cat '{FIXTURES}/sortshow-ordinary.gprof.txt';; "
                         f"*) cat '{FIXTURES}/seqshow-ordinary.gprof.txt';; esac\n")
        gprof.chmod(0o755)
        valgrind = bin / "valgrind"
        valgrind.write_text("#!/bin/sh\nfor word; do case \"$word\" in --cachegrind-out-file=*) "
                            f"cp '{FIXTURES}/sortshow-model.cachegrind.out' \"${{word#*=}}\";; esac; done\n")
        valgrind.chmod(0o755)
        if simulator:
            extra = ["--valgrind", str(valgrind), *extra]
        reader = bin / "reader"  # gcov -t -a OBJECT: the line counts of GCC's counting build
        reader.write_text(f"#!/bin/sh\ncase \"$3\" in *sortshow.o) cat '{FIXTURES}/sortshow.gcov.txt';; "
                          f"*) cat '{FIXTURES}/seqshow.gcov.txt';; esac\n")
        reader.chmod(0o755)
        stderr, self.stdout = io.StringIO(), io.StringIO()
        with contextlib.redirect_stdout(self.stdout), contextlib.redirect_stderr(stderr), \
                mock.patch.object(render_graph, "dot_available", return_value=dot):
            status = report.main(["--out", str(out), "--gprof", str(gprof), "--ordinary",
                                  str(bin / "sortshow_ordinary"), str(bin / "seqshow_ordinary"), "--lang", "en",
                                  *[str(word).replace("BIN", str(bin)) for word in extra],
                                  str(bin / "sortshow"), str(bin / "seqshow")])
        return status, out, stderr.getvalue()

    def test_a_mismatch_fails_the_run_after_writing_everything(self):
        status, out, _ = self.run_report("seqshow-sibling-calls", dot=False)
        self.assertEqual(status, 1)
        for name in ["summary.md", "summary.svg", "index.html", "sortshow.gprof.txt", "seqshow.gprof.txt"]:
            self.assertTrue((out / name).is_file(), name)
        self.assertIn("MISMATCH", (out / "index.html").read_text())

    def test_the_terminal_s_lessons_fit_its_columns_and_keep_every_figure_whole(self):
        summaries = [summarise("sortshow", cpu=0.57), summarise("seqshow", cpu=2.2)]
        wide = report.lesson(summaries, width=1000)
        for width in (100, 80, 60):
            with self.subTest(width=width):
                lines = report.lesson(summaries, width=width).splitlines()
                self.assertEqual([line for line in lines if len(line) > width], [])
                # the same words, no figure broken between lines ("331 160" / "281")
                self.assertEqual(" ".join(" ".join(lines).split()), " ".join(wide.split()))
                broken = [(a, b) for a, b in zip(lines, lines[1:]) if re.search(r"\d$", a) and
                          re.match(r"\s+[\d–]", b)]
                self.assertEqual(broken, [])

    def test_the_terminal_gets_the_lessons_and_last_the_page(self):
        status, out, _ = self.run_report("seqshow")
        lines = self.stdout.getvalue().splitlines()
        self.assertEqual(status, 0)
        self.assertEqual(lines[-1], f"The page to open or project: {(out / 'index.html').resolve()}")
        self.assertIn("Exponential against linear:", lines)
        self.assertFalse([line for line in lines if line.startswith("|")], "the tables belong in summary.md")

    def test_a_program_that_does_not_end_well_stops_the_demo_and_keeps_the_previous_run(self):
        previous = {"index.html": "the previous page", "summary.md": "the previous summary"}
        cases = [("a crash", "sortshow", "kill -SEGV $$", (), "sortshow was stopped by the signal SIGSEGV."),
                 ("an error status", "seqshow", "printf 'half\\n'; exit 3", (), "seqshow ended with the status 3."),
                 # named with the step it stopped in: the last line it printed
                 ("an endless loop", "seqshow", "printf 'Rekurzivni vypocet\\nIterativni vypocet\\n'; sleep 30",
                  ("--time-limit", "1"), "seqshow ran longer than 1 s and was stopped in its step \u201cIterativni "
                  "vypocet\u201d: an endless loop, or a machine too slow for the limit (a longer one: cmake --preset "
                  "demo -DDEMO_TIME_LIMIT=SECONDS).")]
        for case, name, script, extra, said in cases:
            with self.subTest(case=case):
                status, out, stderr = self.run_report("seqshow", extra=extra, programs={name: script},
                                                      previous=previous)
                self.assertEqual(status, 1)
                self.assertIn(said + " The demo stops here, with no profile of this run to show: the page and the "
                              "results of the previous run stay as they were.", stderr)
                self.assertEqual({file: (out / file).read_text() for file in previous}, previous)
                self.assertFalse((out / "summary.svg").exists())
                # one line says that the page shown is the previous run's, with its time
                self.assertRegex(stderr, rf"\nThe page {re.escape(str((out / 'index.html').resolve()))} is the "
                                         r"previous run's, of \d{4}-\d\d-\d\d \d\d:\d\d\.\n")

    def test_a_counted_run_starts_without_old_counts_and_a_counting_error_stops_it(self):
        with tempfile.TemporaryDirectory() as folder:
            folder = Path(folder)
            objects = [folder / "sortshow.o", folder / "seqshow.o"]
            reader = folder / "reader"
            reader.write_text("#!/bin/sh\necho counts\n")
            reader.chmod(0o755)
            for said, expected in [("", None), ("libgcov profiling error:seqshow.gcda:overwriting an existing "
                                                "profile data with a different checksum", report.Stopped)]:
                with self.subTest(said=said):
                    for counted in objects:  # an earlier run's, or an earlier build's
                        counted.with_suffix(".gcda").write_text("old")
                    program = folder / "counting"
                    program.write_text(f"#!/bin/sh\necho '{said}' >&2\n")
                    program.chmod(0o755)
                    call = (program, objects[0], folder / "run", [str(reader)], False, (), tuple(objects))
                    if expected:
                        with self.assertRaisesRegex(expected, "counting's counts were not written as counted: "
                                                              "libgcov profiling error"):
                            report.count(*call)
                    else:
                        self.assertEqual(report.count(*call), "counts\n")
                    self.assertEqual([c.with_suffix(".gcda").exists() for c in objects], [False, False])

    def test_without_dot_one_line_names_the_package_and_the_page_is_written(self):
        status, out, stderr = self.run_report("seqshow", dot=False)
        self.assertEqual(status, 0)
        self.assertEqual(stderr.strip().splitlines(),
                         ["The page's call graph pictures need Graphviz: sudo apt-get install graphviz"])
        page = (out / "index.html").read_text()
        self.assertIn('<pre lang="cs" tabindex="0">transcript\n</pre>', page)
        self.assertEqual(page.count("<h3 "), 13)  # the call graphs have headings of their own (h2)

    def test_without_the_reader_of_the_line_counts_one_line_names_the_package_and_the_page_is_written(self):
        status, out, stderr = self.run_report("seqshow", dot=False, extra=[
            "--counting", "BIN/sortshow", "BIN/seqshow", "--counts", "BIN/sortshow.o", "BIN/seqshow.o",
            "--line-counter=/nowhere/llvm-cov", "--line-counter=gcov", "--line-counter-package", "llvm"])
        self.assertEqual(status, 0)
        self.assertIn("The work inside the methods needs the line counts' reader: sudo apt-get install llvm",
                      stderr.strip().splitlines())
        self.assertIn("Not counted here", (out / "index.html").read_text())
        self.assertNotIn("the work inside each method", (out / "summary.md").read_text())

    def test_the_mispredicted_branches_from_the_simulator_and_without_it_one_line(self):
        # the counting build too, whose reader replays GCC's line counts: the model needs shakersort's comparisons
        status, out, stderr = self.run_report("seqshow", dot=False, extra=[
            "--counting", "BIN/sortshow", "BIN/seqshow", "--counts", "BIN/sortshow.o", "BIN/seqshow.o",
            "--line-counter=BIN/reader"])
        self.assertEqual((status, stderr.strip()),
                         (0, "The page's call graph pictures need Graphviz: sudo apt-get install graphviz"))
        page = (out / "index.html").read_text()
        self.assertIn('<h3 id="sortshow-control">', page)
        self.assertIn(spaced(simulated_by_hand("bubblesort")), page)
        self.assertIn("valgrind's branch simulator (<code>valgrind --tool=cachegrind --branch-sim=yes</code>) "
                      "counts the wrong guesses of a simple model of a branch predictor, not of this processor",
                      page)
        self.assertIn("mispredicted branches", (out / "summary.md").read_text())
        status, out, stderr = self.run_report("seqshow", dot=False, simulator=False)
        self.assertEqual(status, 0)
        self.assertIn("The mispredicted branches need valgrind's branch simulator: sudo apt-get install valgrind",
                      stderr.strip().splitlines())
        page = (out / "index.html").read_text()
        self.assertNotIn('id="sortshow-control-table"', page)
        self.assertIn("needs valgrind&#x27;s branch simulator", page)

    def test_a_64_bit_windows_profile_is_mended_before_gprof_reads_it(self):
        scratch = tempfile.TemporaryDirectory()
        self.addCleanup(scratch.cleanup)
        folder = Path(scratch.name)
        program = folder / "sortshow"
        program.write_text(f"#!/bin/sh\ncp '{FIXTURES}/sortshow-windows64.gmon.out' gmon.out\n")
        program.chmod(0o755)
        gprof = folder / "gprof"
        gprof.write_text(f"#!/bin/sh\ncat '{FIXTURES}/sortshow.gprof.txt'\n")
        gprof.chmod(0o755)
        with contextlib.redirect_stdout(io.StringIO()):
            run = report.run(program, folder / "run", str(gprof), "sortshow")
        profile = (folder / "run" / "gmon.out").read_bytes()
        self.assertEqual(gmonfile.mend(profile), (profile, 0))  # nothing left to mend
        self.assertIn("gprof would have read 10 call counts of this profile wrong", run.note)
        self.assertIn(run.note, wording.account(profiled.summarise(run)))


if __name__ == "__main__":
    unittest.main()
