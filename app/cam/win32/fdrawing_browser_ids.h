// The drawing browser's class and control identifiers, which the program's test driver uses too.
#pragma once

inline constexpr wchar_t kDbClassBrowser[] = L"TfrmDrawingBrowser";
inline constexpr wchar_t kDbCaption[] = L"Drawings Browser";
inline constexpr int kDbIdMachines = 3401;
inline constexpr int kDbIdShowSettings = 3402;
inline constexpr int kDbIdArcType = 3403;
inline constexpr int kDbIdDecimalSeparator = 3404;
inline constexpr int kDbIdIncremental = 3405;
inline constexpr int kDbIdTalmoDin = 3406;
inline constexpr int kDbIdPages = 3407;
inline constexpr int kDbIdFolders = 3408;
inline constexpr int kDbIdInspector = 3409;
inline constexpr int kDbIdFiles = 3410;
inline constexpr int kDbIdText = 3411;
inline constexpr int kDbIdPreview = 3412;
inline constexpr int kDbIdInitialDir = 3413;
inline constexpr int kDbIdPickInitialDir = 3414;
inline constexpr int kDbIdRefresh = 3415;
inline constexpr int kDbIdSaveAs = 3416;
inline constexpr int kDbIdExportToCAD = 3417;
inline constexpr int kDbIdClose = 3418;
inline constexpr int kDbIdReading = 3419; // which reading the last program took, and why
