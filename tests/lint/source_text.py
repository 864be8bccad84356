"""What the lint checks share: C++ source with its comments and literals blanked out."""
import re

# Comments and literals cannot hold code; blank them out (keeping line breaks) before matching.
_blank = re.compile(
    r'R"(?P<d>[^(\s]*)\(.*?\)(?P=d)"'   # raw strings
    r'|"(?:\\.|[^"\\\n])*"'              # strings
    r"|'(?:\\.|[^'\\\n])*'"              # characters
    r"|//[^\n]*"                         # line comments
    r"|/\*.*?\*/",                       # block comments
    re.S)


def blanked(text):
    return _blank.sub(lambda m: re.sub(r"[^\n]", " ", m.group(0)), text)


def line_of(text, offset):
    return text.count("\n", 0, offset) + 1
