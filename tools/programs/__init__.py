"""What the report knows of each program, one module per program, named in a comment at the top of the program's
main.cpp: its functions, the size it works on, the source lines whose counts are its work, its messages in English.
The theory (theory.py) computes what those functions must do; this package says what they are."""

from i18n import _
from programs import seqshow, sortshow

PROGRAMS = {"sortshow": sortshow, "seqshow": seqshow}


def method_name(function: str) -> str:
    """The method's textbook name with its function's: selection sort (selectsort); quicksort alone where the
    two are one."""
    method = _(sortshow.METHOD_NAMES[function])
    return function if method == function else _("{method} ({function})").format(method=method, function=function)
