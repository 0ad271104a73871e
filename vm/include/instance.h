// The one static block that anchors the machine. Components reach each other through its facades.
#pragma once

#include "facade.h"
#include "jni.h"

#include "classes/classes.h"
#include "core/core.h"
#include "diagnostics/diagnostics.h"
#include "engine/engine.h"
#include "locks/locks.h"
#include "storage/storage.h"
#include "text/text.h"
#include "threads/threads.h"

struct SharedPropertyArea;

// Masters and workers exist only in the reusable mode.
enum class InstanceMode : int32_t { Standalone = 0, Master = 1, Worker = 2 };

struct JvmInstance {
    FacadeHeader header;
    JavaVM* javaVM;  // set once creation has succeeded
    lkFacade lk;
    dgFacade dg;
    GCFacade st;
    dcFacade dc;
    xmFacade xm;
    xeFacade xe;
    clFacade cl;
    ciFacade ci;
    SharedPropertyArea* sharedPropertyArea;
    InstanceMode mode;
    char* versionText;
    char* buildTypeText;
};
static_assert(sizeof(JvmInstance) == 2796);

extern JvmInstance jvm __attribute__((visibility("hidden")));
