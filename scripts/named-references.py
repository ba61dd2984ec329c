#!/usr/bin/env python3
"""Writes src/documents/NamedReferences.inc: the HTML standard's named
character references, as Python's own copy of the table holds them
(html.entities.html5). A name without its ";" is one a browser also reads
without it. Run it again when the standard's table grows."""
import html.entities
import pathlib

out = pathlib.Path(__file__).resolve().parent.parent / "src" / "documents" / "NamedReferences.inc"
rows = []
for name in sorted(html.entities.html5):
    chars = [ord(c) for c in html.entities.html5[name]]
    assert 1 <= len(chars) <= 2 and name.rstrip(";").isalnum()
    second = chars[1] if len(chars) > 1 else 0
    rows.append('    {u"%s", 0x%X, 0x%X},' % (name, chars[0], second))
out.write_text("// Made by scripts/named-references.py; do not edit.\n" + "\n".join(rows) + "\n", encoding="utf-8")
