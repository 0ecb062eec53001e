#pragma once
// Memory for the dataset's big column blocks. On Linux, blocks of 2 MB and
// more are aligned and asked to use huge pages, which makes filling a large
// dataset much cheaper; elsewhere this is plain malloc.
#include <cstddef>

namespace db::mem {
void *allocate(size_t bytes);  // throws std::bad_alloc
void release(void *p);
} // namespace db::mem
