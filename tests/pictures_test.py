"""The demo's pictures as a projector, a screen reader and a high-contrast
screen meet them: the page's charts, summary.svg and the call graphs
drawn from the runs kept in fixtures/, each at its natural size, in English
and in Czech, whose longer labels the layout must make room for (Czech from
po/cs.po compiled with msgfmt, without which only English is drawn).

Text is measured with DejaVu Sans, the first and widest of the fonts that the
pictures name, read from its font file; without it (fc-match names where it
is) those tests are skipped, as the call graphs' are without Graphviz's dot
and the colours' test in dark and forced colours without Chromium."""

import atexit
import re
import shutil
import struct
import subprocess
import tempfile
import unittest
import xml.etree.ElementTree as ET
from contextlib import contextmanager
from pathlib import Path

import i18n
import grown
import palette
import profiled
import render_chart
import render_graph
import render_growth
import summary
import textsize
from growth_test import fixture_growths
from programs import sortshow

ROOT = Path(__file__).resolve().parent.parent
FIXTURES = Path(__file__).resolve().parent / "fixtures"
SVG = "{http://www.w3.org/2000/svg}"
COLUMN = 976  # CSS px: the page's column at 1024x768
SMALLEST = 20  # CSS px
DOT = shutil.which("dot") is not None

# (fixture, the run's CPU seconds): the hook outside the profile, inside it and
# unnamed (Windows), no sample and samples
RUNS = [("sortshow", 0.57), ("seqshow", 2.20), ("sortshow-static", 0.81), ("seqshow-static", 3.18),
        ("sortshow-static-clang", 1.75), ("seqshow-windows", 1.41)]


def _catalogues() -> Path | None:
    """A folder with po/cs.po compiled as the build compiles it; None without msgfmt."""
    if not shutil.which("msgfmt"):
        return None
    scratch = tempfile.TemporaryDirectory()
    atexit.register(scratch.cleanup)
    folder = Path(scratch.name) / "cs" / "LC_MESSAGES"
    folder.mkdir(parents=True)
    subprocess.run(["msgfmt", "-o", str(folder / "report.mo"), str(ROOT / "po" / "cs.po")], check=True)
    return Path(scratch.name)


LOCALES = _catalogues()
LANGUAGES = ["en"] + (["cs"] if LOCALES else [])


@contextmanager
def speaking(language: str):
    """The pictures drawn in this language meanwhile; English again after."""
    try:
        assert i18n.use(language, LOCALES), language
        yield
    finally:
        i18n.use("en")


def summarise(name, cpu):
    hook = FIXTURES / f"{name}.hook.txt"
    return profiled.summarise(summary.Run(name.split("-")[0], "", cpu, cpu,
                                          (FIXTURES / f"{name}.gprof.txt").read_text(),
                                          hook_report=hook.read_text() if hook.is_file() else ""))


def chart(s: summary.Summary) -> str:
    return render_chart.chart(s)


def on_page(s: summary.Summary) -> list[tuple[str, str]]:
    """(what, SVG text) of a run's pictures on the page: its chart and its call graph."""
    return [(f"{s.program} chart", chart(s))] + ([(f"{s.program} graph", render_graph.graph_svg(s))] if DOT else [])


def pictures() -> list[tuple[str, str]]:
    """Every picture drawn from the fixtures' runs, in each language: (language: what, SVG text)."""
    found = []
    for language in LANGUAGES:
        with speaking(language):
            runs = {name: summarise(name, cpu) for name, cpu in RUNS}
            drawn = [("summary.svg", render_chart.summary_svg(runs["sortshow"], runs["seqshow"])),
                     ("summary.svg, static",
                      render_chart.summary_svg(runs["sortshow-static"], runs["seqshow-static"]))]
            for name, s in runs.items():
                drawn += [(f"{name}: {what}", svg) for what, svg in on_page(s)]
            drawn += [(f"{program}: growth", render_growth.chart(list(fixture_growths(program).values())))
                      for program in ("sortshow", "seqshow")]
        found += [(f"{language}: {what}", svg) for what, svg in drawn]
    return found


def page() -> list[tuple[str, str]]:
    """The pictures that one page shows."""
    return [picture for name, cpu in RUNS[:2] for picture in on_page(summarise(name, cpu))]


