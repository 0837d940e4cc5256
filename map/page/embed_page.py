#!/usr/bin/env python3
"""Writes the header that carries the page's own files into plaxit-map:
the body, the style sheet and the script as text, and the sha256- hashes
of the style and the script that the page's Content-Security-Policy names.

Usage: embed_page.py PAGE_DIR OUTPUT_HEADER
"""
import base64
import hashlib
import pathlib
import sys

# A C++ string literal stays short of the length that compilers must take.
CHUNK = 30000
DELIMITER = "page"


def chunks(text):
    """The text in pieces of at most CHUNK characters, cut after a line."""
    pieces, start = [], 0
    while start < len(text):
        end = min(len(text), start + CHUNK)
        if end < len(text):
            cut = text.rfind("\n", start, end)
            end = cut + 1 if cut > start else end
        pieces.append(text[start:end])
        start = end
    return pieces


def literal(name, text):
    lines = ["inline constexpr std::string_view %s[] = {" % name]
    for piece in chunks(text):
        lines.append('    R"%s(%s)%s",' % (DELIMITER, piece, DELIMITER))
    lines.append("};")
    return "\n".join(lines)


def csp_hash(text):
    return "sha256-" + base64.b64encode(hashlib.sha256(text.encode()).digest()).decode()


def main():
    folder, output = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    texts = {}
    for name, closing in (("page.html", None), ("page.css", "</style"),
                          ("page.js", "</script")):
        text = (folder / name).read_bytes().decode("ascii")
        if ")" + DELIMITER + '"' in text:
            sys.exit("%s holds the literal's delimiter" % name)
        if closing and closing in text.lower():
            sys.exit("%s holds %s, which would end its element early" % (name, closing))
        texts[name] = text
    header = "\n".join([
        "// Written by map/page/embed_page.py from map/page/: do not edit.",
        "#ifndef PLAXIT_MAP_PAGE_ASSETS_H_",
        "#define PLAXIT_MAP_PAGE_ASSETS_H_",
        "",
        "#include <string_view>",
        "",
        "namespace plaxit::page_assets {",
        "",
        literal("kBody", texts["page.html"]),
        literal("kStyle", texts["page.css"]),
        literal("kScript", texts["page.js"]),
        'inline constexpr std::string_view kStyleHash = "%s";' % csp_hash(texts["page.css"]),
        'inline constexpr std::string_view kScriptHash = "%s";' % csp_hash(texts["page.js"]),
        "",
        "}  // namespace plaxit::page_assets",
        "",
        "#endif  // PLAXIT_MAP_PAGE_ASSETS_H_",
        "",
    ])
    output.parent.mkdir(parents=True, exist_ok=True)
    if not output.exists() or output.read_text() != header:
        output.write_text(header)


if __name__ == "__main__":
    main()
