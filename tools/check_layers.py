#!/usr/bin/env python3
"""Checks the layering: the graph of the project's CMake targets and every quoted include against it.

Reads the manifest the configure step writes (build/<preset>/tavrin_layers.json, see tavrin_finalize in
cmake/Tavrin.cmake), so targets, folders and DEPS come from the CMakeLists themselves and a new folder is covered
as soon as it has one. Reports, each on one line naming the place:

- a link that points the wrong way: engine -> engine only; framework -> framework, engine; game -> game,
  framework, engine; app -> any library. Test-side targets (tests/<layer>/...) follow the layer they test (other
  test folders count as engine), bench/ and fuzz/ are like app; no library links a test-side target;
- a cycle among the targets (inside a layer the build does not refuse one between static libraries);
- a C++ file that no target builds (outside the optional bench/ and fuzz/, which are only noted);
- an include not written from the repository root, or naming no file of the repository;
- an include of a header that no target the including file is built in can see: the file's own target or one of
  the targets it links, directly or through their DEPS. For a .cpp this must hold in every target that compiles
  it; for a header in at least one target that owns it.

Usage: check_layers.py MANIFEST [--roots engine framework ...]   Exit status 1 when anything is reported.
"""

import argparse
import json
import os
import re
import sys

ROOTS = ["engine", "framework", "game", "app", "tests", "bench", "fuzz"]
OPTIONAL_ROOTS = {"bench", "fuzz"}  # switched off in some builds (TAVRIN_BENCH, TAVRIN_FUZZ)
LAYER_RANK = {"engine": 0, "framework": 1, "game": 2, "app": 3}
CPP_EXTS = (".h", ".hpp", ".inl", ".cpp", ".cc", ".cxx")
SOURCE_EXTS = (".cpp", ".cc", ".cxx")
INCLUDE_RE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def side_and_rank(folder):
    """("lib" | "test", rank) of a target defined in `folder` (relative to the repository root)."""
    parts = folder.split("/") if folder else [""]
    top = parts[0]
    if top in LAYER_RANK:
        return "lib", LAYER_RANK[top]
    if top == "tests":
        sub = parts[1] if len(parts) > 1 else ""
        return "test", LAYER_RANK.get(sub, 0)
    # bench/, fuzz/ and anything else outside the layers sits on top, like the app.
    return "test", LAYER_RANK["app"]


def layer_name(rank):
    return {v: k for k, v in LAYER_RANK.items()}[rank]


def check_graph(targets):
    problems = []
    for name, t in sorted(targets.items()):
        side, rank = side_and_rank(t["dir"])
        where = f"{t['dir'] or '.'}/CMakeLists.txt"
        for dep in t["links"]:
            if dep not in targets:
                continue
            dside, drank = side_and_rank(targets[dep]["dir"])
            if side == "lib" and dside == "test":
                problems.append(f"{where}: {name} links {dep}: a library must not depend on test-side code")
            elif drank > rank:
                problems.append(f"{where}: {name} links {dep}: {layer_name(rank)} must not depend on "
                                f"{layer_name(drank)}")

    # Cycles: iterative DFS with colours, reporting each cycle once by its path.
    colour = {n: 0 for n in targets}
    reported = set()
    for start in sorted(targets):
        if colour[start]:
            continue
        stack = [(start, iter(sorted(d for d in targets[start]["links"] if d in targets)))]
        path = [start]
        colour[start] = 1
        while stack:
            node, deps = stack[-1]
            nxt = next(deps, None)
            if nxt is None:
                colour[node] = 2
                stack.pop()
                path.pop()
                continue
            if colour[nxt] == 1:
                cycle = path[path.index(nxt):] + [nxt]
                key = frozenset(cycle)
                if key not in reported:
                    reported.add(key)
                    where = f"{targets[nxt]['dir'] or '.'}/CMakeLists.txt"
                    problems.append(f"{where}: dependency cycle: {' -> '.join(cycle)}")
            elif colour[nxt] == 0:
                colour[nxt] = 1
                path.append(nxt)
                stack.append((nxt, iter(sorted(d for d in targets[nxt]["links"] if d in targets))))
    return problems


