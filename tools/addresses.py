"""Where a program's code lies, as objdump reads it from the program: the line table (which source line each
stretch of machine code belongs to) and the function symbols in address order. The heat maps need the first to
tell a line that has code of its own in the profiled build from one the optimiser merged into another, and to give
a histogram bin's samples to the line that ran; the time account needs the second to say whose samples a start-up
function drew."""

import re
import subprocess
from dataclasses import dataclass

# "main.cpp                                      61            0x4019d0       1       x"
# "main.cpp                                       -            0x40184b"   (the end of a sequence)
_ROW = re.compile(r"^(?P<file>\S+)\s+(?P<line>\d+|-)\s+(?P<address>0x[0-9a-fA-F]+)\b")

# "0000000000001310 l     F .text	0000000000000000              frame_dummy"
_SYMBOL = re.compile(r"^(?P<address>[0-9a-fA-F]+)\s.*\sF\s+\.text\s+[0-9a-fA-F]+\s+(?:\.hidden\s+)?(?P<name>\S+)$")


@dataclass(frozen=True)
class Stretch:
    """Machine code from start up to (not including) end that belongs to a source line."""
    start: int
    end: int
    line: int


@dataclass
class LineTable:
    stretches: list[Stretch]  # the stretches of code in address order, none empty
    rows: dict[int, list[int]]  # every address that the table names for each line, its empty rows included

    def has_code(self, line: int) -> bool:
        return any(s.line == line for s in self.stretches)

    def merged_into(self, line: int) -> int | None:
        """For a line that the table names but gives no code of its own: the line whose code starts where its
        row stands, into which the optimiser merged it."""
        if self.has_code(line):
            return None
        for address in self.rows.get(line, []):
            owner = next((s.line for s in self.stretches if s.start == address), None)
            if owner is not None:
                return owner
        return None

    def before(self, address: int) -> int | None:
        """The line of the code that ends right at address: what shares a histogram bin with the code there."""
        return next((s.line for s in self.stretches if s.end == address), None)

    def after(self, address: int) -> int | None:
        """The line of the code that follows the stretch starting at address."""
        here = next((s for s in self.stretches if s.start == address), None)
        return None if here is None else next((s.line for s in self.stretches if s.start == here.end), None)


def line_table(dump: str, source: str = "main.cpp") -> LineTable:
    """The line table of one source file from `objdump --dwarf=decodedline`."""
    stretches, rows = [], {}
    previous: tuple[int, int] | None = None  # (address, line) of the last row of this file in the sequence
    for text in dump.splitlines():
        match = _ROW.match(text)
        if not match:
            continue
        address = int(match["address"], 16)
        if previous is not None and address > previous[0]:
            stretches.append(Stretch(previous[0], address, previous[1]))
        mine = match["file"].replace("\\", "/").rsplit("/", 1)[-1] == source and match["line"] != "-"
        previous = (address, int(match["line"])) if mine else None
        if mine:
            rows.setdefault(int(match["line"]), []).append(address)
    stretches.sort(key=lambda s: s.start)
    return LineTable(stretches, rows)


def next_functions(dump: str) -> dict[str, str]:
    """For each function symbol of `objdump -t`, the one that follows it in memory."""
    symbols = sorted((int(m["address"], 16), m["name"]) for m in map(_SYMBOL.match, dump.splitlines()) if m)
    return {name: following for (_a, name), (_b, following) in zip(symbols, symbols[1:])}


def read(objdump: str, program: str) -> tuple[LineTable, dict[str, str]]:
    """The program's line table and its functions' order, as objdump reads them."""
    def dump(option: str) -> str:
        return subprocess.run([objdump, option, program], check=True, capture_output=True, text=True).stdout

    return line_table(dump("--dwarf=decodedline")), next_functions(dump("-t"))
