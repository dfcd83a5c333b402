"""The report in the students' language: the locale's choice, the Czech
catalogue complete for every message of the code, and the page and the
summary rendered from real fixtures in Czech, with no English sentence left
and numbers in the Czech form."""

import ast
import re
import shutil
import subprocess
import tempfile
import unittest
from pathlib import Path

import formats
import i18n
import pot
import render_markdown
import render_page
import report_test
import timing_test
from growth_test import fixture_growths

ROOT = Path(__file__).resolve().parent.parent


def catalogue(path: Path) -> dict[str, str]:
    """msgid -> msgstr of a .po file (its header left out)."""
    entries, key, current = {}, None, None
    for line in path.read_text().splitlines() + [""]:
        if line.startswith("msgid "):
            key, current = "id", [ast.literal_eval(line[6:])]
            msgid = current
        elif line.startswith("msgstr "):
            key, current = "str", [ast.literal_eval(line[7:])]
            msgstr = current
        elif line.startswith('"') and current is not None:
            current.append(ast.literal_eval(line))
        elif not line.strip() and key == "str":
            if "".join(msgid):
                entries["".join(msgid)] = "".join(msgstr)
            key, current = None, None
    return entries


PLACEHOLDER = re.compile(r"\{\w*\}")


def english_fragments() -> list[str]:
    """Every run of three words or more of the code's English messages, between their placeholders and tags."""
    return [fragment for message in pot.messages()
            for fragment in PLACEHOLDER.split(re.sub(r"<[^>]+>", "", message)) if len(fragment.split()) >= 3]


class Locale(unittest.TestCase):
    def test_the_locale_chooses_as_gettext_reads_it(self):
        cases = [({"LANG": "cs_CZ.UTF-8"}, "cs"), ({"LANG": "en_GB.UTF-8"}, "en"), ({"LANG": "C.UTF-8"}, "en"),
                 ({}, "en"), ({"LC_ALL": "cs_CZ.UTF-8", "LANG": "en_US.UTF-8"}, "cs"),
                 ({"LC_ALL": "C", "LANG": "cs_CZ.UTF-8"}, "en"), ({"LC_MESSAGES": "cs_CZ", "LANG": "C"}, "cs"),
                 # set but empty, a variable says nothing: the next one decides, as in gettext
                 ({"LC_ALL": "", "LANG": "cs_CZ.UTF-8"}, "cs"), ({"LC_ALL": "", "LC_MESSAGES": "", "LANG": "cs"}, "cs"),
                 ({"LANG": "csb_PL.UTF-8"}, "en")]
        for environ, expected in cases:
            with self.subTest(environ=environ):
                self.assertEqual(i18n.wanted(environ), expected)

    def test_a_missing_catalogue_leaves_english(self):
        with tempfile.TemporaryDirectory() as empty:
            self.assertFalse(i18n.use("cs", Path(empty)))
        self.assertEqual((i18n.language(), i18n._("calls"), formats.decimal(0.5)), ("en", "calls", "0.50"))


class Catalogue(unittest.TestCase):
    def test_the_template_holds_every_message_of_the_code(self):
        self.assertEqual((ROOT / "po" / "report.pot").read_text(), pot.template(),
                         "po/report.pot is not current: python3 tools/pot.py > po/report.pot, then msgmerge")

    def test_every_message_has_its_czech_with_the_same_placeholders(self):
        czech = catalogue(ROOT / "po" / "cs.po")
        for message in sorted(pot.messages()):
            with self.subTest(message=message[:60]):
                self.assertTrue(czech.get(message), "no Czech for this message in po/cs.po")
                self.assertEqual(sorted(PLACEHOLDER.findall(czech[message])), sorted(PLACEHOLDER.findall(message)))

    @unittest.skipUnless(shutil.which("msgfmt"), "gettext's msgfmt is not installed")
    def test_the_build_compiles_the_catalogue_without_a_word(self):
        compiled = subprocess.run(["msgfmt", "--check", "-o", "/dev/null", str(ROOT / "po" / "cs.po")],
                                  capture_output=True, text=True)
        self.assertEqual((compiled.returncode, compiled.stderr), (0, ""))


