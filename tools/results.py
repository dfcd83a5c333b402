"""Whether the sorts' results are right. The tooling's drivers (tools/growth.cpp, tools/timed.cpp) check every
sort they run, each method on each filling and size, and print a line for a result that is not its input in
ascending order (tools/inputs.h):

    wrong selectsort:program:20000 unsorted 19999 32 3      a[19 999] = 3 follows a[19 998] = 32
    wrong selectsort:program:20000 changed 7 20 19          the value 7, 20 times in the input, 19 in the result

The programs themselves print nothing of it: they print what the textbook's print."""

from dataclasses import dataclass

from formats import spaced
from i18n import _

MARK = "wrong"


@dataclass(frozen=True)
class Wrong:
    """One sort's wrong result: the method, its data and size, and the first place it goes wrong."""
    method: str
    data: str  # program (its own filling), sorted, reversed or permutation
    size: int
    kind: str  # unsorted or changed
    figures: tuple[int, int, int]

    def sentence(self) -> str:
        """The result's fault in a sentence that names the method and where it first goes wrong."""
        if self.kind == "unsorted":
            index, before, after = self.figures
            where = _("{method} left a[{index}] = {after} after a[{previous}] = {before}").format(
                method=self.method, index=spaced(index), after=after, previous=spaced(index - 1), before=before)
        else:
            value, given, held = self.figures
            where = _("{method} changed the numbers it sorted: {value} was {given} times in its data and is {held} "
                      "times in its result").format(method=self.method, value=value, given=given, held=held)
        return _("{where}, sorting {size} numbers: it does not sort.").format(where=where, size=spaced(self.size))


def read(output: str) -> list[Wrong]:
    """The wrong results among a driver's lines."""
    found = []
    for line in output.splitlines():
        words = line.split()
        if len(words) == 6 and words[0] == MARK:
            method, data, size = words[1].split(":")
            found.append(Wrong(method, data, int(size), words[2], tuple(int(w) for w in words[3:6])))
    return found


def without(output: str) -> str:
    """A driver's lines without the wrong results: what its other readers read."""
    return "".join(line for line in output.splitlines(keepends=True) if not line.startswith(MARK + " "))


def first(found: list[Wrong], size: int) -> list[Wrong]:
    """One wrong result a method, the first place it goes wrong: at the program's own size on its own filling where
    it went wrong there, else at the largest size it went wrong at."""
    def rank(w: Wrong) -> tuple[bool, bool, int]:
        return w.data == "program" and w.size == size, w.data == "program", w.size

    best: dict[str, Wrong] = {}
    for w in found:
        if w.method not in best or rank(w) > rank(best[w.method]):
            best[w.method] = w
    return list(best.values())
