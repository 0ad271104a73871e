// A text conversion that reaches further than the table of uses allows, for the source rules' own test.
#include "engine/interpreter.h"
#include "storage/object.h"

Object* planted(ExecEnv* ee, ClassBlock* clazz) {
    jvm.xe.xeRunStaticMethod(ee, clazz, "main", "()V");
    return jvm.st.stAllocObject(ee, clazz);
}
