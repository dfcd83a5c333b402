"""How the cost grows, from one real demo run kept in fixtures/growth/: the growth driver's profile and line
counts at each smaller size and the demonstrated run at 20 000 and F(40) (GCC). Every count at every size equals
the theory; the doublings and the fitted growth are what the algorithms make them; a count that disagrees is a
mismatch that names its function and size."""

import dataclasses
import html
import re
import unittest
from math import log, sqrt
from pathlib import Path

import gprofread
import grown
import growth
import judged
import linecounts
import profiled
import programs
import render_page
import sampling
import summary
from counts import CALLS, COMPARISONS
from programs import seqshow

FIXTURES = Path(__file__).resolve().parent / "fixtures" / "growth"


def fixture_growths(program: str, changed: set[str] = frozenset(), doctor=lambda size, report: report,
                    edit=lambda counts: counts):
    """The program's growth as the demo reads it from the fixtures' runs; doctor may alter a smaller size's
    gprof report first, edit a smaller size's line counts (a student's change to a line)."""
    sizes = growth.sizes(program)
    largest = FIXTURES / f"{program}-{sizes[-1]}"
    run = summary.Run(program, "", 1.0, 1.0, largest.with_suffix(".gprof.txt").read_text(),
                      counts=largest.with_suffix(".gcov.txt").read_text())
    s = profiled.summarise(run, judge=False)
    # the driver's runs read as summarise reads them, with the functions in changed taken to be changed code
    rules = programs.rules(program, programs.methods(program))
    lenient = programs.lenient(program, rules, set(changed))
    runs = {size: (gprofread.profile(doctor(size, (FIXTURES / f"{program}-{size}.gprof.txt").read_text())),
                   linecounts.counted(edit((FIXTURES / f"{program}-{size}.gcov.txt").read_text()), rules, lenient))
            for size in sizes[:-1]}
    return {g.function: g for g in growth.growths(run, programs.methods(program), runs, s.rows, s.work, set(changed))}


