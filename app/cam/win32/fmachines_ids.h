// The machines window's class and control identifiers, which the tests and the program's test
// driver use too. The settings editors' identifiers are those of kFmSettingsBindings.
#pragma once

inline constexpr wchar_t kFmClassMachines[] = L"TfrmMachines";
inline constexpr int kFmIdPages = 3001;
inline constexpr int kFmIdMachineGrid = 3002;
inline constexpr int kFmIdScriptName = 3003;
inline constexpr int kFmIdScript = 3004;
inline constexpr int kFmIdDebugScript = 3005;
inline constexpr int kFmIdSaveScript = 3006;
inline constexpr int kFmIdExtFieldsCaption = 3007;
inline constexpr int kFmIdExtFieldsGrid = 3008;
inline constexpr int kFmIdBatchList = 3009;
inline constexpr int kFmIdSaveBatch = 3010;
inline constexpr int kFmIdCopy = 3011;
inline constexpr int kFmIdDelete = 3012;
inline constexpr int kFmIdResultCaption = 3013;
inline constexpr int kFmIdResult = 3014;
inline constexpr int kFmIdGenerate = 3015;
inline constexpr int kFmIdSaveResult = 3016;
inline constexpr int kFmIdClose = 3017;
inline constexpr int kFmIdProgress = 3018;
inline constexpr int kFmIdInitialDirButton = 3019;
inline constexpr int kFmIdScriptCaption = 3020;
// Shown beside the progress bar while a job runs.
inline constexpr int kFmIdCancelRun = 3021;
// The machine navigator's buttons: this plus the button's TFmNavButton value.
inline constexpr int kFmIdNavigator = 3100;
