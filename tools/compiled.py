#!/usr/bin/env python3
"""One compile or link of the build, run as given; where it fails and a demo's page is there, one more line under
the compiler's errors: the demo did not run, and the page shown is the previous run's, of when that ran. The build
runs every compile and link through it (cmake/failed-build.cmake).

    compiled.py PAGE LOCALE_DIR -- COMMAND ...
"""

import subprocess
import sys
from pathlib import Path

import formats
import i18n
from i18n import _


def main(argv: list[str]) -> int:
    page, locale_dir, command = Path(argv[1]), Path(argv[2]), argv[argv.index("--") + 1:]
    status = subprocess.run(command).returncode
    if status != 0 and page.is_file():
        i18n.use(i18n.wanted(), locale_dir)
        print(_("The build failed (above), so the demo did not run: the page {page} is the previous run's, of "
                "{when}.").format(page=page, when=formats.when(page.stat().st_mtime)), file=sys.stderr, flush=True)
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv))
