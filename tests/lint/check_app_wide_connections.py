#!/usr/bin/env python3
"""Fails when a connection to an application-wide sender is not held by an AppWideConnections.

The application, the clipboard, the screens, the style hints, the input method and the network
information outlive every widget. Qt drops a widget's connections only in ~QObject, after ~QWidget
has deleted the children, and deleting a focused child emits focusChanged: a handler connected
the plain way then runs on an object that is no longer what it was made as. Such a connection is
made inside `m_appWide.add(connect(...))`, so it goes before the widget does:
    m_appWide.add(connect(qApp, &QApplication::focusChanged, this, &Rows::onFocusChanged));

Usage: check_app_wide_connections.py ROOT (checks ROOT/src)
"""
import pathlib
import re
import sys

from source_text import blanked, line_of

root = pathlib.Path(sys.argv[1])

app_wide = re.compile(
    r"&\s*(QCoreApplication|QGuiApplication|QApplication|QClipboard|QScreen|QStyleHints|QInputMethod"
    r"|QNetworkInformation)\s*::\s*\w+")
call = re.compile(r"(?<![\w~])connect\s*\(")
held = re.compile(r"\.\s*add\s*\(\s*(QObject\s*::\s*)?$")


def arguments(text, start):
    """The top-level arguments of the call whose "(" is at start."""
    depth, argument, found = 0, start + 1, []
    for i in range(start, len(text)):
        c = text[i]
        if c in "([{":
            depth += 1
        elif c in ")]}":
            depth -= 1
            if depth == 0:
                found.append(text[argument:i])
                return found
        elif c == "," and depth == 1:
            found.append(text[argument:i])
            argument = i + 1
    return found


found = []
for path in sorted(list((root / "src").rglob("*.cpp")) + list((root / "src").rglob("*.h"))):
    text = blanked(path.read_text(encoding="utf-8"))
    for match in call.finditer(text):
        args = arguments(text, match.end() - 1)
        if len(args) < 2 or not app_wide.fullmatch(args[1].strip()):
            continue
        before = text[:match.start()].rstrip()
        if not held.search(before):
            found.append(f"{path.relative_to(root)}:{line_of(text, match.start())}: "
                         f"{args[1].strip()} connected outside an AppWideConnections")
for entry in found:
    print(entry)
print(f"{0 if found else 1} passed, {1 if found else 0} failed")
sys.exit(1 if found else 0)
