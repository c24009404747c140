#include "guarded_map.h"

#include <setjmp.h>
#include <signal.h>
#include <sys/mman.h>

#include <atomic>
#include <cstring>
#include <mutex>

namespace xbase {

namespace {

// Where a fault during a guarded copy on this thread returns to. Volatile
// and fenced: the compiler must not drop or move the stores around the copy,
// as it would for a variable nothing else seems to read.
thread_local sigjmp_buf* volatile activeGuard = nullptr;
struct sigaction previousHandler {};

void onBusError(int signal, siginfo_t* info, void* context) {
    if (activeGuard) siglongjmp(*activeGuard, 1);
    // Not ours: whoever handled it before us (a debugger's runtime, the
    // sanitizers), else the default, which ends the process.
    if (previousHandler.sa_flags & SA_SIGINFO) {
        if (previousHandler.sa_sigaction) return previousHandler.sa_sigaction(signal, info, context);
    } else if (previousHandler.sa_handler != SIG_DFL && previousHandler.sa_handler != SIG_IGN &&
               previousHandler.sa_handler != nullptr) {
        return previousHandler.sa_handler(signal);
    }
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

void installHandler() {
    static std::once_flag once;
    std::call_once(once, [] {
        struct sigaction action {};
        action.sa_sigaction = onBusError;
        // Not blocked while handled: the jump back out of the handler then
        // leaves the signal mask as it was, which spares every guarded copy
        // the system call of saving the mask.
        action.sa_flags = SA_SIGINFO | SA_NODEFER;
        sigemptyset(&action.sa_mask);
        ::sigaction(SIGBUS, &action, &previousHandler);
    });
}

}  // namespace

bool GuardedMap::map(int descriptor, std::uint64_t length) {
    unmap();
    if (length == 0) return false;
    installHandler();
    void* p = ::mmap(nullptr, length, PROT_READ, MAP_SHARED, descriptor, 0);
    if (p == MAP_FAILED) return false;
    base_ = static_cast<const char*>(p);
    length_ = length;
    return true;
}

void GuardedMap::unmap() {
    if (base_) ::munmap(const_cast<char*>(base_), length_);
    base_ = nullptr;
    length_ = 0;
}

bool GuardedMap::copy(std::uint64_t offset, void* out, std::size_t n) const {
    if (!base_ || offset > length_ || n > length_ - offset) return false;
    sigjmp_buf guard;
    // Nothing with a destructor lives between here and the copy: a fault
    // jumps straight back.
    if (sigsetjmp(guard, 0) != 0) {
        activeGuard = nullptr;
        return false;
    }
    activeGuard = &guard;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    std::memcpy(out, base_ + offset, n);
    std::atomic_signal_fence(std::memory_order_seq_cst);
    activeGuard = nullptr;
    return true;
}

}  // namespace xbase
