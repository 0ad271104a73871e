"""How scripts/stress tells a start-up that the machine refuses for the settings it added from a fault, and how it
judges a run whose host allocations fail."""

import sys
from unittest import mock

import harness
from long_run import Noted

sys.path.append(str(harness.ROOT / "tests" / "stress"))
import failing_memory
import matrix

# The program's own options, the options added to them, and whether the run is skipped rather than failed.
RUNS = [
    (["-Xresettable"], ["-Xconcurrentlevel1", "-Xconcurrentbackground0"], True),
    (["-Xresettable"], ["-Xgcpolicy:optavgpause"], True),
    (["-Xconcurrentlevel1"], ["-Xcompactgc", "-Xgcpolicy:optavgpause"], True),
    (["-Xms1m", "-Xmx100m"], ["-Xpartialcompactgc"], True),
    (["-Xresettable"], ["-Xms160m", "-Xmx160m"], True),
    # The program's own options alone are refused: the program is at fault, not the settings.
    (["-Xresettable", "-Xconcurrentlevel1"], ["-Xcompactgc"], False),
    (["-Xms8m", "-Xmx4m"], ["-Xcompactgc"], False),
    # Refused for its values, not for a combination.
    (["-Xms1m"], ["-Xconcurrentlevel11"], False),
    # Started, and failed.
    (["-Xresettable"], ["-Xcompactgc"], False),
]


class Refusals(harness.VmTest):
    def test_refusals(self):
        for own, added, skipped in RUNS:
            with self.subTest(own=own, added=added):
                result = harness.run([harness.JAVA, *added, *own, "-cp", self.dir, "Missing"])
                self.assertNotEqual(result.status, 0, result)
                refused = matrix.refusal(result, added)
                if skipped:
                    self.assertTrue(refused, result)
                    self.assertIn(refused.partition(" (given")[0], result.err)
                else:
                    self.assertFalse(refused, result)


# How a run with a failing allocation ended, and whether it passes, and if so whether it is counted apart.
ENDINGS = [
    (0, "done\n", "memprobe: failing allocation 5\n", True, False),
    (1, "", "memprobe: failing allocation 5\nJVMCI123: Unable to parse 1.2 format supplied options\n", True, False),
    (harness.ABORTED, "", "memprobe: failing allocation 5\n\n*** panic: JVMLK023: Cannot allocate memory in "
     "inflMonitorInit\n", True, True),
    # Any other panic is a fault, though the machine ended by its own hand.
    (harness.ABORTED, "", "memprobe: failing allocation 5\n\n*** panic: JVMXM001: Cannot allocate memory\n", False,
     False),
    (1, "", "memprobe: failing allocation 5\n", False, False),
    (-11, "", "memprobe: failing allocation 5\nJVMCI123: ...\n", False, False),
]


class FailingMemory(harness.VmTest):
    def test_a_panic_passes_only_where_the_machine_must_make_it(self):
        for status, out, err, passes, noted in ENDINGS:
            with self.subTest(err=err):
                ending = harness.Result("java", status, out, err)
                with mock.patch.object(failing_memory, "run_failing", return_value=ending):
                    verdict = failing_memory.check(self.dir, "fail=5")
                self.assertEqual(verdict is None or isinstance(verdict, Noted), passes, verdict)
                self.assertEqual(isinstance(verdict, Noted), noted, verdict)


if __name__ == "__main__":
    harness.main()
