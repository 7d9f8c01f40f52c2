// The drawing windows of the interface: the engine owns every window a host creates until the
// host deletes it or the engine detaches; the window properties 301 to 499; the linetype
// visibility range shared by the window library's defaults and the settings file.
#pragma once

#include "engine/runtime/api_handles.h"

#include <cstdint>
#include <functional>

class ZvDbBlock;
class ZvWindow;
struct ApiSettings;

// Where zvCreateWindow places a new window in its parent, and its size, in pixels.
inline constexpr int32_t kApiWindowLeft = 5;
inline constexpr int32_t kApiWindowTop = 5;
inline constexpr int32_t kApiWindowWidth = 320;
inline constexpr int32_t kApiWindowHeight = 240;

// Destroys a window the interface owns; false when it owns no such window.
bool apiDeleteWindow(const ZvWindow* window);
// Destroys every window the interface owns (the engine detaches).
void apiDeleteAllWindows();

// Every window the interface owns.
void apiForEachWindow(const std::function<void(ZvWindow&)>& visit);

// Whether a window the interface owns shows the block, or goes back to it.
bool apiWindowShowsBlock(const ZvDbBlock& block);

// The window property handler of the dispatch.
bool apiWindowProp(ApiHandle handle, int32_t id, int32_t valueType, bool put);

// The settings file and the window library's values (the defaults of the linetype visibility
// range, the Gerber bitmap file): the settings take them before the file is read (a missing key
// keeps them) and before they are written; a valid pair or a file name read from the file
// becomes the window library's.
void apiWindowSettingsTakeDefaults(ApiSettings& settings);
void apiWindowSettingsAfterLoad(ApiSettings& settings);
