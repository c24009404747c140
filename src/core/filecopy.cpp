#include "core/filecopy.h"

#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <filesystem>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vm {

namespace {

namespace fs = std::filesystem;

fs::path toPath(const QString& name) {
    return fs::path(QFile::encodeName(name).toStdString());
}

QString fromPath(const fs::path& path) {
    return QFile::decodeName(QByteArray::fromStdString(path.native()));
}

QString systemErrorText(int error) {
    return QString::fromStdString(std::generic_category().message(error));
}

class UniqueFd {
public:
    explicit UniqueFd(int fd = -1) : fd_(fd) {}
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    ~UniqueFd() {
        if (fd_ >= 0) ::close(fd_);
    }

    int get() const { return fd_; }
    bool isOpen() const { return fd_ >= 0; }
    void reset(int fd) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = fd;
    }

    // Close errors matter for written files: some file systems report a
    // failed write only here.
    bool close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

// A new file in a given directory, removed again unless kept.
class TemporaryFile {
public:
    explicit TemporaryFile(const fs::path& directory) {
        for (int attempt = 0; attempt < 100; ++attempt) {
            path_ = directory /
                    QStringLiteral(".vmcopy-%1")
                        .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'))
                        .toStdString();
            // O_EXCL never opens an existing file or follows a link planted
            // under the chosen name; mode 0666 lets the umask decide.
            const int fd =
                ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
            if (fd >= 0) {
                file_.reset(fd);
                return;
            }
            error_ = errno;
            if (error_ != EEXIST) return;
        }
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile() {
        if (kept_ || !created()) return;
        if (file_.isOpen()) file_.close();
        ::unlink(path_.c_str());
    }

    bool created() const { return file_.isOpen() || closed_; }
    int creationError() const { return error_; }
    int fd() const { return file_.get(); }
    const fs::path& path() const { return path_; }

    bool close() {
        closed_ = true;
        return file_.close();
    }
    void keep() { kept_ = true; }

private:
    UniqueFd file_;
    fs::path path_;
    int error_ = 0;
    bool closed_ = false;
    bool kept_ = false;
};

bool writeAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) return false;
        if (written == 0) {
            errno = EIO;
            return false;
        }
        data += written;
        size -= size_t(written);
    }
    return true;
}

bool sameInode(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Different spellings of one file: "./", "..", links, or letter case on a
// file system that ignores it (only the inode shows that one).
bool namesSameFile(const fs::path& a, const fs::path& b) {
    std::error_code error;
    const fs::path canonicalA = fs::weakly_canonical(a, error);
    if (!error) {
        const fs::path canonicalB = fs::weakly_canonical(b, error);
        if (!error && canonicalA == canonicalB) return true;
    }
    return fs::equivalent(a, b, error) && !error;
}

void syncDirectory(const fs::path& directory) {
    // Makes the rename itself durable; a failure here loses nothing already
    // written, so it is not reported.
    UniqueFd dir(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.isOpen()) ::fsync(dir.get());
}

class Copier {
public:
    Copier(const QString& source, const QString& destination, QString* errorText)
        : sourceName_(source), destinationName_(destination), errorText_(errorText) {}

    bool run() {
        if (sourceName_.isEmpty() || destinationName_.isEmpty())
            return fail(QStringLiteral("No file name was given for the copy."));
        const fs::path source = toPath(sourceName_);
        const fs::path destination = toPath(destinationName_);
        if (sourceName_ == destinationName_ || namesSameFile(source, destination))
            return failSame();
        if (!destination.has_filename())
            return fail(QStringLiteral("\"%1\" is a folder, not a file.").arg(destinationName_));

        // O_NONBLOCK: a FIFO opens at once and is refused below instead of
        // waiting for a writer; reads of a regular file are not affected.
        UniqueFd input(::open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
        if (!input.isOpen())
            return failFile(QStringLiteral("Cannot open \"%1\""), sourceName_, errno);
        struct stat sourceStat {};
        if (::fstat(input.get(), &sourceStat) != 0)
            return failFile(QStringLiteral("Cannot read \"%1\""), sourceName_, errno);
        if (!S_ISREG(sourceStat.st_mode))
            return fail(QStringLiteral("\"%1\" is not a file.").arg(sourceName_));
        // Again against the file actually opened, in case a name changed
        // since the check above.
        struct stat destinationStat {};
        if (::stat(destination.c_str(), &destinationStat) == 0 &&
            sameInode(sourceStat, destinationStat))
            return failSame();

        fs::path directory = destination.parent_path();
        if (directory.empty()) directory = ".";
        TemporaryFile temporary(directory);
        if (!temporary.created())
            return failFile(QStringLiteral("Cannot create a file in \"%1\""), fromPath(directory),
                            temporary.creationError());

        if (!copyContent(input.get(), temporary.fd())) return false;
        if (::fsync(temporary.fd()) != 0 || !temporary.close())
            return failFile(QStringLiteral("Cannot write \"%1\""), destinationName_, errno);
        if (::rename(temporary.path().c_str(), destination.c_str()) != 0)
            return failFile(QStringLiteral("Cannot replace \"%1\""), destinationName_, errno);
        temporary.keep();
        syncDirectory(directory);
        return true;
    }

private:
    bool copyContent(int input, int output) {
        std::vector<char> buffer(64 * 1024);
        for (;;) {
            const ssize_t count = ::read(input, buffer.data(), buffer.size());
            if (count < 0 && errno == EINTR) continue;
            if (count < 0)
                return failFile(QStringLiteral("Cannot read \"%1\""), sourceName_, errno);
            if (count == 0) return true;
            if (!writeAll(output, buffer.data(), size_t(count)))
                return failFile(QStringLiteral("Cannot write \"%1\""), destinationName_, errno);
        }
    }

    bool fail(const QString& text) {
        if (errorText_) *errorText_ = text;
        return false;
    }

    // `what` holds %1 for the file name; the system's reason follows it.
    bool failFile(const QString& what, const QString& name, int error) {
        return fail(what.arg(name) + QStringLiteral(": ") + systemErrorText(error) + u'.');
    }

    bool failSame() {
        return fail(QStringLiteral("\"%1\" and \"%2\" are the same file.")
                        .arg(sourceName_, destinationName_));
    }

    const QString& sourceName_;
    const QString& destinationName_;
    QString* errorText_;
};

}  // namespace

bool copyFile(const QString& source, const QString& destination, QString* errorText) {
    return Copier(source, destination, errorText).run();
}

}  // namespace vm