class Font:
    """A TrueType font's advance widths and its ascent and descent, read with struct."""

    def __init__(self, path: str):
        data = Path(path).read_bytes()
        tables = {}
        for i in range(struct.unpack_from(">H", data, 4)[0]):
            tag, _, offset, _ = struct.unpack_from(">4sIII", data, 12 + 16 * i)
            tables[tag.decode()] = offset
        self.em = struct.unpack_from(">H", data, tables["head"] + 18)[0]
        self.ascent, self.descent = struct.unpack_from(">hh", data, tables["hhea"] + 4)
        metrics = struct.unpack_from(">H", data, tables["hhea"] + 34)[0]
        self.advances = [struct.unpack_from(">H", data, tables["hmtx"] + 4 * i)[0] for i in range(metrics)]
        cmap = tables["cmap"]
        for i in range(struct.unpack_from(">H", data, cmap + 2)[0]):
            platform, encoding, offset = struct.unpack_from(">HHI", data, cmap + 4 + 8 * i)
            if (platform, encoding) in ((3, 1), (0, 3)) and struct.unpack_from(">H", data, cmap + offset)[0] == 4:
                table = cmap + offset
                break
        segments = struct.unpack_from(">H", data, table + 6)[0] // 2
        ends, starts, deltas, ranges = (struct.unpack_from(f">{segments}{kind}", data, table + at)
                                        for kind, at in (("H", 14), ("H", 16 + 2 * segments),
                                                         ("h", 16 + 4 * segments), ("H", 16 + 6 * segments)))
        self.glyphs = {}
        for k in range(segments):
            for code in range(starts[k], min(ends[k], 0xFFFE) + 1):
                if ranges[k]:
                    at = table + 16 + 6 * segments + 2 * k + ranges[k] + 2 * (code - starts[k])
                    glyph = struct.unpack_from(">H", data, at)[0]
                    self.glyphs[code] = (glyph + deltas[k]) & 0xFFFF if glyph else 0
                else:
                    self.glyphs[code] = (code + deltas[k]) & 0xFFFF

    def width(self, text: str, size: float) -> float:
        return sum(self.advances[min(self.glyphs.get(ord(c), 0), len(self.advances) - 1)] for c in text) \
            * size / self.em


def font_file(pattern: str) -> str | None:
    if not shutil.which("fc-match"):
        return None
    path = subprocess.run(["fc-match", "--format=%{file}", pattern], capture_output=True, text=True).stdout
    return path if Path(path).name.startswith("DejaVuSans") else None


REGULAR, BOLD = font_file("DejaVu Sans"), font_file("DejaVu Sans:bold")
FONTS = {False: Font(REGULAR), True: Font(BOLD)} if REGULAR and BOLD else {}


def length(value: str) -> float:
    """A width or height attribute in CSS px."""
    return float(value[:-2]) * 4 / 3 if value.endswith("pt") else float(value.removesuffix("px"))


def colour(value: str | None):
    """#rrggbb, #rgb, white or black as (r, g, b); None for none or transparent."""
    named = {"white": "#ffffff", "black": "#000000"}
    value = named.get(value, value)
    if not value or not value.startswith("#"):
        return None
    if len(value) == 4:
        value = "#" + "".join(2 * c for c in value[1:])
    return tuple(int(value[i:i + 2], 16) for i in (1, 3, 5))


def contrast(a, b) -> float:
    def luminance(c):
        r, g, b_ = ((v / 255 / 12.92 if v / 255 <= 0.04045 else ((v / 255 + 0.055) / 1.055) ** 2.4) for v in c)
        return 0.2126 * r + 0.7152 * g + 0.0722 * b_
    high, low = sorted((luminance(a), luminance(b)), reverse=True)
    return (high + 0.05) / (low + 0.05)


