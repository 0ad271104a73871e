"""How scripts/stress tells a start-up that the machine refuses for the settings it added from a fault."""

import sys

import harness

sys.path.append(str(harness.ROOT / "tests" / "stress"))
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


if __name__ == "__main__":
    harness.main()
