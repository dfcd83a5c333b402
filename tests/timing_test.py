"""Every time the demo states is clocked and repeated: the statistics of a clocked time and the rule for a
measurable difference, the control experiment and the sentences drawn from it, the models judged on cases they
were not fitted on, the growth timed by the clock, the closing screen's ratios, the hook's cost set against the
placement of the code, and the rounds of the timing driver. Each expected figure is worked out here, by hand or by
a computation written apart from the code under test."""

import html
import math
import re
import stat
import sys
import tempfile
import unittest
from unittest import mock
from pathlib import Path
from statistics import median

import branches
import clocked
import control
import grown
import growth
import model
import profiled
import render_page
import report
import summary
import wording
from programs import seqshow

ROOT = Path(__file__).resolve().parent.parent
FIXTURES = ROOT / "tests" / "fixtures"


def times(value, spread=0.0, runs=5):
    """runs calls around value, their quartiles spread apart (the middle one at value)."""
    step = spread / 3  # five calls: the quartiles are the middles of the two lowest and the two highest
    return clocked.Clocked(tuple([value - 2 * step, value - step, value, value + step, value + 2 * step][:runs]))


class ClockedTimes(unittest.TestCase):
    def test_median_quartiles_and_runs(self):
        # quartiles as the medians of the lower and upper halves, the middle value in neither
        cases = [((3.0, 1.0, 2.0), 2.0, 1.0, 3.0), ((4.0, 1.0, 3.0, 2.0), 2.5, 1.5, 3.5),
                 ((1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0), 4.0, 2.0, 6.0), ((5.0,), 5.0, 5.0, 5.0)]
        for values, middle, low, high in cases:
            with self.subTest(values=values):
                c = clocked.Clocked(values)
                self.assertEqual((c.seconds, c.low, c.high, c.runs), (middle, low, high, len(values)))
                self.assertEqual(c.spread, high - low)

    def test_a_measurable_difference_lies_beyond_both_notches(self):
        # five calls each: a notch reaches 1.57 × spread / √5 = 0.702 spreads either side of the median
        cases = [(times(1.25, 0.1), times(1.0, 0.1), 1),  # 0.25 apart, notches 0.070 + 0.070
                 (times(1.25, 0.2), times(1.0, 0.2), 0),  # notches 0.140 + 0.140 = 0.281 > 0.25
                 (times(1.0, 0.1), times(1.25, 0.1), -1), (times(1.0), times(1.0), 0),
                 (times(1.0, 0.37), times(1.25), 0),  # notch 0.260 > 0.25
                 (times(1.0, 0.34), times(1.25), -1)]  # notch 0.239 < 0.25
        for a, b, expected in cases:
            with self.subTest(a=a.seconds, b=b.seconds, spreads=(a.spread, b.spread)):
                self.assertEqual(clocked.compare(a, b), expected)
                self.assertEqual(clocked.differ(a, b), expected != 0)

    def test_a_ratio_and_the_range_that_the_notches_allow(self):
        # three calls each: spreads 0.2 and 0.1, notches 1.57 × spread / √3
        r = clocked.ratio(clocked.Clocked((0.9, 1.0, 1.1)), clocked.Clocked((0.45, 0.5, 0.55)))
        self.assertAlmostEqual(r.value, 2.0)
        a, b = 1.57 * 0.2 / 3 ** 0.5, 1.57 * 0.1 / 3 ** 0.5
        self.assertAlmostEqual(r.low, (1.0 - a) / (0.5 + b))
        self.assertAlmostEqual(r.high, (1.0 + a) / (0.5 - b))
        # a notch down to zero leaves the range open above
        self.assertEqual(clocked.ratio(times(1.0), clocked.Clocked((0.1, 1.0, 2.0))).high, float("inf"))

    def test_the_drivers_lines_read_and_merged_over_rounds(self):
        found = clocked.read("bubblesort:program:20000 0.5 0.52\nFibonacci_iteraci:40 2.5e-08\n"
                             "bubblesort:program:20000 0.51\n\n")
        self.assertEqual(found, {"bubblesort:program:20000": [0.5, 0.52, 0.51], "Fibonacci_iteraci:40": [2.5e-08]})
        self.assertEqual(clocked.case("quicksort", 5000, "sorted"), "quicksort:sorted:5000")
        self.assertEqual(clocked.case(seqshow.RECURSION, 32), "Fibonacci_rekurzivne:32")


