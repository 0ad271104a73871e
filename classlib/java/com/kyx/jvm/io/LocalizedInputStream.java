package com.kyx.jvm.io;

import java.io.InputStream;

/** Declares the machine's native that looks beneath a filtering stream. */
final class LocalizedInputStream {
    private LocalizedInputStream() {}

    /** The stream in the field {@code in} of the given one. */
    static native InputStream unwrap(InputStream stream);
}
