"""The archive reader under libFuzzer."""

import libfuzzer


def cases(fuzz):
    return libfuzzer.archive_cases(fuzz.dir, [f"-max_total_time={max(1, round(fuzz.seconds))}"] * fuzz.jobs)
