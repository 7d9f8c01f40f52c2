// The file calls of a replacement with POSIX calls.
#include "support/files/zv_file_calls.h"
#include "support/files/zv_replace_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Carries out the file steps of a replacement on POSIX descriptors, passed around as intptr_t with
// kZvNoFile for none. A replacement creates a file, writes and seeks in it, closes it with a flush
// and renames it over the target. Failures come back as errno and success as 0. O_EXCL makes
// creation fail with EEXIST when the name is taken, so an existing file is neither opened nor
// emptied.
intptr_t zvCreateNewFile(const std::filesystem::path& file, uint64_t& error, bool& alreadyThere)
{
    const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    error = fd < 0 ? static_cast<uint64_t>(errno) : 0;
    alreadyThere = fd < 0 && errno == EEXIST;
    return fd < 0 ? kZvNoFile : fd;
}

intptr_t zvOpenFileToWrite(const std::filesystem::path& file, uint64_t& error)
{
    // Never through a link that took the file's place.
    const int fd = open(file.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW);
    error = fd < 0 ? static_cast<uint64_t>(errno) : 0;
    return fd < 0 ? kZvNoFile : fd;
}

// write may take fewer bytes than asked, so the loop goes on from done: if 1024 of 1025 bytes were
// taken, the next call asks for 1.
uint64_t zvWriteFile(intptr_t handle, std::string_view bytes)
{
    for (size_t done = 0; done < bytes.size();) {
        const ssize_t n = write(static_cast<int>(handle), bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        // A call that takes nothing becomes EIO, since done would not move and the loop could go
        // on forever.
        if (n <= 0)
            return n < 0 ? static_cast<uint64_t>(errno) : EIO;
        done += static_cast<size_t>(n);
    }
    return 0;
}

uint64_t zvSeekFile(intptr_t handle, uint64_t offset)
{
    return lseek(static_cast<int>(handle), static_cast<off_t>(offset), SEEK_SET) < 0 ? static_cast<uint64_t>(errno) : 0;
}

// The descriptor is closed even when fsync fails, and the fsync error is then the one returned.
uint64_t zvCloseFile(intptr_t handle, bool flush)
{
    uint64_t error = flush && fsync(static_cast<int>(handle)) != 0 ? static_cast<uint64_t>(errno) : 0;
    if (close(static_cast<int>(handle)) != 0 && error == 0)
        error = static_cast<uint64_t>(errno);
    return error;
}

// rename replaces the target in one step, but only within one file system; when it fails, the
// target stays as it was.
uint64_t zvMoveFileOver(const std::filesystem::path& from, const std::filesystem::path& to)
{
    return rename(from.c_str(), to.c_str()) != 0 ? static_cast<uint64_t>(errno) : 0;
}

void zvRemoveFile(const std::filesystem::path& file) { unlink(file.c_str()); }

uint32_t zvProcessNumber() { return static_cast<uint32_t>(getpid()); }

std::u16string zvSystemReason(uint64_t error)
{
    // The system's text is ASCII in the C locale the programs run in.
    const std::string text = std::strerror(static_cast<int>(error));
    return std::filesystem::path(text).u16string();
}

// lstat looks at the link itself where stat would follow it; a path that cannot be examined gives
// false.
bool zvIsLink(const std::filesystem::path& path)
{
    struct stat info {};
    return lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

// An inode number is unique only within its device, so both are needed to tell files apart.
std::optional<TZvFileId> zvFileId(const std::filesystem::path& path)
{
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0)
        return std::nullopt;
    return TZvFileId{static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino)};
}
