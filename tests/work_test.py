"""The work inside each method: what the generator fixes in advance, and what a counted run shows, read from
real line counts kept in fixtures/ (GCC's gcov and Clang's llvm-cov gcov) and from gprof's profile by line."""

import random
import unittest
from pathlib import Path

import gprofread
import growth
import linecounts
import programs
import steps
import theory
from counted import SHAKER_COMPARISONS, counted_work
from counts import ADDITIONS, CALLS, COMPARISONS, EXCHANGES, ONES, STEPS, ZEROS
from programs import seqshow, sortshow

ROOT = Path(__file__).resolve().parent.parent
FIXTURES = ROOT / "tests" / "fixtures"


def counts(program, reader):
    return linecounts.line_counts((FIXTURES / f"{program}.{reader}.txt").read_text())


def brute_inversions(values):
    return sum(values[i] > values[j] for i in range(len(values)) for j in range(i + 1, len(values)))


class Theory(unittest.TestCase):
    def test_inversions_against_every_pair(self):
        draw = random.Random(2024)
        cases = [[], [7], [1, 2, 3, 4], [4, 3, 2, 1], [2, 2, 2], [3, 1, 3, 1, 2, 2], [0, 32, 0, 32, 16]]
        cases += [[draw.randrange(33) for _ in range(draw.randrange(2, 60))] for _ in range(5)]
        for values in cases:
            with self.subTest(values=values):
                self.assertEqual(theory.inversions(values), brute_inversions(values))

    def test_generator_starts_like_the_windows_runtime(self):
        # rand() after no srand: 41, 18467, 6334, 26500, 19169; the second filling starts 20000 values later
        first, second, *_ = theory.fillings()
        self.assertEqual(first[:5], [0, 18, 6, 26, 19])
        self.assertEqual(theory.fillings(20005, 1)[0][20000:], second[:5])


