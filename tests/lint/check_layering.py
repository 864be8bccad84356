#!/usr/bin/env python3
"""Fails when a lower layer includes a higher one, or the business layer includes Qt Widgets.

The layers, lowest first: src/platform (the toolkit over Qt and the operating system), src/core
(records, repositories, controllers and sessions), src/ui (theme, layout, widgets, charts and the
shell's gates), src/features (the screens). A layer may include its own and lower layers only.
src/core names no Qt Widgets header, so its logic runs and is tested without widgets. A gate that
shows a feature screen gets it from a factory that the application root (src/billing_app.cpp)
hands in. src/features names neither BuildSettings nor Clock::system: screens reach the back-end's
address and the clock through the store session the shell hands them, so tests can hand in their
own.

Each feature area src/features/<area> is reached from outside only through its entry header
<area>_pages.h, by the other areas and by the application root alike. The pickers, sheets and
bases that several areas build on live in src/features/shared, which any area may include.

Usage: check_layering.py ROOT [QT_INCLUDE_DIR...]
The Qt include directories locate the QtWidgets headers; without them only the layers are checked.
"""
import pathlib
import re
import sys

root = pathlib.Path(sys.argv[1])
src = root / "src"

forbidden = {
    "platform": ("core", "ui", "features"),
    "core": ("ui", "features"),
    "ui": ("features",),
}
include = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]', re.M)
# What screens take from the session instead; comments and strings may still mention them.
session_only = re.compile(r'\b(BuildSettings|Clock\s*::\s*system)\b')
not_code = re.compile(r'"(?:\\.|[^"\\\n])*"|//[^\n]*|/\*.*?\*/', re.S)


def widget_headers(dirs):
    """Header names that only Qt Widgets provides (QtGui's own names are left out)."""
    widgets, gui = set(), set()
    for d in dirs:
        for sub, bucket in (("QtWidgets", widgets), ("QtGui", gui)):
            folder = pathlib.Path(d) / sub
            if pathlib.Path(d).name == sub:
                folder = pathlib.Path(d)
            if folder.is_dir():
                bucket.update(entry.name for entry in folder.iterdir())
    names = widgets - gui
    return names | {f"QtWidgets/{n}" for n in names} | ({"QtWidgets"} if names else set())


qt_widgets = widget_headers(sys.argv[2:])

shared_area = "shared"


def feature_entry_fault(area, target):
    """Why including target from feature area (None for the application root) is not allowed, or None."""
    parts = target.split("/")
    if len(parts) < 3 or parts[0] != "features":
        return None
    other = parts[1]
    if other in (area, shared_area) or parts[2:] == [f"{other}_pages.h"]:
        return None
    return f"reaches into {target}; other areas include features/{other}/{other}_pages.h"


found = []
for path in sorted(list((src / "features").rglob("*")) + list(src.glob("*"))):
    if path.suffix not in (".h", ".cpp"):
        continue
    relative = path.relative_to(src).parts
    area = relative[1] if relative[0] == "features" else None
    who = f"features/{area}" if area else "the application root"
    text = path.read_text(encoding="utf-8")
    for match in include.finditer(text):
        fault = feature_entry_fault(area, match.group(1))
        if fault:
            line = text.count("\n", 0, match.start()) + 1
            found.append(f"{path.relative_to(root)}:{line}: {who} {fault}")
for layer, above in forbidden.items():
    for path in sorted((src / layer).rglob("*")):
        if path.suffix not in (".h", ".cpp"):
            continue
        text = path.read_text(encoding="utf-8")
        for match in include.finditer(text):
            target = match.group(1)
            line = text.count("\n", 0, match.start()) + 1
            top = target.split("/", 1)[0]
            if top in above:
                found.append(f"{path.relative_to(root)}:{line}: {layer} includes {target}")
            elif layer == "core" and target in qt_widgets:
                found.append(f"{path.relative_to(root)}:{line}: core includes Qt Widgets ({target})")
for path in sorted((src / "features").rglob("*")):
    if path.suffix not in (".h", ".cpp"):
        continue
    text = path.read_text(encoding="utf-8")
    code = not_code.sub(lambda m: re.sub(r"[^\n]", " ", m.group(0)), text)
    for match in session_only.finditer(code):
        line = code.count("\n", 0, match.start()) + 1
        name = re.sub(r"\s", "", match.group(1))
        found.append(f"{path.relative_to(root)}:{line}: features names {name} (take it from the store session)")
for entry in found:
    print(entry)
print(f"{0 if found else 1} passed, {1 if found else 0} failed")
sys.exit(1 if found else 0)
