#!/usr/bin/env python3
"""Checks that parametrised GoogleTest cases have readable names.

Lists the cases of every GoogleTest executable in the layer manifest (build/<preset>/tavrin_layers.json) and
reports, one line each:
- a case named by its index (Suite/Test.Case/0): the INSTANTIATE_TEST_SUITE_P has no name generator;
- a parameter printed as bytes (GetParam() = 12-byte object <...>): its type needs a PrintTo.
CTest shows these names and gtest prints these values on a failure, so both must say what the case is.

Usage: check_test_names.py MANIFEST   Exit status 1 when anything is reported.
"""

import json
import re
import subprocess
import sys

GTEST = {"GTest::gtest", "GTest::gtest_main", "GTest::gmock", "GTest::gmock_main"}
INDEX_NAME = re.compile(r"/\d+$")
BYTES = re.compile(r"GetParam\(\) = \d+-byte object <")


def problems_in_listing(binary_name, listing):
    """Problems in one executable's --gtest_list_tests output."""
    problems = []
    suite = ""
    for line in listing.splitlines():
        if not line.strip():
            continue
        if not line.startswith(" "):
            suite = line.split("#")[0].strip()
            continue
        name, _, comment = line.strip().partition("#")
        name = name.strip()
        full = f"{suite}{name}"
        if "GetParam()" not in comment:
            continue
        if INDEX_NAME.search(name):
            problems.append(f"{binary_name}: {full}: named by its index; give INSTANTIATE_TEST_SUITE_P a name "
                            "generator")
        if BYTES.search(comment):
            problems.append(f"{binary_name}: {full}: the parameter prints as bytes; give its type a PrintTo")
    return problems


def main(argv):
    if len(argv) != 1:
        print(__doc__)
        return 2
    with open(argv[0], encoding="utf-8") as f:
        targets = json.load(f)["targets"]
    problems = []
    checked = 0
    for name, t in sorted(targets.items()):
        if t["type"] != "EXECUTABLE" or not GTEST & set(t.get("packages", [])):
            continue
        listing = subprocess.run([t["binary"], "--gtest_list_tests"], capture_output=True, text=True, check=True)
        problems += problems_in_listing(name, listing.stdout)
        checked += 1
    for p in problems:
        print(p)
    print(f"{checked} test executables, {len(problems)} unreadable parametrised case name(s)")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
