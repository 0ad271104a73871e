"""The JNI functions in their three sets, and what the machine says about their misuse."""

import re
import unittest
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

import harness

FIXTURE = Path(__file__).parent / "jni" / "Fixture.java"
OLD_STYLE = Path(__file__).parent / "jni" / "old_style"
FATAL = "ZIREZ161: FATAL ERROR in native method: "
WRONG_ELEMENTS = "Passed wrong C array to Release<type>ArrayElements"

# By the option that it takes to notice them: each misuse, and the message that it earns.
MISUSES = {
    "-Xcheck:jni": {
        "wrong-thread": "Using JNIEnv in the wrong thread",
        "inside-critical-region": "Calling other JNI functions in the scope of Get/ReleasePrimitiveArrayCritical or "
                                  "Get/ReleaseStringCritical",
        "bad-reference": "Bad global or local ref passed to JNI",
        "class-of-null": "Bad global or local ref passed to JNI",
        "null-class": "JNI received a null class",
        "not-a-class": "JNI received a class argument that is not a class",
        "negative-capacity": "negative capacity",
        "instance-field-as-static": "Wrong static field ID passed to JNI",
        "null-static-field": "Wrong static field ID passed to JNI",
        "static-field-as-instance": "Wrong field ID passed to JNI",
        "field-of-another-class": "Wrong field ID passed to JNI",
        "field-of-null": "Wrong field ID passed to JNI",
        "long-field-as-int": "Type mismatch in JNI get/set field operations",
        "null-string": "JNI received a null string",
        "chars-as-string": "JNI string operation received a non-string",
        "null-array": "Null array passed to JNI array operations",
        "longs-as-ints": "Array element type mismatch in JNI",
        "enter-null": "null object passed to MonitorEnter",
        "exit-null": "null object passed to MonitorExit",
        "elements-of-another-array": WRONG_ELEMENTS,
        "foreign-critical-elements": "Passed wrong C array to ReleasePrimitiveArrayCritical",
        "foreign-critical-chars": "Passed wrong C string to ReleaseStringCritical",
    },
    "-Xcheck:nabounds": {
        "overrun": "corrupted array (address P, type jint), guard value `5' at offset 12 bytes was changed to `-1'",
        "underrun": "corrupted array (address P, type jint), guard value `5' at offset -4 bytes was changed to `-1'",
        "underrun-into-header": WRONG_ELEMENTS,
        "elements-of-another-array": WRONG_ELEMENTS,
        "foreign-critical-elements": "Passed wrong C array to ReleasePrimitiveArrayCritical",
    },
    "-Dunchecked": {
        "wrong-result-type": "Native code expects wrong return type from Java callback",
        "instance-method-as-static": "Try to invoke an instance method as a static method",
        "static-method-as-instance": "Try to invoke a static method as a non-static method",
        "static-method-of-another-class": "Wrong class passed to a static method",
        "null-receiver": "Null object passed to a non-static method",
        "unrelated-receiver": "Failed to invoke method 'hidden' (defined in class 'Fixture') on object of class "
                              "'java/lang/String' (not a subclass of 'Fixture')",
        "method-as-constructor": "a non-constructor passed to NewObject",
        "inherited-constructor": "wrong method ID passed to NewObject",
        "throw-a-string": "throw an object that is not an instance of java/lang/Throwable",
        "weak-deleted-twice": "Illegal ref passed to DeleteWeakGlobalRef",
        "natives-of-an-interface": "RegisterNatives called on an interface",
        "release-without-get": "Try to unpin an object that is not pinned",
        "endless-local-references": "Out of memory when expanding local ref table beyond capacity",
        "return-inside-critical-region": "Leaving arrays locked on native method return",
        "give-up": "no way on\n\tat Fixture.first(Native Method)",
    },
}


def without_addresses(text):
    return re.sub(r"\b[0-9A-F]{8}\b", "P", text)


