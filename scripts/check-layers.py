#!/usr/bin/env python3
"""Fails when a file under src/ includes a header of a folder above its own layer.

The layer order is the folder list of the root CMakeLists.txt (ZK_FOLDERS): a folder may
include its own headers and those of folders listed before it. The window part of the
desktop services is the one exception to the order: only the windows and the program use it.
"""
import pathlib
import re
import sys

root = pathlib.Path(__file__).resolve().parent.parent
cmake = (root / "CMakeLists.txt").read_text(encoding="utf-8")
folders = re.search(r"set\(ZK_FOLDERS\s+(.*?)\)", cmake, re.S).group(1).split()
rank = {folder: i for i, folder in enumerate(folders)}
windows_only = {"platform/desktop/windows": {"platform/desktop/windows", "ui", "app"}}


def folder_of(path: str):
    """The longest listed folder that holds the path (a header path or a file under src/)."""
    best = None
    for folder in folders:
        if path == folder or path.startswith(folder + "/"):
            if best is None or len(folder) > len(best):
                best = folder
    return best


include = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
faults = []
for file in sorted((root / "src").rglob("*")):
    if file.suffix not in (".h", ".cpp"):
        continue
    rel = file.relative_to(root / "src").as_posix()
    own = folder_of(rel)
    if own is None:
        faults.append(f"src/{rel}: not in a listed folder")
        continue
    for header in include.findall(file.read_text(encoding="utf-8")):
        used = folder_of(header)
        if used is None:
            continue  # a header beside the file or outside src/
        allowed = windows_only.get(used)
        if allowed is not None and own not in allowed:
            faults.append(f"src/{rel}: includes {header}, which only the windows and the program may use")
        elif rank[used] > rank[own]:
            faults.append(f"src/{rel}: includes {header} from {used}, a layer above {own}")

for fault in faults:
    print(fault)
sys.exit(1 if faults else 0)
