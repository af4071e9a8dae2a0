#!/usr/bin/env python3
"""The layers kept: every quoted include under kit/ and app/ is of the file's own folder or of
a layer its line of cmake/layers.txt allows, and the Layout section of the developers' notes
says what the table says. Each fault is printed as file:line: what is wrong; exit status 1.

Usage: check_layers.py [SOURCE_ROOT]   (the default is the tree this script is in)
"""
import os
import re
import sys

TABLE = "cmake/layers.txt"
# The Layout section lives in the developers' notes; an older tree keeps it in the README.
LAYOUT_DOCS = ("docs/HACKING.md", "README.md")
CODE_SUFFIXES = (".h", ".cpp", ".h.in")
INCLUDE = re.compile(r'^\s*#\s*include\s*["<]([^">]+)[">]')


def read_table(root, faults):
    """The table's folders in order, each with the folders it may use, expanded."""
    layers = {}
    with open(os.path.join(root, TABLE), encoding="utf-8") as table:
        for number, line in enumerate(table, 1):
            words = line.split("#", 1)[0].split()
            if not words:
                continue
            folder, uses = words[0], set()
            for word in words[1:]:
                named = {f for f in layers if f == word or f.startswith(word + "/")}
                if not named:
                    faults.append(f"{TABLE}:{number}: {folder} uses {word}, "
                                  "which no line above names")
                uses |= named
            layers[folder] = uses
    return layers


def check_folders(root, layers, faults):
    """Every folder holding code has a line, and every line a folder."""
    for top in ("kit", "app"):
        for path, _, files in os.walk(os.path.join(root, top)):
            folder = os.path.relpath(path, root)
            if folder not in layers and any(f.endswith(CODE_SUFFIXES) for f in files):
                faults.append(f"{folder}/: a folder of code with no line in {TABLE}")
    for folder in layers:
        if not os.path.isdir(os.path.join(root, folder)):
            faults.append(f"{TABLE}: {folder} is not a folder of the tree")


def check_includes(root, layers, faults):
    for folder, uses in layers.items():
        directory = os.path.join(root, folder)
        if not os.path.isdir(directory):
            continue
        for name in sorted(os.listdir(directory)):
            if not name.endswith(CODE_SUFFIXES):
                continue
            path = f"{folder}/{name}"
            with open(os.path.join(root, path), encoding="utf-8") as code:
                for number, line in enumerate(code, 1):
                    match = INCLUDE.match(line)
                    if not match:
                        continue
                    target = match.group(1)
                    if line.lstrip("# \t").startswith("include <") and \
                            not target.startswith(("kit/", "app/", "tests/")):
                        continue  # a system header
                    # A name without a folder is the file's own (or generated beside it).
                    layer = os.path.dirname(target) or folder
                    if layer == folder or layer in uses:
                        continue
                    allowed = "only " + ", ".join(sorted(uses)) if uses else "no other layer"
                    faults.append(f"{path}:{number}: includes {target}, but {folder} may use "
                                  f"{allowed} ({TABLE})")


def layout_uses(phrase, folder, listed, layers):
    """The folders a Layout line's "Uses ..." phrase names, or a word it does not know."""
    uses, unknown = set(), []
    phrase = phrase.rstrip(" .;:")
    for word in re.split(r",\s*|\s+and\s+", phrase):
        word = word.strip()
        if word in ("nothing", "nothing of app", ""):
            continue
        if word == "every layer above":
            uses |= set(listed)
            continue
        if re.fullmatch(r"its (\w+ )?sub-layers", word):
            uses |= {f for f in layers if os.path.dirname(f) == folder}
            continue
        # A short name is looked for beside the folder, then further up: "caps" from
        # kit/terminal/output is kit/terminal/caps, "text" is kit/text.
        found = None
        base = folder
        while base and not found:
            base = os.path.dirname(base)
            candidate = f"{base}/{word}" if base else word
            named = {f for f in layers if f == candidate or f.startswith(candidate + "/")}
            named.discard(folder)
            if named:
                found = named
        if found:
            uses |= found
        else:
            unknown.append(word)
    return uses, unknown


def check_layout(root, layers, faults):
    for doc in LAYOUT_DOCS:
        path = os.path.join(root, doc)
        if os.path.exists(path):
            with open(path, encoding="utf-8") as text:
                lines = text.read().split("\n")
            if "## Layout" in lines:
                break
    else:
        faults.append(f"no Layout section in {' or '.join(LAYOUT_DOCS)}")
        return
    start = lines.index("## Layout")
    bullet = re.compile(r"^\s*- `((?:kit|app)/[^`]+)/`.*?\bUses (.*)$")
    listed = []
    for number, line in enumerate(lines[start + 1:], start + 2):
        if line.startswith("## "):
            break
        match = bullet.match(line)
        if not match:
            continue
        folder, phrase = match.groups()
        where = f"{doc}:{number}"
        if folder not in layers:
            faults.append(f"{where}: {folder} has no line in {TABLE}")
            continue
        uses, unknown = layout_uses(phrase, folder, listed, layers)
        for word in unknown:
            faults.append(f"{where}: {folder} uses \"{word}\", which names no layer")
        if not unknown and uses != layers[folder]:
            said = ", ".join(sorted(uses)) or "nothing"
            table = ", ".join(sorted(layers[folder])) or "nothing"
            faults.append(f"{where}: {folder} uses {said} here, but {table} in {TABLE}")
        listed.append(folder)
    for folder in layers:
        if folder not in listed:
            faults.append(f"{doc}: the Layout section has no line for {folder}/ ({TABLE})")


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else \
        os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    faults = []
    layers = read_table(root, faults)
    check_folders(root, layers, faults)
    check_includes(root, layers, faults)
    check_layout(root, layers, faults)
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} fault(s) in the layers")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
