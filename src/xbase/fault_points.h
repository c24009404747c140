#pragma once

namespace xbase {

// Named moments in the engine's file work where a test can stop the process,
// to prove that a kill at exactly that moment loses nothing.
//
//   VELMONTRA_FAULT=NAME[@N]        SIGKILL at the N-th (default first) pass
//   VELMONTRA_FAULT_PAUSE=NAME[@N]  sleep there instead, VELMONTRA_FAULT_SECONDS
//                                   seconds (default 3); when
//                                   VELMONTRA_FAULT_SIGNAL names a file, it is
//                                   created as the pause begins, so another
//                                   process knows when to act
//
// Fault points lie on coarse steps (a pack, an index build), never per record.
void faultPoint(const char* name);

}  // namespace xbase
