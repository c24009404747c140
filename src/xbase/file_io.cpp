#include "file_io.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "error.h"
#include "field.h"

namespace xbase {

std::string systemErrorText(int error) {
    return std::strerror(error);
}

namespace {

[[noreturn]] void throwIo(const std::string& what, const std::filesystem::path& path, int error) {
    throw Error(Error::Kind::Io, what + " " + path.string() + ": " + systemErrorText(error));
}

}  // namespace

File::File(const std::filesystem::path& path, Mode mode) : path_(path) {
    int flags = O_CLOEXEC;
    switch (mode) {
        case Mode::ReadOnly:
            flags |= O_RDONLY;
            break;
        case Mode::ReadWrite:
            flags |= O_RDWR;
            break;
        case Mode::CreateNew:
            flags |= O_RDWR | O_CREAT | O_EXCL;
            break;
    }
    // Without O_NONBLOCK, opening a FIFO (or a device) waits for a writer
    // that never comes; with it the open returns and the check below refuses.
    fd_ = ::open(path.c_str(), flags | O_NONBLOCK, 0644);
    if (fd_ < 0) {
        int error = errno;
        if (error == EEXIST) {
            throw Error(Error::Kind::Io, "The file " + path.string() + " already exists");
        }
        throwIo("Cannot open", path, error);
    }
    struct stat st {};
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd_);
        fd_ = -1;
        throw Error(Error::Kind::Io, "The file " + path.string() + " is not a regular file");
    }
    const int status = ::fcntl(fd_, F_GETFL);
    if (status < 0 || ::fcntl(fd_, F_SETFL, status & ~O_NONBLOCK) != 0) {
        const int error = errno;
        ::close(fd_);
        fd_ = -1;
        throwIo("Cannot open", path, error);
    }
}

File::File(File&& other) noexcept : fd_(other.fd_), path_(std::move(other.path_)) {
    other.fd_ = -1;
}

File& File::operator=(File&& other) noexcept {
    if (this != &other) {
        close();
        fd_ = other.fd_;
        path_ = std::move(other.path_);
        other.fd_ = -1;
    }
    return *this;
}

File::~File() {
    close();
}

void File::close() {
    if (fd_ >= 0) {
        ::close(fd_);  // also releases the lock
        fd_ = -1;
    }
}

void File::lockExclusive() {
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        int error = errno;
        if (error == EWOULDBLOCK) {
            throw Error(Error::Kind::Locked,
                        "The file " + path_.string() + " is in use by another program or window");
        }
        throwIo("Cannot lock", path_, error);
    }
}

std::uint64_t File::size() const {
    struct stat st {};
    if (::fstat(fd_, &st) != 0) throwIo("Cannot read the size of", path_, errno);
    return static_cast<std::uint64_t>(st.st_size);
}

std::size_t File::readAt(std::uint64_t offset, void* buffer, std::size_t n) const {
    auto* out = static_cast<char*>(buffer);
    std::size_t done = 0;
    while (done < n) {
        ssize_t got = ::pread(fd_, out + done, n - done, static_cast<off_t>(offset + done));
        if (got < 0) {
            if (errno == EINTR) continue;
            throwIo("Cannot read", path_, errno);
        }
        if (got == 0) break;
        done += static_cast<std::size_t>(got);
    }
    return done;
}

void File::readExactly(std::uint64_t offset, void* buffer, std::size_t n) const {
    if (readAt(offset, buffer, n) != n) {
        throw Error(Error::Kind::Format, "The file " + path_.string() + " ends unexpectedly");
    }
}

void File::writeAt(std::uint64_t offset, const void* data, std::size_t n) {
    const auto* in = static_cast<const char*>(data);
    std::size_t done = 0;
    while (done < n) {
        ssize_t put = ::pwrite(fd_, in + done, n - done, static_cast<off_t>(offset + done));
        if (put < 0) {
            if (errno == EINTR) continue;
            throwIo("Cannot write", path_, errno);
        }
        if (put == 0) throwIo("Cannot write", path_, ENOSPC);
        done += static_cast<std::size_t>(put);
    }
}

void File::truncate(std::uint64_t size) {
    if (::ftruncate(fd_, static_cast<off_t>(size)) != 0) throwIo("Cannot resize", path_, errno);
}

void File::sync() {
    if (::fdatasync(fd_) != 0) throwIo("Cannot flush", path_, errno);
}

bool File::isAt(const std::filesystem::path& path) const {
    struct stat mine {
    }, there{};
    if (::fstat(fd_, &mine) != 0 || ::stat(path.c_str(), &there) != 0) return false;
    return mine.st_dev == there.st_dev && mine.st_ino == there.st_ino;
}

std::filesystem::path findIgnoringCase(const std::filesystem::path& directory,
                                       const std::string& name) {
    std::error_code ec;
    const auto dir = directory.empty() ? std::filesystem::path(".") : directory;
    if (std::filesystem::exists(dir / name, ec)) return dir / name;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        if (equalsIgnoreCase(entry.path().filename().string(), name)) return entry.path();
    }
    return {};
}

void syncDirectory(const std::filesystem::path& directory) {
    int fd =
        ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace xbase
