"""The lessons read as a class reads them: the terminal's closing lessons, the page's first screen and Your turn's
answers rendered from one real run's fixtures, each figure in their sentences found by its words and set against a
value worked out here, from the closed forms, from the fixture's clocked times, or by hand. A figure that is wrong,
inverted, of another size or of another run turns a case red."""

import html
import re
import unittest
from math import log2
from statistics import median

import clocked
import render_page
import report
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
]


def words(html_text):
    return " ".join(html.unescape(re.sub(r"<[^>]+>", " ", html_text)).split()).replace(" ,", ",")


class Lessons(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        runs = [summarise("sortshow", cpu=0.57), summarise("seqshow", cpu=2.2)]
        cls.texts = {"terminal": " ".join(report.lesson(runs, width=1000).split()),
                     "page": words(render_page.lesson(runs)),
                     "answers": "\n".join(answer for _question, answer in render_page.exercises(runs))}

    def test_each_figure_of_the_lessons_is_the_value_worked_out_apart(self):
        for where, pattern, value, share in CASES:
            with self.subTest(where=where, words=pattern):
                found = re.search(pattern, self.texts[where])
                self.assertIsNotNone(found, f"not said in the {where}: {pattern}")
                figure = int(found[1].replace(" ", ""))
                if share:
                    self.assertLessEqual(abs(figure - value), share * value + 0.5, f"{figure} is not {value:.4g}")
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
