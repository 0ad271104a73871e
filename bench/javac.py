"""The Java compiler: its time must grow in step with the source, whether that has more classes or larger ones."""

import harness

METHOD = """
    private long total{n};
    int method{n}(final int[] values, String label) {{
        int sum = 0;
        for (int i = 0; i < values.length; i++) {{
            try {{
                switch (values[i] & 3) {{
                    case 0: sum += values[i] * {n}; break;
                    default: label += sum + ":" + i;
                }}
            }} finally {{
                total{n}++;
            }}
        }}
        new Runnable() {{ public void run() {{ total{n} += values.length; }} }}.run();
        return sum > {n} && label != null ? sum : label.length();
    }}"""


def compilation(bench, classes, methods):
    """Writes a program of that shape, and answers the command that compiles it."""
    body = "".join(METHOD.format(n=n) for n in range(methods))
    source = bench.dir / f"Program{classes}x{methods}.java"
    source.write_text("".join(f"class Class{n} {{{body}\n}}\n" for n in range(classes)))
    return [harness.JAVAC, "-d", source.stem, source]


def measure(bench):
    commands = compilation(bench, 4, 500), compilation(bench, 16, 500), compilation(bench, 4, 2000)
    # Writing over class files costs the system more than making them, so every timed run writes over those of a first.
    for command in commands:
        bench.run(command)
    base, more, larger = bench.times(bench.repeated(commands[0], 4), *commands[1:], cpu=True)
    bench.report("javac: four times the classes, time ratio", more / base, at_most=5)
    bench.report("javac: four times the methods, time ratio", larger / base, at_most=5)

    library = sorted((harness.ROOT / "classlib/java").rglob("*.java"))
    [seconds] = bench.times([harness.JAVAC, "-d", "library", *library], cpu=True)
    bench.report("javac: the class library, seconds", seconds, at_most=3)
