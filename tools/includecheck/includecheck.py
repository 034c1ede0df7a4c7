#!/usr/bin/env python3
"""Fails when a file under src/ includes a layer or folder above its own.

Usage: includecheck.py [SRC_DIR [README]]
  (default: the src/ folder next to tools/; README: the README.md beside SRC_DIR)

Layers, bottom first: platform < framework < services < view < resources <
net < restaurant < driver; inside restaurant: core < economy < world < progress <
screens < flow. Each upward include is printed as "FILE:LINE: ..." and the exit code is 1.
A folder of src/ or of src/restaurant/ that is in neither order is reported too, so a new
folder gets its place before it gets includes. The README's Layout table must list the
folders of src/ in this order, each layer and restaurant folder once.
"""
import os
import re
import sys

LAYERS = ["platform", "framework", "services", "view", "resources", "net", "restaurant", "driver"]
RESTAURANT = ["core", "economy", "world", "progress", "screens", "flow"]
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".inc")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
# A row of the README's Layout table that names a folder of src/.
README_ROW = re.compile(r"^\|\s*`src/([^`]+?)/?`\s*\|")


def rank(rel):
    """(layer index, restaurant folder index) of a path relative to src/, or None when the
    path lies in no known layer; the folder index is None outside restaurant/."""
    parts = rel.split("/")
    # The longest layer prefix wins (a layer may be a sub-folder of another).
    for i in sorted(range(len(LAYERS)), key=lambda i: -LAYERS[i].count("/")):
        layer = LAYERS[i].split("/")
        if parts[: len(layer)] == layer and len(parts) > len(layer):
            if LAYERS[i] != "restaurant":
                return (i, None)
            folder = parts[len(layer)]
            if len(parts) > len(layer) + 1 and folder in RESTAURANT:
                return (i, RESTAURANT.index(folder))
            return None
    return None


def name(r):
    layer = LAYERS[r[0]]
    return layer if r[1] is None else layer + "/" + RESTAURANT[r[1]]


def resolve(src, including_dir, target):
    """The included file relative to src/: next to the including file first, else from src/."""
    local = os.path.normpath(os.path.join(including_dir, target))
    if os.path.isfile(os.path.join(src, local)) and not local.startswith(".."):
        return local.replace(os.sep, "/")
    return os.path.normpath(target).replace(os.sep, "/")


def check(src):
    faults = []
    for root, dirs, files in os.walk(src):
        dirs.sort()
        for f in sorted(files):
            if not f.endswith(SOURCE_SUFFIXES):
                continue
            rel = os.path.relpath(os.path.join(root, f), src).replace(os.sep, "/")
            own = rank(rel)
            if own is None:
                faults.append(f"{rel}:1: the folder of this file has no place in the layer order")
                continue
            with open(os.path.join(src, rel), encoding="utf-8", errors="replace") as text:
                for number, line in enumerate(text, 1):
                    m = INCLUDE.match(line)
                    if not m:
                        continue
                    target = resolve(src, os.path.dirname(rel), m.group(1))
                    other = rank(target)
                    if other is None:
                        continue  # a file outside the layers: a generated header, a tool's own
                    upward = other[0] > own[0] or (
                        other[0] == own[0] and own[1] is not None and other[1] > own[1])
                    if upward:
                        faults.append(f'{rel}:{number}: "{m.group(1)}" points up, from {name(own)} '
                                      f"to {name(other)}")
    return faults


def check_readme(readme):
    """Faults of the README's Layout table against the order: each folder of src/ that it
    lists in its place, every layer and restaurant folder listed."""
    name_of = os.path.basename(readme)
    faults = []
    listed = []  # (line, folder, place)
    with open(readme, encoding="utf-8", errors="replace") as text:
        for number, line in enumerate(text, 1):
            m = README_ROW.match(line)
            if not m:
                continue
            folder = m.group(1)
            # The restaurant as a whole comes before its first folder.
            place = (LAYERS.index(folder), -1) if folder == "restaurant" else rank(folder + "/-")
            if place is None:
                faults.append(f"{name_of}:{number}: src/{folder}/ has no place in the layer order")
                continue
            if any(f == folder for _, f, _ in listed):
                faults.append(f"{name_of}:{number}: src/{folder}/ is listed twice")
                continue
            if listed and place < listed[-1][2]:
                faults.append(f"{name_of}:{number}: src/{folder}/ is listed after src/{listed[-1][1]}/, "
                              f"which lies above it")
            listed.append((number, folder, place))
    places = {p for _, _, p in listed}
    wanted = [(i, None) for i, layer in enumerate(LAYERS) if layer != "restaurant"]
    wanted += [(LAYERS.index("restaurant"), j) for j in range(len(RESTAURANT))]
    for place in sorted(wanted):
        if place not in places:
            faults.append(f"{name_of}:1: the layer list lacks src/{name(place)}/")
    return faults


def main():
    src = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "src")
    if not os.path.isdir(src):
        print(f"includecheck: no folder {src}", file=sys.stderr)
        return 2
    readme = sys.argv[2] if len(sys.argv) > 2 else os.path.join(src, "..", "README.md")
    faults = check(src)
    if os.path.isfile(readme):
        faults += check_readme(readme)
    for fault in faults:
        print(fault)
    if faults:
        print(f"includecheck: {len(faults)} fault(s)")
        return 1
    print("includes ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
