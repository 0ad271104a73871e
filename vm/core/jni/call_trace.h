// The entry and exit points of a JNI function. Values are passed as they are and rendered by their type, only once a
// point is known to be on: a class, method or field as its name, a narrow integer as a word.
#pragma once

#include "classes/class_model.h"
#include "core/jni_env.h"
#include "support/host_memory.h"
#include "trace/jni.h"

namespace jni {

// "True" or "False".
struct Flag {
    int value;
};

// What a function has stored through its `isCopy` argument, or "N/A".
struct CopyFlag {
    const jboolean* isCopy;
};

// The low byte of each of `count` units, which need not be terminated.
template <typename Unit>
struct Units {
    const Unit* units;
    jsize count;
};

const char* render(jclass clazz);

inline const char* render(MethodBlock* method) { return method ? method->name : "[NULL]"; }
inline const char* render(FieldBlock* field) { return field ? field->name : "[NULL]"; }
inline const char* render(ClassBlock* clazz) { return clazz ? clazz->name : "[NULL]"; }
inline const char* render(jmethodID method) { return render(methodBlockOf(method)); }
inline const char* render(jfieldID field) { return render(fieldBlockOf(field)); }
inline const char* render(Flag flag) { return flag.value ? "True" : "False"; }
inline const char* render(CopyFlag flag) { return flag.isCopy ? render(Flag{*flag.isCopy}) : "N/A"; }
inline jint render(jboolean value) { return value; }
inline jint render(jbyte value) { return value; }
inline jint render(jchar value) { return value; }

// Empty, and recorded as a null text, when there are no units to read or no memory.
template <typename Unit>
HostPtr<char> render(Units<Unit> text) {
    if (text.count < 0 || (!text.units && text.count > 0)) return {};
    auto copy = HostPtr<char>::zeroed(static_cast<size_t>(text.count) + 1);
    for (jsize i = 0; copy && i < text.count; i++) copy[i] = static_cast<char>(text.units[i]);
    return copy;
}

template <typename T>
T render(T value) {
    return value;
}

inline const char* recorded(const HostPtr<char>& copy) { return copy.get(); }

template <typename T>
T recorded(const T& value) {
    return value;
}

template <typename... Values>
[[gnu::cold, gnu::noinline]] void renderAndRecord(TracePoint point, Values... values) {
    trace::record(point, recorded(render(values))...);
}

template <bool Traced, TracePoint Point, typename... Values>
[[gnu::always_inline]] inline void fire(Values... values) {
    if constexpr (Traced) {
        if (Point.isOn()) renderAndRecord(Point, values...);
    }
}

// Fires the entry point with the values given, and the exit point when the function returns.
template <bool Traced, TracedCall Points>
class [[nodiscard]] CallTrace {
public:
    template <typename... Values>
    explicit CallTrace(Values... values) {
        fire<Traced, Points.entry>(values...);
    }
    CallTrace(const CallTrace&) = delete;
    ~CallTrace() {
        if (!ended_) fire<Traced, Points.exit>();
    }

    // Fires the exit point now, with these values.
    template <typename... Values>
    void ends(Values... values) {
        ended_ = true;
        fire<Traced, Points.exit>(values...);
    }

    // Fires another point in place of the exit.
    template <TracePoint Point>
    void endsAt() {
        ended_ = true;
        fire<Traced, Point>();
    }

    // The exit point records the result, or else the values that follow it.
    template <typename T, typename... Shown>
    T returns(T result, Shown... shown) {
        if constexpr (sizeof...(Shown) == 0) {
            ends(result);
        } else {
            ends(shown...);
        }
        return result;
    }

    jboolean returnsFlag(int flag) { return returns<jboolean>(flag != 0, Flag{flag}); }

    // For the families that include void.
    template <typename Body>
    auto returnsResultOf(Body body) {
        if constexpr (std::is_void_v<decltype(body())>) {
            body();
        } else {
            return returns(body());
        }
    }

private:
    bool ended_ = false;
};

// A function's call bracket, with its trace points inside.
template <bool Traced, TracedCall Points>
class [[nodiscard]] Call : public JniBracket, public CallTrace<Traced, Points> {
public:
    template <typename... Values>
    explicit Call(JNIEnv* env, Values... values) : JniBracket(env), CallTrace<Traced, Points>(values...) {}
};

}  // namespace jni
