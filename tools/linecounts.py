"""Reading line execution counts, as `gcov -t -a` (GCC) and `llvm-cov gcov -t -a` (Clang) print them for a
counting build, and turning the counts of chosen source lines into the work inside each method.

A line's count is how often it ran as written: where the reader lists the line's basic blocks (-a), the count of
its most frequent block. A loop's line holds the jump into the loop, its test and its step: GCC's gcov adds the
first two up (quicksort's `while` line shows 139 010 where its test ran 124 518 times), llvm-cov does not; the
most frequent block is the test in both."""

import re
from dataclasses import dataclass

from counts import Work

# "331160281:   14:int Fibonacci_rekurzivne(int to)"   "    #####:   17:        return 0;"
# "        -:   15:{"   "       5*:   30:..." (the line has blocks never run)   "        -:    0:Source:/x/main.cpp"
# Block, branch, call and function lines ("  12:   30-block  0", "branch  0 taken 5") have no second colon there.
_LINE = re.compile(r"^\s*(?P<count>-|#####|=====|\d+)\*?:\s*(?P<number>\d+):(?P<text>.*)$")
# "   124518:  102-block  1"   "    $$$$$:    3-block  0" (a block never run; %%%%% where only an exception runs it)
_BLOCK = re.compile(r"^\s*(?P<count>\$\$\$\$\$|%%%%%|#####|=====|\d+)\*?:\s*(?P<number>\d+)-block\s+\d+\s*$")


@dataclass(frozen=True)
class Line:
    number: int
    count: int | None  # None: no code of its own ("-"); 0 for code never run ("#####", "=====")
    text: str


def line_counts(report: str, source: str = "main.cpp") -> dict[int, Line]:
    """The lines, by number, of the first source in the report whose path ends with source. A line that the
    report shows again (once per template instance) keeps its first, summed count."""
    lines: dict[int, Line] | None = None
    blocks: dict[int, int] = {}  # the most frequent block of each line
    for row in report.splitlines():
        block = _BLOCK.match(row)
        if block and lines is not None:
            number = int(block["number"])
            blocks[number] = max(blocks.get(number, 0), int(block["count"]) if block["count"].isdigit() else 0)
            continue
        match = _LINE.match(row)
        if not match:
            continue
        number, text = int(match["number"]), match["text"]
        if number == 0:
            if text.startswith("Source:"):
                if lines is not None:
                    break  # the next source
                path = text.removeprefix("Source:").replace("\\", "/")
                if path == source or path.endswith(f"/{source}"):
                    lines = {}
        elif lines is not None and number not in lines:
            lines[number] = Line(number, _count(match["count"]), text)
    if lines is None:
        raise ValueError(f"no source {source} in the line counts")
    for number, count in blocks.items():
        if number in lines and lines[number].count is not None:
            lines[number] = Line(number, count, lines[number].text)
    return lines


def _count(shown: str) -> int | None:
    return None if shown == "-" else int(shown) if shown.isdigit() else 0


@dataclass(frozen=True)
class Rule:
    """A count of work as the counts of source lines (their text, without the indent) added and subtracted; where
    the difference counts what the lines between do (a leaf: the calls that passed one test and not the next),
    those lines, which the code must still have between the first added and the first subtracted line."""
    add: tuple[str, ...]
    subtract: tuple[str, ...] = ()
    between: tuple[str, ...] = ()


ENTRY = ""  # the line that opens the function: its count is the calls


def opening(name: str) -> re.Pattern:
    """The line that opens a function's definition: its name and parenthesis after a type, at the margin, so
    that a call inside a body is none."""
    return re.compile(rf"\w[\w:*&<> ]*\b{re.escape(name)}\(")


def function_lines(lines: dict[int, Line], name: str) -> list[Line]:
    """The lines of a function's definition: from the line at the margin that opens it to its closing brace."""
    numbers = sorted(lines)
    starts = [n for n in numbers if opening(name).match(lines[n].text)]
    if len(starts) != 1:
        raise ValueError(f"{len(starts)} definitions of {name} in the line counts, not 1")
    body = [lines[n] for n in numbers if n >= starts[0]]
    end = next((i for i, line in enumerate(body) if line.text.rstrip() == "}"), None)
    if end is None:
        raise ValueError(f"no closing brace of {name} in the line counts")
    return body[:end + 1]


def line_count(body: list[Line], text: str) -> int:
    """The count of the one line of a function with this text (ENTRY: its opening line). A line that is missing,
    there twice or without code of its own is an error: the mapping no longer fits the source."""
    found = [body[0]] if text == ENTRY else [line for line in body if line.text.strip() == text]
    if len(found) != 1:
        raise ValueError(f"{len(found)} lines `{text}` in {body[0].text.strip()}, not 1")
    if found[0].count is None:
        raise ValueError(f"line {found[0].number} `{text}` has no count of its own")
    return found[0].count


@dataclass(frozen=True)
class Counted:
    """A function as the counting build ran it: its lines with their counts ([] where the counts hold no definition
    of it that fits), its work by its rules, and the counts whose lines no longer fit its code."""
    lines: list[Line]
    work: Work
    missing: list[str]


def counted(report: str, functions: dict[str, dict[str, Rule]], lenient: set[str] = frozenset()) -> dict[str, Counted]:
    """Each function's lines and its work by its rules, the report read once; the functions in lenient are
    changed or added code (function_counted)."""
    lines = line_counts(report)
    return {name: function_counted(lines, name, rules, name in lenient) for name, rules in functions.items()}


def function_counted(lines: dict[int, Line], name: str, rules: dict[str, Rule], lenient: bool = False) -> Counted:
    """One function's lines, its counts by its rules, and the counts whose lines no longer fit it. The rules must
    fit the code they were written for: a line that does not is an error, unless lenient (for code that has changed
    since, or was added), which leaves that count out and names it instead, and a function whose definition is not
    found has no lines."""
    try:
        body = function_lines(lines, name)
    except ValueError:
        if not lenient:
            raise
        return Counted([], {}, list(rules))
    work, missing = {}, []
    for unit, rule in rules.items():
        try:
            work[unit] = rule_count(body, rule)
        except ValueError:
            if not lenient:
                raise
            missing.append(unit)
    return Counted(body, work, missing)


def rule_count(body: list[Line], rule: Rule) -> int:
    """One count of a function's work: its rule's lines added and subtracted. Where the rule names the lines
    between, other code there (a look-up before the recursion, say) is an error: the difference no longer counts
    what the rule says."""
    if rule.between:
        texts = [line.text.strip() for line in body]
        first, last = texts.index(rule.add[0]), texts.index(rule.subtract[0])
        found = tuple(text for text in texts[first + 1:last] if text and not text.startswith("//"))
        if found != rule.between:
            raise ValueError(f"other lines than {rule.between} between `{rule.add[0]}` and `{rule.subtract[0]}`")
    return sum(line_count(body, text) for text in rule.add) - sum(line_count(body, text) for text in rule.subtract)
