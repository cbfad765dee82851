#!/usr/bin/env python3
"""Checks that every include and every link in src/ points down the layers, that Qt stays inside
the toolkit, and that inside the toolkit's Qt binding (src/toolkit/qt/) every include points down
its rooms. Prints each breach and exits 1 if there is any.

    text <- model <- ui;  presets <- model;  toolkit <- ui;  text, model, presets <- cli

A layer reaches its own folder and the layers below it. The rooms of toolkit/qt/, each reaching
itself, Qt, the contract's headers (toolkit/*.h) and the rooms below it:

    line_editor (not even the contract);  core;  hooks, screen_pick <- core;
    controls <- core, hooks, line_editor;  accessible <- core, controls, line_editor;
    lifecycle.cpp and testing.cpp <- every room

Nothing outside toolkit/qt/ includes any of it, except that tests and benchmarks include the
tests' reach into the widgets, toolkit/qt/testing.h. No two headers in src/ share a file name, so
that a name alone tells which one an include or a reader means.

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
QT = "toolkit/qt/"
ROOMS_BELOW = {
    "line_editor": set(),
    "core": set(),
    "hooks": {"core"},
    "screen_pick": {"core"},
    "controls": {"core", "hooks", "line_editor"},
    "accessible": {"core", "controls", "line_editor"},
}
# The files of toolkit/qt/ itself, above the rooms.
TOP_FILES = {
    "lifecycle.cpp": set(ROOMS_BELOW),
    "testing.cpp": set(ROOMS_BELOW) | {"testing.h"},
    "testing.h": set(),
}
# Rooms that may not include the contract's headers either.
QT_ONLY = {"line_editor"}
TESTS_REACH = QT + "testing.h"
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.MULTILINE)
LINK = re.compile(r"target_link_libraries\(\s*(\S+)([^)]*)\)", re.DOTALL)
QT_HEADER = re.compile(r"^(Q[A-Z]\w*|Qt\w*/|q\w+\.h$)")


def reachable(layer):
    return BELOW[layer] | {layer}


def includes(path):
    return INCLUDE.findall(path.read_text(errors="replace"))


def sources(folder):
    return [path for path in sorted(folder.glob("**/*"))
            if path.suffix in (".h", ".cpp") and path.is_file()]


def room_of(root, path):
    """The room of a file of toolkit/qt/ (None above the rooms) and the rooms and files it may
    include; or a breach when it stands in no room."""
    inside = path.relative_to(root / "src" / "toolkit" / "qt").parts
    if len(inside) == 1:
        if inside[0] not in TOP_FILES:
            return f"{inside[0]} is in no room of {QT}"
        return None, TOP_FILES[inside[0]]
    if inside[0] not in ROOMS_BELOW:
        return f"{QT}{inside[0]}/ is no known room"
    return inside[0], ROOMS_BELOW[inside[0]] | {inside[0]}


def room_breach(path, room, reach, name):
    """Why an include of `name` from `path`, a file of `room`, breaks the rooms; None if it
    does not."""
    if not name.startswith(QT):
        if room in QT_ONLY and name.startswith("toolkit/"):
            return f"{QT}{room}/ uses Qt alone, nothing of the toolkit"
        return None
    target = name[len(QT):].split("/")
    if target[0] not in reach or (len(target) == 1) != (target[0] in TOP_FILES):
        where = f"{QT}{room}/" if room else f"{QT}{path.name}"
        return f"{where} may not reach {QT}{'/'.join(target[:-1]) or target[0]}"
    return None


def include_breaches(root):
    for path in sources(root / "src"):
        layer = path.relative_to(root / "src").parts[0]
        if layer not in BELOW:
            yield f"{path}: folder {layer!r} is no known layer"
            continue
        in_qt = path.is_relative_to(root / "src" / "toolkit" / "qt")
        if in_qt:
            room = room_of(root, path)
            if isinstance(room, str):
                yield f"{path.relative_to(root)}: {room}"
                continue
        for bracket, name in includes(path):
            closing = ">" if bracket == "<" else '"'
            where = f"{path.relative_to(root)}: #include {bracket}{name}{closing}"
            if bracket == "<":
                if QT_HEADER.match(name) and layer != "toolkit":
                    yield f"{where}: Qt outside the toolkit"
                elif name.split("/")[0] in BELOW:
                    yield f"{where}: the program's own headers are included in quotes"
                continue
            target = name.split("/")[0] if "/" in name else None
            if target is None:
                yield f"{where}: name the layer (\"{layer}/{name}\")"
            elif target not in reachable(layer):
                yield f"{where}: {layer} may not reach {target}"
            elif in_qt:
                breach = room_breach(path, *room, name)
                if breach:
                    yield f"{where}: {breach}"
            elif name.startswith(QT):
                yield f"{where}: the toolkit's Qt side is its own"
    for folder in ("tests", "bench"):
        for path in sources(root / folder):
            for bracket, name in includes(path):
                if name.startswith(QT) and name != TESTS_REACH:
                    closing = ">" if bracket == "<" else '"'
                    yield (f"{path.relative_to(root)}: #include {bracket}{name}{closing}: "
                           f"tests reach the toolkit's Qt side through {TESTS_REACH} alone")


def link_breaches(root):
    for path in sorted(root.glob("src/*/CMakeLists.txt")):
        layer = path.parent.name
        for target, arguments in LINK.findall(path.read_text()):
            for library in re.findall(r"kivo::(\w+)", arguments):
                if library not in reachable(layer) and not (layer == "ui" and library == "ui"):
                    yield f"{path.relative_to(root)}: {target} links kivo::{library}"


def header_name_clashes(root):
    headers = {}
    for path in sorted((root / "src").glob("**/*.h")):
        headers.setdefault(path.name, []).append(str(path.relative_to(root)))
    for name, paths in headers.items():
        if len(paths) > 1:
            yield f"{name}: one name for {len(paths)} headers: {', '.join(paths)}"


def main(argv):
    root = pathlib.Path(argv[1] if len(argv) > 1 else pathlib.Path(__file__).parent.parent)
    if not (root / "src").is_dir():
        print(f"{root}: no src/ to check", file=sys.stderr)
        return 2
    breaches = (list(include_breaches(root)) + list(link_breaches(root)) +
                list(header_name_clashes(root)))
    for breach in breaches:
        print(breach)
    if breaches:
        return 1
    print("every include and link in src/ points down the layers and the toolkit's rooms, "
          "and every header's name is its own")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
