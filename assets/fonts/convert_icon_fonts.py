#!/usr/bin/python3
"""Unpacks the outlined and rounded Material icon fonts for the Qt resources.

Qt cannot read WOFF2, so the two faces from the npm package
@material-design-icons/font are stored here as plain OpenType (CFF) files.
Run once with Debian's python3-fonttools and python3-brotli; the outputs are
committed:
    /usr/bin/python3 assets/fonts/convert_icon_fonts.py <package folder>
The filled set comes unchanged from Debian's fonts-material-design-icons-iconfont.
"""
import sys
from pathlib import Path

from fontTools.ttLib import TTFont

FACES = {
    "material-icons-outlined.woff2": "MaterialIconsOutlined-Regular.otf",
    "material-icons-round.woff2": "MaterialIconsRound-Regular.otf",
}


def main():
    if len(sys.argv) != 2:
        raise SystemExit(__doc__)
    package = Path(sys.argv[1])
    folder = Path(__file__).resolve().parent
    for source, target in FACES.items():
        font = TTFont(package / source, recalcTimestamp=False)
        font.flavor = None
        font.save(folder / target)
        print(f"{target}: {len(font.getGlyphOrder())} glyphs")


if __name__ == "__main__":
    main()
