// The temporary file beside the target, written through a buffer, and put in place.
#include "support/files/zv_replace_file.h"

#include "support/files/zv_file_calls.h"

#include <atomic>
#include <utility>

namespace {

// Replaces a file by writing a temporary one beside it and moving that over the target as the last
// step, so that until then the target keeps its old bytes. The constructor creates the temporary
// file, Write and WriteAt fill it through a buffer, Release optionally closes it for writing by
// name, and Commit flushes, closes and moves it. The first failure is kept in error, and the
// destructor removes a temporary file that was not committed.
constexpr size_t kBufferBytes = 64 * 1024;
// Names tried before the folder is taken to refuse new files for good.
constexpr int kNameAttempts = 100;

// Shared by all replacements of the process, so that two at work on the same target, even in
// different threads, try different names.
std::atomic<uint32_t> counter{0};

} // namespace

TZvReplacement::TZvReplacement(std::filesystem::path file) : target(std::move(file))
{
    // A name the system would cut short at a zero unit, or one without a file name, names no file
    // (and must not name another).
    if (!target.has_filename() || target.native().find(std::filesystem::path::value_type{}) != std::string::npos) {
        Fail(0);
        error += u": the name is not a file name";
        return;
    }
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        // Same folder, so that the last step is a move within one file system.
        temporary = target;
        temporary += ".~new" + std::to_string(zvProcessNumber()) + "." + std::to_string(counter++);
        uint64_t system = 0;
        bool there = false;
        handle = zvCreateNewFile(temporary, system, there);
        if (handle != kZvNoFile)
            return;
        // Only a taken name is worth another try; other errors would meet the next name too.
        if (!there) {
            Fail(system);
            break;
        }
    }
    // Reached without an error when every attempt met a taken name.
    if (error.empty())
        Fail(0);
    // The last name tried may belong to someone else's file, and the destructor would delete it if
    // the name stayed.
    temporary.clear();
}

TZvReplacement::~TZvReplacement()
{
    if (handle != kZvNoFile)
        zvCloseFile(handle, false);
    if (!committed && !temporary.empty())
        zvRemoveFile(temporary);
}

// Keeps the first error, since later ones mostly follow from it, and returns false so that callers
// can return the call itself.
bool TZvReplacement::Fail(uint64_t systemError)
{
    if (error.empty()) {
        error = u"The file \"" + target.u16string() + u"\" cannot be written";
        error += systemError ? u": " + zvSystemReason(systemError) : u"";
    }
    return false;
}

bool TZvReplacement::Flush()
{
    if (!Ok())
        return false;
    if (buffer.empty())
        return true;
    const uint64_t system = zvWriteFile(handle, buffer);
    buffer.clear();
    return system == 0 || Fail(system);
}

bool TZvReplacement::Write(std::string_view bytes)
{
    if (!Ok() || handle == kZvNoFile)
        return Fail(0);
    size += bytes.size();
    if (buffer.size() + bytes.size() <= kBufferBytes) {
        buffer += bytes;
        return true;
    }
    if (!Flush())
        return false;
    // The buffer is empty after the flush: a small piece starts it anew, while one of 64 KiB or
    // more is written directly.
    if (bytes.size() < kBufferBytes) {
        buffer = bytes;
        return true;
    }
    const uint64_t system = zvWriteFile(handle, bytes);
    return system == 0 || Fail(system);
}

bool TZvReplacement::WriteAt(uint64_t offset, std::string_view bytes)
{
    // Only bytes already counted in size can be overwritten. offset is compared first so that size
    // - offset cannot wrap around: with size 10 and offset 8, two bytes fit and three are refused.
    if (!Ok() || handle == kZvNoFile || offset > size || bytes.size() > size - offset)
        return Fail(0);
    if (!Flush())
        return false;
    uint64_t system = zvSeekFile(handle, offset);
    if (system == 0)
        system = zvWriteFile(handle, bytes);
    // Back to the end, or the next Write would land behind the patched bytes.
    if (system == 0)
        system = zvSeekFile(handle, size);
    return system == 0 || Fail(system);
}

bool TZvReplacement::Release()
{
    if (!Flush() || handle == kZvNoFile)
        return Fail(0);
    // exchange clears handle before the close, so the destructor cannot close it a second time.
    const uint64_t system = zvCloseFile(std::exchange(handle, kZvNoFile), false);
    return system == 0 || Fail(system);
}

bool TZvReplacement::Commit()
{
    if (!Flush() || temporary.empty() || committed)
        return Fail(0);
    uint64_t system = 0;
    // After Release the file is opened again, because the bytes another writer put there must also
    // reach the disk before the move.
    if (handle == kZvNoFile)
        handle = zvOpenFileToWrite(temporary, system);
    if (handle != kZvNoFile)
        system = zvCloseFile(std::exchange(handle, kZvNoFile), true);
    if (system == 0)
        system = zvMoveFileOver(temporary, target);
    if (system != 0)
        return Fail(system);
    committed = true;
    return true;
}

// The results of Write and Commit can be ignored because the first failure stays in error; an
// empty text means success.
std::u16string zvReplaceFile(const std::filesystem::path& target, std::string_view bytes)
{
    TZvReplacement file(target);
    file.Write(bytes);
    file.Commit();
    return file.Error();
}
