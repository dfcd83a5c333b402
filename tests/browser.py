#!/usr/bin/env python3
"""The demo's page in a real browser: headless Chromium opens it from file://
and, through the DevTools protocol on a pipe, this test checks that no console
error or failed load occurs, that every picture is drawn with a size, and that
no request leaves the file. It keeps a screenshot of the whole page.

With --lecture it also checks what a page shown on a projector, read with the
browser zoomed, read by assistive technology and printed needs (LESSON_ID below):
text of at least 20 px at 1024x768, nothing smaller at 200 % zoom, no marked
figure (class "num", table cells of class "n", SVG text) broken over two lines,
the lesson block (id "lesson") with a figure in it on the first screen, the
lecture (id "lecture") in at most eight screens at 1024x768, the page never
scrolling sideways at 200 % zoom or 320 px wide, each
program in at most two screens that each fit the window, the closing screen
(id "takeaway") that fits it too, every in-page link landing on an element,
a link in a table on the element it names, no table cut off on the screen,
no number in running text broken over two lines, no axe-core violation, a
contrast of 4.5:1 for every text in normal, dark and forced colours, and in
print, measured from the PDFs that Chromium prints (A4 and Letter): text of
at least 11 pt, monospaced code of at least 10 pt, picture text of at least
9 pt, the content of every closed <details> printed (or, where it names the
place with data-printed, printed there), the answers (id "answers") on pages of
their own at the end, and no page but the last with text on fewer than three
lines. It prints the page
counts and the printed sizes and keeps the PDFs, the first screen and the
closing screen at 1024x768 beside the screenshot.

    browser.py PAGE --screenshot PNG [--chromium PATH] [--lecture [--axe PATH]]

When Chromium closes or fails, the last lines that it wrote to its standard
error are printed.
"""

import argparse
import base64
import fcntl
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
from pathlib import Path

import pdftext

# Inside the browser, after loading: each picture's drawn size.
MEASURE = """JSON.stringify({
  pictures: [...document.querySelectorAll('svg, img')]
    .filter(e => !e.parentElement.closest('svg'))
    .map(e => { const r = e.getBoundingClientRect(); return {tag: e.tagName, width: r.width, height: r.height,
                label: e.getAttribute('aria-label') || ''}; }),
  sections: [...document.querySelectorAll('section h3')].map(h => h.textContent),
  height: document.documentElement.scrollHeight
})"""

# What --lecture asks of the page, and the marks that it reads:
#   - every drawn text, HTML or inline SVG, at least 20 CSS px at 1024x768, and at
#     200 % zoom no text smaller in CSS px than at 100 % (so that zoom enlarges all of it);
#   - a figure is an element of class "num" (e.g. <span class="num">331 160 281</span>),
#     a table cell of class "n", or an SVG <text>: each stays on one line;
#   - the lesson block, id="lesson", lies wholly within the first screen at
#     1024x768 and 1280x720 and holds at least one figure with a digit;
#   - each program's section in at most two screens, as PROGRAM below says;
#   - no axe-core violation, every rule enabled, at 1280x720 and at 200 % zoom;
#   - a contrast of at least 4.5:1 for every text, in normal, dark and forced colours;
#   - in print, picture (SVG) text of at least 9 pt and the content of every
#     closed <details> drawn.
LESSON_ID = "lesson"
# Each program's section (class "program") in at most two screens (children of
# class "screen"), each no higher than the window at 1024x768 and 1280x720 and
# reached by an anchor: an id on the screen or on its first element.
PROGRAM = "section.program"
SCREENS = 2
SMALLEST_PX = 20
SMALLEST_PRINT_PT = 9
# Printed, from the PDF: text at least 11 pt, monospaced code (a denser font) at least 10 pt, pictures' text
# SMALLEST_PRINT_PT.
PRINT_TEXT_PT = 11
PRINT_CODE_PT = 10
# The closing screen, which must fit the window like each program's screens.
TAKEAWAY_ID = "takeaway"
# The lecture, from the page's top to the end of this element, in at most this many screens at 1024x768.
LECTURE_ID = "lecture"
LECTURE_SCREENS = 8
# Printed, the answers to the class's questions: drawn in print only, starting a page, with nothing after them.
ANSWERS_ID = "answers"
# A printed page, other than the last, with text on fewer lines than this is a stray sentence.
STRAY_LINES = 3
CONTRAST = 4.5
# Offenders listed per check and view; the rest are counted.
LISTED = 15

