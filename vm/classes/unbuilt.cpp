// What class loading does not have yet: the name spaces through which the machines
// of the reusable mode share classes. A machine that runs alone has no name space, and so never gets here.
#include "loaders/name_space.h"

namespace {

constexpr char kNameSpaces[] = "class sharing through name spaces";

}  // namespace

void clRegisterClassLoader(ExecEnv*, Object*, Object*) { notBuilt(kNameSpaces); }

void clRegisterNewClassLoader(ExecEnv*, Object*, Object*) {
    if (clIsSharedMachine()) notBuilt(kNameSpaces);
}

bool clAttachNameSpace(ExecEnv*, LoaderShadow*, Object*) { notBuilt(kNameSpaces); }
uint32_t clAllocSharedClassIndex(ExecEnv*, ClassBlock*) { notBuilt(kNameSpaces); }
ClassBlock* clAddClassToNameSpace(ExecEnv*, NameSpace*, ClassBlock*) { notBuilt(kNameSpaces); }
NameSpaceEntry* clFindOrAddNameSpaceEntry(ExecEnv*, const char*, NameSpace*, bool) { notBuilt(kNameSpaces); }
NameSpaceEntry* clFindNameSpaceEntryByString(NameSpace*, size_t, Object*) { notBuilt(kNameSpaces); }
void clResolveNameSpaceEntry(ExecEnv*, NameSpaceEntry*) { notBuilt(kNameSpaces); }
bool clMatchSharedClass(ExecEnv*, NameSpaceEntry*, ClassBlock*) { notBuilt(kNameSpaces); }
bool clLinkNameSpaceConstraint(ExecEnv*, NameSpaceEntry*, NameSpaceEntry*) { notBuilt(kNameSpaces); }
