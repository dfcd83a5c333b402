"""The lessons read as a class reads them: the terminal's closing lessons, the page's first screen and Your turn's
answers rendered from one real run's fixtures, each figure in their sentences found by its words and set against a
value worked out here, from the closed forms, from the fixture's clocked times, or by hand. A figure that is wrong,
inverted, of another size or of another run turns a case red."""

import html
import json
import re
import unittest
from math import log, log2
from statistics import median

import clocked
import history
import profiled
import render_page
import report
import summary
from growth_test import fixture_growths
from report_test import FIXTURES, summarise

N, K = 20000, 40


def fibonacci(k):
    a, b = 0, 1
    for _ in range(k):
        a, b = b, a + b
    return a


def clocked_median(case):
    """A case's median from the timing driver's own lines in the fixture, read here, not through the report."""
    for line in (FIXTURES / "timed.txt").read_text().splitlines():
        words = line.split()
        if words and words[0] == case:
            return median(float(word) for word in words[1:])
    raise KeyError(case)


def calls(k):
    """The recursion's calls for F(k), counted by making them."""
    return 1 if k < 2 else 1 + calls(k - 1) + calls(k - 2) if k < 20 else 2 * fibonacci(k + 1) - 1


def n_log_n_power():
    """The power of n that n·log₂ n looks like from 1 250 to 20 000: the slope of its logarithm against log n,
    by least squares over the five doubling sizes."""
    xs = [log(1250 * 2 ** i) for i in range(5)]
    ys = [log(1250 * 2 ** i * log2(1250 * 2 ** i)) for i in range(5)]
    mx, my = sum(xs) / 5, sum(ys) / 5
    return sum((x - mx) * (y - my) for x, y in zip(xs, ys)) / sum((x - mx) ** 2 for x in xs)


BUBBLE, QUICK = f"bubblesort:program:{N}", f"quicksort:program:{N}"
RECURSION, ITERATION = f"Fibonacci_rekurzivne:{K}", f"Fibonacci_iteraci:{K}"

