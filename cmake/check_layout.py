#!/usr/bin/env python3
"""Checks the direction between the folders of the code: every include in
every file of code in the tree names a place that the file's own place may
use, and every folder that holds code has a place.

  check_layout.py SOURCE_ROOT NAME=USED,USED... ...

Each NAME=USES argument comes from cmake/Layout.cmake, the one place that
declares the direction: NAME is a library's folder (plaxit_library) or an
entry point at the top of the tree (plaxit_program, "plaxit.cc"). Prints
each include that points the wrong way and each folder of code without a
place, and exits 1 when there is one.

The places, and what each may include:
  - a library's folder NAME/, at any depth: NAME/ and the folders its USES
    names;
  - its tests, tests/NAME/: what NAME/ may include, tests/NAME/ and the
    tests' helpers in tests/support/;
  - tests/support/: any library and tests/support/; they serve the tests of
    every folder;
  - tests/process/*.cc, programs that the process tests run beside the
    tool: nothing of the tree but tests/process/, so that they act on the
    tool from outside, as any other program does;
  - fuzz/ and bench/: any library (they link all of them) and their own
    folder;
  - an entry point at the top: only what its USES names (programs/, cli/).
Nothing else includes a test, a program of the process tests, a fuzz
target, a benchmark or an entry point. Any other folder that holds code,
and a file of code at the top that is not an entry point, fails as not
declared; hidden folders and CMake build trees (a folder holding
CMakeCache.txt) are not read.

A folder named in an include is reported by where it stands from the
includer: "a folder above it" when it uses the includer, directly or
through others (the include points against the direction); "a folder below
it that its USES does not name" when the includer uses it only through
others; "a folder beside it that its USES does not name" when neither uses
the other.

What the check reads: every file whose name ends in one of CODE_ENDINGS,
and in it every #include, #include_next and #import (# spelt %: too), read
as the preprocessor reads the lines: joined at a backslash at a line's end,
with comments and string literals taken out, whether or not an #if leaves
the line out; and every header unit imported (`import <x.h>;`). An include
that names its header through a macro, by an absolute path or with ".."
fails: the check could not tell where it points. A quoted header is looked
for beside the including file first, as the compiler does; then a header
belongs to the tree when the first name of its path is a folder at the top
of the tree (<map/svg_map.h>, "level/level_image.h", a generated
"map/page_assets.h"), or when the path is a file at the top. <map>,
<string>, <gtest/gtest.h> or <nlohmann/json.hpp> name no folder or file of
the tree: they are the system's.

Why a check and not an include root for each library: one root serves the
whole tree, and the folders are the include paths ("level/level_image.h").
A root for each library would move every header under a folder of its own,
or into a tree of links in the build, and would still let through what no
build on this system compiles (platform/windows/ on Linux), headers that
no source includes, and folders that no library builds. The check reads
every file on every system, in a fraction of a second.
"""
import os
import re
import sys

# C and C++ sources and headers, and the files that code includes as part
# of itself (.inc, .ipp, .tcc); C++20 module units too. Compared in lower
# case, so that .C and .H count.
CODE_ENDINGS = (".h", ".hh", ".hpp", ".hxx", ".h++", ".inc", ".inl", ".ipp", ".tcc", ".tpp",
                ".cc", ".cpp", ".cxx", ".c++", ".c", ".ixx", ".cppm", ".mpp")

INCLUDE_WORDS = ("include", "include_next", "import")

# The tokens of a logical line, enough to find comments, literals and the
# header names of includes; a line without any of QUICK's characters opens
# no comment or literal and is no include.
TOKEN = re.compile(r"""
    (?P<blank>[ \t\f\v\r\ufeff]+)
  | (?P<line_comment>//)
  | (?P<comment>/\*)
  | (?P<raw>(?:u8|[uUL])?R"(?P<delimiter>[^()\\\s]{0,16})\()
  | (?P<string>(?P<prefix>(?:u8|[uUL])?)"(?P<text>(?:[^"\\]|\\.)*)"?)
  | (?P<character>(?:u8|[uUL])?'(?:[^'\\]|\\.)*'?)
  | (?P<identifier>[A-Za-z_]\w*)
  | (?P<number>\.?\d(?:[eEpP][+-]|['\w.])*)
  | (?P<hash>\#|%:)
  | (?P<punct>.)
""", re.VERBOSE)
QUICK = re.compile(r"""[/"'#%]|import""")
BLANKS = " \t\f\v\r\ufeff"


def logical_lines(text):
    """The lines of `text` as the preprocessor joins them: a backslash at
    the end of a line (blanks after it allowed, as compilers allow them)
    joins the next. Yields (number of the first line, text)."""
    start, parts = None, []
    for number, line in enumerate(text.split("\n"), 1):
        if start is None:
            start = number
        stripped = line.rstrip(BLANKS)
        if stripped.endswith("\\"):
            parts.append(stripped[:-1])
            continue
        parts.append(line)
        yield start, "".join(parts)
        start, parts = None, []
    if parts:
        yield start, "".join(parts)