# Views as (name, CSS width, CSS height, device pixels per CSS pixel). A browser
# zoomed to 200 % keeps its window (1280x720 device pixels) and makes each CSS
# pixel two device pixels: the page lays out in a 640x360 CSS viewport (its
# media queries see 640 px) at devicePixelRatio 2, with font sizes unchanged in
# CSS px. deviceScaleFactor 2 at 1280x720 would be a denser screen with the same
# layout, and CSS zoom leaves the viewport and the media queries as they are;
# neither is what a reader's zoom does.
SMALL_SCREEN = ("1024x768", 1024, 768, 1)
PROJECTOR = ("1280x720", 1280, 720, 1)
ZOOMED = ("1280x720 at 200 % zoom", 640, 360, 2)
PHONE = ("320 px wide", 320, 640, 1)

# Chromium's printToPDF margins, 1 cm (0.4 in) each side unless the page sets
# its own: the width that the page lays out in on paper, in CSS px (96 an inch).
PAPERS = {"A4": (8.27, 11.69), "Letter": (8.5, 11.0)}
PRINT_MARGIN_IN = 0.4

# Inside the browser: one function for every measurement of --lecture, called
# with a task's name. Every result is plain JSON.
LECTURE = (Path(__file__).resolve().parent / "lecture.js").read_text()

# Every axe-core rule enabled, best practices and experimental ones too.
AXE_RUN = """(async () => {
  const rules = Object.fromEntries(axe.getRules().map(r => [r.ruleId, {enabled: true}]));
  const result = await axe.run(document, {resultTypes: ['violations'], rules});
  return {rules: Object.keys(rules).length,
          violations: result.violations.map(v => ({id: v.id, impact: v.impact, help: v.help, count: v.nodes.length,
                                                  targets: v.nodes.slice(0, 3)
                                                                  .map(n => n.target.map(String).join(' '))}))};
})()"""


class BrowserFailed(Exception):
    """Chromium closed, failed or did not answer; with its last lines of standard error."""

    def __init__(self, reason: str, last_lines: list[str]):
        super().__init__(reason)
        self.reason = reason
        self.last_lines = last_lines


