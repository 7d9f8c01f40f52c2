// Replacing a file whole: the new bytes go to a new file under a name of its own in the target's
// folder, are flushed and closed with every step checked, and take the target's place in one step.
// On any failure the target is untouched and the temporary file is gone.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

class TZvReplacement {
public:
    // Makes the temporary file (empty, never an existing file) beside the target.
    explicit TZvReplacement(std::filesystem::path target);
    // An uncommitted temporary file is removed.
    ~TZvReplacement();
    TZvReplacement(const TZvReplacement&) = delete;
    TZvReplacement& operator=(const TZvReplacement&) = delete;

    // False when the temporary file could not be made or a write failed (Error() says why).
    bool Ok() const { return error.empty(); }
    const std::filesystem::path& Target() const { return target; }
    const std::filesystem::path& Temporary() const { return temporary; }
    // Bytes written so far (the file's size).
    uint64_t Size() const { return size; }

    // Appends bytes; false (and every later step fails) when they could not be written.
    bool Write(std::string_view bytes);
    // Writes over bytes already written, from offset on.
    bool WriteAt(uint64_t offset, std::string_view bytes);
    // Closes the file so that another writer may open Temporary() by name; Commit still follows.
    bool Release();
    // Flushes the file to the disk, closes it and puts it in the target's place.
    bool Commit();
    // "The file \"<target>\" cannot be written: <the system's reason>", or "" while all went well.
    const std::u16string& Error() const { return error; }

private:
    bool Flush();
    bool Fail(uint64_t systemError);

    std::filesystem::path target;
    std::filesystem::path temporary;
    std::u16string error;
    std::string buffer;
    intptr_t handle = -1;
    uint64_t size = 0;
    bool committed = false;
};

// Writes bytes as the whole new content of the file; "" on success, else Error()'s text with the
// old file as it was.
std::u16string zvReplaceFile(const std::filesystem::path& target, std::string_view bytes);
inline std::u16string zvReplaceFile(const std::filesystem::path& target, std::span<const uint8_t> bytes)
{
    return zvReplaceFile(target, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// Whether the path itself is a symbolic link, a junction or another reparse point (not followed).
bool zvIsLink(const std::filesystem::path& path);

// What tells a file apart on the machine (its volume and its number there), whatever name reaches
// it: two names a file system folds together (letter case on Windows) give the same identity.
struct TZvFileId {
    uint64_t volume = 0;
    uint64_t index = 0;
    auto operator<=>(const TZvFileId&) const = default;
};
// The identity of the path itself (a link is not followed); nothing when it cannot be read.
std::optional<TZvFileId> zvFileId(const std::filesystem::path& path);