def expects_header_name(tokens):
    """Whether a header name may stand next: after #include (include_next,
    import), and after `import` or `export import` that open a line."""
    words = [text for _, text, _ in tokens]
    return (len(words) == 2 and tokens[0][:2] == ("punct", "#") and
            tokens[1][0] == "identifier" and words[1] in INCLUDE_WORDS or
            words == ["import"] or words == ["export", "import"])


def line_tokens(text):
    """(line number, tokens) for each logical line of `text`, comments taken
    out; a token is (kind, text, prefix), kind one of "header" (<...> after
    an include), "string", "character", "identifier", "number", "punct"
    (# for # and %: too)."""
    in_comment = False
    raw_end = None
    for number, line in logical_lines(text):
        if not in_comment and raw_end is None and not QUICK.search(line):
            continue
        tokens = []
        at = 0
        while at < len(line):
            if in_comment:
                end = line.find("*/", at)
                if end < 0:
                    break
                in_comment, at = False, end + 2
                continue
            if raw_end is not None:
                end = line.find(raw_end, at)
                if end < 0:
                    break
                tokens.append(("string", "", "R"))
                at, raw_end = end + len(raw_end), None
                continue
            if line[at] == "<" and expects_header_name(tokens):
                end = line.find(">", at + 1)
                if end >= 0:
                    tokens.append(("header", line[at + 1:end], ""))
                    at = end + 1
                    continue
            match = TOKEN.match(line, at)
            at = match.end()
            kind = match.lastgroup
            if kind == "line_comment":
                break
            if kind == "comment":
                in_comment = True
            elif kind == "raw":
                raw_end = ")" + match.group("delimiter") + '"'
            elif kind == "string":
                tokens.append(("string", match.group("text"), match.group("prefix")))
            elif kind == "hash":
                tokens.append(("punct", "#", ""))
            elif kind != "blank":
                tokens.append((kind, match.group(0), ""))
        yield number, tokens


def includes(text):
    """(line number, path) for each include in `text`; path is None for an
    include whose header is not written out (a macro names it)."""
    for number, tokens in line_tokens(text):
        if len(tokens) >= 2 and tokens[0][:2] == ("punct", "#") and \
                tokens[1][0] == "identifier" and tokens[1][1] in INCLUDE_WORDS:
            operand = tokens[2:3]
        elif tokens and tokens[0][:2] == ("identifier", "import"):
            operand = tokens[1:2]
        elif len(tokens) >= 2 and [token[1] for token in tokens[:2]] == ["export", "import"]:
            operand = tokens[2:3]
        else:
            continue
        if operand and (operand[0][0] == "header" or operand[0][0] == "string" and
                        operand[0][2] == ""):
            yield number, operand[0][1]
        elif tokens[0][1] == "#":
            yield number, None
        # `import name;` imports a module, not a header.


def is_code(name):
    return name.lower().endswith(CODE_ENDINGS)


