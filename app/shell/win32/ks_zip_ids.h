// The zip utility's, the folder picker's and the input dialog's window classes and control
// identifiers, which the program's test driver uses too.
#pragma once

inline constexpr wchar_t kKsClassZip[] = L"TfrmZip";
inline constexpr wchar_t kKsClassSelectFolder[] = L"TfrmSelectFolder";
inline constexpr wchar_t kKsClassGetString[] = L"TfrmGetString";

// TfrmZip, page "Zip".
inline constexpr int kKsIdZipPages = 601;
inline constexpr int kKsIdZipTree = 602;
inline constexpr int kKsIdZipFiles = 603;
inline constexpr int kKsIdZipSourceLabel = 604;
inline constexpr int kKsIdZipSourceCount = 605;
inline constexpr int kKsIdZipSourceUnit = 606;
inline constexpr int kKsIdZipSource = 607;
inline constexpr int kKsIdZipActionGroup = 608;
inline constexpr int kKsIdZipActionFirst = 610; // the five actions' radio buttons, 610 to 614
inline constexpr int kKsIdZipDelete = 620;
inline constexpr int kKsIdZipClear = 621;
inline constexpr int kKsIdZipStart = 622;
inline constexpr int kKsIdZipCancel = 623;
// Page "Optionen".
inline constexpr int kKsIdZipDeleteSources = 630;
inline constexpr int kKsIdZipSaveRelative = 631;
inline constexpr int kKsIdZipLevelText = 632;
inline constexpr int kKsIdZipLevel = 633;
inline constexpr int kKsIdZipCreateRelative = 634;
inline constexpr int kKsIdZipOverwriteReadonly = 635;
inline constexpr int kKsIdZip83Format = 636;
inline constexpr int kKsIdZipOverwriteFirst = 640; // the five overwrite modes, 640 to 644
inline constexpr int kKsIdZipSaveOptions = 645;
// Page "Bericht" and the bottom.
inline constexpr int kKsIdZipReport = 650;
inline constexpr int kKsIdZipStatus = 660;
inline constexpr int kKsIdZipGauge = 661;
inline constexpr int kKsIdZipClose = 662;

// The folder picker (Auswaehlen is IDOK, Abbruch IDCANCEL) and the input dialog (OK, Abbruch).
inline constexpr int kKsIdSelectFolderTree = 670;
inline constexpr int kKsIdGetStringLabel = 680;
inline constexpr int kKsIdGetStringEdit = 681;
