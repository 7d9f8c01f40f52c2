// Process-wide state of the engine interface that the lower subsystems read: the shared text
// buffer (the text register), the value registers of the property interface, the engine's
// folder, and the values of the drawing window that the entities and the start read.
#pragma once

#include "engine/runtime/api_handles.h"
#include "engine/runtime/wnd_shortcuts.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

inline constexpr size_t kApiResultBufferUnits = 8192;
inline constexpr size_t kApiEngineFolderUnits = 256; // at most 255 characters and a terminator

// The custom error text and the block zvGetErrorStr returns: at most 319 characters and a terminator.
inline constexpr size_t kApiErrorTextUnits = 320;

// The drawing window's fillet radius and thinning tolerance until its dialogs change them.
inline constexpr double kWndFilletRadiusStart = 1.0;
inline constexpr double kWndReduceTolStart = 0.01;

// The interface's two-line fillet construction: a valid flag and seven points (x, y): 0 the far
// end of line 1, 1 the tangent point on it, 2 the arc's middle, 3 the tangent point on line 2,
// 4 the far end of line 2, 5 and 6 the corner.
inline constexpr size_t kApiFilletPoints = 7;
struct ApiFilletConstruction {
    bool valid = false;
    std::array<std::array<double, 2>, kApiFilletPoints> points{};
};

// Value types that the property dispatch hands to the get and put operations.
inline constexpr int32_t kApiTypeBool = 1;
inline constexpr int32_t kApiTypeInt = 2;
inline constexpr int32_t kApiTypeHandle = 4;
inline constexpr int32_t kApiTypeReal = 5;
inline constexpr int32_t kApiTypeText = 6;

// The value registers through which property values travel; the text register is apiResultBuffer.
// A get operation may fill more than one of them.
struct ApiValueRegisters {
    bool boolean = false;
    int32_t integer = 0;
    ApiHandle handle = 0;
    double real = 0.0;
    int64_t integer64 = 0; // filled when an identifier is read
};

// One polyline of the geometry export: its points (a closed one ends on its first point) and the
// tag of the regeneration item it came from.
struct ApiExportPline {
    std::vector<std::array<double, 2>> points;
    int32_t tag = 0;
};

struct ApiState {
    // The global error code of the last export that stores one (0: none).
    int32_t errorCode = 0;
    // Replaces the code's text in the error string while it is not empty.
    std::u16string customErrorText;
    // The folder in which bare language-file names are looked for.
    std::u16string languageFolder;
    // The text block that zvGetErrorStr returns: as long as the longest custom text it shows.
    std::array<char16_t, kApiErrorTextUnits> errorTextBlock{};
    // The interface's shared text buffer, zero-terminated UTF-16.
    std::array<char16_t, kApiResultBufferUnits> apiResultBuffer{};
    ApiValueRegisters apiValueRegisters;
    // The extended-data cursor: the buffer in use (not owned), its size in bytes and the cursor.
    uint8_t* xdataBuffer = nullptr;
    size_t xdataSize = 0;
    size_t xdataCursor = 0;
    // The geometry export: its polylines, the polyline cursor (0 before the first, k on polyline
    // k - 1) and the vertex cursor (the number of points of that polyline read).
    std::vector<ApiExportPline> exportPlines;
    // The cursor of zvHatchGetEnt: the hatch it walks and the index of its boundary entity.
    ApiHandle hatchEntHatch = 0;
    int64_t hatchEntCursor = -1;
    size_t exportPline = 0;
    size_t exportVertex = 0;
    // The folder of the engine library, without a trailing separator.
    std::array<char16_t, kApiEngineFolderUnits> apiEngineFolder{};
    // Set when the engine's folder was too long to hold: the engine then refuses to start rather
    // than take its libraries, plug-ins and settings from a shortened path.
    bool engineFolderRefused = false;

    // Values of the drawing window that the entities below it read. While grips are dragged and
    // previews drawn, markers do not follow their entities.
    bool wndSuppressMarkerUpdate = false;
    // The Ctrl and Shift keys of the mouse message while a grip drag is previewed or applied.
    bool wndGripCtrl = false;
    bool wndGripShift = false;
    // Set while the entities of a grip drag are painted.
    bool wndGripDragPainting = false;
    // The polyline vertex on which the grip menu was opened: the window and the polyline agree on
    // what it means; here it is only kept. 0 for none.
    uintptr_t wndGripMenuVertex = 0;
    // The radius of the grip menu's fillet and the tolerance of its thinning.
    double wndFilletRadius = kWndFilletRadiusStart;
    double wndReduceTol = kWndReduceTolStart;
    // Kept until the next lines are set.
    ApiFilletConstruction fillet;
    // The window's keyboard table (wnd_shortcuts.h), at most kWndShortcutMax entries.
    std::vector<WndShortcut> wndShortcuts;
};

ApiState& apiState();

// The value registers of the property interface.
inline ApiValueRegisters& apiRegisters()
{
    return apiState().apiValueRegisters;
}

// An integer put takes the integer register for either of the two integer kinds.
inline bool apiIsIntType(int32_t valueType)
{
    return valueType == kApiTypeInt || valueType == kApiTypeBool;
}

// A boolean read fills the boolean register and the integer register with 1 or 0.
inline void apiSetBoolRegisters(bool value)
{
    apiRegisters().boolean = value;
    apiRegisters().integer = value ? 1 : 0;
}

// Copies text into the shared buffer, cut to its capacity; returns the buffer.
const char16_t* apiSetResultText(std::u16string_view text);
// The text in the shared buffer, up to its terminator (or its capacity).
std::u16string_view apiResultText();
// Clears the value registers and empties the text register, as every property read does first.
void apiClearValueRegisters();
// Sets the engine's folder; one of more than 255 characters is refused, never cut: the folder is
// left empty, engineFolderRefused is set and the result is false.
bool apiSetEngineFolder(std::u16string_view folder);