class Functions(harness.VmTest):
    DESCRIBED = 'Exception in thread "main" java.lang.IllegalStateException: made in C\n'

    def setUp(self):
        super().setUp()
        self.compile(FIXTURE)

    def call_all(self, *options):
        result = self.host("functions", "-Xcompactgc", "-Xmx8m", "-Xoss64k", *options)
        self.check(result, out="", err_has=self.DESCRIBED)
        return result

    def unreached(self, prefix, *options):
        """The functions of jni.h whose trace points with that prefix the program does not pass."""
        table = (harness.HOME / "include" / "jni.h").read_text().partition("struct JNIInvokeInterface_ {")[0]
        functions = set(re.findall(r"\(JNICALL\* (\w+)\)", table))
        self.assertEqual(len(functions), 228)
        counts = self.call_all("-Dkyx.dg.trc.count=ci", *options).err
        return functions - set(re.findall(rf"\b{prefix}(\w+)", counts))

    def test_plain(self):
        self.call_all()

    def test_traced(self):
        # One function serves all the element types, and one point.
        missed = self.unreached("jni_", "-Dkyx.dg.trc.highuse=jni")
        self.assertEqual({name for name in missed if not name.endswith(("ArrayElements", "ArrayRegion"))}, {"FatalError"})

    def test_checked(self):
        untraced = {"NewDirectByteBuffer", "GetDirectBufferAddress", "GetDirectBufferCapacity"}
        self.assertEqual(self.unreached("checked_jni_", "-Xcheck:jni"), untraced | {"FatalError"})

    def test_checked_with_guarded_copies_over_the_traced_set(self):
        self.call_all("-Xcheck:nabounds", "-Dkyx.dg.trc.highuse=jni")

    def test_traced_calls_record_their_values(self):
        points = "jni_DefineClass,jni_NewString,jni_CallShortMethodA,jni_CallStaticFloatMethodV,jni_GetStringUTFChars"
        trace = self.call_all("-Dkyx.dg.trc.highuse=jni", f"-Dkyx.dg.trc.print={points}").err
        for record in (r'0x14639 > jni_DefineClass "Defined"', r'0x1463a < jni_DefineClass "\[NULL\]"',
                       r'0x14687 > jni_NewString 0x4 "A"', r'0x14706 > jni_CallShortMethodA 0x\w+ "callS"',
                       r"0x1470f < jni_CallShortMethodA 0xffff89b0\n", r'0x14788 > \w+ "Overriding" "staticF"',
                       r'0x14694 < jni_GetStringUTFChars "global" "N/A"'):
            self.assertRegex(trace, record)


class Misuse(harness.VmTest):
    def setUp(self):
        super().setUp()
        self.compile(FIXTURE)

    def test_each_misuse_is_fatal_and_named(self):
        cases = [(name, option, message) for option, table in MISUSES.items() for name, message in table.items()]
        with ThreadPoolExecutor(4) as pool:
            results = pool.map(lambda case: self.host("misuse", *case[:2]), cases)
        for (name, option, message), result in zip(cases, results):
            with self.subTest(name=name, option=option):
                result.err = without_addresses(result.err)
                self.check(result, status=harness.ABORTED, err_has=FATAL + message + "\n")

    def test_verbose_remarks(self):
        result = self.host("misuse", "careless", "-verbose:jni", "-Xcheck:nabounds")
        result.err = without_addresses(result.err)
        stack = "\tat Fixture.first(Native Method)\n"
        self.check(result, err_has=[
            "[Registering Internal JNI native method Fixture.first]\n",
            "***ALERT: JNI local ref creation exceeded capacity (creating: 17, limit: 16).\n" + stack,
            "DeleteLocalRef a no-op: local ref not in top-most frame\n" + stack,
            "[CopyArray: ee = P, map = P+4096, l = 12]\n[FreeArray: ee = P, map = P+4096, l = 12]\n"])


class Header(harness.VmTest):
    def test_sources_written_for_jni_1_4_compile_unchanged_in_every_standard(self):
        header = self.dir / "header.c"
        header.write_text("#include <jni.h>\n")
        for compilers, suffix, standards in (("gcc", "clang"), "c", ("c89", "c99", "c11", "c17")), \
                                             (("g++", "clang++"), "cpp", ("c++98", "c++11", "c++17", "c++20")):
            for compiler, standard in ((compiler, standard) for compiler in compilers for standard in standards):
                with self.subTest(compiler=compiler, standard=standard):
                    strict = [compiler, "-m32", f"-std={standard}", "-Wall", "-Wextra", "-Werror", "-fsyntax-only",
                              f"-I{harness.HOME}/include"]
                    self.check(harness.run([*strict, "-pedantic", "-x", "c" if suffix == "c" else "c++", header]))
                    self.check(harness.run([*strict, OLD_STYLE.with_suffix("." + suffix)]))