class DevTools:
    """Chromium's DevTools protocol over --remote-debugging-pipe: JSON messages
    ended by a NUL byte, written to the browser's fd 3 and read from its fd 4.
    What Chromium writes to its standard error is kept in a temporary file."""

    def __init__(self, chromium: str, profile: str):
        to_browser_r, self.to_browser = os.pipe()
        self.from_browser, from_browser_w = os.pipe()
        self.stderr = tempfile.TemporaryFile()
        # appended to whatever the reading offset, which the browser shares
        fcntl.fcntl(self.stderr.fileno(), fcntl.F_SETFL, os.O_APPEND)

        def pipe_fds():  # in the child: the browser reads commands on fd 3 and answers on fd 4
            commands = fcntl.fcntl(to_browser_r, fcntl.F_DUPFD, 10)
            answers = fcntl.fcntl(from_browser_w, fcntl.F_DUPFD, 10)
            os.dup2(commands, 3)
            os.dup2(answers, 4)

        self.process = subprocess.Popen(
            [chromium, "--headless", "--no-sandbox", "--disable-gpu", "--no-first-run",
             "--disable-background-networking", "--disable-component-update", "--disable-sync",
             "--disable-default-apps", "--hide-scrollbars", "--force-device-scale-factor=1",
             "--disable-breakpad", "--remote-debugging-pipe", f"--user-data-dir={profile}", "about:blank"],
            # whatever else it keeps (crash reports, caches) stays in the profile folder too
            env=dict(os.environ, HOME=profile, XDG_CONFIG_HOME=profile, XDG_CACHE_HOME=profile),
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=self.stderr,
            close_fds=False, preexec_fn=pipe_fds)
        os.close(to_browser_r)
        os.close(from_browser_w)
        self.buffer = b""
        self.next_id = 0
        self.events = []

    def _message(self, deadline):
        while b"\0" not in self.buffer:
            if time.monotonic() > deadline:
                raise TimeoutError("the browser did not answer")
            chunk = os.read(self.from_browser, 65536)
            if not chunk:
                raise RuntimeError("the browser closed the pipe")
            self.buffer += chunk
        message, self.buffer = self.buffer.split(b"\0", 1)
        return json.loads(message)

    def send(self, method, session=None, timeout=30, **params):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params}
        if session:
            message["sessionId"] = session
        try:
            os.write(self.to_browser, json.dumps(message).encode() + b"\0")
        except BrokenPipeError:  # the browser has gone before it read a command: the same as closing its answers
            raise RuntimeError("the browser closed the pipe") from None
        deadline = time.monotonic() + timeout
        while True:
            answer = self._message(deadline)
            if answer.get("id") == self.next_id:
                if "error" in answer:
                    raise RuntimeError(f"{method}: {answer['error']}")
                return answer["result"]
            self.events.append(answer)

    def wait_for(self, method, timeout=30):
        deadline = time.monotonic() + timeout
        for event in self.events:
            if event.get("method") == method:
                return event
        while True:
            event = self._message(deadline)
            self.events.append(event)
            if event.get("method") == method:
                return event

    def evaluate(self, session, expression, timeout=60):
        """The value of a JavaScript expression in the page, a promise awaited."""
        answer = self.send("Runtime.evaluate", session, timeout=timeout, expression=expression,
                           returnByValue=True, awaitPromise=True)
        if "exceptionDetails" in answer:
            details = answer["exceptionDetails"]
            raise RuntimeError("in the page: " + (details.get("exception", {}).get("description")
                                                  or details.get("text", "")))
        return answer["result"].get("value")

    def close(self):
        if self.process.returncode is None:
            try:
                self.send("Browser.close", timeout=5)
            except (RuntimeError, TimeoutError, OSError):
                pass
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        for fd in (self.to_browser, self.from_browser):
            try:
                os.close(fd)
            except OSError:
                pass

    def last_lines(self, count=20) -> list[str]:
        """The last lines that the browser wrote to its standard error."""
        size = os.fstat(self.stderr.fileno()).st_size
        text = os.pread(self.stderr.fileno(), size, 0).decode(errors="replace")
        return text.splitlines()[-count:]


def pdf_pages(pdf: bytes) -> int:
    """The number of page objects in a PDF (/Type /Page, not /Pages)."""
    return len(re.findall(rb"/Type\s*/Page\b", pdf))


def listed(failures: list[str], what: str, offenders: list[str]):
    """One failure for each of the first offenders, and one that counts the rest."""
    failures.extend(f"{what}: {offender}" for offender in offenders[:LISTED])
    if len(offenders) > LISTED:
        failures.append(f"{what}: and {len(offenders) - LISTED} more")


