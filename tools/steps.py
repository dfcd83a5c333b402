#!/usr/bin/env python3
"""What the tooling's drivers (tools/growth.cpp, tools/timed.cpp) call of a program, written by the build from the
program's main.cpp as it stands: the functions that main calls, in main's order, each called as main calls it, and
a declaration of each that the program's header does not declare. A method that a student adds and calls from main
is then run, checked, clocked and grown like the textbook's, with no line of the drivers changed.

    steps.py PROGRAM SOURCE HEADER OUTPUT

sortshow's methods are called on an array `a` of `size` numbers, seqshow's functions on `vstup`, the names that
main gives them."""

import argparse
import re
import sys
from pathlib import Path

import programs

# Each program's functions as the drivers call them: what a call gives, what it takes, the parameters that stand
# for main's variables, and what the call's statement starts with.
SHAPES = {"sortshow": ("void", "int*, int", "int* a, [[maybe_unused]] int size", ""),
          "seqshow": ("int", "int", "int vstup", "return ")}


def header(program: str, source: str, declared: str) -> str:
    """The header of a program's steps: its functions' names and calls, in main's order."""
    result, takes, parameters, give = SHAPES[program]
    space = f"{program}_steps"
    found = programs.calls(program, source)
    lines = [f"// Written by the build (tools/steps.py) from {program}/main.cpp: the functions that main calls, in "
             "its order,", "// each called as main calls it. Only the tooling's drivers include it.",
             f"#ifndef {space.upper()}_H", f"#define {space.upper()}_H", "", f'#include "{program}.h"', ""]
    # a function that the header does not declare, declared as its definition opens
    undeclared = [programs.definition(source, name).splitlines()[0].strip() + ";" for name, _arguments in found
                  if not re.search(rf"\b{re.escape(name)}\s*\(", declared)]
    names = ", ".join(f'"{name}"' for name, _arguments in found)
    lines += undeclared + ([""] if undeclared else [])
    lines += [f"namespace {space} {{", "", f"constexpr int count = {len(found)};",
              f"inline const char* const names[count] = {{{names}}};",
              f"inline {result} (*const calls[count])({takes}) = {{"]
    lines += [f"    []({parameters}) {{ {give}{name}({arguments}); }}," for name, arguments in found]
    lines += ["};", "", f"}} // namespace {space}", "", "#endif", ""]
    return "\n".join(lines)


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("program", choices=sorted(SHAPES))
    parser.add_argument("source", type=Path)
    parser.add_argument("declared", type=Path, help="the program's header")
    parser.add_argument("output", type=Path)
    args = parser.parse_args()
    text = header(args.program, args.source.read_text(errors="replace"), args.declared.read_text(errors="replace"))
    args.output.parent.mkdir(parents=True, exist_ok=True)
    args.output.write_text(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
