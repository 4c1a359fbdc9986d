#include "engine/core/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr const char* kTag = "AtomicFile";

std::string ErrorText(int error) {
    return std::strerror(error);
}

bool WriteAll(int fd, std::string_view bytes) {
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= std::size_t(n);
    }
    return true;
}

// A name no other writer (thread or process) uses at the same time.
std::filesystem::path TemporaryPath(const std::filesystem::path& target) {
    static std::atomic<unsigned> counter{0};
    std::string name = "." + target.filename().string() + ".tmp-" + std::to_string(::getpid()) + "-" +
                       std::to_string(counter.fetch_add(1));
    return target.parent_path() / name;
}

}  // namespace

bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
    const std::filesystem::path temp = TemporaryPath(path);
    const std::string target = path.string();

    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        Log::WarningF(kTag, "cannot write {}: {}", target, ErrorText(errno));
        return false;
    }
    auto fail = [&](int error) {
        if (fd >= 0) ::close(fd);
        ::unlink(temp.c_str());
        Log::WarningF(kTag, "cannot write {}: {}", target, ErrorText(error));
        return false;
    };

    struct stat old {};
    if (::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
        ::fchmod(fd, old.st_mode & 07777);  // keep the owner's choice of mode; best effort
    }
    if (!WriteAll(fd, bytes)) return fail(errno);
    if (::fsync(fd) != 0) return fail(errno);
    int closing = fd;
    fd = -1;
    if (::close(closing) != 0) return fail(errno);  // some file systems report write errors here
    if (::rename(temp.c_str(), path.c_str()) != 0) return fail(errno);

    // Make the rename itself durable. The new content is already in place, so a failure here is
    // only logged; file systems that cannot sync a folder say EINVAL, which is not worth a line.
    std::filesystem::path folder = path.parent_path();
    if (folder.empty()) folder = ".";
    int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        if (::fsync(dirFd) != 0 && errno != EINVAL && errno != ENOTSUP)
            Log::WarningF(kTag, "cannot sync folder of {}: {}", target, ErrorText(errno));
        ::close(dirFd);
    }
    return true;
}

bool ReadTextFile(const std::filesystem::path& path, std::string& out) {
    out.clear();
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno != ENOENT) Log::WarningF(kTag, "cannot read {}: {}", path.string(), ErrorText(errno));
        return false;
    }
    std::string data;
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            int error = errno;  // EISDIR lands here: open() succeeds on a folder
            ::close(fd);
            Log::WarningF(kTag, "cannot read {}: {}", path.string(), ErrorText(error));
            return false;
        }
        if (n == 0) break;
        data.append(buffer, std::size_t(n));
    }
    ::close(fd);
    out = std::move(data);
    return true;
}

}  // namespace engine
