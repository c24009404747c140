#include "fault_points.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <string>

namespace xbase {

namespace {

// Whether `point` is the N-th pass through the point a variable names
// (NAME or NAME@N). The variable is read on every pass, so a test process
// can arm a point in a child it forks; points lie on coarse steps only.
bool hit(const char* variable, const char* point, std::atomic<long>& seen) {
    const char* value = std::getenv(variable);
    if (!value || !*value) return false;
    std::string name = value;
    long pass = 1;
    if (const auto at = name.find('@'); at != std::string::npos) {
        pass = std::max(1L, std::atol(name.c_str() + at + 1));
        name.resize(at);
    }
    return name == point && ++seen == pass;
}

void pauseHere() {
    if (const char* signal = std::getenv("VELMONTRA_FAULT_SIGNAL")) {
        const int fd = ::open(signal, O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        if (fd >= 0) ::close(fd);
    }
    const char* seconds = std::getenv("VELMONTRA_FAULT_SECONDS");
    ::sleep(seconds ? static_cast<unsigned>(std::atoi(seconds)) : 3u);
}

}  // namespace

void faultPoint(const char* name) {
    static std::atomic<long> killPasses{0}, pausePasses{0};
    if (hit("VELMONTRA_FAULT", name, killPasses)) ::kill(::getpid(), SIGKILL);
    if (hit("VELMONTRA_FAULT_PAUSE", name, pausePasses)) pauseHere();
}

}  // namespace xbase
