// The file operations of platform.h on a POSIX C library's calls: the
// POSIX platform's, and the WebAssembly one's on emscripten's files.
#include "platform/posix_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace textio::platform {
namespace {

WriteFailure writeFailureOf(int error) {
    switch (error) {
    case ENOSPC:
    case EFBIG:  // beyond the file-size limit
#ifdef EDQUOT
    case EDQUOT:
#endif
        return WriteFailure::DISK_FULL;
    case EACCES:
    case EPERM:
    case EROFS:
    case EBADF:  // the descriptor was not opened for writing
        return WriteFailure::ACCESS_DENIED;
    default: return WriteFailure::OTHER;
    }
}

OpenFailure openFailureOf(int error) {
    switch (error) {
    case ENOENT:
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return OpenFailure::NOT_FOUND;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
    case EBUSY: return OpenFailure::ACCESS_DENIED;
    case EEXIST: return OpenFailure::ALREADY_EXISTS;
    case EMFILE:
    case ENFILE: return OpenFailure::TOO_MANY_OPEN;
    default: return OpenFailure::INVALID;
    }
}

}  // namespace

WriteFailure writeAll(int fd, const char* bytes, std::size_t count) {
    while (count > 0) {
        ssize_t written = retried([&] { return write(fd, bytes, count); }, fd, POLLOUT);
        if (written < 0) return writeFailureOf(errno);
        if (written == 0) return WriteFailure::OTHER;
        bytes += written;
        count -= static_cast<std::size_t>(written);
    }
    return WriteFailure::NONE;
}

WriteFailure writeFile(FileHandle file, const char* bytes, std::size_t count) {
    return writeAll(static_cast<int>(file), bytes, count);
}

bool nameExists(const char* name) {
    if (namePartTooLong(name)) return false;
    struct stat st;
    return stat(name, &st) == 0;
}

OpenFailure openFile(const char* name, bool createNew, Access access, FileHandle& file) {
    int flags = access == Access::READ_WRITE ? O_RDWR : access == Access::READ_ONLY ? O_RDONLY : O_WRONLY;
    if (createNew) flags |= O_CREAT | O_EXCL;
    if (namePartTooLong(name)) return openFailureOf(ENAMETOOLONG);
    int fd = retried([&] { return open(name, flags, 0666); });
    if (fd == -1) return openFailureOf(errno);

    // A directory opens for reading here, but is no file to write records to.
    struct stat st;
    if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        close(fd);
        return OpenFailure::ACCESS_DENIED;
    }
    file = fd;
    return OpenFailure::NONE;
}

std::optional<FileIdentity> identityOf(FileHandle file) {
    struct stat st;
    if (fstat(static_cast<int>(file), &st) != 0) return std::nullopt;
    return FileIdentity{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

WriteFailure cutFile(FileHandle file, std::uint64_t position) {
    int fd = static_cast<int>(file);
    // Cutting at the current end changes nothing and succeeds whatever the
    // access; otherwise a file opened for reading only refuses the cut.
    struct stat st;
    if (fstat(fd, &st) == 0 && static_cast<std::uint64_t>(st.st_size) == position) return WriteFailure::NONE;
    int result = retried([&] { return ftruncate(fd, static_cast<off_t>(position)); });
    if (result == 0) return WriteFailure::NONE;
    return errno == EINVAL ? WriteFailure::ACCESS_DENIED : writeFailureOf(errno);
}

void closeFile(FileHandle file) { close(static_cast<int>(file)); }

}  // namespace textio::platform
