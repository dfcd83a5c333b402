#!/usr/bin/env python3
"""The catalogue's template: every message that the report's code hands to _
or marks with N_, read from the code's syntax tree (f-strings included, which
xgettext does not read), written as a gettext template.

    python3 tools/pot.py > po/report.pot

docs/hacking.md says how to merge it into po/cs.po and translate what is new.
"""

import ast
import sys
from pathlib import Path

TOOLS = Path(__file__).resolve().parent

HEADER = '''msgid ""
msgstr ""
"Project-Id-Version: algorithm-cost-demos 1.0\\n"
"MIME-Version: 1.0\\n"
"Content-Type: text/plain; charset=UTF-8\\n"
"Content-Transfer-Encoding: 8bit\\n"
'''


def messages(folder: Path = TOOLS) -> set[str]:
    """Every message of the code: the literal first argument of each call of _ or N_."""
    found = set()
    for source in sorted(folder.rglob("*.py")):
        for node in ast.walk(ast.parse(source.read_text())):
            if (isinstance(node, ast.Call) and isinstance(node.func, ast.Name) and node.func.id in ("_", "N_")
                    and node.args and isinstance(node.args[0], ast.Constant)):
                found.add(node.args[0].value)
    return found


def quoted(text: str) -> str:
    """A message as a PO string literal."""
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"').replace("\n", "\\n").replace("\t", "\\t") + '"'


def template(folder: Path = TOOLS) -> str:
    return HEADER + "".join(f"\nmsgid {quoted(message)}\nmsgstr \"\"\n" for message in sorted(messages(folder)))


if __name__ == "__main__":
    sys.stdout.write(template())
