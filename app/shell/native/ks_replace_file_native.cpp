// Replacing a file whole with POSIX calls: a temporary file beside it, written, synced and closed
// with every result checked, then renamed over the target.
#include "app/shell/ks_replace_file.h"
#include "platform/dataset/dsvalue.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

std::u16string Reason(std::u16string_view fileName, int error)
{
    const std::string text = std::strerror(error);
    return u"The file \"" + std::u16string(fileName) + u"\" cannot be written: " +
           std::u16string(text.begin(), text.end());
}

} // namespace

// Returns an empty text on success and the message from Reason on failure. The target changes only
// through the final rename, so a failure before it leaves the old content in place.
std::u16string ksReplaceFile(std::u16string_view fileName, std::string_view bytes)
{
    const std::string target = DsToUtf8(fileName);
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = DsToUtf8(ksReplaceTempPrefix(fileName)) + std::to_string(getpid()) + "." + std::to_string(attempt);
        // O_EXCL refuses a name that already exists, so another file is never overwritten. Only
        // that refusal leads to the next number; other errors end the attempt at once.
        fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            return Reason(fileName, errno);
    }
    if (fd < 0)
        return Reason(fileName, EEXIST);
    int error = 0;
    // write may take fewer bytes than asked, so the loop goes on from the count done. A result of
    // zero counts as EIO, since it would otherwise loop forever.
    for (size_t done = 0; done < bytes.size() && error == 0;) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            error = n < 0 ? errno : EIO;
        else
            done += static_cast<size_t>(n);
    }
    if (error == 0 && fsync(fd) != 0)
        error = errno;
    // The descriptor is closed even after an error, but the first error is the one reported.
    if (close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0 && rename(temp.c_str(), target.c_str()) != 0)
        error = errno;
    if (error != 0) {
        unlink(temp.c_str());
        return Reason(fileName, error);
    }
    return {};
}
