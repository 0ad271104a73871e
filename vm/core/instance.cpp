// The instance block and the core's own facade.
#include "core/jni_env.h"
#include "creation.h"

JvmInstance jvm;

const JNINativeInterface_* jniCurrentTable = nullptr;

namespace {

constexpr uint32_t kFacadeVersion = 1;

template <typename Table>
void ciInitFacadeHeader(Table& table, const char (&eyecatcher)[5]) {
    table.header = FacadeHeader::of(eyecatcher, sizeof(Table), kFacadeVersion);
}

}  // namespace

JvmInstance* ciInitInstanceBlock() {
    TRACE_CALL(ciInitInstanceBlock);
    ciInitFacadeHeader(jvm, "MAIN");
    ciInitFacadeHeader(jvm.lk, "LOCK");
    ciInitFacadeHeader(jvm.dg, "DIAG");
    ciInitFacadeHeader(jvm.st, "STOR");
    ciInitFacadeHeader(jvm.dc, "DATA");
    ciInitFacadeHeader(jvm.xm, "XMGT");
    ciInitFacadeHeader(jvm.xe, "XENG");
    ciInitFacadeHeader(jvm.cl, "CLAS");
    ciInitFacadeHeader(jvm.ci, "CORE");
    jvm.mode = InstanceMode::Standalone;
    return &jvm;
}

int ciInit(JvmInstance*, ciFacade* facade) {
    TRACE_CALL(ciInit, facade);
    if (!facade) return ci::fail(JNI_ERR, "JVMCI110: ciFacade is not present\n");
    if (facade->header.version != kFacadeVersion) {
        return ci::fail(JNI_ERR, "JVMCI111: ciFacade version is not supported [%d]\n", facade->header.version);
    }
    CI_FACADE_SLOTS(FILL_FACADE_SLOT, SKIP_FACADE_SLOT)
    facade->header.modification = 1;
    jniCurrentTable = &jniLiveTable;
    return JNI_OK;
}
