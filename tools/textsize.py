"""How wide a text is drawn in the pictures' font, and where a line of it may break: the charts and the call
graphs lay their labels out with it, without a browser to measure them, and the terminal's lessons are broken in
its columns by the same rules."""

# Advance widths of DejaVu Sans, the first and widest of the fonts named, in
# em, each rounded up: enough to lay labels out without measuring them in a
# browser (a few per cent over). Bold is about 10 % wider.
_EM = {c: em for em, chars in ((0.3, "'ijlIJ"), (0.34, " \u00a0,.·/:;\\|"),
                               (0.42, "f-()[]t!r²⁰¹³⁴⁵⁶⁷⁸⁹"), (0.56, '"*_`?szLc'),
                               (0.64, "FkvxyPTYaeo$0123456789ESbdghnpqu{}"), (0.8, "KABCRVXZUHN&DGOQw"),
                               # Czech letters, as wide as their bases or nearly
                               (0.3, "íÍ"), (0.42, "řť"), (0.56, "čšž"), (0.64, "áéěóúůňďýÉĚŠŤÝ"),
                               (0.8, "ÁČĎŇÓŘÚŮŽ"))
       for c in chars}  # any other character: 1 em; \u00a0 is a no-break space


def text_width(text: str, size: float, bold: bool = False) -> float:
    """About the width of text drawn in DejaVu Sans, never much less than it is."""
    return sum(_EM.get(c, 1.0) for c in text) * size * (1.1 if bold else 1.0)


# Words of one letter that Czech typesetting never leaves at a line's end: they go with the next word.
CLINGING = set("aikosuvzAIKOSUVZ")


def _breaks_before(before: str, previous: str, word: str) -> bool:
    """Whether a line may end between two words (before: the word in front of
    previous): before a word, or before a figure after a word or at the end of
    a clause; never inside a figure ("331 160 281", "1 + 14 491", "2·F(41) − 1")
    nor between a figure and its unit ("0.03 s", "93.1 %"), nor after a
    preposition of one letter ("z 331 160 282 volání"), which a unit after a
    figure ("0,47 s") is not."""
    if previous in CLINGING and not before[-1:].isdigit():
        return False
    if word[0].isalpha() or word[0] == "(":
        return not (previous[-1].isdigit() and len(word.strip("(),.;:")) < 3)
    return word[0].isdigit() and (previous[-1].isalpha() or previous[-1] in "=,:;")


def wrap(text: str, size: float, limit: float, bold: bool = False) -> list[str]:
    """text in as few lines no wider than limit as it can be broken into, of
    even lengths, broken at the end of a clause where that costs little
    ("1 call," / "39 additions"). A figure stays whole, so that a line may
    stay wider than limit where nothing else would do."""
    words = text.split(" ")
    inside = (limit / 3) ** 2  # what a break inside a clause costs, as the room left at a line's end
    # best[i]: (width beyond the limit, lines, unevenness, lines) of words[i:]
    best = {len(words): (0.0, 0, 0.0, [])}
    for i in range(len(words) - 1, -1, -1):
        options = []
        for j in range(i + 1, len(words) + 1):
            if j < len(words) and not _breaks_before(words[j - 2] if j > 1 else "", words[j - 1], words[j]):
                continue
            line = " ".join(words[i:j])
            width = text_width(line, size, bold)
            over, count, uneven, rest = best[j]
            uneven += max(0.0, limit - width) ** 2
            if j < len(words):  # a break after a figure ("39" / "additions") only where nothing else will do
                clause = words[j - 1][-1] in ",:;=" or words[j][0] == "("
                uneven += limit ** 2 if words[j - 1][-1].isdigit() else 0 if clause else inside
            options.append((over + max(0.0, width - limit), count + 1, uneven, [line] + rest))
        best[i] = min(options, key=lambda option: option[:3])
    return best[0][3]


def columns(text: str, width: int) -> list[str]:
    """text in lines of at most width characters, for a terminal: each line as long as it can be, broken only where
    a picture's label may break (never inside a figure, nor between a figure and its unit); a run of words that
    nothing may break stays whole on a line of its own."""
    words = text.split(" ")
    lines, current, breakable = [], words[:1], []  # breakable: where in current a new line may start
    for k in range(1, len(words)):
        if _breaks_before(words[k - 2] if k > 1 else "", words[k - 1], words[k]):
            breakable.append(len(current))
        current.append(words[k])
        while len(" ".join(current)) > width and breakable:
            fits = [b for b in breakable if len(" ".join(current[:b])) <= width]
            cut = fits[-1] if fits else breakable[0]
            lines.append(" ".join(current[:cut]))
            current, breakable = current[cut:], [b - cut for b in breakable if b > cut]
    return lines + [" ".join(current)]
