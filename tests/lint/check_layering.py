#!/usr/bin/env python3
"""Fails when a lower layer includes a higher one.

The layers, lowest first: src/platform (the toolkit over Qt and the operating system), src/core
(the client's shared services, gates and widgets), src/features (the screens). A layer may include
its own and lower layers only: platform includes neither core nor features, core does not include
features. A gate that shows a feature screen gets it from a factory that the application root
(src/billing_app.cpp) hands in.
"""
import pathlib
import re
import sys

root = pathlib.Path(sys.argv[1])
src = root / "src"

forbidden = {
    "platform": ("core", "features"),
    "core": ("features",),
}
include = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]', re.M)

found = []
for layer, above in forbidden.items():
    for path in sorted((src / layer).rglob("*")):
        if path.suffix not in (".h", ".cpp"):
            continue
        text = path.read_text(encoding="utf-8")
        for match in include.finditer(text):
            target = match.group(1)
            top = target.split("/", 1)[0]
            if top in above:
                line = text.count("\n", 0, match.start()) + 1
                found.append(f"{path.relative_to(root)}:{line}: {layer} includes {target}")
for entry in found:
    print(entry)
print(f"{0 if found else 1} passed, {1 if found else 0} failed")
sys.exit(1 if found else 0)
