// The natives of java.util.zip's Inflater, Deflater, CRC32 and Adler32, over zlib. The Java side checks every range
// and holds the input between calls; a stream's state lives in native memory, known to Java by its address.
#include <zlib.h>

#include "common/natives.h"

namespace {

// What one call did, in the int[] that Java passes for it.
enum Progress { kConsumed, kFinished, kNeedsDictionary, kSettled };

// The zeroed block leaves zlib's allocator hooks null, which makes zlib use its default allocator.
// The caller owns the block and must free it; after null, the failure has already been raised.
z_stream* newStream(JNIEnv* env) {
    auto* stream = static_cast<z_stream*>(calloc(1, sizeof(z_stream)));
    if (!stream) raiseOutOfMemory(env);
    return stream;
}

// zlib's own message if it gave one, else the status in words.
const char* describe(const z_stream& stream, int status) {
    // The message belongs to zlib, so no caller frees it.
    if (stream.msg) return stream.msg;
    return status == Z_MEM_ERROR ? "not enough memory" : status == Z_BUF_ERROR ? "buffer error" : "stream error";
}

// Runs one step of `operation` over the given ranges, and fills `progress`. Answers the bytes written, or -1 with the
// failing status in `status`; the caller raises, once the arrays are released.
template <typename Operation>
jint step(JNIEnv* env, z_stream* stream, jbyteArray input, jint inStart, jint inLength, jbyteArray output,
          jint outStart, jint outLength, jintArray progress, int& status, Operation operation) {
    CriticalArray<uint8_t> in(env, input);
    CriticalArray<uint8_t> out(env, output);
    CriticalArray<jint> done(env, progress);
    // `status` is left as the caller set it, Z_OK in both callers, so the 0 is not taken for a
    // failure and `progress` stays unwritten.
    if (!in || !out || !done) return 0;
    uint8_t nothing = 0;
    // An empty range still gets a real address, since zlib answers Z_STREAM_ERROR for a null
    // `next_out` even when there is no room to fill.
    stream->next_in = inLength > 0 ? in.get() + inStart : &nothing;
    stream->avail_in = inLength;
    stream->next_out = outLength > 0 ? out.get() + outStart : &nothing;
    stream->avail_out = outLength;
    status = operation(stream);
    // zlib counts `avail_in` down as it reads: of 100 bytes given with 30 left over, 70 were
    // consumed. The bytes written are found in the same way.
    done.get()[kConsumed] = inLength - stream->avail_in;
    done.get()[kFinished] = status == Z_STREAM_END;
    done.get()[kNeedsDictionary] = status == Z_NEED_DICT;
    // This stays 0 for Z_BUF_ERROR, where zlib could take no step, and for Z_NEED_DICT.
    done.get()[kSettled] = status == Z_OK || status == Z_STREAM_END;
    jint written = outLength - stream->avail_out;
    // The arrays are pinned only for this call, and the stream outlives it, so it must not keep
    // pointers into them.
    stream->next_in = stream->next_out = nullptr;
    bool failed =
        status != Z_OK && status != Z_STREAM_END && status != Z_NEED_DICT && !(status == Z_BUF_ERROR && written == 0);
    return failed ? -1 : written;
}

// With a zlib header, inflating takes a dictionary only once the stream has asked for it and only
// if its checksum matches, while deflating takes one only before compression starts. A refusal by
// zlib becomes an IllegalArgumentException.
jint setDictionary(JNIEnv* env, jlong handle, jbyteArray dictionary, jint start, jint length, bool inflating) {
    auto* stream = fromHandle<z_stream>(handle);
    int status;
    {
        // The inner scope ends the critical section before anything is raised, because JNI forbids
        // other calls while an array is held.
        CriticalArray<const uint8_t> bytes(env, dictionary);
        if (!bytes) return 0;
        status = inflating ? inflateSetDictionary(stream, bytes.get() + start, length)
                           : deflateSetDictionary(stream, bytes.get() + start, length);
    }
    if (status != Z_OK) raiseException(env, "java/lang/IllegalArgumentException", describe(*stream, status));
    return 0;
}

}  // namespace

NATIVE(jlong, java_util_zip_Inflater, init)(JNIEnv* env, jclass, jboolean nowrap) {
    z_stream* stream = newStream(env);
    if (!stream) return 0;
    // Negative window bits mean raw deflate data without zlib's header and checksum; the size of
    // the window, 15 bits or 32 KB, is the same either way.
    if (inflateInit2(stream, nowrap ? -MAX_WBITS : MAX_WBITS) != Z_OK) {
        // A failed init has released whatever zlib allocated, so only the block itself is left to
        // free.
        free(stream);
        raiseOutOfMemory(env);
        return 0;
    }
    return toHandle(stream);
}

NATIVE(jint, java_util_zip_Inflater, inflateBytes)
(JNIEnv* env, jclass, jlong handle, jbyteArray in, jint inStart, jint inLength, jbyteArray out, jint outStart,
 jint outLength, jintArray progress) {
    auto* stream = fromHandle<z_stream>(handle);
    int status = Z_OK;
    jint written = step(env, stream, in, inStart, inLength, out, outStart, outLength, progress, status,
                        [](z_stream* open) { return inflate(open, Z_PARTIAL_FLUSH); });
    if (written < 0) {
        const char* problem = describe(*stream, status);
        // By now `step` has returned and let go of the arrays, so raising is allowed. Any failure
        // other than lack of memory is reported as bad data.
        if (status == Z_MEM_ERROR)
            raiseOutOfMemory(env);
        else
            raiseException(env, "java/util/zip/DataFormatException", problem);
    }
    return written;
}

