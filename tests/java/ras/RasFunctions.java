// A program under the RAS plug-in RasPlugin, which calls every function of the JVMRAS tables at start-up and when
// this program calls in; the expectations are its transcript.
// options: -XrunRasPlugin
// stress: no
// expect: 1_1: DGRF, 92 bytes, version 1, level 1
// expect: 1_3: DGRF, 108 bytes, version 1, level 3
// expect: the first 19 slots agree: 1
// expect: 1_1 has no level-3 slots: 1
// expect: CreateThread before start-up: 0 0 0
// expect: none ran yet: 1
// expect: GenerateJavacore before start-up: -1
// expect: GenerateHeapdump before start-up: -1
// expect: RequestSystemDump before start-up: 0
// expect: DumpRegister: 0 0 0
// expect: DumpDeregister: 0 -6 0 -6
// expect: SetOutOfMemoryExit: 0
// expect: Kyx_GetInterface storage: 0, filled 1, entries 1
// expect: Kyx_GetInterface class loading: 0, last entry 1
// expect: Kyx_GetInterface collection queries: 0, last entry 1
// expect: Kyx_GetInterface 4: -6, filled 0, entries untouched 1
// expect: Kyx_GetInterface -1: -6
// expect: main starts
// expect: the three ran: 1
// expect: thread 1 ran as rasThread-1
// expect: thread 2 ran as rasThread-2
// expect: thread 3 ran as rasThread-3
// expect: CreateThread after start-up: 0
// expect: it ran at once as rasThread-4
// expect: CreateThread of a faulting thread: 0
// expect: running RAS threads: 0
// expect: dg: 0, DGDA, 488 bytes
// expect: ci: 0, no area 1, 0 bytes
// expect: Dg: -1, untouched 1
// expect: dgx: -1
// expect: xm: 0, an area with its size: 1
// expect: XE: 0, an area with its size: 1
// expect: cl: 0, an area with its size: 1
// expect: dc: 0, an area with its size: 1
// expect: st: 0, an area with its size: 1
// expect: GetRasInfo types: 0, 3
// expect:   Get types of RAS information available
// expect:   Get trace component names
// expect:   Get trace component information
// expect: ReleaseRasInfo: 0, names released 1
// expect: GetRasInfo components: 0, more than 5: 1
// expect:   dg among them: 1
// expect: ReleaseRasInfo: 0
// expect: GetRasInfo dg: 0, first 0, some point on 1
// expect: ReleaseRasInfo: 0, bits released 1
// expect: GetRasInfo nonesuch: -6
// expect: GetRasInfo 7: -6, ReleaseRasInfo 7: -6
// expect: RunDumpRoutine 10: -1
// expect: RunDumpRoutine -1: -1
// expect: RunDumpRoutine 4: 0
// expect:   it wrote the trace settings: 1
// expect:   it listed the one dump exit, with no plug-in in control: 1
// expect: AddTraceListener: 0, RemoveTraceListener: 0
// expect: TraceSnap: 0
// expect: SetVerboseGC: 0
// expect: PassSignalToHost: -1
// expect: a dump exit that takes over the dump of a signal is in control: 1
// expect: GenerateJavacore: 0
// expect: GenerateHeapdump: 0
// expect: main ends
// expect-error: JVMDG209: rasGenerateJavacore(): No Javacore, JVM is not initialized
// expect-error: JVMDG272: rasGenerateHeapdump(): No Heapdump, JVM is not initialized
// expect-error: JVMDG203: Exception occured while running user thread
// expect-error: JVMDG212: Invalid component Name specified
// expect-error: JVMDG212: Invalid component Name specified
// expect-error: JVMDG211: Invalid component ID rasRunDumpRoutine
// expect-error: JVMDG211: Invalid component ID rasRunDumpRoutine
// expect-error: JVMDG304: Java core file written to javacore.
// expect-error: JVMDG318: Heap dump file written to heapdump.
public class RasFunctions {
    static native void callIn();

    public static void main(String[] args) {
        System.out.println("main starts");
        System.loadLibrary("RasPlugin");
        callIn();
        System.out.println("main ends");
    }
}
