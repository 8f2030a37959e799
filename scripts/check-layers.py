#!/usr/bin/env python3
"""Fails when a file of a layer includes a header its build target does not link.

What a layer may include is read from the build itself (CMake's file API): a source file, and a
header of the same folder, may include headers of the folders whose targets its own target links,
directly or through others. A header that no target of the build links (search/ from the
platform layer, which is built without it on Windows) fails, and so does an include written with
"../", which the build's include path never needs and which would hide where a header lives.
Tests and benchmarks stand above every layer and are not checked.

    check-layers.py BUILD [BUILD ...]   each a configured build folder (Linux, Windows, ...)
"""

import json
import os
import re
import subprocess
import sys

LAYERS = ("base", "language", "app", "search", "platform/os", "platform/qt", "platform/win",
          "entry")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)


def layer_of(path):
    for layer in LAYERS:
        if path.startswith(layer + "/"):
            return layer
    return None


def codemodel(build):
    """The build's targets: name -> (the layer folders of its sources, the targets it links)."""
    query = os.path.join(build, ".cmake", "api", "v1", "query", "codemodel-v2")
    reply = os.path.join(build, ".cmake", "api", "v1", "reply")
    if not os.path.isdir(reply) or not os.path.exists(query):
        os.makedirs(os.path.dirname(query), exist_ok=True)
        open(query, "a").close()
        subprocess.run(["cmake", build], check=True, stdout=subprocess.DEVNULL)
    index = sorted(f for f in os.listdir(reply) if f.startswith("index-"))[-1]
    with open(os.path.join(reply, index)) as f:
        model_file = next(o["jsonFile"] for o in json.load(f)["objects"] if o["kind"] == "codemodel")
    with open(os.path.join(reply, model_file)) as f:
        model = json.load(f)
    source_dir = os.path.realpath(model["paths"]["source"])
    targets = {}
    for entry in model["configurations"][0]["targets"]:
        with open(os.path.join(reply, entry["jsonFile"])) as f:
            target = json.load(f)
        sources = []
        for source in target.get("sources", []):
            path = source["path"]
            if os.path.isabs(path):
                path = os.path.relpath(os.path.realpath(path), source_dir)
            sources.append(path.replace(os.sep, "/"))
        links = [d["id"] for d in target.get("dependencies", [])]
        targets[target["id"]] = (target["name"], sources, links)
    return source_dir, targets


def check(build):
    source_dir, targets = codemodel(build)

    def closure(target_id, seen):
        if target_id in seen:
            return
        seen.add(target_id)
        for linked in targets[target_id][2]:
            closure(linked, seen)

    # The folders a file of each layer folder may include, from every target with sources there.
    allowed = {}
    files = set()
    for target_id, (_, sources, _) in targets.items():
        own = {layer_of(s) for s in sources} - {None}
        if not own:
            continue
        reach = set()
        closure(target_id, reach)
        folders = set()
        for linked in reach:
            folders |= {layer_of(s) for s in targets[linked][1]} - {None}
        for layer in own:
            allowed.setdefault(layer, set()).update(folders)
        files |= {s for s in sources if layer_of(s)}
    # Headers are not all listed as sources: every header of a built layer folder is checked.
    for layer in allowed:
        for root, _, names in os.walk(os.path.join(source_dir, layer)):
            for name in names:
                if name.endswith(".h"):
                    path = os.path.relpath(os.path.join(root, name), source_dir)
                    if layer_of(path) == layer:
                        files.add(path.replace(os.sep, "/"))

    faults = []
    for path in sorted(files):
        own = layer_of(path)
        with open(os.path.join(source_dir, path), encoding="utf-8", errors="replace") as f:
            text = f.read()
        for header in INCLUDE.findall(text):
            if ".." in header.split("/"):
                faults.append(f"{path} includes {header}: write includes from the top of the tree")
                continue
            target = layer_of(header)
            if target and target not in allowed.get(own, set()):
                faults.append(f"{path} includes {header}, of {target}, which {own} does not link")
    return faults


def main():
    builds = sys.argv[1:]
    if not builds:
        print(__doc__.strip().splitlines()[-1].strip(), file=sys.stderr)
        return 2
    faults = []
    for build in builds:
        faults += [f"{build}: {fault}" for fault in check(build)]
    if faults:
        print("layer check: includes of headers the build does not link:", file=sys.stderr)
        for fault in faults:
            print("  " + fault, file=sys.stderr)
        return 1
    print("layer check: every include is of the file's own layer or one its target links "
          f"({', '.join(builds)})")
    return 0


if __name__ == "__main__":
    sys.exit(main())
