#!/usr/bin/env python3
"""Checks that every include and every link in src/ points down the layers, and that Qt stays
inside the toolkit. Prints each breach and exits 1 if there is any.

    text <- model <- ui;  presets <- model;  toolkit <- ui;  text, model, presets <- cli

A layer reaches its own folder and the layers below it. The toolkit's Qt binding (toolkit/qt/)
and the tests' reach into it (toolkit/testing.h) are for the toolkit alone.

Usage: python3 tools/check_layers.py [ROOT]
"""

import pathlib
import re
import sys

BELOW = {
    "text": set(),
    "presets": set(),
    "model": {"text", "presets"},
    "toolkit": set(),
    "ui": {"text", "model", "presets", "toolkit"},
    "cli": {"text", "model", "presets"},
}
TOOLKIT_PRIVATE = ("toolkit/qt/", "toolkit/testing.h")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.MULTILINE)
LINK = re.compile(r"target_link_libraries\(\s*(\S+)([^)]*)\)", re.DOTALL)
QT_HEADER = re.compile(r"^(Q[A-Z]\w*|Qt\w*/|q\w+\.h$)")


def reachable(layer):
    return BELOW[layer] | {layer}


def include_breaches(root):
    for path in sorted(root.glob("src/*/**/*")):
        if path.suffix not in (".h", ".cpp") or not path.is_file():
            continue
        layer = path.relative_to(root / "src").parts[0]
        if layer not in BELOW:
            yield f"{path}: folder {layer!r} is no known layer"
            continue
        for bracket, name in INCLUDE.findall(path.read_text(errors="replace")):
            closing = ">" if bracket == "<" else '"'
            where = f"{path.relative_to(root)}: #include {bracket}{name}{closing}"
            if bracket == "<":
                if QT_HEADER.match(name) and layer != "toolkit":
                    yield f"{where}: Qt outside the toolkit"
                continue
            target = name.split("/")[0] if "/" in name else None
            if target is None:
                yield f"{where}: name the layer (\"{layer}/{name}\")"
            elif target not in reachable(layer):
                yield f"{where}: {layer} may not reach {target}"
            elif name.startswith(TOOLKIT_PRIVATE) and layer != "toolkit":
                yield f"{where}: the toolkit's Qt side is its own"


def link_breaches(root):
    for path in sorted(root.glob("src/*/CMakeLists.txt")):
        layer = path.parent.name
        for target, arguments in LINK.findall(path.read_text()):
            for library in re.findall(r"kivo::(\w+)", arguments):
                if library not in reachable(layer) and not (layer == "ui" and library == "ui"):
                    yield f"{path.relative_to(root)}: {target} links kivo::{library}"


def main(argv):
    root = pathlib.Path(argv[1] if len(argv) > 1 else pathlib.Path(__file__).parent.parent)
    breaches = list(include_breaches(root)) + list(link_breaches(root))
    for breach in breaches:
        print(breach)
    if breaches:
        return 1
    print("every include and link in src/ points down the layers")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
