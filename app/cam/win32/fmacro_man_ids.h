// The macro manager's class and control identifiers, which the tests and the program's test driver
// use too.
#pragma once

inline constexpr wchar_t kMmClassMacroMan[] = L"TfrmMacroMan";
inline constexpr int kMmIdPages = 3501;
inline constexpr int kMmIdInspector = 3502;
inline constexpr int kMmIdPostprocessorGroup = 3503;
inline constexpr int kMmIdMachines = 3504;
inline constexpr int kMmIdSave = 3505;
inline constexpr int kMmIdPreview = 3506;
inline constexpr int kMmIdMacrosCaption = 3507;
inline constexpr int kMmIdMacroGrid = 3508;
inline constexpr int kMmIdDescription = 3509;
inline constexpr int kMmIdFieldsCaption = 3510;
inline constexpr int kMmIdFieldGrid = 3511;
inline constexpr int kMmIdFieldName = 3512;
inline constexpr int kMmIdFieldValue = 3513;
inline constexpr int kMmIdPostField = 3514;
inline constexpr int kMmIdGenerate = 3515;
inline constexpr int kMmIdExport = 3516;
inline constexpr int kMmIdClose1 = 3517;
inline constexpr int kMmIdScriptCaption = 3518;
inline constexpr int kMmIdScript = 3519;
inline constexpr int kMmIdSaveScript = 3520;
inline constexpr int kMmIdDebugScript = 3521;
inline constexpr int kMmIdClose = 3522;
// The pages, in the order of their tabs.
inline constexpr int kMmPageMacros = 0;
inline constexpr int kMmPageSource = 1;