N = 5000


def experiment(program, ordered, reverse, guesses=True):
    """A control experiment of bubble and selection sort: bubble sort's times on its three inputs as given (each
    with a spread of 2 % of the program's time), selection sort's all alike; the counts as the textbook's code
    makes them on such data."""
    def case(method, data, comparisons, exchanges, mispredicted, seconds):
        return control.Case(method, data, comparisons, exchanges, mispredicted if guesses else None,
                            times(seconds, 0.02 * program))
    bubble, select = (N - 1) ** 2, N * (N - 1) // 2
    cases = [case("bubblesort", "program", bubble, 6_069_485, 3_610_958, program),
             case("bubblesort", "sorted", bubble, 0, 5_025, ordered),
             case("bubblesort", "reversed", bubble, 12_117_731, 19_586, reverse),
             case("selectsort", "program", select, N, 21_232, program / 3),
             case("selectsort", "sorted", select, N, 5_015, program / 3),
             case("selectsort", "reversed", select, N, 46_968, program / 3)]
    return control.Control(N, cases)


class TheControlExperiment(unittest.TestCase):
    # bubble sort's times on the program's data, sorted and reversed, and the verdict that the rule gives, in full
    # and on the first screen
    CASES = [
        ("order does not matter", (0.030, 0.0301, 0.0299), "Neither difference is measurable",
         "Neither is measurable: here the order does not change its time."),
        ("the wrong guesses cost", (0.030, 0.015, 0.0152), "Both take measurably less time",
         "Both measurably less: the wrong guesses cost it time, not the exchanges."),
        # both less, but reversed data, with all the exchanges, measurably slower than sorted data, with none:
        # the exchanges are not cleared of the time
        ("both less, the exchanges not cleared", (0.030, 0.010, 0.020), "do not tell the exchanges' part",
         "It does, measurably; these two controls do not tell the exchanges' part"),
        ("only sorted data is faster", (0.030, 0.015, 0.030), "do not tell the exchanges' part",
         "It does, measurably; these two controls do not tell the exchanges' part"),
        ("reversed data is slower", (0.030, 0.030, 0.045), "do not tell the exchanges' part",
         "It does, measurably; these two controls do not tell the exchanges' part"),
    ]

    def test_the_verdict_follows_the_times_by_the_rule(self):
        for name, (program, ordered, reverse), verdict, brief in self.CASES:
            with self.subTest(name):
                c = experiment(program, ordered, reverse)
                sentences = control.finding(c, "bubblesort")
                self.assertEqual(len(sentences), 2)
                self.assertIn(verdict, sentences[1])
                # the shares of the program's time, and their ranges, worked out here: spreads of 0.02 × the
                # program's time over five calls, notches of 1.57 × spread / √5 either side
                notch = 1.57 * 0.02 * program / 5 ** 0.5
                low, high = (ordered - notch) / (program + notch), (ordered + notch) / (program - notch)
                self.assertIn(f"it took {ordered / program:.2f} ({low:.2f}–{high:.2f}) of the time", sentences[0])
                self.assertIn("the simulator counts 5 025 wrong guesses (against 6 069 485 and 3 610 958", sentences[0])
                self.assertIn("Reversed, 12 117 731 exchanges and 19 586 wrong guesses", sentences[0])
                short = control.brief(c)
                self.assertTrue(short.startswith("Does the order of its data change bubble sort's time, its "
                                                 "24 990 001 comparisons the same (5 000 numbers)? Sorted (no "
                                                 "exchanges, 5 025 wrong guesses instead of 3 610 958): "
                                                 f"{ordered / program:.2f} ({low:.2f}–{high:.2f}) of its time"))
                self.assertIn(brief, short)

    def test_the_first_screen_changes_with_what_the_control_shows(self):
        # the same run, two outcomes of its control: the first screen says what each shows, and nothing else
        s = profiled.summarise(summary.Run("sortshow", "", 1.0, 1.0, (FIXTURES / "sortshow-model.gprof.txt")
                                           .read_text()))
        screens = []
        for _name, (program, ordered, reverse), _verdict, brief in self.CASES[:2]:
            s.control = experiment(program, ordered, reverse)
            page = render_page.page([s], {}, {}, "GCC 12.2.0")
            lesson = page.split('<section id="lesson"')[1].split("</section>")[0]
            self.assertIn(brief, lesson)
            screens.append(lesson)
        self.assertNotEqual(screens[0], screens[1])
        self.assertNotIn("decide the time", " ".join(screens))  # no cause that the control did not show

    def test_the_slowest_method_first_and_none_whose_comparisons_depend_on_the_data(self):
        c = experiment(0.030, 0.015, 0.016)
        c.cases += [control.Case("shakersort", "program", 8_237_977, 6_046_092, 2_187_564, times(0.02)),
                    control.Case("shakersort", "sorted", 4_999, 0, 13, times(6e-6)),
                    control.Case("shakersort", "reversed", 12_495_670, 12_117_721, 9_991, times(0.03))]
        found = control.findings(c)
        self.assertTrue(found[0].startswith("Bubble sort (bubblesort) makes the same 24 990 001 comparisons"))
        self.assertTrue(found[2].startswith("Selection sort (selectsort) makes the same 12 497 500 comparisons"))
        self.assertFalse(any("shaker" in sentence for sentence in found))

    def test_without_the_simulator_the_sentence_leaves_the_wrong_guesses_out(self):
        sentences = control.finding(experiment(0.030, 0.015, 0.016, guesses=False), "bubblesort")
        self.assertNotIn("wrong guesses (against", sentences[0])
        self.assertIn("Sorted, it makes 0 exchanges (against 6 069 485 on the program's data)", sentences[0])
        self.assertEqual(control.findings(None), [])