class Drawing:
    """An SVG's texts and shapes in CSS px at its natural size, in the order they are painted."""

    def __init__(self, text: str):
        self.root = ET.fromstring(text)
        box = [float(n) for n in self.root.get("viewBox").replace(",", " ").split()]
        self.width, self.height = length(self.root.get("width")), length(self.root.get("height"))
        self.scale = self.width / box[2]
        self.texts, self.shapes, self.lines = [], [], []  # in CSS px from the picture's top left
        self._walk(self.root, -box[0], -box[1])

    def _walk(self, element, dx, dy):
        for step in (element.get("transform") or "").replace(")", ")\n").splitlines():
            name, _, numbers = step.strip().partition("(")
            values = [float(n) for n in numbers.rstrip(")").replace(",", " ").split()]
            if name == "translate":
                dx, dy = dx + values[0], dy + (values[1] if len(values) > 1 else 0)
            elif name and values not in ([1, 1], [1], [0]):
                raise ValueError(f"a transform these tests do not follow: {step}")
        px = lambda x, y: ((x + dx) * self.scale, (y + dy) * self.scale)  # noqa: E731
        tag = element.tag.removeprefix(SVG)
        if tag == "text":
            size = float(element.get("font-size"))
            bold = element.get("font-weight") == "bold"
            line = "".join(element.itertext())
            font = FONTS[bold]
            width = font.width(line, size)
            anchor = element.get("text-anchor", "start")
            x = float(element.get("x")) - {"start": 0, "middle": width / 2, "end": width}[anchor]
            y = float(element.get("y"))
            left, top = px(x, y - font.ascent * size / font.em)
            right, bottom = px(x + width, y - font.descent * size / font.em)
            self.texts.append({"text": line, "size": size * self.scale, "box": (left, top, right, bottom),
                               "ink": colour(element.get("fill", "black")), "after": len(self.shapes)})
            return
        points = []
        if tag == "rect":
            x, y = float(element.get("x", 0)), float(element.get("y", 0))
            points = [(x, y), (x + float(element.get("width")), y + float(element.get("height")))]
        elif tag in ("polygon", "path"):
            numbers = [float(n) for n in
                       (element.get("points") or "".join(c if c in "0123456789.-" else " "
                                                         for c in element.get("d"))).replace(",", " ").split()]
            points = list(zip(numbers[::2], numbers[1::2]))
        elif tag == "line":
            self.lines.append((*px(float(element.get("x1")), float(element.get("y1"))),
                               *px(float(element.get("x2")), float(element.get("y2")))))
        if points and colour(element.get("fill")):
            xs, ys = zip(*(px(*p) for p in points))
            self.shapes.append({"box": (min(xs), min(ys), max(xs), max(ys)), "fill": colour(element.get("fill")),
                                "kind": element.get("class", tag)})
        for child in element:
            self._walk(child, dx, dy)

    def backdrop(self, text):
        """The fill of the last shape painted before the text under its middle."""
        left, top, right, bottom = text["box"]
        x, y = (left + right) / 2, (top + bottom) / 2
        under = [s for s in self.shapes[:text["after"]]
                 if s["box"][0] <= x <= s["box"][2] and s["box"][1] <= y <= s["box"][3]]
        return under[-1]["fill"] if under else (255, 255, 255)


def overlap(a, b, by=0.5) -> bool:
    return a[0] < b[2] - by and b[0] < a[2] - by and a[1] < b[3] - by and b[1] < a[3] - by