# The layouts that an agent built elsewhere relies on, as checks that any C compiler can make.
TOOL_LAYOUTS = """#include <jvmdi.h>
typedef char line_entries_are_16_bytes[sizeof(JVMDI_line_number_entry) == 16 ? 1 : -1];
typedef char local_entries_are_24_bytes[sizeof(JVMDI_local_variable_entry) == 24 ? 1 : -1];
typedef char handler_entries_are_32_bytes[sizeof(JVMDI_exception_handler_entry) == 32 ? 1 : -1];
typedef char the_debugging_table_has_95_slots[sizeof(JVMDI_Interface_1) == 95 * sizeof(void*) ? 1 : -1];
typedef char a_new_value_is_8_aligned[sizeof(JVMDI_field_watch_event_data) % 8 == 0 ? 1 : -1];
typedef char capabilities_are_one_word[sizeof(JVMDI_capabilities) == 4 ? 1 : -1];
#include <stddef.h>
#include <jvmpi.h>
#include <jvmmi.h>
typedef char the_profiling_table_has_30_words[sizeof(JVMPI_Interface) == 30 * sizeof(void*) ? 1 : -1];
typedef char a_profiler_record_is_48_bytes[sizeof(JVMPI_Event) == 48 ? 1 : -1];
typedef char a_wait_timeout_is_8_aligned[offsetof(JVMPI_Event, u.monitor_wait.timeout) == 16 ? 1 : -1];
typedef char collection_counts_follow_the_env[offsetof(JVMPI_Event, u.gc_info.total_object_space) == 24 ? 1 : -1];
typedef char call_frames_are_two_words[sizeof(JVMPI_CallFrame) == 8 ? 1 : -1];
typedef char the_monitoring_table_has_3_words[sizeof(JvmmiInterface) == 3 * sizeof(void*) ? 1 : -1];
typedef char a_heap_record_is_14_words[sizeof(JvmmiEvent) == 14 * 4 ? 1 : -1];
typedef char an_item_is_6_words[sizeof(JvmmiEnumItem) == 6 * 4 ? 1 : -1];
#include <jvmras.h>
#include <jvm.h>
typedef char the_ras_table_has_23_slots[sizeof(JvmRasInterface) == 16 + 23 * sizeof(void*) ? 1 : -1];
typedef char the_ras_jni_table_has_15_words[sizeof(RasJniInterface) == 16 + 15 * sizeof(void*) ? 1 : -1];
typedef char ras_info_is_five_words[sizeof(RasInfo) == 5 * 4 ? 1 : -1];
typedef char an_interface_request_is_three_words[sizeof(KyxInterfaceRequest) == 12 ? 1 : -1];
"""


class ToolHeaders(harness.VmTest):
    def test_the_tool_interfaces_compile_with_their_layouts_in_every_standard(self):
        source = self.dir / "tools.c"
        source.write_text(TOOL_LAYOUTS)
        for compilers, language, standards in (("gcc", "clang"), "c", ("c89", "c99", "c11", "c17")), \
                                               (("g++", "clang++"), "c++", ("c++98", "c++11", "c++17", "c++20")):
            for compiler, standard in ((compiler, standard) for compiler in compilers for standard in standards):
                with self.subTest(compiler=compiler, standard=standard):
                    self.check(harness.run([compiler, "-m32", f"-std={standard}", "-Wall", "-Wextra", "-Werror",
                                            "-Wno-unused-local-typedefs", "-fsyntax-only", f"-I{harness.HOME}/include",
                                            "-x", language, source]))


class Guide(harness.VmTest):
    @unittest.skipIf(harness.WINDOWS, "the guide's commands are those of a Linux shell and compiler")
    def test_the_commands_of_the_embedding_guide_print_what_it_says(self):
        guide = (harness.ROOT / "docs" / "embedding.md").read_text()
        steps = re.findall(r"^    \$ (.*)\n((?:    (?!\$ ).*\n)*)", guide, re.MULTILINE)
        self.assertGreater(len(steps), 4)
        places = {"HEIRLOOM": str(harness.HOME), "EXAMPLES": str(harness.ROOT / "examples" / "jni")}
        for command, shown in steps:
            command = re.sub(r"(?=\./host)", "".join(word + " " for word in harness.EMULATOR), command)
            self.check(harness.run(["sh", "-c", command], cwd=self.dir, env=places), out=re.sub(r"(?m)^    ", "", shown))


harness.main()
