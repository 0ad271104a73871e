// How the allocator follows the stopping of the world.
#pragma once

namespace host {

// Once all threads have stopped, and before the first is let go again.
void avoidCLibraryHeap();
void returnToCLibraryHeap();

// When they all run again.
void freeDeferredBlocks();

}  // namespace host
