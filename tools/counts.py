"""The names of the counts of work that a function does, shared by the theory, the line rules of each program and
the reading of a counted run. Each is a message of the catalogue: the page shows it in its language."""

from i18n import N_

CALLS = N_("calls")
STEPS = N_("partition steps")
COMPARISONS = N_("comparisons")
EXCHANGES = N_("exchanges")
ONES = N_("leaves returning 1")
ZEROS = N_("leaves returning 0")
ADDITIONS = N_("additions")
MISPREDICTED = N_("mispredicted branches")

Work = dict[str, int]  # count name -> units of work
