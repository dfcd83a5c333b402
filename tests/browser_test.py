"""browser.py itself: --lecture accepts a small page made to pass
(fixtures/pages/good.html) and rejects one made to fail each check
(fixtures/pages/bad.html), and a browser that dies shows its last words.

The pages need Chromium and axe-core (as the configure fetches it; AXE_CORE
names it); without them those tests are skipped. The
others stand in a small script for Chromium.
"""

import base64
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

import browser

HERE = Path(__file__).resolve().parent
SCRIPT = HERE / "browser.py"
PAGES = HERE / "fixtures" / "pages"
CHROMIUM = shutil.which("chromium")
AXE = browser.find_axe(Path(os.environ["AXE_CORE"]) if os.environ.get("AXE_CORE") else None)


def run(page: Path, *options: str) -> subprocess.CompletedProcess:
    with tempfile.TemporaryDirectory() as out:
        return subprocess.run([sys.executable, str(SCRIPT), str(page), "--screenshot", f"{out}/shot.png", *options],
                              capture_output=True, text=True, timeout=120)


def fails(output: str) -> list[str]:
    return [line for line in output.splitlines() if line.startswith("FAIL: ")]


@unittest.skipUnless(CHROMIUM, "needs Chromium: sudo apt-get install chromium")
@unittest.skipUnless(AXE, "needs axe-core: configure the build, which fetches it, or AXE_CORE=axe.min.js")
class Lecture(unittest.TestCase):
    def test_good_page_passes(self):
        result = run(PAGES / "good.html", "--lecture", "--axe", str(AXE))
        self.assertEqual(fails(result.stdout), [], result.stdout + result.stderr)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        self.assertIn("lecture print: A4 2 pages, Letter 2 pages", result.stdout)
        self.assertIn("lecture 1024x768: the lecture 0.", result.stdout)
        self.assertIn("lesson at top 8", result.stdout)
        self.assertIn("1 links within the page, 0 land wrong", result.stdout)
        self.assertIn("lecture print on A4, from the PDF: text at least 16.5 pt, code at least 15.0 pt", result.stdout)

    def test_bad_page_fails_each_check(self):
        result = run(PAGES / "bad.html", "--lecture", "--axe", str(AXE))
        self.assertEqual(result.returncode, 1, result.stdout + result.stderr)
        found = fails(result.stdout)
        expected = [
            "FAIL: text below 20 px at 1024x768: 'Text too small to read from the back of the roo\u2026' 14.0 px",
            "FAIL: text below 20 px at 1024x768: '331 160 281 calls' 15.",
            "FAIL: text smaller at 200 % zoom than at 100 % (CSS px): '331 160 281 calls' 19.0 px at 100 %, 9.",
            "FAIL: figure wrapped at 1024x768: <td class=\"n\"> '1 + 331 160 280' on 2 lines",
            "FAIL: figure wrapped at 1280x720: <span class=\"num\"> '331 160 281' on 2 lines",
            "FAIL: figure wrapped at 1280x720 at 200 % zoom: <text> '1 + 331 160280' on 2 lines",
            "FAIL: lesson block not within the first screen at 1024x768: top 1",
            "FAIL: lesson block not within the first screen at 1280x720: top 1",
            "FAIL: lesson block holds no figure",
            "FAIL: sortshow at 1024x768: 3 screens (class screen), not 1 to 2",
            "FAIL: sortshow at 1280x720: screen 1 is 9",
            "FAIL: sortshow at 1280x720: screen 2 has no anchor",
            "FAIL: sortshow at 1024x768: outside its screens: <p>",
            "FAIL: axe at 1280x720: html-has-lang (serious)",
            "FAIL: axe at 1280x720 at 200 % zoom: landmark-one-main (moderate)",
            "FAIL: contrast below 4.5:1 in normal colours: 'Text too pale to read.' 2.32:1, #aaaaaa on #ffffff",
            "FAIL: contrast below 4.5:1 in dark colour scheme: 'Text that a dark colour scheme hides.' 1.26:1",
            "FAIL: contrast below 4.5:1 in forced dark colours: '331 160 281 calls' 1.00:1, #000000 on #000000",
            "FAIL: picture text below 9 pt in print: '331 160 281 calls' 1.",
            "FAIL: closed <details> not printed: \"gprof's own report\"",
            "FAIL: link: selectsort → #sortshow-work: lands on",
            "FAIL: link: quicksort → #nowhere: no such element",
            "FAIL: table cut off at 1024x768: <div class=\"scroll\"> a wide table",
            "FAIL: figure wrapped at 1280x720: text in <p class=\"narrow\"> '331 160 281' on ",
            "FAIL: the closing screen at 1280x720 is 9",
            "FAIL: text printed below 11 pt on A4",
            "FAIL: code printed below 10 pt on Letter",
            "FAIL: the lecture at 1024x768 is 11.",
            "FAIL: the page scrolls sideways at 1280x720 at 200 % zoom: 7",
            "FAIL: beyond the window at 320 px wide: <p> 'A paragraph wider than a zoomed window.'",
            "FAIL: no answers to print: no element with id=\"answers\"",
            "FAIL: a stray page printed on A4: page",
        ]
        for line in expected:
            self.assertTrue(any(failure.startswith(line) for failure in found), f"{line}\nnot in\n{result.stdout}")
        # the good parts of the bad page are not blamed
        self.assertFalse([f for f in found if "in forced colours" in f], result.stdout)


class Failures(unittest.TestCase):
    """A stand-in for Chromium: a script that says 30 lines on its standard
    error and exits without answering."""

    def setUp(self):
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        self.chromium = Path(folder.name) / "chromium"
        self.chromium.write_text('#!/bin/sh\nfor i in $(seq 1 30); do echo "browser line $i" >&2; done\nexit 3\n')
        self.chromium.chmod(0o755)

    def test_a_dead_browser_shows_its_last_lines(self):
        result = run(PAGES / "good.html", "--chromium", str(self.chromium))
        self.assertEqual(result.returncode, 1, result.stdout + result.stderr)
        lines = [line.strip() for line in result.stdout.splitlines()]
        self.assertIn("FAIL: the browser closed the pipe", lines)
        self.assertIn("browser line 30", lines)
        self.assertIn("browser line 11", lines)
        self.assertNotIn("browser line 10", lines)

    def test_lecture_without_axe_is_skipped_with_where_it_comes_from(self):
        with tempfile.TemporaryDirectory() as empty:
            result = run(PAGES / "good.html", "--chromium", str(self.chromium), "--lecture", "--axe", empty)
        self.assertEqual(result.returncode, 77, result.stdout + result.stderr)
        self.assertIn(f"axe-core is not in {empty}", result.stdout)
        self.assertIn("which the build's configure fetches into the build folder", result.stdout)


class PinnedAxe(unittest.TestCase):
    def test_the_hash_checked_is_the_registry_s_integrity_value(self):
        """The configure checks the tarball's SHA-512 in hex; the registry publishes it as base64."""
        text = (HERE.parent / "cmake" / "axe-core.cmake").read_text()
        integrity = re.search(r'set\(axe_core_integrity\s+"sha512-([^"]+)"\)', text)[1]
        sha512 = re.search(r'set\(axe_core_sha512\s+"([0-9a-f]+)"\)', text)[1]
        self.assertEqual(base64.b64decode(integrity).hex(), sha512)


if __name__ == "__main__":
    unittest.main()