def reachable(targets):
    """For each target, itself and every target it links, directly or through their links."""
    reach = {}
    for name in targets:
        seen = {name}
        todo = [name]
        while todo:
            for dep in targets[todo.pop()]["links"]:
                if dep in targets and dep not in seen:
                    seen.add(dep)
                    todo.append(dep)
        reach[name] = seen
    return reach


def check_includes(root, targets, roots):
    problems = []
    reach = reachable(targets)
    compiled_by = {}  # source -> targets compiling it
    owned_by = {}  # header -> targets whose include root holds it
    for name, t in targets.items():
        for s in t["sources"]:
            compiled_by.setdefault(s, set()).add(name)
        for h in t["headers"]:
            owned_by.setdefault(h, set()).add(name)

    def sees(target, header):
        return bool(owned_by.get(header, set()) & reach[target])

    unbuilt = []
    for top in roots:
        base = os.path.join(root, top)
        for dirpath, dirnames, filenames in os.walk(base):
            dirnames.sort()
            for fn in sorted(filenames):
                if not fn.endswith(CPP_EXTS):
                    continue
                rel = os.path.relpath(os.path.join(dirpath, fn), root).replace(os.sep, "/")
                is_source = fn.endswith(SOURCE_EXTS)
                users = compiled_by.get(rel, set()) if is_source else owned_by.get(rel, set())
                if not users:
                    if top in OPTIONAL_ROOTS:
                        unbuilt.append(rel)
                    else:
                        problems.append(f"{rel}: built by no target; does its folder lack a CMakeLists.txt?")
                    continue
                with open(os.path.join(root, rel), encoding="utf-8", errors="replace") as f:
                    lines = f.read().splitlines()
                for number, line in enumerate(lines, 1):
                    m = INCLUDE_RE.match(line)
                    if not m:
                        continue
                    inc = m.group(1)
                    at = f"{rel}:{number}: #include \"{inc}\""
                    if inc.split("/")[0] not in ROOTS or ".." in inc.split("/"):
                        problems.append(f"{at}: write includes from the repository root (\"engine/core/World.h\")")
                        continue
                    if not os.path.isfile(os.path.join(root, inc)):
                        problems.append(f"{at}: no such file in the repository")
                        continue
                    owners = owned_by.get(inc)
                    if not owners:
                        problems.append(f"{at}: the header belongs to no target of this build")
                        continue
                    if is_source:
                        blind = sorted(u for u in users if not sees(u, inc))
                    else:
                        blind = [] if any(sees(u, inc) for u in users) else sorted(users)
                    if blind:
                        problems.append(f"{at}: {', '.join(blind)} does not depend on {', '.join(sorted(owners))}")
    return problems, unbuilt


def engine_order(targets):
    """The engine folders in an order where each comes after everything it links (ties by name)."""
    engine = {n for n, t in targets.items() if t["dir"].startswith("engine/")}
    order, done = [], set()
    while len(done) < len(engine):
        ready = sorted(n for n in engine - done if all(d in done for d in targets[n]["links"] if d in engine))
        if not ready:
            break  # a cycle, reported by check_graph
        order += ready
        done.update(ready)
    return [targets[n]["dir"].split("/", 1)[1] for n in order]


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("manifest")
    parser.add_argument("--roots", nargs="*", default=ROOTS, help="top folders whose files are checked")
    args = parser.parse_args(argv)

    with open(args.manifest, encoding="utf-8") as f:
        manifest = json.load(f)
    root, targets = manifest["root"], manifest["targets"]

    problems = check_graph(targets)
    include_problems, unbuilt = check_includes(root, targets, args.roots)
    problems += include_problems

    print("engine order: " + " ".join(engine_order(targets)))
    if unbuilt:
        # Optional parts (bench/, fuzz/) not configured in this build; their includes are not checked here.
        print(f"not built in this configuration, not checked: {len(unbuilt)} files under "
              + ", ".join(sorted({u.split('/')[0] for u in unbuilt})))
    for p in problems:
        print(p)
    print(f"{len(problems)} layering problem(s)")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
