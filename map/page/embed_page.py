#!/usr/bin/env python3
"""Writes the header that carries the page's own files into plaxit-map:
the body, the style sheet and the script as text, and the sha256- hashes
of the style and the script that the page's Content-Security-Policy names.

The script is written in parts, one idea a file, each opening with a
comment that names it; they are joined in the order given, into one
function, so that they share its names and nothing leaks to the window.

Usage: embed_page.py OUTPUT_HEADER PAGE_HTML PAGE_CSS SCRIPT_PART...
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


def read(path, closing):
    """The text of `path`, refused where it could end the literal or, with
    `closing`, its element in the page."""
    text = path.read_bytes().decode("ascii")
    if ")" + DELIMITER + '"' in text:
        sys.exit("%s holds the literal's delimiter" % path)
    if closing and closing in text.lower():
        sys.exit("%s holds %s, which would end its element early" % (path, closing))
    return text


def script(parts):
    """The parts joined into one strict function that runs at once."""
    texts = []
    for part in parts:
        text = read(part, "</script")
        if not text.startswith("// "):
            sys.exit("%s does not open with a comment naming its idea" % part)
        if not text.endswith("\n"):
            sys.exit("%s does not end with a line end" % part)
        texts.append(text)
    return "'use strict';\n(function () {\n" + "\n".join(texts) + "})();\n"


def main():
    output = pathlib.Path(sys.argv[1])
    body = read(pathlib.Path(sys.argv[2]), None)
    style = read(pathlib.Path(sys.argv[3]), "</style")
    code = script([pathlib.Path(p) for p in sys.argv[4:]])
    header = "\n".join([
        "// Written by map/page/embed_page.py from map/page/: do not edit.",
        "#ifndef PLAXIT_MAP_PAGE_ASSETS_H_",
        "#define PLAXIT_MAP_PAGE_ASSETS_H_",
        "",
        "#include <string_view>",
        "",
        "namespace plaxit::page_assets {",
        "",
        literal("kBody", body),
        literal("kStyle", style),
        literal("kScript", code),
        'inline constexpr std::string_view kStyleHash = "%s";' % csp_hash(style),
        'inline constexpr std::string_view kScriptHash = "%s";' % csp_hash(code),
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
