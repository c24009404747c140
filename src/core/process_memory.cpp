#include "core/process_memory.h"

#if __has_include(<malloc.h>)
#include <malloc.h>
#endif

namespace vm {

void keepFreedMemoryForReuse() {
#if defined(M_MMAP_THRESHOLD) && defined(M_TRIM_THRESHOLD)
    // Blocks below 8 MiB come from the heap rather than a mapping of their
    // own, and up to 64 MiB freed at the heap's top stays with the process.
    mallopt(M_MMAP_THRESHOLD, 8 << 20);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
#endif
}

}  // namespace vm
