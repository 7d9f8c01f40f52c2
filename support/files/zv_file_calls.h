// The system's file calls that a replacement needs, once for Windows and once for other systems.
// Errors are the system's numbers (errno or GetLastError), 0 for none.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

inline constexpr intptr_t kZvNoFile = -1;

// A new file opened for writing; kZvNoFile and error set when it exists or cannot be made
// (alreadyThere tells the first apart).
intptr_t zvCreateNewFile(const std::filesystem::path& file, uint64_t& error, bool& alreadyThere);
// An existing file opened for writing (to flush what another writer put there).
intptr_t zvOpenFileToWrite(const std::filesystem::path& file, uint64_t& error);
uint64_t zvWriteFile(intptr_t handle, std::string_view bytes);
uint64_t zvSeekFile(intptr_t handle, uint64_t offset);
// Flushes the file to the disk when asked and closes it; the first failure is returned.
uint64_t zvCloseFile(intptr_t handle, bool flush);
// Moves the file over the target in one step.
uint64_t zvMoveFileOver(const std::filesystem::path& from, const std::filesystem::path& to);
void zvRemoveFile(const std::filesystem::path& file);
uint32_t zvProcessNumber();
std::u16string zvSystemReason(uint64_t error);