def least_squares(rows, guesses):
    """The weighted least-squares costs, solved here by Cramer's rule: rows of (comparisons, mispredicted,
    seconds, sigma)."""
    saa = sab = sbb = sat = sbt = 0.0
    for c, b, t, sigma in rows:
        w = 1 / sigma ** 2
        b = b if guesses else 0.0
        saa, sab, sbb, sat, sbt = saa + w * c * c, sab + w * c * b, sbb + w * b * b, sat + w * c * t, sbt + w * b * t
    if not guesses:
        return sat / saa, 0.0
    d = saa * sbb - sab * sab
    return (sat * sbb - sab * sbt) / d, (saa * sbt - sab * sat) / d


class ModelsJudgedOnCasesTheyWereNotFittedOn(unittest.TestCase):
    def experiment(self):
        """Times made from 1 ns a comparison and 5 ns a wrong guess, 1 % apart, on four inputs of three methods."""
        cases = []
        for method, comparisons in (("selectsort", 12_497_500), ("bubblesort", 24_990_001),
                                    ("shakersort", 8_237_977)):
            for data, guesses in (("program", comparisons // 8), ("sorted", 10), ("reversed", 20),
                                  ("permutation", comparisons // 7)):
                seconds = 1e-9 * comparisons + 5e-9 * guesses
                cases.append(control.Case(method, data, comparisons, 0, guesses,
                                          clocked.Clocked((0.995 * seconds, seconds, 1.005 * seconds))))
        return control.Control(N, cases)

    def test_each_model_fitted_on_the_program_and_sorted_data_predicts_the_others(self):
        tested = {t.name: t for t in control.tested(self.experiment())}
        self.assertEqual(set(tested), {"comparisons alone", "comparisons and wrong guesses"})
        both = tested["comparisons and wrong guesses"]
        self.assertAlmostEqual(both.fit.per_comparison * 1e9, 1.0, places=4)
        self.assertAlmostEqual(both.fit.per_misprediction * 1e9, 5.0, places=3)
        self.assertEqual(both.within, 6)  # every held-out case: reversed and the permutation of three methods
        self.assertEqual(sorted(p.method.name.split(":")[1] for p in both.held_out), ["permutation"] * 3
                         + ["reversed"] * 3)
        # comparisons alone, fitted apart here: its held-out predictions and how many hold
        alone = tested["comparisons alone"]
        # each case's weight from its notch, 1.57 × spread / √calls, at least a hundredth of its time
        rows = [(c.comparisons, c.mispredicted, c.time.seconds,
                 max(1.57 * c.time.spread / c.time.runs ** 0.5, 0.01 * c.time.seconds))
                for c in self.experiment().cases if c.data in ("program", "sorted")]
        a, _b = least_squares(rows, guesses=False)
        self.assertAlmostEqual(alone.fit.per_comparison, a, delta=1e-15)
        held = [c for c in self.experiment().cases if c.data in ("reversed", "permutation")]
        hold = sum(abs(a * c.comparisons - c.time.seconds)
                   <= max(1.57 * c.time.spread / c.time.runs ** 0.5, 0.15 * c.time.seconds) for c in held)
        self.assertEqual(alone.within, hold)
        self.assertLess(alone.within, both.within)

    def test_the_weighted_fit_and_its_uncertainty_against_one_written_apart(self):
        rows = [(200e6, 90e3, 0.21, 0.01), (400e6, 57e6, 0.66, 0.02), (131e6, 34e6, 0.38, 0.01),
                (300e6, 1e6, 0.29, 0.02)]
        fit = model.fit([model.Method(str(i), int(c), int(b), t, s) for i, (c, b, t, s) in enumerate(rows)])
        a, b = least_squares(rows, guesses=True)
        self.assertAlmostEqual(fit.per_comparison / a, 1.0, places=9)
        self.assertAlmostEqual(fit.per_misprediction / b, 1.0, places=9)
        # two standard deviations of a: the inverse normal matrix, widened by the scatter beyond the uncertainties
        w = [1 / s ** 2 for *_x, s in rows]
        saa = sum(wi * c * c for wi, (c, *_r) in zip(w, rows))
        sab = sum(wi * c * m for wi, (c, m, *_r) in zip(w, rows))
        sbb = sum(wi * m * m for wi, (_c, m, *_r) in zip(w, rows))
        chi2 = sum(((t - a * c - b * m) / s) ** 2 for c, m, t, s in rows)
        scale = max(1.0, chi2 / (len(rows) - 2))
        self.assertAlmostEqual(fit.per_comparison_uncertainty, 2 * (sbb / (saa * sbb - sab ** 2) * scale) ** 0.5)
        # no more cases than costs: nothing tested, no model
        self.assertIsNone(model.fit([model.Method("a", 1, 1, 1.0, 0.1), model.Method("b", 2, 5, 2.0, 0.1)]))


class GrowthByTheClock(unittest.TestCase):
    def growth(self, exponent=2.0):
        """Bubble sort's time at five sizes as c·n^exponent, each clocked within 1 % either way."""
        points = []
        for n in (1250, 2500, 5000, 10000, 20000):
            t = 1e-9 * n ** exponent
            points.append(grown.Point(n, 1, 0.0, 0, {"comparisons": (n - 1) ** 2}, {"comparisons": (n - 1) ** 2},
                                      clocked=clocked.Clocked((0.99 * t, t, 1.01 * t))))
        return grown.Growth("sortshow", "bubblesort", points)

    def test_every_step_and_the_exponent_with_its_spread(self):
        for exponent in (2.0, 1.0):
            with self.subTest(exponent=exponent):
                g = self.growth(exponent)
                notch = 1.57 * 0.02 / 3 ** 0.5  # of each time, as a share of it: spread 0.02, three calls
                for step in growth.steps(g):
                    self.assertAlmostEqual(step.time, 2 ** exponent)
                    self.assertAlmostEqual(step.time_range[0], 2 ** exponent * (1 - notch) / (1 + notch))
                    self.assertAlmostEqual(step.time_range[1], 2 ** exponent * (1 + notch) / (1 - notch))
                fit = growth.time_fit(g)
                self.assertAlmostEqual(fit.value, exponent, places=9)
                self.assertGreater(fit.uncertainty, 0)
                self.assertEqual(fit.points, 5)

    def test_a_size_of_a_few_samples_is_clocked_all_the_same(self):
        g = self.growth()
        self.assertTrue(all(p.time_stated for p in g.points))  # no sample in any profile, a time at every size
        self.assertNotIn(None, [step.time for step in growth.steps(g)])

    def test_the_fitted_growth_and_its_uncertainty_against_a_fit_written_apart(self):
        # times off a power law by up to 12 %, with notches of 1 % to 4 %, so that the scatter says more: a straight
        # line through log t against log n by weighted least squares, the normal equations solved here, its variance
        # the larger of what the weights say and what the scatter says; two standard deviations
        def apart(xs, ys, weights, scatter):
            s, sx = sum(weights), sum(w * x for w, x in zip(weights, xs))
            sxx = sum(w * x * x for w, x in zip(weights, xs))
            sy, sxy = sum(w * y for w, y in zip(weights, ys)), sum(w * x * y for w, x, y in zip(weights, xs, ys))
            determinant = s * sxx - sx * sx
            slope, intercept = (s * sxy - sx * sy) / determinant, (sxx * sy - sx * sxy) / determinant
            variance = s / determinant
            if scatter:
                chi2 = sum(w * (y - intercept - slope * x) ** 2 for w, x, y in zip(weights, xs, ys))
                variance = max(variance, chi2 / (len(xs) - 2) * s / determinant)
            return slope, 2 * math.sqrt(variance)

        sizes, off, spread = (1250, 2500, 5000, 10000, 20000), (1.10, 0.90, 1.12, 0.95, 1.0), (1, 4, 1, 2, 1)
        clocked_points, sampled_points = [], []
        for n, factor, percent in zip(sizes, off, spread):
            t = 1e-9 * n ** 2 * factor
            c = clocked.Clocked((t * (1 - percent / 100), t, t * (1 + percent / 100)))
            clocked_points.append(grown.Point(n, 1, 0.0, 0, clocked=c))
            sampled_points.append(grown.Point(n, 1, t, 5 * percent))
        xs = [math.log(n) for n in sizes]
        for case, points, weights, scatter in [
                ("clocked", clocked_points, [1 / max(p.clocked.notch / p.time, growth.LEAST_SPREAD) ** 2
                                             for p in clocked_points], True),
                ("sampled", sampled_points, [float(p.samples) for p in sampled_points], False)]:
            with self.subTest(case):
                fit = growth.time_fit(grown.Growth("sortshow", "bubblesort", points))
                slope, uncertainty = apart(xs, [math.log(p.time) for p in points], weights, scatter)
                self.assertAlmostEqual(fit.value, slope, places=9)
                self.assertAlmostEqual(fit.uncertainty, uncertainty, places=9)
                self.assertNotAlmostEqual(slope, 2.0, places=3)  # the weights matter here

    def test_the_iteration_grows_by_nanoseconds_per_step(self):
        points = [grown.Point(k, 1, 0.0, 0, clocked=clocked.Clocked((20e-9 + 0.5e-9 * k,) * 3))
                  for k in range(30, 41, 2)]
        fit = growth.time_fit(grown.Growth("seqshow", seqshow.ITERATION, points))
        self.assertAlmostEqual(fit.value, 0.5, places=9)  # ns per step of k


def clocked_run(bubble, quick, recursion, iteration):
    """A run of each program with its functions clocked at its own size."""
    sort = summary.Run("sortshow", "", 1.0, 1.0, (FIXTURES / "sortshow-model.gprof.txt").read_text(),
                       clocked={clocked.case("bubblesort", 20000, "program"): bubble,
                                clocked.case("quicksort", 20000, "program"): quick})
    seq = summary.Run("seqshow", "", 1.0, 1.0, (FIXTURES / "seqshow.gprof.txt").read_text(),
                      clocked={clocked.case(seqshow.RECURSION, 40): recursion,
                               clocked.case(seqshow.ITERATION, 40): iteration})
    return profiled.summarise(sort), profiled.summarise(seq)


class TheClosingScreen(unittest.TestCase):
    def test_the_ratios_from_the_clocked_medians(self):
        sort, seq = clocked_run(clocked.Clocked((0.40, 0.42, 0.44)), clocked.Clocked((0.0007, 0.0006, 0.0005)),
                                clocked.Clocked((0.80, 0.81, 0.82)), clocked.Clocked((25e-9, 27e-9, 26e-9)))
        lessons = dict(wording.takeaway([sort, seq]))
        quadratic = " ".join(lessons["Quadratic against n log n"])
        # 0.42 / 0.0006 = 700; notches 1.57 × 0.04 / √3 = 0.036258 and 1.57 × 0.0002 / √3 = 0.00018129:
        # from 0.383742 / 0.00078129 = 491 to 0.456258 / 0.00041871 = 1 090
        self.assertIn("bubble sort took 0.42 s and quicksort 0.60 ms: quicksort was 700 times as fast "
                      "(491 to 1 090)", quadratic)
        exponential = " ".join(lessons["Exponential against linear"])
        # 0.81 / 26e-9 = 31 153 846, written to three digits; notches 0.018129 s and 1.8129 ns: from
        # 0.791871 / 27.8129e-9 = 28 471 000 to 0.828129 / 24.1871e-9 = 34 238 000
        self.assertIn("the recursion took 0.81 s and the iteration 26 ns: the iteration was 31 200 000 times as "
                      "fast (28 500 000 to 34 200 000)", exponential)

    def test_no_time_where_nothing_was_clocked(self):
        sort, seq = clocked_run(None, None, None, None)
        sort.run.clocked, seq.run.clocked = {}, {}
        text = " ".join(sentence for _title, sentences in wording.takeaway([sort, seq]) for sentence in sentences)
        self.assertNotIn("Clocked", text)


class TheHooksCost(unittest.TestCase):
    def test_measurable_only_beyond_what_the_placement_of_the_code_moved(self):
        cases = [(4.43, 0.80, {"Fibonacci_rekurzivne": 0.05}, True),
                 (1.80, 1.70, {"bubblesort": -0.12, "selectsort": 0.03}, False),
                 (1.80, 1.50, {"bubblesort": -0.12, "selectsort": 0.03}, True),
                 (1.80, 1.50, {}, True), (1.80, 1.50, None, False), (1.52, 1.50, {}, False)]
        for with_hook, without, layout, measurable in cases:
            with self.subTest(with_hook=with_hook, without=without, layout=layout):
                share = None if layout is None else max((abs(v) for v in layout.values()), default=0.0)
                marginal = summary.Marginal(with_hook, without, 1000, share)
                self.assertEqual(marginal.measurable, measurable)

    def test_the_sentence_states_what_this_run_measured(self):
        sort, _seq = clocked_run(clocked.Clocked((0.40, 0.42, 0.44)), clocked.Clocked((0.0006,)), None, None)
        for name in ("selectsort", "shakersort"):
            sort.run.clocked[clocked.case(name, 20000, "program")] = clocked.Clocked((0.2,))
        sort.run.cpu_seconds, sort.run.layout = 0.85, {"selectsort": 0.031, "bubblesort": -0.12}
        text = wording.hook_costs(sort)
        # 0.2 + 0.42 + 0.2 + 0.0006 = 0.8206: 0.85 is 3.6 % more, less than the 12 % that the placement moved
        self.assertIn("took 0.82 s of CPU time (their clocked medians added up), against 0.85 s", text)
        self.assertIn("took selectsort +3.1 %, bubblesort −12.0 % in this run", text)
        self.assertIn("these two differ by +3.6 %", text)
        self.assertNotIn("up to about 10", text)
        sort.run.layout = {}  # measured, and nothing moved measurably
        self.assertIn("a difference of +3.6 %, no measurable cost of the hook. The same code placed otherwise in "
                      "memory moved none of these times measurably", wording.hook_costs(sort))
        sort.run.layout = None  # not measured
        self.assertIn("this run did not measure how far", wording.hook_costs(sort))


class ThePlacement(unittest.TestCase):
    def test_a_move_counts_where_measurable_and_the_furthest_placement_is_kept(self):
        own = {"bubblesort:program:5000": times(0.030, 0.001), "selectsort:program:5000": times(0.010, 0.001)}
        aligned = {"bubblesort:program:5000": times(0.036, 0.001), "selectsort:program:5000": times(0.0102, 0.001)}
        shifted = {"bubblesort:program:5000": times(0.021, 0.001)}
        found = report.layout(own, [aligned, shifted], {"bubblesort", "selectsort"})
        # selectsort moved 2 %, within its notches (0.0007 s either side); bubblesort +20 % and −30 %
        self.assertEqual(set(found), {"bubblesort"})
        self.assertAlmostEqual(found["bubblesort"], 0.021 / 0.030 - 1)
        self.assertEqual(report.layout(own, [], {"bubblesort"}), None)
        self.assertEqual(report.layout(own, [aligned], {"quicksort"}), {})


# A stand-in for the timing driver: each case's calls take a time that its name gives (case:seconds), and a case
# named "noisy" takes its value times the round it is in, so that it never settles.
DRIVER = """#!{python}
import pathlib, sys
rounds = pathlib.Path(sys.argv[0]).with_suffix(".rounds")
done = int(rounds.read_text()) + 1 if rounds.exists() else 1
rounds.write_text(str(done))
for case in sys.argv[1:]:
    name, value = case.rsplit(":", 1)
    print(case, float(value) * (done if name == "noisy" else 1))
"""


def fixture_times(name="timed"):
    """A real run's clocked cases, as the timing driver printed them over its rounds (GCC 12)."""
    return {case: clocked.Clocked(tuple(values))
            for case, values in clocked.read((FIXTURES / f"{name}.txt").read_text()).items()}


def shuffled(n):
    """0 ... n - 1 shuffled as tools/inputs.h shuffles them, written again here: Fisher and Yates's, driven by a
    64-bit linear congruential generator with Knuth's MMIX constants."""
    values, state = list(range(n)), 1
    for i in range(n - 1, 0, -1):
        state = (state * 6364136223846793005 + 1442695040888963407) % 2 ** 64
        j = (state >> 33) % (i + 1)
        values[i], values[j] = values[j], values[i]
    return values


def inversions(values):
    """The pairs out of order, counted against a sorted list of the values before each."""
    import bisect
    seen, count = [], 0
    for v in values:
        count += len(seen) - bisect.bisect_right(seen, v)
        bisect.insort(seen, v)
    return count


def generator_stream(n):
    """sortshow's values, rand() / 1000 of the Windows C runtime's generator from 1, written again here."""
    state, values = 1, []
    for _k in range(n):
        state = (state * 214013 + 2531011) % 2 ** 32
        values.append(((state >> 16) & 0x7FFF) // 1000)
    return values


# The size of the control experiment in the real run kept in fixtures/control/ and fixtures/timed.txt.
REAL_N = 2500


def real_control():
    """One demo run's control experiment (GCC 12), read as the demo reads it."""
    folder = FIXTURES / "control"
    data = ("program", "sorted", "reversed", "permutation")
    return control.build(REAL_N, fixture_times(),
                         {d: branches.simulated((folder / f"{d}.cachegrind.out").read_text()) for d in data},
                         {d: (folder / f"{d}.gcov.txt").read_text() for d in data}, set())


class ARealControlExperiment(unittest.TestCase):
    """One demo run's control experiment (GCC 12): the counting build's line counts, the branch simulator's counts
    and the clocked times of each input, read as the demo reads them, against figures worked out here."""

    @classmethod
    def setUpClass(cls):
        cls.control = real_control()

    def test_every_case_counted_as_the_data_make_it(self):
        stream = generator_stream(4 * REAL_N)
        fillings = {m: stream[i * REAL_N:(i + 1) * REAL_N]
                    for i, m in enumerate(("selectsort", "bubblesort", "shakersort"))}
        pairs = REAL_N * (REAL_N - 1) // 2
        for method in ("selectsort", "bubblesort", "shakersort"):
            own = fillings[method]
            equal = sum(k * (k - 1) // 2 for k in (own.count(v) for v in set(own)))
            exchanges = {"program": inversions(own), "sorted": 0, "reversed": pairs - equal,
                         "permutation": inversions(shuffled(REAL_N))}
            for data, expected in exchanges.items():
                with self.subTest(method=method, data=data):
                    case = self.control.case(method, data)
                    if method == "selectsort":  # an exchange every step, whatever the data
                        self.assertEqual((case.comparisons, case.exchanges), (pairs, REAL_N))
                    else:
                        self.assertEqual(case.exchanges, expected)
                    if method == "bubblesort":
                        self.assertEqual(case.comparisons, (REAL_N - 1) ** 2)
        self.assertEqual(self.control.case("shakersort", "sorted").comparisons, REAL_N - 1)  # one pass down, no more

    def test_every_case_simulated_and_clocked(self):
        for case in self.control.cases:
            with self.subTest(method=case.method, data=case.data):
                text = (FIXTURES / "control" / f"{case.data}.cachegrind.out").read_text()
                events, total, function = [], 0, ""
                for line in text.splitlines():
                    if line.startswith("events:"):
                        events = line.split()[1:]
                    elif line.startswith("fn="):
                        function = line[3:]
                    elif line[:1].isdigit() and function == case.method:
                        total += int(line.split()[1 + events.index("Bcm")])
                self.assertEqual(case.mispredicted, total)
                calls = clocked.read((FIXTURES / "timed.txt").read_text())[f"{case.method}:{case.data}:{REAL_N}"]
                self.assertEqual(case.time.seconds, median(calls))
                self.assertEqual(case.time.runs, len(calls))
        self.assertEqual(len(self.control.cases), 16)

    def test_the_page_shows_every_case_and_says_only_what_the_rule_finds(self):
        s = profiled.summarise(summary.Run("sortshow", "", 1.0, 1.0, (FIXTURES / "sortshow-model.gprof.txt")
                                           .read_text()))
        s.control = self.control
        page = render_page.page([s], {}, {}, "GCC 12.2.0")
        rows = re.findall(r"<tr><td>(\w+)</td><td>([^<]+)</td>",
                          page.split('id="sortshow-control-table"')[1].split("</table>")[0])
        self.assertEqual(len(rows), 16)
        found = control.outcome(self.control, "bubblesort")
        verdict = control.VERDICTS.get(found, control.UNDECIDED).format(method="bubble sort")
        self.assertIn(verdict.replace("'", "&#x27;"), page.split('id="sortshow-control"')[1])
        lesson = page.split('<section id="lesson"')[1].split("</section>")[0]
        self.assertIn(control.brief(self.control), html.unescape(re.sub(r"<[^>]+>", "", lesson)))


class TheRounds(unittest.TestCase):
    def driver(self, folder):
        path = Path(folder) / "driver.py"
        path.write_text(DRIVER.format(python=sys.executable))
        path.chmod(path.stat().st_mode | stat.S_IXUSR)
        return path

    def test_every_case_in_the_least_rounds_and_an_unsteady_one_until_the_most(self):
        with tempfile.TemporaryDirectory() as folder:
            driver = self.driver(folder)
            (found,), wrong = report.clock([(driver, ["steady:0.5", "noisy:0.1"])], Path(folder) / "out")
            self.assertEqual(wrong, [])
            self.assertEqual(found["steady:0.5"].runs, report.ROUNDS)
            self.assertEqual(found["noisy:0.1"].runs, report.MOST_ROUNDS)
            self.assertAlmostEqual(found["noisy:0.1"].seconds, 0.1 * median(range(1, report.MOST_ROUNDS + 1)))
            self.assertTrue((Path(folder) / "out" / "driver.txt").is_file())

    def test_a_driver_that_fails_stops_the_demo_with_its_name(self):
        with tempfile.TemporaryDirectory() as folder:
            driver = Path(folder) / "broken"
            driver.write_text("#!/bin/sh\nexit 3\n")
            driver.chmod(0o755)
            with self.assertRaisesRegex(report.Stopped, "broken ended with the status 3"):
                report.clock([(driver, ["a:1"])], Path(folder) / "out")

    def test_a_driver_past_the_limit_is_named_with_the_case_it_stopped_in(self):
        with tempfile.TemporaryDirectory() as folder:
            driver = Path(folder) / "slow"
            driver.write_text("#!/bin/sh\necho 'a:1 0.5'\nexec sleep 30\n")
            driver.chmod(0o755)
            with mock.patch.object(report, "TIME_LIMIT", 1.0), self.assertRaisesRegex(
                    report.Stopped, "slow ran longer than 1 s and was stopped in its step \u201cb:2\u201d"):
                report.clock([(driver, ["a:1", "b:2", "c:3"])], Path(folder) / "out")

    def test_the_wrong_sorts_that_the_drivers_print_are_read_apart_from_the_times(self):
        with tempfile.TemporaryDirectory() as folder:
            driver = Path(folder) / "wrong"
            driver.write_text("#!/bin/sh\necho 'wrong selectsort:program:20000 unsorted 19999 32 3'\n"
                              "echo 'selectsort:program:20000 0.25'\n")
            driver.chmod(0o755)
            (found,), wrong = report.clock([(driver, ["selectsort:program:20000"])], Path(folder) / "out")
            self.assertEqual(found["selectsort:program:20000"].runs, report.ROUNDS)
            self.assertEqual([w.sentence() for w in wrong],
                             ["selectsort left a[19 999] = 3 after a[19 998] = 32, sorting 20 000 numbers: it does "
                              "not sort."])


if __name__ == "__main__":
    unittest.main()
