// The host's tables, which the machine fills when it loads the host libraries.
#include "platform/host.h"

HpiGetInterface hpiGetInterface;
HostTables hpi;
VhalBlock vhal;
