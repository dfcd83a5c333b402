"""How the report writes its figures, in the page's language: 0.47 s in English, 0,47 s in Czech; counts with thin
groups of three, 331 160 281, in both; a negative figure with the minus sign, −0.11 s, not a hyphen. Every figure of
the page, the pictures and the summary is written here."""

import time

from i18n import _, language


def _localised(text: str) -> str:
    """Python's form of a number in the page's: the decimal comma in Czech, the minus sign."""
    text = text.replace("-", "−")
    return text.replace(".", ",") if language() == "cs" else text


def decimal(value: float, places: int = 2) -> str:
    """A decimal number with a decimal point in English, a decimal comma in Czech."""
    return _localised(f"{value:.{places}f}")


def plain(value: float) -> str:
    """A number in its shortest form: 0.01 (0,01 in Czech)."""
    return _localised(f"{value:g}")


def percent(share: float) -> str:
    """A share as the report prints it: 54.5 % (54,5 % in Czech)."""
    return f"{decimal(100 * share, 1)} %"


def change(share: float) -> str:
    """A relative difference with its sign: −50.0 %, +3.2 % (−50,0 % in Czech)."""
    return ("+" if share > 0 else "−" if share < 0 else "") + percent(abs(share))


def spaced(number: int) -> str:
    """331160281 as 331 160 281."""
    return f"{number:,}".replace(",", " ").replace("-", "−")


def spaced_calls(called: str) -> str:
    """gprof's count in readable form: "1+14491" as "1 + 14 491", "4" as "4"."""
    return " + ".join(spaced(int(part)) for part in called.split("+"))


def calls(count: int) -> str:
    """A count of calls in words: 1 call, 14 492 calls."""
    return (_("{count} call") if count == 1 else _("{count} calls")).format(count=spaced(count))


def seconds(value: float) -> str:
    """Seconds as the report prints them: 0.47 s."""
    return f"{decimal(value)} s"


def duration(value: float) -> str:
    """A time that may be far below a sampling period, to two significant digits or more: 0.49 s, 12 ms, 0.53 ms,
    32 ns."""
    if value >= 0.1:
        return seconds(value)
    for scale, unit in ((1e3, "ms"), (1e6, "µs"), (1e9, "ns")):
        scaled = value * scale
        if scaled >= 0.1 or unit == "ns":
            return f"{decimal(scaled, 2 if scaled < 1 else 1 if scaled < 10 else 0)} {unit}"


def duration_range(value: float, low: float, high: float) -> str:
    """A time and a range about it in the time's unit: 0.78 s (0.75–0.92), 0.74 ms (0.72–0.98)."""
    return " ".join(duration_parts(value, low, high))


def duration_parts(value: float, low: float, high: float) -> tuple[str, str]:
    """The same in two parts, the time and its range: 0.78 s, (0.75–0.92)."""
    unit, scale = "s", 1.0
    if value < 0.1:
        for scale, unit in ((1e3, "ms"), (1e6, "µs"), (1e9, "ns")):
            if value * scale >= 0.1 or unit == "ns":
                break
    scaled = value * scale
    places = 2 if scaled < 1 else 1 if scaled < 10 else 0
    return f"{decimal(scaled, places)} {unit}", f"({decimal(low * scale, places)}–{decimal(high * scale, places)})"


def ns(seconds: float, count: int) -> str:
    """seconds / count in nanoseconds: two significant digits, no more than the samples carry."""
    value = seconds / count * 1e9
    return decimal(value, 2 if value < 1 else 1 if value < 10 else 0)


def share(value: float) -> str:
    """One time as a share of another, to two significant digits: 0.80, 1.6, 0.00029; ∞ where a range has no
    upper end."""
    if value == float("inf"):
        return "∞"
    if value >= 0.1 or value == 0:
        return decimal(value, 2 if value < 10 else 1 if value < 100 else 0)
    places = 1
    while value * 10 ** places < 10:
        places += 1
    return decimal(value, places)


def ratio(value: float) -> str:
    """How many times one figure is another's: 1.6, 38, 1 305, and from 10 000 on to three digits, 13 800 000; ∞
    where a range has no upper end."""
    if value == float("inf"):
        return "∞"
    if value >= 10000:
        return spaced(int(round(value, -len(str(round(value))) + 3)))
    return decimal(value, 1) if value < 10 else spaced(round(value))


# Czech says a large ratio in the words of its scale, 101 milionkrát, not 101 000 000krát.
_CZECH_SCALES = ((1e9, "miliardkrát"), (1e6, "milionkrát"))


def _czech_scale(value: float) -> tuple[float, str]:
    """The scale that Czech says a ratio of this size in, with its word; (1, "krát") below a million."""
    for scale, word in _CZECH_SCALES:
        if value >= scale:
            return scale, f" {word}"
    return 1.0, "krát"


def _in_scale(value: float, scale: float) -> str:
    """A ratio in a scale's units to three significant digits, as ratio() writes large ones: 101, 13,8, 2,5."""
    if scale == 1 or value == float("inf"):
        return ratio(value)
    scaled = value / scale
    return spaced(round(scaled)) if scaled >= 1000 else _localised(f"{scaled:.3g}")


def times(value: float) -> str:
    """A ratio with its word: 38 times, 101 000 000 times; in Czech 38krát, and from a million on in its scale's
    word, 101 milionkrát."""
    if language() == "cs" and value != float("inf"):
        scale, word = _czech_scale(value)
        return _in_scale(value, scale) + word
    return _("{ratio} times").format(ratio=ratio(value))


def times_range(value: float, low: float, high: float) -> str:
    """The range about a ratio, in the ratio's own scale: 85 to 120; in Czech 85 až 120, and about a ratio of a
    million or more with the scale's word, 85 až 120 milionkrát."""
    scale, word = _czech_scale(value) if language() == "cs" and value != float("inf") else (1.0, "")
    text = _("{low} to {high}").format(low=_in_scale(low, scale), high=_in_scale(high, scale))
    return text + word if scale > 1 else text


def when(seconds: float) -> str:
    """A run's time as the page and the terminal give it: the local date and minute, 2026-12-13 14:26."""
    return time.strftime("%Y-%m-%d %H:%M", time.localtime(seconds))
