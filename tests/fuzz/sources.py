"""Damaged Java sources for the compiler. It must refuse each with a message or compile it, and whatever it compiles
must pass the verifier."""

import functools
import random
import re

import harness

SOURCES = sorted((harness.ROOT / "tests/java").rglob("*.java"))
# Fragments that lead the parser and the later stages astray more often than random characters do.
FRAGMENTS = ["{", "}", "(", ")", ";", ",", ".", "=", "+=", "++", "?", ":", "[]", "[", "]", "<", ">>>=", '"', "'", "\\",
             "/*", "//", "\\u0041", "\\u000a", "0x", "1e", "9L", "class", "interface", "new", "this", "super", "final",
             "static", "abstract", "native", "synchronized", "strictfp", "int", "long", "char", "void", "return",
             "break", "continue", "try", "catch (Exception e)", "finally", "switch", "case 1:", "default:", "assert",
             "instanceof", "extends", "implements", "throws", "label:", "x", "\n"]
PROGRAMS_PER_CASE = 40


def mutate(text, chance):
    for _ in range(chance.randint(1, 3)):
        at = chance.randrange(len(text) + 1)
        choice = chance.random()
        if choice < 0.4:
            text = text[:at] + text[at + chance.randint(1, 20):]
        elif choice < 0.8:
            text = text[:at] + f" {chance.choice(FRAGMENTS)} " + text[at:]
        else:
            start = chance.randrange(len(text) + 1)
            text = text[:at] + text[start:start + chance.randint(1, 200)] + text[at:]
    # One name for every file, so that a public class does not end the case at once.
    return re.sub(r"\bpublic\s+(?=(?:final\s+|abstract\s+|strictfp\s+)*(?:class|interface)\b)", "", text)


def loader(directory):
    """Compiles a program that initialises each class that it is given, and answers its class directory."""
    (directory / "LoadEach.java").write_text("""
        public class LoadEach {
            public static void main(String[] names) {
                for (int i = 0; i < names.length; i++) {
                    try {
                        Class.forName(names[i]);
                    } catch (Throwable thrown) {
                        if (thrown instanceof VerifyError || thrown instanceof ClassFormatError) {
                            System.out.println("refused by the verifier: " + names[i] + ": " + thrown);
                        }
                    }
                }
            }
        }""")
    harness.compile_files([directory / "LoadEach.java"], directory / "loader")
    return directory / "loader"


def compile_mutants(directory, loader_classes, seed):
    chance = random.Random(seed)
    work = directory / str(seed)
    for number in range(PROGRAMS_PER_CASE):
        source, classes = work / "T.java", work / f"classes{number}"
        source.parent.mkdir(parents=True, exist_ok=True)
        source.write_text(mutate(chance.choice(SOURCES).read_text(encoding="utf-8"), chance), encoding="utf-8")
        compiled = harness.run([harness.JAVAC, "-d", classes, source], timeout=30)
        if compiled.status not in (0, 1) or compiled.status == 1 and not compiled.err.strip():
            return f"program {number} of seed {seed}, in {source}:\n{compiled}"
        if compiled.status == 1:
            continue
        names = [str(path.relative_to(classes).with_suffix("")).replace("/", ".") for path in classes.rglob("*.class")]
        # The classes' own initialisers may print anything or run for ever; only a refusal by the verifier counts.
        loaded = harness.run([harness.JAVA, "-Xverify:all", "-Xmx32m", "-cp", f"{classes}:{loader_classes}",
                              "LoadEach", *names], timeout=20)
        if "refused by the verifier: " in loaded.out:
            return f"program {number} of seed {seed}, in {source}, does not verify:\n{loaded}"
    return None


def cases(fuzz):
    loader_classes = loader(fuzz.dir)
    for _ in fuzz.rounds():
        yield functools.partial(compile_mutants, fuzz.dir, loader_classes, random.randrange(1 << 31))
