// The timer identifiers of the view window, each once.
#pragma once

#include <cstdint>

// The blinking print-preview frame (the cursor blink of the preview).
inline constexpr uintptr_t kWndTimerPreview = 349;
inline constexpr uint32_t kWndTimerPreviewMs = 500;
// The wait for the cursor to enter the view after a command started, every 50 ms.
inline constexpr uintptr_t kWndTimerCmdInWnd = 350;
inline constexpr uint32_t kWndTimerCmdInWndMs = 50;
// The camera's live picture.
inline constexpr uintptr_t kWndTimerCamera = 18223;
// Changed external references.
inline constexpr uintptr_t kWndTimerXrefs = 18224;