class Layout:
    """The places of the tree, from the NAME=USES declarations."""

    def __init__(self, root, declarations):
        self.root = root
        self.uses = {}
        self.entries = {}
        for declaration in declarations:
            name, _, used = declaration.partition("=")
            places = self.entries if is_code(name) else self.uses
            places[name] = list(filter(None, used.split(",")))

    def below(self, name):
        """Every library that `name` uses, directly or through others."""
        found, todo = set(), list(self.uses.get(name, ()))
        while todo:
            used = todo.pop()
            if used not in found:
                found.add(used)
                todo.extend(self.uses.get(used, ()))
        return found

    def place(self, path):
        """The place of the tree-relative `path`: (kind, name), kind one of
        "library", "tests", "support", "process", "fuzz", "bench", "entry",
        "undeclared" (then name is the folder, or the file at the top)."""
        parts = path.split("/")
        if len(parts) == 1:
            return ("entry", path) if path in self.entries else ("undeclared", path)
        first = parts[0]
        if first in self.uses:
            return "library", first
        if first in ("fuzz", "bench"):
            return first, first
        if first == "tests" and len(parts) > 2:
            second = parts[1]
            if second in ("support", "process"):
                return second, second
            if second in self.uses:
                return "tests", second
            return "undeclared", "tests/" + second + "/"
        if first == "tests":
            return "undeclared", "tests/"
        return "undeclared", first + "/"

    def target(self, includer, header):
        """The tree-relative path that `header`, included from the file at
        `includer`, names; None when it is the system's. Raises ValueError,
        saying why, for a path the check cannot place."""
        if header.startswith(("/", "\\")) or re.match(r"[A-Za-z]:", header):
            raise ValueError("by an absolute path")
        if ".." in re.split(r"[/\\]", header):
            raise ValueError("with '..'")
        header = os.path.normpath(header.replace("\\", "/")).replace(os.sep, "/")
        beside = os.path.normpath(os.path.join(os.path.dirname(includer), header))
        if os.path.isfile(os.path.join(self.root, beside)):
            return beside.replace(os.sep, "/")
        first = header.split("/")[0]
        if "/" in header and os.path.isdir(os.path.join(self.root, first)):
            return header
        if os.path.isfile(os.path.join(self.root, header)):
            return header
        return None

    def allowed(self, place, target):
        kind, name = place
        target_kind, target_name = target
        if target_kind == "library":
            if kind in ("library", "tests"):
                return target_name == name or target_name in self.uses[name]
            if kind == "entry":
                return target_name in self.entries[name]
            return kind in ("support", "fuzz", "bench")
        if target_kind == "support":
            return kind in ("tests", "support")
        return target == place and kind != "entry"

    def why(self, place, target):
        """Why `place` may not include `target`, in the words of the report."""
        kind, name = place
        target_kind, target_name = target
        if target_kind == "library":
            if kind in ("library", "tests"):
                it = "it" if kind == "library" else name + "/"
                if name in self.below(target_name):
                    return f"a folder above {it}"
                if target_name in self.below(name):
                    return f"a folder below {it} that its USES does not name"
                return f"a folder beside {it} that its USES does not name"
            if kind == "entry":
                return "a folder that its USES does not name"
            return "which the process tests' programs do not use: they stand apart from the code"
        if target_kind == "undeclared":
            return ("a file at the top that no plaxit_program declares" if "/" not in target_name
                    else "a folder that no plaxit_library declares")
        return {
            "tests": "a test, which nothing else includes",
            "support": "the tests' helpers, which only the tests include",
            "process": "a program of the process tests, which nothing else includes",
            "fuzz": "a fuzz target, which nothing else includes",
            "bench": "a benchmark, which nothing else includes",
            "entry": "an entry point, which nothing includes",
        }[target_kind]


def label(place):
    """A place as the report names what is included: "level/", "plaxit.cc"."""
    kind, name = place
    if kind in ("tests", "support", "process"):
        return "tests/" + name + "/"
    if kind in ("library", "fuzz", "bench"):
        return name + "/"
    return name


def code_files(root):
    """Tree-relative paths of the files of code, in a stable order."""
    for folder, folders, files in os.walk(root):
        folders[:] = sorted(name for name in folders if not name.startswith(".") and
                            not os.path.isfile(os.path.join(folder, name, "CMakeCache.txt")))
        for file in sorted(files):
            if is_code(file):
                path = os.path.relpath(os.path.join(folder, file), root)
                yield path.replace(os.sep, "/")


def problems(root, declarations):
    """The lines of the report, and the count of includes read."""
    layout = Layout(root, declarations)
    wrong, undeclared = [], {}
    checked = 0
    for path in code_files(root):
        place = layout.place(path)
        if place[0] == "undeclared":
            undeclared.setdefault(place[1], path)
            continue
        with open(os.path.join(root, path), encoding="utf-8", errors="surrogateescape") as file:
            text = file.read()
        for number, header in includes(text):
            checked += 1
            where = f"{path}:{number}: {label(place).rstrip('/')}"
            if header is None:
                wrong.append(f"{where} has an include whose header is not written out in <> "
                             "or \"\" (a macro names it), which the check cannot follow")
                continue
            try:
                target_path = layout.target(path, header)
            except ValueError as error:
                wrong.append(f"{where} includes {header} {error}; name the header from the "
                             "top of the tree")
                continue
            if target_path is None:
                continue
            target = layout.place(target_path)
            if not layout.allowed(place, target):
                wrong.append(f"{where} includes {label(target)}, {layout.why(place, target)}")
    for name, path in sorted(undeclared.items()):
        if name.startswith("tests/"):
            wrong.append(f"{name}: holds code ({path}) but tests only the folders of the code, "
                         "tests/support/ and tests/process/")
        elif "/" in name:
            wrong.append(f"{name}: a folder of code ({path}) that no plaxit_library declares")
        else:
            wrong.append(f"{name}: a file of code at the top that no plaxit_program declares")
    return wrong, checked


def main():
    root, declarations = sys.argv[1], sys.argv[2:]
    wrong, checked = problems(root, declarations)
    for line in wrong:
        print(line)
    print(f"{checked} includes checked in {len(declarations)} declared places; "
          f"{len(wrong)} against the layout")
    return 1 if wrong else 0


if __name__ == "__main__":
    sys.exit(main())
