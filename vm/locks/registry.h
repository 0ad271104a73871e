#pragma once

#include "types.h"

struct MonitorRegistryRecord {
    sys_mon_t* monitor;
    char* name;  // the registry's own copy
    MonitorRegistryRecord* next;
};

// The newest registration first.
extern MonitorRegistryRecord* monitorRegistry;
