"""The panics that the machine must make when a host allocation fails: each stands where no caller could be told of
the failure, so the machine ends. Any other panic of a failed allocation is a fault."""

import re

# Message number, or text where it has none, and what could not be allocated.
REQUIRED = {
    "JVMLK020": "the index table of the monitor pool, before any thread can wait",
    "JVMLK021": "a block of pooled monitors",
    "JVMLK023": "the host monitor of a pooled monitor",
    "JVMST027": "room in the system heap",
    "JVMST084": "the collector's table of stack ranges",
    "JVMST013": "the monitors of the collector's helpers",
    "JVMST042": "the parallel mark stack",
    "JVMST047": "the statistics of the parallel sweep",
    "JVMST055": "the sections of the parallel sweep",
    "JVMST057": "the record or the monitor of a collector's helper",
    "JVMST058": "the thread of a collector's helper",
    "JVMST065": "the break tables of incremental compaction",
    "JVMDG266": "the record of a dump routine",
    "JVMDG100": "the event log's line separator",
    "JVMDG101": "the event log's line separator",
    "JVMDG102": "the event log's file name",
    "JVMDG109": "the event log's monitor",
    "JVMCI034": "a thread that creation starts",
}

PANIC = re.compile(r"\*\*\* panic: (.*)")


def panic_of(err):
    """The text of the panic that standard error reports, or None."""
    found = PANIC.search(err)
    return found and found[1]


def required(panic):
    """The entry of REQUIRED that a panic's text names, or None."""
    return next((key for key in REQUIRED if key in panic), None)
