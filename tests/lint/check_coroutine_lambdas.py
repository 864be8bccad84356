#!/usr/bin/env python3
"""Fails when a lambda expression appears inside a co_await expression.

GCC 12 destroys the captures of such a lambda twice (a compiler fault), which corrupts the
heap whenever a capture owns memory. Bind the lambda to a named variable first:
    const auto fetch = [repo](QString token) { return repo.fetch(token); };
    co_await auth.authorizedRequest(fetch);
"""
import pathlib
import re
import sys

root = pathlib.Path(sys.argv[1])
# co_await, then anything but a statement end, then a capture list followed by parameters or a body.
pattern = re.compile(r"co_await\b[^;{}]*?\[[^\]\[;]*\]\s*(\(|\{|mutable)")
found = []
for path in sorted(list(root.glob("src/**/*.cpp")) + list(root.glob("src/**/*.h")) + list(root.glob("tests/**/*.cpp"))):
    text = path.read_text(encoding="utf-8")
    for match in pattern.finditer(text):
        line = text.count("\n", 0, match.start()) + 1
        found.append(f"{path.relative_to(root)}:{line}: lambda inside co_await")
for entry in found:
    print(entry)
print(f"{0 if found else 1} passed, {1 if found else 0} failed")
sys.exit(1 if found else 0)
