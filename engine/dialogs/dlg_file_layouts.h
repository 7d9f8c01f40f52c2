// The layouts of the Recent Files List and Plugins dialogs and their control identifiers.
#pragma once

#include "engine/dialogs/dlg_frame.h"

// Recent Files List.
inline constexpr int32_t kDlgRecentTemplate = 1912;
// The numbers skipped here are not free: the control table uses 102, 105, 107 and 109 directly for
// the group and the captions.
inline constexpr int32_t kDlgMruListId = 101;
inline constexpr int32_t kDlgMruPreviewId = 103;
inline constexpr int32_t kDlgMruNameId = 104;
inline constexpr int32_t kDlgMruSizeId = 106;
inline constexpr int32_t kDlgMruModifiedId = 108;
inline constexpr int32_t kDlgMruOpenedId = 110;
extern const DlgLayout kDlgRecentLayout;

// Plugins.
inline constexpr int32_t kDlgPluginsTemplate = 2040;
// The table also uses 110 and the odd numbers 111 to 121 directly. Identifiers are unique only
// within one dialog: 102 is the list here but the preview group in Recent Files List.
inline constexpr int32_t kDlgPlgListId = 102;
inline constexpr int32_t kDlgPlgFileId = 112;
inline constexpr int32_t kDlgPlgVersionId = 114;
inline constexpr int32_t kDlgPlgTimeId = 116;
inline constexpr int32_t kDlgPlgDescId = 118;
inline constexpr int32_t kDlgPlgAuthorId = 120;
inline constexpr int32_t kDlgPlgCopyrightId = 122;
inline constexpr int32_t kDlgPlgEnableId = 131;
inline constexpr int32_t kDlgPlgOptionsId = 132;
extern const DlgLayout kDlgPluginsLayout;
