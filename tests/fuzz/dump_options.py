"""The grammar of JAVA_DUMP_OPTS and the dump tool's text under libFuzzer."""

import libfuzzer

SEEDS = [
    b"ONANYSIGNAL(ALL),ONDUMP(JAVADUMP[2])\0gcore %pid\0true",
    b"ONDUMP(ALL,JAVADUMP[2]),ONOUTOFMEMORY(HEAPDUMP[1k])\0\0false",
    b"onerror(none),USERABEND(12),QMR OPTIONS\0%PID%PID%pid",
    b"ONDUMP(HEAPDUMP[x]),ONEXCEPTION(SYSDUMP[]),ONINTERRUPT(QMRDUMP(",
]


def cases(fuzz):
    corpus = libfuzzer.write_seeds(fuzz.dir / "dump_options", SEEDS)
    limit = f"-max_total_time={max(1, round(fuzz.seconds))}"
    return [libfuzzer.case("dump_options_fuzzer", corpus, limit) for _ in range(fuzz.jobs)]
