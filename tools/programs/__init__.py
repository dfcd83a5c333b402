"""What the report knows of each program, one module per program, named in a comment at the top of the program's
main.cpp: its functions, the size it works on, the source lines whose counts are its work, its messages in English,
and what the page says of it alone (its title, the guide to its gprof report, the changes to try). The theory
(theory.py) computes what those functions must do; this package says what they are."""

import hashlib
import re

from i18n import _
from linecounts import Rule, opening
from programs import seqshow, sortshow

PROGRAMS = {"sortshow": sortshow, "seqshow": seqshow}
# The programs in the order of the build's list (CMakeLists.txt, `programs`), in which it gives the report each
# program's files (cmake/demo.cmake).
NAMES = tuple(PROGRAMS)


def definition(source: str, name: str) -> str:
    """A function's definition in a program's source: from the line at the margin that opens it to the next
    closing brace at the margin."""
    lines = source.splitlines()
    starts = [i for i, line in enumerate(lines) if opening(name).match(line)]
    if len(starts) != 1:
        raise ValueError(f"{len(starts)} definitions of {name} in the source, not 1")
    end = next((i for i in range(starts[0], len(lines)) if lines[i].rstrip() == "}"), None)
    if end is None:
        raise ValueError(f"no closing brace of {name} in the source")
    return "\n".join(lines[starts[0]:end + 1])


def fingerprint(code: str) -> str:
    """A definition's code, its comments left out and its tokens spaced alike, hashed: the same for the same code
    however it is laid out, another for another loop bound or another test."""
    code = re.sub(r"//[^\n]*|/\*.*?\*/", " ", code, flags=re.DOTALL)
    tokens = " ".join(re.findall(r"\w+|[^\w\s]", code))
    return hashlib.sha256(tokens.encode()).hexdigest()[:16]


def method_name(function: str) -> str:
    """The method's textbook name with its function's: selection sort (selectsort); quicksort alone where the
    two are one."""
    method = _(sortshow.METHOD_NAMES[function])
    return function if method == function else _("{method} ({function})").format(method=method, function=function)


def defines(source: str, name: str) -> bool:
    """Whether the source defines a function of this name (or of this signature, as gprof names a function of
    C++ linkage: insertsort(int*, int))."""
    return any(opening(plain(name)).match(line) for line in source.splitlines())


# A function's definition opening at the margin: a type, the name, the parameters, and no semicolon after them.
_DEFINITION = re.compile(r"[A-Za-z_][\w:*&<> ]*?\b(\w+)\s*\([^;]*$")


def defined(source: str) -> list[str]:
    """The functions that a program's source defines at the margin, in its order, main left out."""
    found = [match[1] for match in map(_DEFINITION.match, source.splitlines()) if match]
    return [name for name in dict.fromkeys(found) if name != "main"]


# A statement of main that calls a function, its result kept or not: `selectsort(a, size);`, `r = F(vstup);`.
_CALL = re.compile(r"^\s*(?:\w+\s*=\s*)?(\w+)\((.*)\);\s*$")


def filling(program: str) -> str:
    """The function that fills the data before each method (sortshow's FILLING); "" for a program with none."""
    return getattr(PROGRAMS[program], "FILLING", "")


def calls(program: str, source: str) -> list[tuple[str, str]]:
    """The functions of the source that main calls, each once, in main's order, with the arguments of its first
    call as main writes them: seqshow's ways of computing; sortshow's methods, each a function that main calls
    first after a filling, or one that has an entry in METHODS (not a function that prints the array, say)."""
    module, fills = PROGRAMS[program], filling(program)
    own, filled = set(defined(source)) - {fills}, not fills
    found: dict[str, str] = {}
    for line in definition(source, "main").splitlines():
        match = _CALL.match(line)
        if match and match[1] == fills:
            filled = True
        elif match and match[1] in own and (filled or match[1] in getattr(module, "METHODS", {})):
            found.setdefault(match[1], match[2])
            filled = not fills
    return list(found.items())


def rules(program: str, names) -> dict[str, dict[str, Rule]]:
    """The counting rules of each of these functions: its program's (RULES), {} for one that has none."""
    return {name: PROGRAMS[program].RULES.get(name, {}) for name in names}


def lenient(program: str, names, changed: set[str]) -> set[str]:
    """Of these functions, those whose counting rules need not fit their code: changed or added code, of which a
    count whose lines no longer fit is left out and said to be uncounted (linecounts.function_counted). The
    textbook's code, unchanged, must fit them."""
    return {name for name in names if name not in PROGRAMS[program].TEXTBOOK or name in changed}


def plain(name: str) -> str:
    """A function's name without the parameters that gprof shows of a C++ function."""
    return name.split("(")[0]


def fingerprints(source: str, names, program: str = "") -> dict[str, str]:
    """The fingerprint of each function's code in this source, "gone" where the source no longer defines it. Of
    the program's main, its size is left out, wherever main writes it (its constant, its heading), the textbook's
    or its own: main at another size is the textbook's main all the same."""
    def code(name: str) -> str:
        found = definition(source, plain(name))
        size = PROGRAMS[program].SIZE_LINE.search(found) if program and name == "main" else None
        return re.sub(rf"\b({size[1]}|{PROGRAMS[program].SIZE})\b", "SIZE", found) if size else found
    return {name: fingerprint(code(name)) if defines(source, name) else "gone" for name in names}


def changed(program: str, source: str) -> set[str]:
    """The program's functions whose code in this source is not the textbook's (or is gone)."""
    textbook = PROGRAMS[program].TEXTBOOK
    return {name for name, found in fingerprints(source, textbook, program).items() if found != textbook[name]}


# What the sources as built say, where they were read (read): each program's size and the functions its main calls.
_built: dict[str, int] = {}
_methods: dict[str, tuple[str, ...]] = {}


def read(sources: dict[str, str]) -> None:
    """Takes each program's size (its line SIZE_LINE) and the functions that its main calls from its main.cpp as
    built, for everything the report says and runs: a student who changes main's size sees every figure at that
    size, and a method added to main is measured like the others."""
    _built.clear()
    _methods.clear()
    for program, source in sources.items():
        found = PROGRAMS[program].SIZE_LINE.search(source)
        if found:
            _built[program] = int(found[1])
        called = tuple(name for name, _arguments in calls(program, source))
        if called:
            _methods[program] = called


def methods(program: str) -> tuple[str, ...]:
    """The functions whose work the program shows, in main's order, as built: sortshow's sorting methods,
    seqshow's ways of computing; the textbook's where the source was not read."""
    return _methods.get(program) or PROGRAMS[program].TEXTBOOK_ORDER


def size(program: str) -> int:
    """The size a program works on as built: sortshow's n, seqshow's k."""
    return _built.get(program) or PROGRAMS[program].SIZE


def controlled(program: str) -> bool:
    """Whether the program has a control experiment: the inputs of one in its module (CONTROL_INPUTS)."""
    return hasattr(PROGRAMS[program], "CONTROL_INPUTS")


# The program with the control experiment (sortshow), whose branches the simulator and the processor's counters
# read too: its methods' wrong guesses are what the control tells apart from their other work.
CONTROLLED = next(name for name in NAMES if controlled(name))


def control_size() -> int:
    """The control experiment's size: a fraction of its program's size (CONTROL_FRACTION, an eighth of n)."""
    return max(size(CONTROLLED) // PROGRAMS[CONTROLLED].CONTROL_FRACTION, 2)