@unittest.skipUnless(shutil.which("msgfmt"), "gettext's msgfmt is not installed")
class CzechPage(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.TemporaryDirectory()
        folder = Path(cls.scratch.name) / "cs" / "LC_MESSAGES"
        folder.mkdir(parents=True)
        subprocess.run(["msgfmt", "-o", str(folder / "report.mo"), str(ROOT / "po" / "cs.po")], check=True)
        assert i18n.use("cs", Path(cls.scratch.name))
        try:
            # sortshow with its branch simulation and model, seqshow counted, and a static seqshow whose wall
            # time exceeds its CPU time, beside a build without the hook: every sentence the account can say
            sort, seq = report_test.decided(), report_test.counted("seqshow")
            sort.control = timing_test.real_control()  # the control experiment, its models and its sentences
            sort.run.layout = {"bubblesort": 0.2}  # and the placement's move beside the hook's cost
            name = "seqshow-static"
            static = report_test.profiled.summarise(report_test.summary.Run(
                "seqshow", "", 3.9, 3.18, report_test.fixture(name),
                hook_report=(report_test.FIXTURES / f"{name}.hook.txt").read_text(),
                machine=report_test.summary.Machine(2, 0.61, 0.12), clocked=report_test.clocked_times("seqshow"),
                layout={}))
            ordinary = {"sortshow": report_test.summarise("sortshow-ordinary", judge=False),
                        "seqshow": report_test.summarise("seqshow-ordinary", judge=False)}
            # and how the cost grows, from the growth's fixtures
            sort.growth = list(fixture_growths("sortshow").values())
            seq.growth = static.growth = list(fixture_growths("seqshow").values())
            cls.page = render_page.page([sort, static], ordinary, {}, "GCC 12.2.0")
            cls.markdown = render_markdown.markdown([sort, seq, static])
        finally:
            i18n.use("en")

    @classmethod
    def tearDownClass(cls):
        cls.scratch.cleanup()

    def prose(self, text: str) -> str:
        """What the page says in its own words: without what the programs and gprof printed, and code."""
        text = re.sub(r"<(pre|code|style|svg)\b.*?</\1>", " ", text, flags=re.DOTALL)
        return re.sub(r"<[^>]+>", " ", text)

    def test_no_english_sentence_is_left(self):
        english = english_fragments()
        for name, text in (("page", self.prose(self.page)), ("summary", self.markdown)):
            for fragment in english:
                with self.subTest(name=name, fragment=fragment):
                    self.assertNotIn(fragment, text)

    def test_the_transcript_stands_unglossed_in_czech(self):
        # the programs speak Czech: the Czech page shows what they printed as it is, with none of the English
        # page's glosses
        transcript = (ROOT / "tests" / "golden" / "sortshow.out").read_text()
        assert i18n.use("cs", Path(self.scratch.name))
        try:
            s = report_test.profiled.summarise(report_test.summary.Run("sortshow", transcript, 1.0, 1.0,
                                                                       report_test.fixture("sortshow")))
            page = render_page.page([s], {}, {}, "GCC 12.2.0")
        finally:
            i18n.use("en")
        self.assertIn(f'<pre lang="cs" tabindex="0">{transcript}</pre>', page)
        for english in ("Generating the array.", "Demonstration of sorting efficiency", "the method's name, in English",
                        "in English"):
            self.assertNotIn(english, page)

    def test_numbers_in_the_czech_form(self):
        for name, text in (("page", self.prose(self.page)), ("summary", self.markdown)):
            with self.subTest(name):
                self.assertRegex(text, r"\b0,\d\d s\b")  # seconds with a decimal comma
                self.assertRegex(text, r"\d+,\d %")  # shares too
                self.assertNotRegex(text, r"\b\d+\.\d+ (s|%|ns)\b")
        self.assertIn('<html lang="cs">', self.page)
        self.assertIn('<pre lang="cs" tabindex="0">', self.page)

    def test_a_large_ratio_in_the_words_of_its_scale(self):
        cases = ((38.4, 30.2, 51.0, "38 times", "30 to 51", "38krát", "30 až 51"),
                 (13_800_000, 9_100_000, 14_200_000, "13 800 000 times", "9 100 000 to 14 200 000",
                  "13,8 milionkrát", "9,1 až 14,2 milionkrát"),
                 (101_000_000, 85_200_000, 120_000_000, "101 000 000 times", "85 200 000 to 120 000 000",
                  "101 milionkrát", "85,2 až 120 milionkrát"),
                 (2.5e9, 1.5e9, float("inf"), "2 500 000 000 times", "1 500 000 000 to ∞", "2,5 miliardkrát",
                  "1,5 až ∞ miliardkrát"))
        for value, low, high, english, english_range, czech, czech_range in cases:
            with self.subTest(value=value):
                self.assertEqual((formats.times(value), formats.times_range(value, low, high)),
                                 (english, english_range))
                assert i18n.use("cs", Path(self.scratch.name))
                try:
                    self.assertEqual((formats.times(value), formats.times_range(value, low, high)),
                                     (czech, czech_range))
                finally:
                    i18n.use("en")


class CzechTerminal(unittest.TestCase):
    def test_a_demo_that_stops_says_so_in_czech(self):
        # a program that crashes, then one that fails: the terminal's sentences all Czech
        with tempfile.TemporaryDirectory() as scratch:
            folder = Path(scratch) / "cs" / "LC_MESSAGES"
            folder.mkdir(parents=True)
            subprocess.run(["msgfmt", "-o", str(folder / "report.mo"), str(ROOT / "po" / "cs.po")], check=True)
            for case, script in (("a crash", "kill -SEGV $$"), ("an error status", "exit 3")):
                with self.subTest(case):
                    harness = report_test.Main("run_report")
                    try:
                        status, _out, said = harness.run_report("seqshow", dot=False, programs={"sortshow": script},
                                                                extra=["--lang", "cs", "--locale-dir", scratch])
                    finally:
                        harness.doCleanups()
                        i18n.use("en")
                    self.assertEqual(status, 1)
                    self.assertIn("Ukázka tu končí", said)
                    self.assertEqual([fragment for fragment in english_fragments() if fragment in said], [], said)


if __name__ == "__main__":
    unittest.main()
