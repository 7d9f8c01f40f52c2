// Process-wide state of the engine interface that the lower subsystems read: the shared text
// buffer (the text register) and the engine's folder.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

inline constexpr size_t kApiResultBufferUnits = 8192;
inline constexpr size_t kApiEngineFolderUnits = 256; // at most 255 characters and a terminator

struct ApiState {
    // The interface's shared text buffer, zero-terminated UTF-16.
    std::array<char16_t, kApiResultBufferUnits> apiResultBuffer{};
    // The folder of the engine library, without a trailing separator.
    std::array<char16_t, kApiEngineFolderUnits> apiEngineFolder{};
};

ApiState& apiState();

// Copies text into the shared buffer, cut to its capacity; returns the buffer.
const char16_t* apiSetResultText(std::u16string_view text);
// Sets the engine's folder, cut to 255 characters.
void apiSetEngineFolder(std::u16string_view folder);
