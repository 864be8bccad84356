#!/usr/bin/python3
"""Makes the "Inter Tabular" family from the Inter faces in this folder.

Qt applies no optional OpenType features, so tabular figures cannot be switched
on per font. This copy maps every character that Inter's "tnum" feature
substitutes (the digits and the separators used between them) straight to its
tabular glyph, so text set in "Inter Tabular" lines its figures up while "Inter"
keeps proportional ones.

Run once with Debian's python3-fonttools; the outputs are committed:
    /usr/bin/python3 assets/fonts/make_tabular_fonts.py
"""
from pathlib import Path

from fontTools.ttLib import TTFont

WEIGHTS = ["Regular", "Medium", "SemiBold", "Bold", "ExtraBold"]
FAMILY = "Inter"
TABULAR_FAMILY = "Inter Tabular"
TABULAR_PS_PREFIX = "InterTabular"


def tabular_mapping(font):
    """Glyph-to-glyph map of the single substitutions behind "tnum"."""
    gsub = font["GSUB"].table
    lookup_indices = set()
    for record in gsub.FeatureList.FeatureRecord:
        if record.FeatureTag == "tnum":
            lookup_indices.update(record.Feature.LookupListIndex)
    if not lookup_indices:
        raise SystemExit("no tnum feature found")
    mapping = {}
    for index in sorted(lookup_indices):
        lookup = gsub.LookupList.Lookup[index]
        for subtable in lookup.SubTable:
            if lookup.LookupType == 7:
                subtable = subtable.ExtSubTable
            if not hasattr(subtable, "mapping"):
                raise SystemExit(f"tnum lookup {index} is not a single substitution")
            mapping.update(subtable.mapping)
    return mapping


def remap_cmap(font, mapping):
    changed = set()
    for table in font["cmap"].tables:
        if not table.isUnicode():
            continue
        for codepoint, glyph in list(table.cmap.items()):
            if glyph in mapping:
                table.cmap[codepoint] = mapping[glyph]
                changed.add(codepoint)
    digits = set(range(0x30, 0x3A))
    if not digits <= changed:
        raise SystemExit("not every digit has a tabular form")
    return changed


def equalize_advances(font, characters):
    """Gives the tabular glyphs of `characters` one common advance.

    The static Inter instances carry a few tabular glyphs a handful of units
    narrower than their siblings (the "4" in the heavier weights), which would
    let a column of figures drift; the widest advance wins, outlines stay put.
    """
    cmap = font.getBestCmap()
    metrics = font["hmtx"].metrics
    glyphs = {cmap[ord(c)] for c in characters}
    width = max(metrics[g][0] for g in glyphs)
    for glyph in glyphs:
        metrics[glyph] = (width, metrics[glyph][1])


def rename(font):
    for record in font["name"].names:
        text = record.toUnicode()
        if record.nameID in (1, 4, 16) and text.startswith(FAMILY):
            record.string = TABULAR_FAMILY + text[len(FAMILY):]
        elif record.nameID in (3, 6) and text.startswith(FAMILY + "-"):
            record.string = TABULAR_PS_PREFIX + text[len(FAMILY):]
    if "CFF " in font:
        cff = font["CFF "].cff
        old_name = cff.fontNames[0]
        new_name = TABULAR_PS_PREFIX + old_name[len(FAMILY):]
        top = cff[old_name]
        top.FamilyName = TABULAR_FAMILY
        top.FullName = TABULAR_FAMILY + top.FullName[len(FAMILY):]
        cff.fontNames[0] = new_name


def main():
    folder = Path(__file__).resolve().parent
    for weight in WEIGHTS:
        font = TTFont(folder / f"Inter-{weight}.otf", recalcTimestamp=False)
        changed = remap_cmap(font, tabular_mapping(font))
        equalize_advances(font, "0123456789")
        equalize_advances(font, ",.:;")
        rename(font)
        out = folder / f"{TABULAR_PS_PREFIX}-{weight}.otf"
        font.save(out)
        chars = "".join(chr(c) for c in sorted(changed))
        print(f"{out.name}: tabular forms for {chars!r}")


if __name__ == "__main__":
    main()
