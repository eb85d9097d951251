"""How tools/states/coverage.py names functions and gives the lines no sample runs their reasons."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import coverage  # noqa: E402
import report  # noqa: E402


class FunctionNames(unittest.TestCase):
    def test_gcov_names_become_keys_and_classes(self):
        cases = [
            ("CDuzi::Update(CStateMachine*)", "CDuzi::Update", "CDuzi"),
            ("CBalloon* ActorFamily::Make<CBalloon>(int)", "ActorFamily::Make<CBalloon>", "ActorFamily"),
            ("CFoo::Bar(int)::{lambda(float)#1}::operator()(float) const", "CFoo::Bar", "CFoo"),
            ("CFoo::operator()(int) const", "CFoo::operator()", "CFoo"),
            ("CFoo::operator<<(int)", "CFoo::operator<<", "CFoo"),
            ("CFoo::operator bool() const", "CFoo::operator bool", "CFoo"),
            ("(anonymous namespace)::GrovelToJump(CStateMachine*)", "GrovelToJump", ""),
            ("std::map<int, std::pair<int, int> >::at(int const&)", "std::map<int, std::pair<int, int> >::at",
             "std::map<int, std::pair<int, int> >"),
        ]
        for name, key, owner in cases:
            with self.subTest(name=name):
                self.assertEqual(coverage.function_key(name), key)
                self.assertEqual(coverage.split_key(key)[0], owner)


def source():
    """A file of two functions: the samples run Guarded's guard without taking it, and never run
    Unused; Guarded's last line runs."""
    text = [
        "void CFoo::Guarded(int x)",   # 1
        "{",                           # 2
        "\tif (x < 0)",                # 3  run, one of two branches taken
        "\t{",                         # 4
        "\t\tReport(x);",              # 5  not run
        "\t\treturn;",                 # 6  not run
        "\t}",                         # 7
        "\tUse(x);",                   # 8  run
        "}",                           # 9
        "void CFoo::Unused()",         # 10 not run
        "{",                           # 11
        "\tUse(0);",                   # 12 not run
        "}",                           # 13
    ]
    s = coverage.Source("Src/AI/CFoo.cpp")
    s.text = text
    s.functions = [(1, "CFoo::Guarded"), (10, "CFoo::Unused")]
    for number, count, branches, taken in [(1, 5, 0, 0), (3, 5, 2, 1), (5, 0, 0, 0), (6, 0, 0, 0), (8, 5, 0, 0),
                                           (10, 0, 0, 0), (12, 0, 0, 0)]:
        line = coverage.Line(number, count, branches, taken)
        line.function = s.owner(number)
        s.lines[number] = line
    return {s.path: s}


def apply(*reasons):
    given, problems = {}, []
    coverage.apply_reasons([coverage.Reason(scope, text, "why", "lines.txt:%d" % n)
                            for n, (scope, text) in enumerate(reasons, 1)], source(), given, problems)
    return {(kind, number) for _, kind, number in given}, problems


class Reasons(unittest.TestCase):
    def test_a_line_text_covers_its_untaken_branch_and_the_body_after_it(self):
        covered, problems = apply(("CFoo::Guarded", "if (x < 0)"))
        self.assertEqual(problems, [])
        self.assertEqual(covered, {("branch", 3), ("line", 5), ("line", 6)})

    def test_a_whole_scope_covers_only_where_nothing_of_it_runs(self):
        for scope in ("CFoo::Unused", "Src/AI/CFoo.cpp:CFoo::Unused", "*::Unused", "Src/AI/CFoo.cpp", "CFoo::*",
                      "Src/AI/CFoo.cpp:CFoo::Guarded"):
            with self.subTest(scope=scope):
                covered, problems = apply((scope, None))
                if scope.endswith("::Unused"):
                    self.assertEqual((covered, problems), ({("line", 10), ("line", 12)}, []))
                else:
                    self.assertEqual(len(problems), 1)
                    self.assertIn("stale: a sample runs Src/AI/CFoo.cpp:1", problems[0])

    def test_the_rest_of_a_scope_covers_what_does_not_run(self):
        covered, problems = apply(("CFoo::*", coverage.REST))
        self.assertEqual(problems, [])
        self.assertEqual(covered, {("branch", 3), ("line", 5), ("line", 6), ("line", 10), ("line", 12)})

    def test_stale_and_dangling_reasons_are_problems(self):
        cases = [
            (("CFoo::Guarded", "Use(x);"), "stale"),          # runs, no branch, a run line follows
            (("CFoo::Guarded", "Missing();"), "no line holds"),
            (("CBar::Gone", None), "no function or file"),
            (("CFoo::Guarded", "Use(0);"), "no line holds"),  # Unused's text, outside the scope
            (("Src/AI/CFoo.cpp:CFoo::Guarded", "Use(0);"), "no line holds"),
            (("Src/AI/CBar.cpp:CFoo::Unused", None), "no function or file"),
        ]
        for reason, problem in cases:
            with self.subTest(reason=reason):
                _, problems = apply(reason)
                self.assertEqual(len(problems), 1)
                self.assertIn(problem, problems[0])

    def test_the_first_reason_keeps_a_line(self):
        given, problems = {}, []
        first = coverage.Reason("CFoo::Unused", None, "first", "lines.txt:1")
        second = coverage.Reason("Src/AI/CFoo.cpp", coverage.REST, "second", "lines.txt:2")
        third = coverage.Reason("CFoo::Guarded", "if (x < 0)", "third", "lines.txt:3")
        coverage.apply_reasons([first, second, third], source(), given, problems)
        self.assertEqual(problems, [])
        self.assertIs(given[("Src/AI/CFoo.cpp", "line", 12)], first)
        self.assertIs(given[("Src/AI/CFoo.cpp", "line", 5)], second)
        self.assertIs(given[("Src/AI/CFoo.cpp", "branch", 3)], second)


class SampleTable(unittest.TestCase):
    def test_an_entry_broken_over_lines_keeps_its_level(self):
        # A sample whose entry breaks its line is played in its level like the others, not from the
        # game's start.
        text = '''const SSample kSamples[] = {
	{"TheFirstSample", "skyFall", "one.txt",
		{"level: 7 entered"}},
	{"TheSecondSampleWhoseNameIsLong", "planetEscort",
		"two.txt",
		{"level: 14 entered"}},
	{"TheThirdSample",
		"electWorks", "three.txt", {}},
};'''
        self.assertEqual(report.level_samples(text),
                         [("skyFall", "one.txt"), ("planetEscort", "two.txt"), ("electWorks", "three.txt")])


if __name__ == "__main__":
    unittest.main()
