#include "conversions.h"
#include "instance.h"
#include "support/host_memory.h"
#include "support/ordering.h"
#include "trace/text.h"

int dcInit(JvmInstance*, dcFacade* facade) {
    constexpr int kOutOfMemory = -2;
    constexpr int kWrongVersion = -3;
    TRACE_CALL(dcInit);
    if (facade->header.version != 1) return kWrongVersion;
    facade->data = HostPtr<DcStaticBlock>::zeroed().release();
    if (!facade->data) return kOutOfMemory;
    facade->data->header = FacadeHeader::of("DCST", sizeof(DcStaticBlock));
    DC_FACADE_SLOTS(FILL_FACADE_SLOT, SKIP_FACADE_SLOT)
    return 0;
}

int dcSetHighUseVariants(ExecEnv*, int on) {
    installBuild(jvm.dc.dcJavaString2ClassName, dcJavaString2ClassName, dcJavaString2ClassNameHighUse, on);
    installBuild(jvm.dc.dcUTF2UnicodeNext, dcUTF2UnicodeNext, dcUTF2UnicodeNextHighUse, on);
    installBuild(jvm.dc.dcVerifyUTF8, dcVerifyUTF8, dcVerifyUTF8HighUse, on);
    return 0;
}
