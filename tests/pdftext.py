"""The size at which a PDF's text is printed, read from the PDF itself: for every run of text that a page draws,
its font and its size in points on the paper. That size is the font size of the text operator times the scale of
the text matrix and of every transformation around it, so that a browser that shrinks a page to fit the paper
shows here as what it is. Enough of PDF for what Chromium's printing writes: page content in Flate streams,
fonts named in the resources, text tagged as a figure where it belongs to a picture."""

import re
import zlib
from dataclasses import dataclass

# Names, strings, hex strings, dictionary and array brackets, numbers, operators.
_TOKEN = re.compile(rb"/[^\s/\[\]()<>{}]+|\((?:\\.|[^\\)])*\)|<<|>>|<[0-9A-Fa-f\s]*>|\[|\]"
                    rb"|[-+]?(?:\d+\.?\d*|\.\d+)|[A-Za-z'\"*]+")
_SHOW = (b"Tj", b"TJ", b"'", b'"')


@dataclass(frozen=True)
class Run:
    font: str  # its base font, e.g. DejaVuSans-Bold
    points: float  # its size on the paper
    figure: bool  # drawn inside content tagged as a figure (a picture)
    y: float = 0.0  # its baseline's height on the page, in points


def _multiply(a: list[float], b: list[float]) -> list[float]:
    """Two PDF matrices [a b c d e f], a applied first."""
    return [a[0] * b[0] + a[1] * b[2], a[0] * b[1] + a[1] * b[3], a[2] * b[0] + a[3] * b[2],
            a[2] * b[1] + a[3] * b[3], a[4] * b[0] + a[5] * b[2] + b[4], a[4] * b[1] + a[5] * b[3] + b[5]]


def fonts(pdf: bytes) -> dict[str, str]:
    """Each font resource name (F4) with its base font, its subset tag left out (DejaVuSans-Bold)."""
    found = {}
    for name, number in set(re.findall(rb"/(F\d+) (\d+) 0 R", pdf)):
        body = re.search(rb"(?:^|\s)" + number + rb" 0 obj\s*<<(.*?)>>", pdf, re.S)
        base = re.search(rb"/BaseFont\s*/(\S+)", body.group(1)) if body else None
        if base:
            found[name.decode()] = base.group(1).decode().split("+")[-1]
    return found


def _object(pdf: bytes, number: bytes) -> bytes:
    """The text of object number's dictionary and what follows it, up to its endobj."""
    found = re.search(rb"(?:^|\s)" + number + rb" 0 obj(.*?)endobj", pdf, re.S)
    return found.group(1) if found else b""


def _content(pdf: bytes, start: int) -> bytes | None:
    """The decompressed stream that begins at start, or None where it is not Flate."""
    # the end of line before endstream is read past, not cut off: a compressed stream may end in those bytes
    end = pdf.find(b"endstream", start)
    try:
        return zlib.decompressobj().decompress(pdf[start:end])
    except zlib.error:
        return None


def runs(pdf: bytes) -> list[Run]:
    """Every run of text in the page content streams."""
    names = fonts(pdf)
    found = []
    for start in re.finditer(rb"stream\r?\n", pdf):
        content = _content(pdf, start.end())
        if content is not None and b" Tf" in content:
            found += _runs(content, names)
    return found


def pages(pdf: bytes) -> list[list[Run]]:
    """The runs of text of each page, in the order of the page tree."""
    names = fonts(pdf)
    root = re.search(rb"/Type\s*/Catalog.*?/Pages (\d+) 0 R", pdf, re.S)
    found = []

    def visit(number: bytes):
        node = _object(pdf, number)
        kids = re.search(rb"/Kids\s*\[([^\]]*)\]", node)
        if kids:
            for kid in re.findall(rb"(\d+) 0 R", kids.group(1)):
                visit(kid)
            return
        # the page's own content, and the forms (XObjects) that it draws, where Chromium puts some of its text
        streams = re.search(rb"/Contents\s*(\[[^\]]*\]|\d+ 0 R)", node)
        forms = re.search(rb"/XObject\s*<<([^>]*)>>", node)
        page = []
        for number in re.findall(rb"(\d+) 0 R", (streams.group(1) if streams else b"")
                                 + b" " + (forms.group(1) if forms else b"")):
            stream = re.search(rb"(?:^|\s)" + number + rb" 0 obj.*?stream\r?\n", pdf, re.S)
            content = _content(pdf, stream.end()) if stream else None
            page += _runs(content, names) if content else []
        found.append(page)

    if root:
        visit(root.group(1))
    return found


def _runs(content: bytes, names: dict[str, str]) -> list[Run]:
    """The runs of text of one content stream."""
    found = []
    ctm, saved, tags, operands = [1.0, 0, 0, 1.0, 0, 0], [], [], []
    font, size, tm = "", 0.0, [1.0, 0, 0, 1.0, 0, 0]
    for token in _TOKEN.findall(content):
        if not (token[:1].isalpha() or token in (b"'", b'"')):
            operands.append(token)
            continue
        if token == b"q":
            saved.append(ctm)
        elif token == b"Q" and saved:
            ctm = saved.pop()
        elif token == b"cm":
            ctm = _multiply([float(x) for x in operands[-6:]], ctm)
        elif token == b"Tf":
            font, size = names.get(operands[-2].decode().lstrip("/"), "?"), float(operands[-1])
        elif token == b"Tm":
            tm = [float(x) for x in operands[-6:]]
        elif token in (b"BDC", b"BMC"):
            tags.append(operands[0].decode() if operands else "")
        elif token == b"EMC" and tags:
            tags.pop()
        elif token in _SHOW:
            matrix = _multiply(tm, ctm)
            scale = abs(matrix[0] * matrix[3] - matrix[1] * matrix[2]) ** 0.5
            found.append(Run(font, round(size * scale, 2), "/Figure" in tags, round(matrix[5], 1)))
        operands = []
    return found
