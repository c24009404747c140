#pragma once

namespace vm {

// Keeps memory the program frees for its next use instead of handing it
// back to the system at once. Printing makes and drops buffers of a few
// hundred kilobytes for every page (the page's content, the compressor's
// state); handed back each time, every page would pay for the system to
// map them afresh, a tenth of the time a long report takes. Call once, at
// the start of a program.
void keepFreedMemoryForReuse();

}  // namespace vm
