// Process-wide state of the engine interface that the lower subsystems read: the shared text
// buffer (the text register) and the engine's folder.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

inline constexpr size_t kApiResultBufferUnits = 8192;
inline constexpr size_t kApiEngineFolderUnits = 256; // at most 255 characters and a terminator

inline constexpr size_t kApiErrorTextUnits = 320; // at most 319 characters and a terminator

struct ApiState {
    // The global error code of the last export that stores one (0: none).
    int32_t errorCode = 0;
    // Replaces the code's text in the error string while it is not empty.
    std::u16string customErrorText;
    // The folder in which bare language-file names are looked for.
    std::u16string languageFolder;
    // The text block that zvGetErrorStr returns.
    std::array<char16_t, 256> errorTextBlock{};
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