class Lecture:
    """The checks of --lecture, in one page that is already loaded."""

    def __init__(self, browser: DevTools, session: str, axe: Path, keep: Path):
        self.browser, self.session, self.axe, self.keep = browser, session, axe, keep
        self.failures = []

    def view(self, view, media="", **features):
        _, width, height, scale = view
        self.browser.send("Emulation.setDeviceMetricsOverride", self.session, width=width, height=height,
                          deviceScaleFactor=scale, mobile=False)
        self.browser.send("Emulation.setEmulatedMedia", self.session, media=media,
                          features=[{"name": name.replace("_", "-"), "value": value}
                                    for name, value in features.items()])

    def measure(self, task, arg=None, timeout=60):
        return self.browser.evaluate(self.session, f"({LECTURE})({json.dumps(task)}, {json.dumps(arg)})",
                                     timeout=timeout)

    def run(self) -> list[str]:
        self.text_sizes()
        self.figures()
        self.lesson()
        self.lecture()
        self.reflow()
        self.screens()
        self.links()
        self.tables()
        self.accessibility()
        self.contrast()
        self.print()
        return self.failures

    def text_sizes(self):
        sizes = {}
        for view in (SMALL_SCREEN, PROJECTOR, ZOOMED):
            self.view(view)
            sizes[view] = self.measure("sizes")
            smallest = min(sizes[view], key=lambda t: t["size"], default=None)
            svg = [t["size"] for t in sizes[view] if t["svg"]]
            print(f"lecture {view[0]}: {len(sizes[view])} texts, the smallest "
                  + (f"{smallest['size']:.1f} px ({smallest['text']!r})" if smallest else "none")
                  + (f", in pictures {min(svg):.1f} px" if svg else ""))
        small = sorted((t for t in sizes[SMALL_SCREEN] if t["size"] < SMALLEST_PX), key=lambda t: t["size"])
        listed(self.failures, f"text below {SMALLEST_PX} px at {SMALL_SCREEN[0]}",
               [f"{t['text']!r} {t['size']:.1f} px" for t in small])
        normal = {t["key"]: t for t in sizes[PROJECTOR]}
        shrunk = sorted(((normal[t["key"]], t) for t in sizes[ZOOMED]
                         if t["key"] in normal and t["size"] < normal[t["key"]]["size"] * 0.995),
                        key=lambda pair: pair[1]["size"] / pair[0]["size"])
        listed(self.failures, "text smaller at 200 % zoom than at 100 % (CSS px)",
               [f"{a['text']!r} {a['size']:.1f} px at 100 %, {b['size']:.1f} px at 200 %" for a, b in shrunk])

    def figures(self):
        for view in (SMALL_SCREEN, PROJECTOR, ZOOMED):
            self.view(view)
            found = self.measure("figures")
            print(f"lecture {view[0]}: {len(found['wrapped'])} of {found['count']} figures wrapped")
            listed(self.failures, f"figure wrapped at {view[0]}",
                   [f"{w['what']} {w['text']!r} on {w['lines']} lines, {w['height']:.0f} px high"
                    for w in found["wrapped"]])

    def lesson(self):
        for view in (SMALL_SCREEN, PROJECTOR):
            self.view(view)
            found = self.measure("lesson", LESSON_ID)
            if view is SMALL_SCREEN:
                shot = self.browser.send("Page.captureScreenshot", self.session, format="png")
                (self.keep / "first-screen-1024x768.png").write_bytes(base64.b64decode(shot["data"]))
            if found is None:
                self.failures.append(f'no lesson block: no element with id="{LESSON_ID}"')
                return
            where = (f"top {found['top']:.0f}, bottom {found['bottom']:.0f}, left {found['left']:.0f}, "
                     f"right {found['right']:.0f} in {found['width']}x{found['height']}")
            print(f"lecture {view[0]}: lesson at {where}, figures {found['figures'][:3]}")
            if not found["drawn"]:
                self.failures.append(f"lesson block not drawn at {view[0]}")
            elif (found["top"] < 0 or found["left"] < 0 or found["bottom"] > found["height"]
                  or found["right"] > found["width"]):
                self.failures.append(f"lesson block not within the first screen at {view[0]}: {where}")
            if not found["figures"]:
                self.failures.append(f"lesson block holds no figure (class num, td.n or SVG text with a digit)"
                                     f" at {view[0]}")

    def lecture(self):
        self.view(SMALL_SCREEN)
        found = self.measure("extent", LECTURE_ID)
        if found is None:
            self.failures.append(f'no lecture: no element with id="{LECTURE_ID}"')
            return
        screens = found["bottom"] / found["window"]
        print(f"lecture {SMALL_SCREEN[0]}: the lecture {screens:.1f} screens ({found['bottom']:.0f} px)")
        if screens > LECTURE_SCREENS:
            self.failures.append(f"the lecture at {SMALL_SCREEN[0]} is {screens:.1f} screens, more than "
                                 f"{LECTURE_SCREENS}")

    def reflow(self):
        for view in (ZOOMED, PHONE):
            self.view(view)
            found = self.measure("reflow")
            print(f"lecture {view[0]}: the page {found['width']} px wide in {found['window']}")
            if found["width"] > found["window"]:
                self.failures.append(f"the page scrolls sideways at {view[0]}: {found['width']} px wide in "
                                     f"{found['window']}")
            listed(self.failures, f"beyond the window at {view[0]}", found["wide"])

    def screens(self):
        for view in (SMALL_SCREEN, PROJECTOR):
            self.view(view)
            found = self.measure("screens", PROGRAM)
            print(f"lecture {view[0]}: " + "; ".join(
                f"{program['id']} in {len(program['screens'])} screens of "
                + ", ".join(f"{screen['height']:.0f}" for screen in program["screens"]) + " px"
                for program in found))
            if not found:
                self.failures.append(f"no program's section ({PROGRAM})")
            for program in found:
                where = f"{program['id']} at {view[0]}"
                if not 1 <= len(program["screens"]) <= SCREENS:
                    self.failures.append(f"{where}: {len(program['screens'])} screens (class screen), "
                                         f"not 1 to {SCREENS}")
                for k, screen in enumerate(program["screens"], 1):
                    if screen["height"] > program["height"]:
                        self.failures.append(f"{where}: screen {k} is {screen['height']:.0f} px high, more than "
                                             f"the {program['height']} px of the window")
                    if not screen["anchor"]:
                        self.failures.append(f"{where}: screen {k} has no anchor (an id on it or on its first "
                                             "element)")
                if program["outside"]:
                    self.failures.append(f"{where}: outside its screens: {', '.join(program['outside'])}")

    def links(self):
        found = self.measure("links")
        print(f"lecture: {found['count']} links within the page, {len(found['wrong'])} land wrong")
        listed(self.failures, "link", found["wrong"])

    def tables(self):
        for view in (SMALL_SCREEN, PROJECTOR):
            self.view(view)
            listed(self.failures, f"table cut off at {view[0]}", self.measure("cut"))
            found = self.measure("fits", TAKEAWAY_ID)
            if found is not None and view is SMALL_SCREEN:
                shot = self.browser.send("Page.captureScreenshot", self.session, format="png")
                (self.keep / "closing-screen-1024x768.png").write_bytes(base64.b64decode(shot["data"]))
            if found is None:
                self.failures.append(f'no closing screen: no element with id="{TAKEAWAY_ID}"')
            elif found["height"] > found["window"]:
                self.failures.append(f"the closing screen at {view[0]} is {found['height']:.0f} px high, more than "
                                     f"the {found['window']} px of the window")

    def accessibility(self):
        self.browser.evaluate(self.session, self.axe.read_text(encoding="utf-8"))
        for view in (PROJECTOR, ZOOMED):
            self.view(view)
            found = self.browser.evaluate(self.session, AXE_RUN, timeout=180)
            print(f"lecture {view[0]}: axe-core, {found['rules']} rules: {len(found['violations'])} violations")
            for v in found["violations"]:
                self.failures.append(f"axe at {view[0]}: {v['id']} ({v['impact']}) on {v['count']} elements: "
                                     f"{v['help']}; {', '.join(v['targets'])}")

    def contrast(self):
        # forced colours come with a light palette (black on white) or, with a dark
        # colour scheme, a dark one (white on black); SVG fills keep their colours
        for mode, features in (("normal colours", {}),
                               ("dark colour scheme", {"prefers_color_scheme": "dark"}),
                               ("forced colours", {"forced_colors": "active"}),
                               ("forced dark colours", {"forced_colors": "active", "prefers_color_scheme": "dark"})):
            self.view(PROJECTOR, **features)
            found = self.measure("contrast", CONTRAST, timeout=120)
            print(f"lecture {mode}: {len(found['low'])} of {found['count']} texts below {CONTRAST}:1"
                  + (f", the lowest {found['lowest']:.2f}:1" if found["count"] else ""))
            listed(self.failures, f"contrast below {CONTRAST}:1 in {mode}",
                   [f"{low['text']!r} {low['ratio']:.2f}:1, {low['colour']} on {low['under']}"
                    for low in sorted(found["low"], key=lambda low: low["ratio"])])
        self.view(PROJECTOR)

    def printed(self, paper: str, runs: list[pdftext.Run]):
        """The sizes of the printed text, as the PDF has them."""
        kinds = {"text": (PRINT_TEXT_PT, [r for r in runs if not r.figure and "Mono" not in r.font]),
                 "code": (PRINT_CODE_PT, [r for r in runs if not r.figure and "Mono" in r.font]),
                 "picture text": (SMALLEST_PRINT_PT, [r for r in runs if r.figure])}
        print(f"lecture print on {paper}, from the PDF: " + ", ".join(
            f"{kind} at least {min(r.points for r in found):.1f} pt" for kind, (_least, found) in kinds.items()
            if found))
        if not kinds["text"][1]:
            self.failures.append(f"printed on {paper}: no text in the PDF")
        for kind, (least, found) in kinds.items():
            small = sorted({(r.points, r.font) for r in found if r.points < least - 0.05})
            listed(self.failures, f"{kind} printed below {least} pt on {paper}",
                   [f"{points:.1f} pt in {font}" for points, font in small])

    def print(self):
        self.browser.send("Emulation.clearDeviceMetricsOverride", self.session)
        self.browser.send("Emulation.setEmulatedMedia", self.session, media="", features=[])
        counts = []
        for paper, (width, height) in PAPERS.items():
            pdf = base64.b64decode(self.browser.send(
                "Page.printToPDF", self.session, timeout=120, paperWidth=width, paperHeight=height,
                marginTop=PRINT_MARGIN_IN, marginBottom=PRINT_MARGIN_IN, marginLeft=PRINT_MARGIN_IN,
                marginRight=PRINT_MARGIN_IN, printBackground=True)["data"])
            (self.keep / f"print-{paper.lower()}.pdf").write_bytes(pdf)
            counts.append(f"{paper} {pdf_pages(pdf)} pages")
            if not pdf_pages(pdf):
                self.failures.append(f"printed on {paper}: no page")
            self.printed(paper, pdftext.runs(pdf))
            lines = [len({round(run.y) for run in page}) for page in pdftext.pages(pdf)]
            listed(self.failures, f"a stray page printed on {paper}",
                   [f"page {k} of {len(lines)} holds {count} lines" for k, count in enumerate(lines[:-1], 1)
                    if count < STRAY_LINES])
        # the page under print media, laid out in A4's printable width, the narrower paper's
        width, height = (round((side - 2 * PRINT_MARGIN_IN) * 96) for side in PAPERS["A4"])
        self.view(("A4 print", width, height, 1), media="print")
        found = self.measure("print", ANSWERS_ID)
        smallest = min(found["sizes"], key=lambda t: t["pt"], default=None)
        print(f"lecture print: {', '.join(counts)}; picture text in print at least "
              + (f"{smallest['pt']:.1f} pt ({smallest['text']!r})" if smallest else "(none)")
              + f"; {len(found['hidden'])} closed details not printed")
        listed(self.failures, f"picture text below {SMALLEST_PRINT_PT} pt in print",
               [f"{t['text']!r} {t['pt']:.1f} pt"
                for t in sorted(found["sizes"], key=lambda t: t["pt"]) if t["pt"] < SMALLEST_PRINT_PT])
        listed(self.failures, "closed <details> not printed", [repr(summary) for summary in found["hidden"]])
        answers = found["answers"]
        if answers is None:
            self.failures.append(f'no answers to print: no element with id="{ANSWERS_ID}"')
        elif not answers["drawn"] or answers["page"] != "page" or answers["after"]:
            self.failures.append("the answers do not print on pages of their own at the end: "
                                 + ("not drawn" if not answers["drawn"] else f"break-before {answers['page']}"
                                    if answers["page"] != "page" else f"after them {', '.join(answers['after'][:3])}"))
        self.view(PROJECTOR)


