"""tools/check_test_names.py on a made-up --gtest_list_tests listing."""

import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
import check_test_names  # noqa: E402

LISTING = """\
Plain.
  NotParametrised
Named/FovTest.
  Stays/requested_5  # GetParam() = requested 5, fov 10
Indexed/FovTest.
  Stays/0  # GetParam() = 0.5
Dumped/FovTest.
  Stays/wide  # GetParam() = 12-byte object <00-00 A0-40 00-00 20-41 00-00 00-00>
Typed/0.  # TypeParam = int
  Works
"""


class CheckTestNamesTest(unittest.TestCase):
    def test_index_names_and_byte_dumps_are_named(self):
        self.assertEqual(check_test_names.problems_in_listing("test_x", LISTING), [
            "test_x: Indexed/FovTest.Stays/0: named by its index; give INSTANTIATE_TEST_SUITE_P a name generator",
            "test_x: Dumped/FovTest.Stays/wide: the parameter prints as bytes; give its type a PrintTo",
        ])


if __name__ == "__main__":
    unittest.main()