class Textbook(unittest.TestCase):
    """Each program's functions as committed are the textbook's; a changed method is told apart from a laid-out one."""

    @staticmethod
    def source(program):
        return (ROOT / program / "main.cpp").read_text()

    def test_the_committed_functions_are_the_textbook_s(self):
        for program, module in programs.PROGRAMS.items():
            for name, expected in module.TEXTBOOK.items():
                with self.subTest(function=name):
                    self.assertEqual(programs.fingerprints(self.source(program), [name], program)[name], expected)

    def test_main_at_another_size_is_the_textbook_s_main_and_every_size_follows_it(self):
        # the size changed where main says it, its headings too
        sources = {"sortshow": self.source("sortshow").replace("20000", "40000"),
                   "seqshow": self.source("seqshow").replace("int vstup = 40;", "int vstup = 30;")}
        self.addCleanup(programs.read, {})
        programs.read(sources)
        self.assertEqual([programs.changed(p, source) for p, source in sources.items()], [set(), set()])
        self.assertEqual((programs.size("sortshow"), programs.size("seqshow"), programs.control_size()),
                         (40000, 30, 5000))
        self.assertEqual((growth.sizes("sortshow"), growth.sizes("seqshow")),
                         ((2500, 5000, 10000, 20000, 40000), (20, 22, 24, 26, 28, 30)))
        self.assertEqual(theory.sortshow_work()["selectsort"][COMPARISONS], 40000 * 39999 // 2)
        self.assertEqual(theory.seqshow_work()[seqshow.ITERATION][ADDITIONS], 29)
        # another line of main is another main, whatever its size
        self.assertEqual(programs.changed("sortshow", sources["sortshow"].replace("size - 1", "size - 2")),
                         {"main"})

    def test_a_change_of_code_is_another_method_and_a_change_of_layout_is_not(self):
        bubble = programs.definition(self.source("sortshow"), "bubblesort")
        cases = [("the inner loop stops at i", bubble.replace("j > 0;", "j > i;"), False),
                 ("a comparison the other way", bubble.replace("a[j] < a[j - 1]", "a[j] > a[j - 1]"), False),
                 ("spaces, a line broken, a comment", bubble.replace("j > 0; j--) {", "j>0; j--) { // to the front")
                  .replace("a[j - 1] = a[j];", "a[j - 1] =\n    a[j]; /* down */"), True)]
        for case, code, same in cases:
            with self.subTest(case=case):
                self.assertEqual(programs.fingerprint(code) == sortshow.TEXTBOOK["bubblesort"], same)

    def test_a_function_defined_twice_or_not_at_all_fails_loudly(self):
        source = self.source("seqshow")
        for case, text in [("missing", source.replace("int Fibonacci_iteraci(", "int fib_iter(")),
                           ("twice", source + "\nint Fibonacci_iteraci(int n)\n{\n}\n")]:
            with self.subTest(case=case), self.assertRaises(ValueError):
                programs.definition(text, "Fibonacci_iteraci")


class ChangedCode(unittest.TestCase):
    MEMO = ("    if (to == 1) {\n        return 1;\n    }\n",
            "    if (to == 1) {\n        return 1;\n    }\n"
            "    if (known[to] != 0) {\n        return known[to];\n    }\n")

    def test_a_leaf_is_counted_only_where_the_lines_between_its_tests_are_the_textbook_s(self):
        # each line of the recursion run once: what matters is which rules still count what they say
        source = (ROOT / "seqshow" / "main.cpp").read_text()
        cases = [("the textbook's", source, [ZEROS, ONES]),
                 # a memo's look-up between the test for 1 and the recursion: its returns are no leaves
                 ("a memo", source.replace(*self.MEMO), [ZEROS])]
        for case, text, counted in cases:
            with self.subTest(case=case):
                lines = {n: linecounts.Line(n, 1, line) for n, line in enumerate(text.splitlines(), 1)}
                found = linecounts.function_counted(lines, seqshow.RECURSION, seqshow.RULES[seqshow.RECURSION],
                                                    lenient=True)
                self.assertEqual(([unit for unit in (ZEROS, ONES) if unit in found.work], found.missing),
                                 (counted, [unit for unit in (ZEROS, ONES) if unit not in counted]))


class Steps(unittest.TestCase):
    """What the drivers call of a program, read from its main as it stands (tools/steps.py)."""

    INSERTION = ("void insertsort(int* a, int n)\n{\n    for (int i = 1; i < n; i++) {\n        int x = a[i];\n"
                 "        int j = i - 1;\n        while (j >= 0 && a[j] > x) {\n            a[j + 1] = a[j];\n"
                 "            j--;\n        }\n        a[j + 1] = x;\n    }\n}\n\n")

    def test_the_drivers_call_what_main_calls_in_its_order_as_main_calls_it(self):
        source = (ROOT / "sortshow" / "main.cpp").read_text()
        declared = (ROOT / "sortshow" / "sortshow.h").read_text()
        added = source.replace("int main()", self.INSERTION + "int main()").replace(
            "    quicksort(a, 0, size - 1);\n",
            "    generujpole(a, size);\n    insertsort(a, size);\n    quicksort(a, 0, size - 1);\n")
        cases = [("the textbook's", source, ["selectsort", "bubblesort", "shakersort", "quicksort"], []),
                 ("one added before quicksort", added,
                  ["selectsort", "bubblesort", "shakersort", "insertsort", "quicksort"],
                  ["void insertsort(int* a, int n);"]),
                 # defined, never called: no step of the drivers
                 ("one defined only", source.replace("int main()", self.INSERTION + "int main()"),
                  ["selectsort", "bubblesort", "shakersort", "quicksort"], []),
                 # called after a method, not after a filling: it prints, say, and sorts nothing
                 ("one called after a method", source.replace("int main()", self.INSERTION + "int main()").replace(
                     "    quicksort(a, 0, size - 1);\n", "    quicksort(a, 0, size - 1);\n    insertsort(a, size);\n"),
                  ["selectsort", "bubblesort", "shakersort", "quicksort"], [])]
        for case, text, names, declarations in cases:
            with self.subTest(case=case):
                header = steps.header("sortshow", text, declared)
                self.assertIn(f"constexpr int count = {len(names)};", header)
                self.assertIn("names[count] = {" + ", ".join(f'"{name}"' for name in names) + "};", header)
                self.assertIn("{ quicksort(a, 0, size - 1); }", header)  # as main calls it
                self.assertEqual([line for line in header.splitlines() if line.startswith("void ")], declarations)
        recursion = steps.header("seqshow", (ROOT / "seqshow" / "main.cpp").read_text(), "")
        self.assertIn('names[count] = {"Fibonacci_rekurzivne", "Fibonacci_iteraci"};', recursion)
        self.assertIn("[](int vstup) { return Fibonacci_rekurzivne(vstup); },", recursion)


class CountedRun(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.theory = {program: expected() for program, expected in theory.WORK.items()}

    def test_both_readers_count_what_theory_fixes(self):
        for program in theory.WORK:
            for reader in ("gcov", "llvm-cov"):
                with self.subTest(program=program, reader=reader):
                    counted = counted_work(counts(program, reader), programs.PROGRAMS[program].RULES)
                    for name, expected in self.theory[program].items():
                        self.assertEqual({unit: counted[name][unit] for unit in expected}, expected, name)
                    if program == "sortshow":
                        self.assertEqual(counted["shakersort"][COMPARISONS], SHAKER_COMPARISONS)

    def test_a_line_that_no_longer_fits_fails_loudly(self):
        text = (FIXTURES / "sortshow.gcov.txt").read_text()
        cases = [("comparison rewritten", "if (a[j] < a[j - 1]) {", "if (a[j - 1] > a[j]) {"),
                 ("function renamed", "void bubblesort(", "void bubble_sort("),
                 ("exchange line twice", "a[j] = pom;", "a[j - 1] = a[j];")]
        for case, old, new in cases:
            with self.subTest(case):
                self.assertIn(old, text)
                with self.assertRaises(ValueError):
                    counted_work(linecounts.line_counts(text.replace(old, new)), sortshow.RULES)

    def test_a_line_without_code_of_its_own_fails_loudly(self):
        # an optimised build may merge a line's code into another's: the line keeps no count ("-"), which is not
        # a count of 0
        text = (FIXTURES / "sortshow.gcov.txt").read_text()
        self.assertIn("97182017:   63:", text)
        merged = linecounts.function_lines(linecounts.line_counts(text.replace("97182017:   63:", "       -:   63:")),
                                           "bubblesort")
        with self.assertRaisesRegex(ValueError, "no count of its own"):
            linecounts.line_count(merged, "a[j - 1] = a[j];")

    def test_each_line_counts_as_written(self):
        # Line by line, where a closed form or the simulation of the same code fixes the count: a loop's line
        # counts its test, which runs once more than the body each time the loop is entered (GCC's gcov would
        # add the jump into the loop: 139 010 on quicksort's while line). (function, line, expected)
        n, quick, fib = sortshow.SIZE, theory.quicksort(theory.fillings()[3]), theory.recursion(seqshow.SIZE)
        cases = [("selectsort", "for (int i = 0; i <= n - 1; i++) {", n + 1),
                 ("selectsort", "for (int j = i + 1; j <= n - 1; j++) {", n * (n - 1) // 2 + n),
                 ("bubblesort", "for (int i = 0; i < n - 1; i++) {", n),
                 ("bubblesort", "for (int j = n - 1; j > 0; j--) {", (n - 1) * n),
                 ("bubblesort", "int pom = a[j - 1];", self.theory["sortshow"]["bubblesort"][EXCHANGES]),
                 ("quicksort", "while (dolnimez <= hornimez) {", quick[STEPS] + quick[CALLS]),
                 ("quicksort", "int mez = a[(levy + pravy) / 2];", quick[CALLS]),
                 ("Fibonacci_rekurzivne", "if (to == 1) {", fib[CALLS] - fib[ZEROS]),
                 ("Fibonacci_rekurzivne", "return 1;", fib[ONES]),
                 ("Fibonacci_rekurzivne", "return 0;", 0),  # the first, for a negative argument: never
                 ("Fibonacci_iteraci", "for (int i = 1; i < to; i++) {", seqshow.SIZE)]
        for reader in ("gcov", "llvm-cov"):
            for function, text, expected in cases:
                with self.subTest(reader=reader, function=function, line=text):
                    program = "seqshow" if function.startswith("Fibonacci") else "sortshow"
                    body = linecounts.function_lines(counts(program, reader), function)
                    found = next(line for line in body if line.text.strip() == text)
                    self.assertEqual(found.count, expected)

    def test_marks_and_block_rows(self):
        # llvm-cov gcov -a -b, and gcov's mark for a line with blocks never run
        report = "\n".join([
            "        -:    0:Source:/src/other.cpp",
            "        7:    1:int other()",
            "        -:    0:Source:/src/main.cpp",
            "function f called 3 returned 100% blocks executed 80%",
            "        3:    1:int f(int to)",
            "        3:    2:    if (to < 0) {",
            "        3:    2-block  0",
            "branch  0 taken 3",
            "    #####:    3:        return 0;",
            "    $$$$$:    3-block  0",
            "    =====:    4:        throw 1;",
            "       3*:    5:    return to;",
            "        -:    6:}",
            "------------------",
            "        1:    5:    return to;",
            "        -:    0:Source:/src/after.h",
            "        9:    7:inline int g()",
        ])
        lines = linecounts.line_counts(report)
        self.assertEqual([(line.number, line.count) for line in lines.values()],
                         [(1, 3), (2, 3), (3, 0), (4, 0), (5, 3), (6, None)])
        self.assertEqual(lines[3].text, "        return 0;")
        with self.assertRaises(ValueError):
            linecounts.line_counts(report, "absent.cpp")


def line_profile(report: str) -> dict[tuple[str, int], float]:
    """The self seconds of each (function, source line) in gprof -b -l -p, summed here over the addresses that gprof
    lists apart."""
    seconds: dict[tuple[str, int], float] = {}
    for function, line, _address, value in gprofread.line_samples(report):
        seconds[(function, line)] = seconds.get((function, line), 0.0) + value
    return seconds


class LineProfile(unittest.TestCase):
    def test_seconds_by_line_summed_over_addresses(self):
        report = (FIXTURES / "seqshow-lines.gprof.txt").read_text()
        seconds = line_profile(report)
        expected = {("Fibonacci_rekurzivne", 15): 0.13, ("Fibonacci_rekurzivne", 29): 0.03,  # 0.12 + 0.01, 0.02 + 0.01
                    ("Fibonacci_rekurzivne", 31): 0.04, ("Fibonacci_rekurzivne", 30): 0.04,  # 0.03 + 0.01
                    ("Fibonacci_rekurzivne", 19): 0.01, ("Fibonacci_rekurzivne", 20): 0.01,
                    ("Fibonacci_rekurzivne", 17): 0.01, ("Fibonacci_iteraci", 34): 0.0, ("main", 56): 0.0}
        self.assertEqual(seconds.keys(), expected.keys())
        for place, value in expected.items():
            self.assertAlmostEqual(seconds[place], value, places=6, msg=place)
        unplaced = report.replace("Fibonacci_iteraci (main.cpp:34 @ 401800)", "Fibonacci_iteraci")
        self.assertIn(("Fibonacci_iteraci", 0), line_profile(unplaced))  # no line information

    def test_rows_of_one_line_merge(self):
        report = (FIXTURES / "sortshow-lines.gprof.txt").read_text()
        seconds = line_profile(report)
        # of 22 rows: selectsort's lines 46 and 47 come at 2 and 3 addresses
        self.assertEqual((len(gprofread.line_samples(report)), len(seconds)), (22, 19))
        self.assertAlmostEqual(seconds["selectsort", 46], 0.04, places=6)  # 0.03 + 0.01
        self.assertAlmostEqual(seconds["selectsort", 47], 0.03, places=6)  # 0.01 + 0.01 + 0.01
        self.assertAlmostEqual(seconds["bubblesort", 61], 0.22, places=6)
        self.assertIn(("shakersort", 77, 0x401a20, 0.07), gprofread.line_samples(report))
        self.assertEqual({function for function, _ in seconds},
                         {"selectsort", "bubblesort", "shakersort", "quicksort", "generujpole", "main"})


if __name__ == "__main__":
    unittest.main()