NATIVE(void, java_util_zip_Inflater, setDictionary)
(JNIEnv* env, jclass, jlong handle, jbyteArray dictionary, jint start, jint length) {
    setDictionary(env, handle, dictionary, start, length, true);
}

// When inflating has stopped for a dictionary, this is the checksum of the one it wants. A value
// from 2^31 up arrives in Java as a negative int with the same bits.
NATIVE(jint, java_util_zip_Inflater, getAdler)(JNIEnv*, jclass, jlong handle) {
    return fromHandle<z_stream>(handle)->adler;
}

NATIVE(jint, java_util_zip_Inflater, getTotalIn)(JNIEnv*, jclass, jlong handle) {
    return fromHandle<z_stream>(handle)->total_in;
}

NATIVE(jint, java_util_zip_Inflater, getTotalOut)(JNIEnv*, jclass, jlong handle) {
    return fromHandle<z_stream>(handle)->total_out;
}

NATIVE(void, java_util_zip_Inflater, reset)(JNIEnv*, jclass, jlong handle) {
    // Keeps the allocated state and the choice of `nowrap`, but zeroes the totals and forgets any
    // dictionary.
    inflateReset(fromHandle<z_stream>(handle));
}

NATIVE(void, java_util_zip_Inflater, end)(JNIEnv*, jclass, jlong handle) {
    auto* stream = fromHandle<z_stream>(handle);
    // zlib's inner state hangs off the block, so it goes first. The handle is dead afterwards.
    inflateEnd(stream);
    free(stream);
}

NATIVE(jlong, java_util_zip_Deflater, init)(JNIEnv* env, jclass, jint level, jint strategy, jboolean nowrap) {
    z_stream* stream = newStream(env);
    if (!stream) return 0;
    // The memory level comes to 8, zlib's usual default. `nowrap` must match the choice made on
    // the inflating side.
    int status = deflateInit2(stream, level, Z_DEFLATED, nowrap ? -MAX_WBITS : MAX_WBITS, MAX_MEM_LEVEL - 1, strategy);
    if (status != Z_OK) {
        free(stream);
        // Otherwise zlib has refused the level or strategy as out of range.
        if (status == Z_MEM_ERROR)
            raiseOutOfMemory(env);
        else
            raiseException(env, "java/lang/IllegalArgumentException");
        return 0;
    }
    return toHandle(stream);
}

// A new level or strategy is applied first, when `level` is not negative; `finish` ends the stream.
NATIVE(jint, java_util_zip_Deflater, deflateBytes)
(JNIEnv* env, jclass, jlong handle, jint level, jint strategy, jboolean finish, jbyteArray in, jint inStart,
 jint inLength, jbyteArray out, jint outStart, jint outLength, jintArray progress) {
    auto* stream = fromHandle<z_stream>(handle);
    int status = Z_OK;
    jint written =
        step(env, stream, in, inStart, inLength, out, outStart, outLength, progress, status, [&](z_stream* open) {
            // Such a call changes the parameters and does not look at `finish`. zlib may first
            // compress earlier input under the old settings, so even this can write output.
            if (level >= 0) return deflateParams(open, level, strategy);
            return deflate(open, finish ? Z_FINISH : Z_NO_FLUSH);
        });
    if (written < 0) {
        if (status == Z_MEM_ERROR)
            raiseOutOfMemory(env);
        else
            raiseException(env, "java/lang/InternalError", describe(*stream, status));
    }
    return written;
}

NATIVE(void, java_util_zip_Deflater, setDictionary)
(JNIEnv* env, jclass, jlong handle, jbyteArray dictionary, jint start, jint length) {
    setDictionary(env, handle, dictionary, start, length, false);
}

NATIVE(jint, java_util_zip_Deflater, getAdler)(JNIEnv*, jclass, jlong handle) {
    return fromHandle<z_stream>(handle)->adler;
}

NATIVE(jint, java_util_zip_Deflater, getTotalIn)(JNIEnv*, jclass, jlong handle) {
    return fromHandle<z_stream>(handle)->total_in;
}

NATIVE(jint, java_util_zip_Deflater, getTotalOut)(JNIEnv*, jclass, jlong handle) {
    return fromHandle<z_stream>(handle)->total_out;
}

NATIVE(void, java_util_zip_Deflater, reset)(JNIEnv*, jclass, jlong handle) {
    // The level and strategy survive a reset; a dictionary does not and must be set again.
    deflateReset(fromHandle<z_stream>(handle));
}

NATIVE(void, java_util_zip_Deflater, end)(JNIEnv*, jclass, jlong handle) {
    auto* stream = fromHandle<z_stream>(handle);
    deflateEnd(stream);
    free(stream);
}

NATIVE(jint, java_util_zip_CRC32, updateBytes)
(JNIEnv* env, jclass, jint crc, jbyteArray bytes, jint start, jint length) {
    CriticalArray<const uint8_t> data(env, bytes);
    // The result can be passed back as `crc` to go on with the next piece. If the array cannot be
    // had, the sum comes back unchanged.
    return data ? crc32(crc, data.get() + start, length) : crc;
}

NATIVE(jint, java_util_zip_Adler32, updateBytes)
(JNIEnv* env, jclass, jint sum, jbyteArray bytes, jint start, jint length) {
    CriticalArray<const uint8_t> data(env, bytes);
    // Starting from 1, the single byte 97 makes both halves 98, so the answer is 98 * 65536 + 98 =
    // 6422626.
    return data ? adler32(sum, data.get() + start, length) : sum;
}
