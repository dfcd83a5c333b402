"""The report's language. English is the source, as written in the code; other
languages come from gettext catalogues (po/LANG.po, compiled by the build to
LOCALEDIR/LANG/LC_MESSAGES/report.mo) read with Python's gettext. The figures' form in
each language is formats.py's."""

import gettext
import os
from pathlib import Path

DOMAIN = "report"
LANGUAGES = ("en", "cs")

_translation: gettext.NullTranslations = gettext.NullTranslations()
_language = "en"


def wanted(environ=os.environ) -> str:
    """The language that the locale asks for, read as gettext reads it (LC_ALL, then LC_MESSAGES, then
    LANG): Czech where that is cs_*, English otherwise."""
    for variable in ("LC_ALL", "LC_MESSAGES", "LANG"):
        value = environ.get(variable)
        if value:
            return "cs" if value.split("_")[0].split(".")[0] == "cs" else "en"
    return "en"


def use(language: str, localedir: Path | None = None) -> bool:
    """Speak this language from now on; False, and English, where its catalogue is missing."""
    global _translation, _language
    _translation, _language = gettext.NullTranslations(), "en"
    if language == "en":
        return True
    try:
        _translation = gettext.translation(DOMAIN, localedir, languages=[language])
    except OSError:
        return False
    _language = language
    return True


def language() -> str:
    return _language


def _(message: str) -> str:
    """The message in the current language."""
    return _translation.gettext(message)


def N_(message: str) -> str:
    """A message marked for the catalogue where it is defined and translated, with _, where it is shown."""
    return message
