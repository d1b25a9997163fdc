"""tools/check_layers.py on small made-up trees: each fault is found and named by file and line."""

import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
import check_layers  # noqa: E402


def lib(folder, sources=(), headers=(), links=()):
    return {"type": "STATIC_LIBRARY", "dir": folder, "sources": list(sources), "headers": list(headers),
            "links": list(links)}


class CheckLayersTest(unittest.TestCase):
    def run_check(self, targets, files):
        """Problems reported for `targets` over a repository holding `files` (path -> text)."""
        with tempfile.TemporaryDirectory() as root:
            for path, text in files.items():
                os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
                with open(os.path.join(root, path), "w", encoding="utf-8") as f:
                    f.write(text)
            problems = check_layers.check_graph(targets)
            problems += check_layers.check_includes(root, targets, check_layers.ROOTS)[0]
            return problems

    def base(self):
        targets = {
            "engine_math": lib("engine/math", headers=["engine/math/V.h"]),
            "engine_core": lib("engine/core", ["engine/core/W.cpp"], ["engine/core/W.h"], ["engine_math"]),
            "engine_ui": lib("engine/ui", ["engine/ui/B.cpp"], ["engine/ui/B.h"], ["engine_core"]),
            "tavrin_core": lib("framework/core", ["framework/core/A.cpp"], ["framework/core/A.h"],
                               ["engine_core"]),
        }
        files = {
            "engine/math/V.h": "#pragma once\n",
            "engine/core/W.h": '#pragma once\n#include "engine/math/V.h"\n',
            "engine/core/W.cpp": '#include "engine/core/W.h"\n',
            "engine/ui/B.h": "#pragma once\n",
            "engine/ui/B.cpp": '#include "engine/ui/B.h"\n#include <vector>\n',
            # Through engine_core's DEPS: allowed.
            "framework/core/A.h": '#pragma once\n#include "engine/math/V.h"\n',
            "framework/core/A.cpp": '#include "framework/core/A.h"\n',
        }
        return targets, files

    def test_a_clean_tree_passes(self):
        self.assertEqual(self.run_check(*self.base()), [])

    def test_each_fault_is_named(self):
        cases = [
            ("sideways include the build does not declare",
             {"engine/core/W.cpp": '#include "engine/core/W.h"\n\n#include "engine/ui/B.h"\n'}, {},
             'engine/core/W.cpp:3: #include "engine/ui/B.h": engine_core does not depend on engine_ui'),
            ("upward include from a header",
             {"engine/ui/B.h": '#pragma once\n#include "framework/core/A.h"\n'}, {},
             'engine/ui/B.h:2: #include "framework/core/A.h": engine_ui does not depend on tavrin_core'),
            ("include not written from the root",
             {"engine/ui/B.cpp": '#include "B.h"\n'}, {},
             'engine/ui/B.cpp:1: #include "B.h": write includes from the repository root'),
            ("include of a missing file",
             {"engine/ui/B.cpp": '#include "engine/ui/Gone.h"\n'}, {},
             'engine/ui/B.cpp:1: #include "engine/ui/Gone.h": no such file in the repository'),
            ("a folder no CMakeLists builds", {"engine/nav/Mesh.cpp": '#include "engine/core/W.h"\n'}, {},
             "engine/nav/Mesh.cpp: built by no target"),
            ("a link that points the wrong way", {}, {"engine_ui": ["engine_core", "tavrin_core"]},
             "engine/ui/CMakeLists.txt: engine_ui links tavrin_core: engine must not depend on framework"),
            ("a cycle inside the engine", {}, {"engine_math": ["engine_ui"]},
             "dependency cycle: engine_core -> engine_math -> engine_ui -> engine_core"),
        ]
        for label, file_changes, link_changes, expected in cases:
            with self.subTest(label):
                targets, files = self.base()
                files.update(file_changes)
                for name, links in link_changes.items():
                    targets[name]["links"] = links
                problems = self.run_check(targets, files)
                self.assertTrue(any(expected in p for p in problems), f"{expected!r} not in {problems}")

    def test_a_source_compiled_by_two_targets_must_build_in_both(self):
        targets, files = self.base()
        targets["engine_ui"]["sources"].append("engine/core/W.cpp")
        targets["engine_ui"]["links"] = []
        problems = self.run_check(targets, files)
        self.assertIn('engine/core/W.cpp:1: #include "engine/core/W.h": engine_ui does not depend on engine_core',
                      problems)


if __name__ == "__main__":
    unittest.main()