class Counts(unittest.TestCase):
    def test_every_count_at_every_size_is_the_theory_s(self):
        for program in ("sortshow", "seqshow"):
            with self.subTest(program):
                found = fixture_growths(program)
                self.assertEqual(judged.growth_mismatches(list(found.values())), [])
                for g in found.values():
                    self.assertEqual([p.size for p in g.points], list(growth.sizes(program)))
                    for p in g.points:
                        self.assertEqual(p.calls, judged.expected_calls(program, g.function, p.size))
                        for unit, value in p.counted.items():
                            if unit in p.theory:
                                self.assertEqual(value, p.theory[unit], (g.function, p.size, unit))

    def test_the_counts_that_the_theory_fixes(self):
        sort, seq = fixture_growths("sortshow"), fixture_growths("seqshow")
        cases = [(sort["selectsort"], 1250, COMPARISONS, 1250 * 1249 // 2),
                 (sort["bubblesort"], 5000, COMPARISONS, 4999 ** 2),
                 (sort["quicksort"], 10000, COMPARISONS, 147337),
                 (seq[seqshow.RECURSION], 30, CALLS, 2 * 1346269 - 1)]  # F(31) = 1 346 269
        for g, size, unit, expected in cases:
            with self.subTest(function=g.function, size=size):
                self.assertEqual(g.work(next(p for p in g.points if p.size == size)), expected)

    def test_a_count_that_disagrees_is_a_mismatch_at_its_size(self):
        def doctor(size, report):
            return report.replace("1+2692536", "1+2692535") if size == 30 else report

        found = fixture_growths("seqshow", doctor=doctor)
        self.assertEqual(judged.growth_mismatches(list(found.values())),
                         ["Fibonacci_rekurzivne at 30: 2692536 calls counted, the theory 2692537"])
        # changed code is measured, not judged
        changed = fixture_growths("seqshow", {seqshow.RECURSION}, doctor)
        self.assertEqual(judged.growth_mismatches(list(changed.values())), [])

    def test_a_run_with_the_driver_s_runs_is_summarised_with_its_growth_and_its_mismatches(self):
        # the driver's runs as the report hands them over, one count doctored at 30: summarise reads them, builds
        # the growth and judges it, after the run's own counts
        sizes = growth.sizes("seqshow")
        largest = FIXTURES / f"seqshow-{sizes[-1]}"
        driver_runs = {size: ((FIXTURES / f"seqshow-{size}.gprof.txt").read_text(),
                              (FIXTURES / f"seqshow-{size}.gcov.txt").read_text()) for size in sizes[:-1]}
        driver_runs[30] = (driver_runs[30][0].replace("1+2692536", "1+2692535"), driver_runs[30][1])
        run = summary.Run("seqshow", "", 1.0, 1.0, largest.with_suffix(".gprof.txt").read_text(),
                          counts=largest.with_suffix(".gcov.txt").read_text(), growth=driver_runs)
        s = profiled.summarise(run)
        self.assertEqual([[p.size for p in g.points] for g in s.growth], [list(sizes)] * 2)
        self.assertEqual(s.mismatches, ["Fibonacci_rekurzivne at 30: 2692536 calls counted, the theory 2692537"])
        self.assertEqual(profiled.summarise(dataclasses.replace(run, growth={})).growth, [])

    def test_a_changed_method_whose_counted_line_changed_grows_uncounted_not_an_error(self):
        # a descending bubble sort: the line that counts its comparisons is no longer the rules' line
        def edit(counts):
            return counts.replace("if (a[j] < a[j - 1]) {", "if (a[j] > a[j - 1]) {")

        found = fixture_growths("sortshow", {"bubblesort"}, edit=edit)
        smaller = found["bubblesort"].points[:-1]
        self.assertTrue(all(COMPARISONS not in p.counted for p in smaller), smaller[0].counted)
        self.assertEqual([p.counted[COMPARISONS] for p in found["selectsort"].points],
                         [n * (n - 1) // 2 for n in growth.sizes("sortshow")])


class Growth(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.sort, cls.seq = fixture_growths("sortshow"), fixture_growths("seqshow")

    def test_doublings_of_the_work(self):
        # a quadratic method's work grows 4 times with each doubling, quicksort's a little over 2 times,
        # the recursion's calls φ² = 2.618 times with each step of 2, the iteration's additions by 2
        cases = [("selectsort", 3.99, 4.01), ("bubblesort", 3.99, 4.01), ("shakersort", 3.9, 4.1),
                 ("quicksort", 2.0, 2.3), (seqshow.RECURSION, 2.617, 2.619)]
        for function, low, high in cases:
            g = {**self.sort, **self.seq}[function]
            with self.subTest(function):
                ratios = [step.work for step in growth.steps(g)]
                self.assertEqual(len(ratios), len(g.points) - 1)
                self.assertTrue(all(low <= r <= high for r in ratios), ratios)
        iteration = self.seq[seqshow.ITERATION]
        self.assertEqual([iteration.work(p) for p in iteration.points], [29, 31, 33, 35, 37, 39])

    def test_fitted_growth_of_the_work(self):
        cases = [(self.sort["bubblesort"], 2.0, 0.005), (self.sort["selectsort"], 2.0, 0.005),
                 (self.sort["shakersort"], 2.0, 0.02), (self.sort["quicksort"], 1.09, 0.03),
                 (self.seq[seqshow.RECURSION], (1 + sqrt(5)) / 2, 0.001), (self.seq[seqshow.ITERATION], 1.0, 1e-9)]
        for g, value, within in cases:
            with self.subTest(g.function):
                fit = growth.work_fit(g)
                self.assertAlmostEqual(fit.value, value, delta=within)
                self.assertLess(fit.uncertainty, max(within, 1e-6) * 4)
                self.assertEqual(fit.points, len(g.points))
        # the theory's own growth over the same sizes: quicksort's simulated comparisons grow as n^1.09 too
        self.assertAlmostEqual(growth.work_fit(self.sort["quicksort"], theory_counts=True).value,
                               growth.work_fit(self.sort["quicksort"]).value, places=9)
        self.assertIsNone(growth.work_fit(self.sort["shakersort"], theory_counts=True))

    def test_time_only_where_the_samples_state_it(self):
        for g in [*self.sort.values(), *self.seq.values()]:
            with self.subTest(g.function):
                for step, (a, b) in zip(growth.steps(g), zip(g.points, g.points[1:])):
                    self.assertEqual(step.time is None, not (a.time_stated and b.time_stated))
                fit = growth.time_fit(g)
                if fit is not None:
                    self.assertGreaterEqual(fit.points, 2)
                    self.assertTrue(all(p.samples >= sampling.MIN_LINE_SAMPLES for p in g.points[-fit.points:]))
        self.assertIsNone(growth.time_fit(self.sort["quicksort"]))  # no sample at any size
        bubble = growth.time_fit(self.sort["bubblesort"])
        self.assertLess(abs(bubble.value - 2), bubble.uncertainty)

    def test_a_time_fit_weighs_each_size_by_its_samples(self):
        # two sizes, a quadratic time: the exponent 2 exactly, and two standard deviations of it from the
        # samples alone, 2·sqrt(1/N₁ + 1/N₂) / ln 2
        points = [grown.Point(1000, 1, 0.25, 25), grown.Point(2000, 1, 1.0, 100)]
        fit = growth.time_fit(grown.Growth("sortshow", "bubblesort", points))
        self.assertAlmostEqual(fit.value, 2.0, places=12)
        self.assertAlmostEqual(fit.uncertainty, 2 * sqrt(1 / 25 + 1 / 100) / log(2), places=12)
        step = growth.steps(grown.Growth("sortshow", "bubblesort", points))[0]
        self.assertAlmostEqual(step.time, 4.0)
        self.assertAlmostEqual(step.time_uncertainty, 2 * 4.0 * sqrt(1 / 25 + 1 / 100))


class ChangedGrowth(unittest.TestCase):
    def test_changed_code_grows_in_the_form_that_fits_its_counts(self):
        # calls at k = 30 ... 40: a memo's 2k − 1 (2 more per step), the textbook's 2·F(k + 1) − 1 (1.618 times)
        def fib(k):
            a, b = 0, 1
            for _ in range(k):
                a, b = b, a + b
            return a

        cases = [("a memo", lambda k: 2 * k - 1, "line", 2.0), ("the textbook's", lambda k: 2 * fib(k + 1) - 1,
                                                                "base", (1 + sqrt(5)) / 2)]
        for case, calls, kind, value in cases:
            with self.subTest(case=case):
                points = [grown.Point(k, calls(k), 0.0, 0) for k in range(30, 41, 2)]
                g = grown.Growth("seqshow", seqshow.RECURSION, points, changed=True)
                g.kind = growth.kind(g)
                self.assertEqual(g.kind, kind)
                self.assertAlmostEqual(growth.work_fit(g).value, value, places=3)


class Sentences(unittest.TestCase):
    def test_the_growth_says_main_changed_only_where_the_driver_ran_the_program_s_own_size(self):
        # the textbook's run: its last size is the run above; where main changed, the driver ran that size too
        for program, said in (("sortshow", "the last size, 20 000, is the run above"),
                              ("seqshow", "the last, F(40), is the run above")):
            for driven in (False, True):
                with self.subTest(program=program, driven=driven):
                    s = profiled.summarise(summary.Run(program, "", 1.0, 1.0, ""), judge=False)
                    s.growth = list(fixture_growths(program).values())
                    for g in s.growth:
                        g.points[-1].driven = driven
                    text = " ".join(html.unescape(re.sub(r"<[^>]+>", "", render_page.growth_section(s))).split())
                    self.assertEqual(said in text, not driven, text[:300])
                    self.assertEqual("main is not the textbook's" in text, driven, text[:300])


if __name__ == "__main__":
    unittest.main()