@unittest.skipUnless(FONTS, "needs DejaVu Sans (Debian's fonts-dejavu-core) and fc-match (fontconfig)")
class Projected(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.pictures = [(what, svg, Drawing(svg)) for what, svg in pictures()]

    def test_every_text_at_least_20_px_at_natural_size(self):
        for what, _, drawing in self.pictures:
            with self.subTest(what):
                small = [(t["text"], round(t["size"], 2)) for t in drawing.texts if t["size"] < SMALLEST - 0.01]
                self.assertEqual(small, [])

    def test_each_picture_fits_the_column_and_summary_svg_a_projector(self):
        # A picture no wider than the column also keeps its text at 11 pt and more when a
        # print 717 px wide scales it down: 20 px * 717 / 976 = 14.7 px.
        for what, _, drawing in self.pictures:
            with self.subTest(what):
                if "summary.svg" in what:
                    self.assertEqual((drawing.width, drawing.height), (1280, 720))
                else:
                    self.assertLessEqual(drawing.width, COLUMN)

    def test_no_text_over_another_over_a_line_or_out_of_the_picture(self):
        for what, _, drawing in self.pictures:
            with self.subTest(what):
                texts = drawing.texts
                self.assertEqual([(a["text"], b["text"]) for i, a in enumerate(texts) for b in texts[i + 1:]
                                  if overlap(a["box"], b["box"])], [])
                self.assertEqual([t["text"] for t in texts if min(t["box"][:2]) < 0 or t["box"][2] > drawing.width
                                  or t["box"][3] > drawing.height], [])
                # the charts' axes and grid lines, and their bars, keep clear of every label
                crossed = [t["text"] for t in texts for x1, y1, x2, y2 in drawing.lines
                           if overlap(t["box"], (min(x1, x2), min(y1, y2), max(x1, x2) + 0.01, max(y1, y2) + 0.01),
                                      0)]
                crossed += [t["text"] for t in texts for s in drawing.shapes
                            if s["kind"] == "bar" and overlap(t["box"], s["box"], 0)]
                self.assertEqual(crossed, [])

    def test_every_text_stands_out_from_what_lies_behind_it(self):
        for what, _, drawing in self.pictures:
            with self.subTest(what):
                low = [(t["text"], round(contrast(t["ink"], drawing.backdrop(t)), 2)) for t in drawing.texts
                       if contrast(t["ink"], drawing.backdrop(t)) < 4.5]
                self.assertEqual(low, [])
        # the page colours its tables of lines with them too, where axe-core asks 7:1 of 20 px text
        for _, label, fill, ink in palette.LEVELS:
            with self.subTest(label):
                self.assertGreaterEqual(contrast(colour(fill), colour(ink)), 7)

    def test_each_picture_is_named_and_states_its_figures_in_words(self):
        ticks = {"1"} | {"10" + str(k).translate(render_chart.SUPERSCRIPT) for k in range(1, 13)}
        for what, _, drawing in self.pictures:
            with self.subTest(what):
                root = drawing.root
                self.assertEqual(root.get("role"), "img")
                self.assertTrue(root.get("aria-label"))
                self.assertEqual(root[0].tag, f"{SVG}title")
                self.assertTrue(root[0].text)
                desc = root.find(f"{SVG}desc")
                self.assertIsNotNone(desc)
                words = " ".join(desc.text.split())
                figures = [figure for t in drawing.texts if t["text"].strip() not in ticks
                           for figure in re.findall(r"\d+(?:[ .]\d+)*", t["text"])]
                self.assertTrue(figures)
                self.assertEqual([figure for figure in figures if figure not in words], [])


class Words(unittest.TestCase):
    def test_long_labels_break_between_clauses_and_never_inside_a_figure(self):
        # (text, the widest line in px at 20 px, the lines)
        cases = [("1 call, 39 additions", 150, ["1 call,", "39 additions"]),
                 ("331 160 281 calls", 150, ["331 160 281", "calls"]),
                 ("1 + 331 160 280 from itself", 150, ["1 + 331 160 280", "from itself"]),
                 ("theory: 2·F(41) − 1 = 331 160 281 calls", 300, ["theory: 2·F(41) − 1 =", "331 160 281 calls"]),
                 ("0.30 s self, 31.7 % of the run's time", 300, ["0.30 s self,", "31.7 % of the run's time"]),
                 ("no sample (< 0.03 s)", 150, ["no sample", "(< 0.03 s)"]),
                 # Czech: a preposition of one letter never ends a line, a unit after a figure may
                 ("běží při každém z 331 160 282 započítaných volání", 400,
                  ["běží při každém", "z 331 160 282 započítaných volání"]),
                 ("vlastní čas 0,30 s v kódu a 0,10 s v knihovně", 150,
                  ["vlastní čas", "0,30 s v kódu", "a 0,10 s", "v knihovně"])]
        for text, limit, lines in cases:
            with self.subTest(text):
                self.assertEqual(textsize.wrap(text, 20, limit), lines)


class Layout(unittest.TestCase):
    def test_the_page_charts_name_each_function_once_with_its_figures_on_its_row(self):
        # in every language, however long its labels: a row per function, its bars and figures level
        # with its name, and the rows no nearer than a line of text
        for language in LANGUAGES:
            for name, cpu in RUNS:
                with self.subTest(language=language, run=name), speaking(language):
                    s = summarise(name, cpu)
                    drawing = Drawing(chart(s))
                    names = [t for t in drawing.texts if t["text"] in {row.name for row in s.rows}
                             | {i18n._("counting hook")} and t["box"][0] < drawing.width / 3]
                    expected = (list(sortshow.SORTING_METHODS) if s.program == "sortshow"
                                else [row.name for row in s.rows]) + [i18n._("counting hook")]
                    self.assertEqual(sorted(t["text"] for t in names), sorted(expected))
                    bars = [shape["box"] for shape in drawing.shapes if shape["kind"] == "bar"]
                    for label in names:
                        top, bottom = label["box"][1], label["box"][3]
                        level = [t["text"] for t in drawing.texts if t is not label
                                 and abs((t["box"][1] + t["box"][3]) - (top + bottom)) < 2]
                        # its time, and beside it the work (sortshow) or its calls (seqshow)
                        self.assertGreaterEqual(len(level), 2, label["text"])
                        self.assertTrue(all(top - 4 < (box[1] + box[3]) / 2 < bottom + 4 for box in bars
                                            if top - 4 < box[1] < bottom + 4), label["text"])
                    middles = sorted((t["box"][1] + t["box"][3]) / 2 for t in names)
                    self.assertGreaterEqual(min(b - a for a, b in zip(middles, middles[1:])), render_chart.PITCH)

    @unittest.skipUnless("cs" in LANGUAGES, "needs gettext's msgfmt")
    def test_czech_pictures_are_named_in_czech_with_decimal_commas(self):
        drawn = pictures()
        english = {what.removeprefix("en: "): svg for what, svg in drawn if what.startswith("en: ")}
        czech = {what.removeprefix("cs: "): svg for what, svg in drawn if what.startswith("cs: ")}
        self.assertEqual(czech.keys(), english.keys())
        for what, svg in czech.items():
            with self.subTest(what):
                root, other = ET.fromstring(svg), ET.fromstring(english[what])
                self.assertNotEqual(root.find(f"{SVG}title").text, other.find(f"{SVG}title").text)
                self.assertNotEqual(root.get("aria-label"), other.get("aria-label"))
                words = " ".join(root.itertext())
                self.assertNotRegex(words, r"\d\.\d")
                self.assertRegex(words, r"\d,\d\d s\b")


@unittest.skipUnless(DOT, "needs Graphviz's dot")
class OnePage(unittest.TestCase):
    def test_ids_are_unique_among_all_the_pictures_of_a_page(self):
        ids = [element.get("id") for _, svg in page() for element in ET.fromstring(svg).iter()
               if element.get("id")]
        self.assertTrue(ids)
        self.assertEqual(sorted({i for i in ids if ids.count(i) > 1}), [])


# A page dressed as the demo's: its own colours in a dark colour scheme.
PAGE = """<!doctype html><html lang="en"><head><meta charset="utf-8"><title>pictures</title><style>
:root {{ color-scheme: light dark; }}
body {{ font: 20px "DejaVu Sans", sans-serif; color: #111; background: #fff; }}
@media (prefers-color-scheme: dark) {{ body {{ color: #eee; background: #141414; }} }}
</style></head><body><main>{}</main></body></html>"""


@unittest.skipUnless(shutil.which("chromium"), "needs Chromium: sudo apt-get install chromium")
class Colours(unittest.TestCase):
    def test_each_series_of_a_growth_picture_has_a_colour_and_a_marker_of_its_own(self):
        # the textbook's four methods and two that a student adds: none takes another's colour or marker
        growths = list(fixture_growths("sortshow").values())
        added = [grown.Growth("sortshow", name, g.points) for name, g in
                 zip(("insertsort", "mergesort"), growths)]
        svg = render_growth.chart(growths + added)
        colours = [colour for colour in palette.SERIES if f'fill="{colour}"' in svg]
        self.assertEqual(colours, palette.SERIES[:6])
        self.assertEqual(len(set(palette.SERIES)), len(render_growth.MARKERS))
        self.assertEqual(len(set(render_growth.MARKERS)), len(render_growth.MARKERS))

    def test_every_text_readable_in_dark_and_forced_colours(self):
        import browser  # in the folder of this test
        with tempfile.TemporaryDirectory() as folder:
            html = Path(folder) / "pictures.html"
            html.write_text(PAGE.format("\n".join(svg for _, svg in page())))
            chromium = browser.DevTools(shutil.which("chromium"), folder + "/profile")
            try:
                target = chromium.send("Target.createTarget", url="about:blank")["targetId"]
                session = chromium.send("Target.attachToTarget", targetId=target, flatten=True)["sessionId"]
                chromium.send("Page.enable", session)
                chromium.send("Emulation.setDeviceMetricsOverride", session, width=1280, height=720,
                              deviceScaleFactor=1, mobile=False)
                chromium.send("Page.navigate", session, url=html.as_uri())
                chromium.wait_for("Page.loadEventFired")
                for mode in ({}, {"prefers-color-scheme": "dark"}, {"forced-colors": "active"},
                             {"forced-colors": "active", "prefers-color-scheme": "dark"}):
                    with self.subTest(mode):
                        chromium.send("Emulation.setEmulatedMedia", session, media="",
                                      features=[{"name": k, "value": v} for k, v in mode.items()])
                        found = chromium.evaluate(session, f"({browser.LECTURE})('contrast', 4.5)", timeout=120)
                        self.assertGreater(found["count"], 50)  # the pictures' texts were found
                        self.assertEqual(found["low"], [])
            finally:
                chromium.close()
                chromium.stderr.close()


if __name__ == "__main__":
    unittest.main()
