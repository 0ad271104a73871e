"""Runs the libFuzzer targets of tests/fuzz/targets."""

import io
import random
import zipfile

import harness

SANITIZER_OPTIONS = "allocator_may_return_null=1"
SETTINGS = {"ASAN_OPTIONS": SANITIZER_OPTIONS}
SECONDS_PER_INPUT = 60
if harness.EMULATOR:
    # There the leak checker cannot stop threads, and the sanitizer takes the address space to end at 3 GB.
    SETTINGS = {"ASAN_OPTIONS": SANITIZER_OPTIONS + ":detect_leaks=0", "QEMU_RESERVED_VA": "3G"}
    # It also gives a thread another's thread-local storage after a signal, which is how libFuzzer keeps time.
    SECONDS_PER_INPUT = 0


def write_seeds(directory, seeds):
    directory.mkdir(parents=True, exist_ok=True)
    for number, seed in enumerate(seeds):
        (directory / str(number)).write_bytes(seed)
    return directory


def case(target, corpus, limit, env=None):
    """A case that fuzzes until `limit`, an option such as -runs=1000. A finding is saved beside the corpus."""
    # The seeds are listed, since a 32-bit libFuzzer finds a directory empty where its offsets take 64 bits.
    seeds = corpus.with_suffix(".list")
    seeds.write_text(",".join(map(str, corpus.iterdir())))
    command = [*harness.EMULATOR, harness.BUILD / "tests" / "fuzzers" / target, f"-seed_inputs=@{seeds}", limit,
               "-max_len=8192", f"-timeout={SECONDS_PER_INPUT}", f"-seed={random.randrange(1, 1 << 31)}", f"-artifact_prefix={corpus}-"]

    def fuzz():
        result = harness.run(command, env={**SETTINGS, **(env or {})}, timeout=4 * 3600)
        return None if result.status == 0 and "seed corpus: files:" in result.err else str(result)

    return fuzz


def class_cases(directory, limits, largest_seed=8192):
    """Seeded with the classes of the library, which are also what an input can refer to."""
    with zipfile.ZipFile(harness.HOME / "lib" / "core.jar") as archive:
        classes = [archive.read(name) for name in archive.namelist() if name.endswith(".class")]
    library = write_seeds(directory / "library", classes)
    corpus = write_seeds(directory / "classes", [seed for seed in classes if len(seed) <= largest_seed])
    return [case("class_fuzzer", corpus, limit, {"HEIRLOOM_CLASSES": str(library)}) for limit in limits]


def archive_cases(directory, limits):
    def archive(compression):
        made = io.BytesIO()
        with zipfile.ZipFile(made, "w", compression) as writer:
            writer.comment = b"comment"
            for name in "a", "p/B.class", "META-INF/MANIFEST.MF":
                writer.writestr(name, name * 20)
        return made.getvalue()

    corpus = write_seeds(directory / "archives", map(archive, (zipfile.ZIP_STORED, zipfile.ZIP_DEFLATED)))
    return [case("archive_fuzzer", corpus, limit) for limit in limits]