# Where the figure stands (terminal, page, answers), the words around it (the figure the first group), and its
# value; a ratio rounded as the page rounds it, so held within a share of it.
CASES = [
    ("terminal", r"\(n − 1\)² = ([\d ]+) comparisons for n = 20 000", (N - 1) ** 2, 0),
    ("terminal", r"\(n − 1\)/2 = ([\d ]+) of the usual", N * (N - 1) // 2, 0),
    ("terminal", r"The comparisons of quicksort: ([\d ]+),", 306444, 0),  # counted once, written down here
    ("terminal", r"beside n·log₂ n = ([\d ]+) for n = 20 000", round(N * log2(N)), 0),
    ("terminal", r"([\d ]+) times fewer than bubble sort's", (N - 1) ** 2 / 306444, 0.001),
    ("terminal", r"quicksort was ([\d ]+) times as fast", clocked_median(BUBBLE) / clocked_median(QUICK), 0.001),
    ("terminal", r"([\d ]+) for n = 40 against", 2 * fibonacci(K + 1) - 1, 0),
    ("terminal", r"against ([\d ]+) for n = 39", 2 * fibonacci(K) - 1, 0),
    ("terminal", r"The iteration makes ([\d ]+) additions", K - 1, 0),
    ("terminal", r"the iteration was ([\d ]+) times as fast",
     clocked_median(RECURSION) / clocked_median(ITERATION), 0.01),
    ("page", r"a fresh filling of ([\d ]+) numbers", N, 0),
    ("page", r"F\(40\) = ([\d ]+), twice", fibonacci(K), 0),
    ("page", r"By recursion: ([\d ]+) calls", 2 * fibonacci(K + 1) - 1, 0),
    ("answers", r"\(n − 1\)² = ([\d ]+): n − 1 passes", (N - 1) ** 2, 0),
    ("answers", r"([\d ]+) for 40 000", (2 * N - 1) ** 2, 0),
    ("answers", r"2·F\(41\) − 1 = ([\d ]+):", 2 * fibonacci(K + 1) - 1, 0),
    ("answers", r"comparisons of neighbours\. This run counted ([\d ]+)\.", (N - 1) ** 2, 0),
    ("answers", r"Fibonacci numbers themselves\. This run counted ([\d ]+)\.", 2 * fibonacci(K + 1) - 1, 0),
    ("growth", r"at n = 1 250, 2 500, 5 000, 10 000; the last size, ([\d ]+), is the run above", N, 0),
    ("growth", r"grows over these sizes as n to the power ([\d.]+)", n_log_n_power(), 0.005),
    ("growth", r"the last, F\((\d+)\), is the run above", K, 0),
    ("growth", r"the recursion's calls by about ([\d.]+) \(the golden ratio\)", calls(K) / calls(K - 1), 0.0005),
    ("growth", r"two steps by ([\d.]+)", calls(K) / calls(K - 2), 0.0005),
    ("before and after", r"\| ([\d ]+) → 199 990 000", (N - 1) ** 2, 0),
    ("before and after", r"399 960 001 → ([\d ]+)", N * (N - 1) // 2, 0),
]


def words(html_text):
    """The text as read: tags out, a table's cells apart (|), the space before a mark that follows a figure out."""
    text = " ".join(html.unescape(re.sub(r"<[^>]+>", " ", re.sub(r"</t[dh]>", " |", html_text))).split())
    return re.sub(r"\( (\d+) \)", r"(\1)", re.sub(r" ([,;:.])", r"\1", text))


class Lessons(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        runs = [summarise("sortshow", cpu=0.57), summarise("seqshow", cpu=2.2)]
        cls.texts = {"terminal": " ".join(report.lesson(runs, width=1000).split()),
                     "page": words(render_page.lesson(runs)),
                     "answers": "\n".join(answer for _question, answer in render_page.exercises(runs))}
        # how the cost grows, from the growth's fixtures
        grown = []
        for program in ("sortshow", "seqshow"):
            s = profiled.summarise(summary.Run(program, "", 1.0, 1.0, ""), judge=False)
            s.growth = list(fixture_growths(program).values())
            grown.append(words(render_page.growth_section(s)))
        cls.texts["growth"] = " ".join(grown)
        # before and after: the same run, its bubble sort's inner loop shortened (half the comparisons)
        book = history.record(runs)
        book["programs"]["sortshow"]["functions"]["bubblesort"]["comparisons"] = (N - 1) ** 2
        changed = json.loads(json.dumps(book))
        changed["programs"]["sortshow"]["sources"]["bubblesort"] = "0123456789abcdef"
        changed["programs"]["sortshow"]["functions"]["bubblesort"]["comparisons"] = N * (N - 1) // 2
        compared = [("previous", history.changes(changed, book))]
        cls.texts["before and after"] = words(render_page.before_after(compared))

    def test_each_figure_of_the_lessons_is_the_value_worked_out_apart(self):
        for where, pattern, value, share in CASES:
            with self.subTest(where=where, words=pattern):
                found = re.search(pattern, self.texts[where])
                self.assertIsNotNone(found, f"not said in the {where}: {pattern}")
                figure = float(found[1].replace(" ", ""))
                if share:
                    # a count rounded to a whole, a decimal to its places
                    slack = 0.5 if figure == int(figure) else 0.0
                    self.assertLessEqual(abs(figure - value), share * value + slack, f"{figure} is not {value:.6g}")
                else:
                    self.assertEqual(figure, value)

    def test_the_clocked_medians_are_the_driver_s(self):
        # the fixture's medians through the report's own reading, against this file's
        for case in (BUBBLE, QUICK, RECURSION, ITERATION):
            with self.subTest(case=case):
                times = clocked.read((FIXTURES / "timed.txt").read_text())[case]
                self.assertAlmostEqual(clocked.Clocked(tuple(times)).seconds, clocked_median(case))


if __name__ == "__main__":
    unittest.main()
