// How many heaps the C allocator spreads threads over.
#pragma once

namespace core {

// The loader and the drawing and export jobs run briefly on many threads; with a heap of its own
// for each, the memory a finished job freed stays with its heap, and a big log's session grows by
// tens of megabytes for nothing. Two heaps are shared by all threads instead.
void useFewAllocatorArenas();

}  // namespace core
