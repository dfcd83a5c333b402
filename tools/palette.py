"""The colours of the page and its pictures, in one place: the charts' and call graphs' inks and fills, and the two
colour scales, the call graph's share of the samples and the heat maps' share of a method's time. Each states the
contrast that keeps its text readable."""

from i18n import N_

# Colours, each text at least 4.5:1 on the white paper (WCAG): ink 21:1,
# muted 12.6:1; the bars 5.3:1.
PAPER = "#ffffff"
INK = "#000000"
MUTED = "#333333"
BAR = "#2f6db5"
# The counting hook's bar on the page's charts: the measurement, not the program, grey and under a dashed rule
# (4.5:1 on the paper).
MEASUREMENT = "#767676"
LINE = MEASUREMENT  # quiet lines: the page's rules of tables, a function's tie to its theory in the call graph
CODE = "#f2f2f2"  # the backing of code on the page, and of main's box in the call graph
NOTE = "#fffbe6"  # the theory's notes beside the call graph's boxes
HOOK_EDGE = "#555555"  # the dotted edges from the functions to the counting hook
# The growth pictures' functions, each also told by its marker and its name: blue, orange, green and purple for
# the textbook's four methods, then red and teal for methods a student adds, dark enough for their names on the
# paper (5.3, 4.9, 5.5, 8.6, 7.8 and 6.9:1).
SERIES = ["#2f6db5", "#b35806", "#1b7837", "#762a83", "#a50f15", "#01665e"]

# Self time as a share of the samples, light to dark: a sequential
# palette (viridis) that colour-blind readers tell apart and that stays in
# order of lightness in black-and-white print (CIE L* 100, 91, 73, 36, 18).
# Its middle, whose text is neither black nor white enough, is left out: each
# text colour stands out from its fill by 7:1 at least (21:1, 16.6:1, 10:1,
# 7.6:1, 14.1:1), the page's tables of lines included.
LEVELS = [  # (lower bound in %, label, fill, text); the label in English, shown through _
    (None, N_("no sample"), "#ffffff", "#000000"),
    (0.0, N_("under 5 %"), "#fde725", "#000000"),
    (5.0, N_("5 to 25 %"), "#5ec962", "#000000"),
    (25.0, N_("25 to 50 %"), "#3b528b", "#ffffff"),
    (50.0, N_("50 % and more"), "#3b0f70", "#ffffff"),
]
# The fills' names, in the same order, for the key's description in words.
FILLS = [N_("white with a dashed border"), N_("yellow"), N_("green"), N_("blue"), N_("dark purple")]

# A heat map's own colour scale: the share of the method's sampled time on a line, light to dark in one hue
# (oranges), so that it is not read as the call graph's share of all the samples. Only stated times (from
# summary.MIN_LINE_SAMPLES samples) are coloured. Each text stands out from its fill by 7:1 at least (black
# 14.7:1 and 9.1:1, white 7.3:1 and 12.7:1).
HEAT_LEVELS = [  # (lower bound in %, label, fill, text)
    (0.0, N_("under 5 %"), "#fdd0a2", "#000000"),
    (5.0, N_("5 to 20 %"), "#fd8d3c", "#000000"),
    (20.0, N_("20 to 50 %"), "#9a3403", "#ffffff"),
    (50.0, N_("50 % and more"), "#5e1d02", "#ffffff"),
]
HEAT_FILLS = [N_("light orange"), N_("orange"), N_("brown"), N_("dark brown")]


def level(levels: list, percent: float):
    """The entry of a colour scale (its levels from the lowest bound up) that a share in per cent falls in."""
    return [entry for entry in levels if percent >= entry[0]][-1]