def check_page(page: Path, screenshot: Path, chromium: str, axe: Path | None = None) -> list[str]:
    """Today's checks, and with axe (the path of axe.min.js) those of --lecture."""
    failures = []
    url = page.resolve().as_uri()
    screenshot.parent.mkdir(parents=True, exist_ok=True)
    with tempfile.TemporaryDirectory() as profile:
        browser = DevTools(chromium, profile)
        try:
            target = browser.send("Target.createTarget", url="about:blank")["targetId"]
            session = browser.send("Target.attachToTarget", targetId=target, flatten=True)["sessionId"]
            for domain in ("Page", "Runtime", "Log", "Network"):
                browser.send(f"{domain}.enable", session)
            browser.send("Emulation.setDeviceMetricsOverride", session, width=1280, height=720,
                         deviceScaleFactor=1, mobile=False)
            browser.send("Page.navigate", session, url=url)
            browser.wait_for("Page.loadEventFired")
            measured = json.loads(browser.send("Runtime.evaluate", session, expression=MEASURE,
                                               returnByValue=True)["result"]["value"])
            shot = browser.send("Page.captureScreenshot", session, format="png", captureBeyondViewport=True,
                                clip={"x": 0, "y": 0, "width": 1280, "height": measured["height"], "scale": 1})
            screenshot.write_bytes(base64.b64decode(shot["data"]))
            if axe:
                failures += Lecture(browser, session, axe, screenshot.parent).run()
        except (RuntimeError, TimeoutError, OSError) as error:
            browser.close()
            raise BrowserFailed(str(error), browser.last_lines()) from error
        finally:
            browser.close()
    for event in browser.events:
        method, params = event.get("method"), event.get("params", {})
        if method == "Runtime.consoleAPICalled" and params.get("type") in ("error", "assert"):
            failures.append(f"console error: {params.get('args')}")
        elif method == "Runtime.exceptionThrown":
            failures.append(f"exception: {params.get('exceptionDetails', {}).get('text')}")
        elif method == "Log.entryAdded" and params.get("entry", {}).get("level") == "error":
            failures.append(f"browser log error: {params['entry'].get('text')}")
        elif method == "Network.requestWillBeSent":
            request = params["request"]["url"]
            if request != url and not request.startswith("data:"):
                failures.append(f"a request leaves the file: {request}")
        elif method == "Network.loadingFailed":
            failures.append(f"failed to load: {params.get('errorText')}")
    if not measured["pictures"]:
        failures.append("the page has no pictures")
    for picture in measured["pictures"]:
        if picture["width"] < 1 or picture["height"] < 1:
            failures.append(f"picture drawn without a size: {picture}")
    print(f"{len(measured['pictures'])} pictures, page {measured['height']} px high, "
          f"{len(measured['sections'])} subsections; screenshot {screenshot}")
    return failures


