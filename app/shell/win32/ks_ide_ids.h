// The script IDE window's class name and the identifiers of its controls, for the window and the
// programs that drive it by messages.
#pragma once

inline constexpr const wchar_t* kKsIdeClassName = L"TKsIdeWindow";
inline constexpr const wchar_t* kKsIdeEditorClassName = L"ZvSourceEditor";

enum : int {
    kKsIdeIdUnits = 3101, kKsIdeIdEditor = 3102, kKsIdeIdStack = 3103, kKsIdeIdLocals = 3104, kKsIdeIdWatches = 3105,
    kKsIdeIdOutput = 3106, kKsIdeIdSave = 3110, kKsIdeIdRun = 3111, kKsIdeIdPause = 3112, kKsIdeIdStepInto = 3113,
    kKsIdeIdStepOver = 3114, kKsIdeIdStepOut = 3115, kKsIdeIdRunToCursor = 3116, kKsIdeIdStop = 3117, kKsIdeIdOpen = 3118,
    kKsIdeIdPalette = 3119,
};

// The editor's tabs and the file commands of units and projects (Open Project and Save All are above).
enum : int {
    kKsIdeIdTabs = 3130, kKsIdeIdNewProject = 3131, kKsIdeIdNewUnit = 3132, kKsIdeIdSaveUnit = 3133, kKsIdeIdSaveUnitAs = 3134,
    kKsIdeIdSaveProjectAs = 3135,
};
// The watch pane's buttons and the locals pane's value button.
enum : int { kKsIdeIdAddWatch = 3140, kKsIdeIdEditWatch = 3141, kKsIdeIdRemoveWatch = 3142, kKsIdeIdEditValue = 3143 };