# axe-core's one file, axe.min.js, as the build's configure fetches it into each
# build folder (cmake/axe-core.cmake).
def axe_folders() -> list[Path]:
    """Where axe.min.js is looked for without --axe or $AXE_CORE: the project's build folders."""
    project = Path(__file__).resolve().parent.parent
    return sorted(project.glob("build*/axe-core-*/package"))


def find_axe(given: Path | None) -> Path | None:
    """axe.min.js: the file given, or the one in the folder given; else the first that a build fetched."""
    for place in [given] if given else axe_folders():
        for candidate in (place, place / "axe.min.js"):
            if candidate.is_file():
                return candidate
    return None


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("page", type=Path)
    parser.add_argument("--screenshot", type=Path, required=True)
    parser.add_argument("--chromium", default=shutil.which("chromium") or "chromium")
    parser.add_argument("--lecture", action="store_true",
                        help="also the projector, zoom, accessibility, colour and print checks")
    parser.add_argument("--axe", type=Path,
                        help="axe-core for --lecture: axe.min.js or its folder (default: $AXE_CORE, else the file "
                             "that the configure fetched into a build folder)")
    args = parser.parse_args()
    if not shutil.which(args.chromium):
        print("The browser test needs Chromium: sudo apt-get install chromium")
        return 77
    axe = None
    if args.lecture:
        if not args.axe and os.environ.get("AXE_CORE"):
            args.axe = Path(os.environ["AXE_CORE"])
        axe = find_axe(args.axe)
        if not axe:
            print(("axe-core is not in " + str(args.axe) if args.axe else
                   "axe-core is in no build folder")
                  + ".\nThe lecture check needs axe.min.js of axe-core, which the build's configure fetches into "
                    "the build folder (cmake --preset default); then run this again, or give --axe axe.min.js.")
            return 77
    try:
        failures = check_page(args.page, args.screenshot, args.chromium, axe)
    except BrowserFailed as failed:
        print(f"FAIL: {failed.reason}")
        print(f"Chromium's last lines on its standard error ({args.chromium}):")
        for line in failed.last_lines or ["(nothing)"]:
            print(f"  {line}")
        return 1
    for failure in failures:
        print(f"FAIL: {failure}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
