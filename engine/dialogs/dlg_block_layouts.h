// The layouts of the block dialogs (Block Definition, Insert Block, Blocks, Delete Block, Select
// Block and the file's Select blocks) and their control identifiers.
#pragma once

#include "engine/dialogs/dlg_frame.h"

// Block Definition.
inline constexpr int32_t kDlgCreateBlockTemplate = 1935;
// Passed to the layout as its help number, apart from the template number.
inline constexpr int32_t kDlgHelpCreateBlock = 18;
// Control identifiers are scoped to one dialog: 101 is the name box here and in Insert Block, but
// a fixed label in Blocks. Use them only with the layout of their own group.
inline constexpr int32_t kDlgCbNameId = 101;
inline constexpr int32_t kDlgCbPickId = 102;
inline constexpr int32_t kDlgCbXId = 103;
inline constexpr int32_t kDlgCbYId = 104;
inline constexpr int32_t kDlgCbPreviewId = 105;
inline constexpr int32_t kDlgCbRetainId = 107;
inline constexpr int32_t kDlgCbConvertId = 108;
inline constexpr int32_t kDlgCbDeleteId = 109;
inline constexpr int32_t kDlgCbCountId = 110;
inline constexpr int32_t kDlgCbDescriptionId = 112;
// A const at namespace scope is private to its source file by default; this extern declaration,
// which the definition sees through the include, lets other files link to it.
extern const DlgLayout kDlgCreateBlockLayout;

// Insert Block.
inline constexpr int32_t kDlgInsertBlockTemplate = 1936;
inline constexpr int32_t kDlgHelpInsertBlock = 30;
inline constexpr int32_t kDlgIbNameId = 101;
inline constexpr int32_t kDlgIbBrowseId = 102;
inline constexpr int32_t kDlgIbPointOnScreenId = 103;
// The insertion point's X; the scale factor's X has its own identifier, 108, although both fields
// are labelled "X:".
inline constexpr int32_t kDlgIbXId = 104;
inline constexpr int32_t kDlgIbYId = 105;
inline constexpr int32_t kDlgIbScaleOnScreenId = 107;
inline constexpr int32_t kDlgIbScaleXId = 108;
inline constexpr int32_t kDlgIbScaleYId = 109;
inline constexpr int32_t kDlgIbUniformId = 111;
inline constexpr int32_t kDlgIbAngleOnScreenId = 112;
inline constexpr int32_t kDlgIbAngleId = 113;
inline constexpr int32_t kDlgIbExplodeId = 114;
inline constexpr int32_t kDlgIbPreviewId = 115;
extern const DlgLayout kDlgInsertBlockLayout;

// Blocks.
inline constexpr int32_t kDlgBlocksTemplate = 1937;
inline constexpr int32_t kDlgHelpBlocks = 19;
inline constexpr int32_t kDlgBmListId = 103;
inline constexpr int32_t kDlgBmRefsId = 105;
inline constexpr int32_t kDlgBmEntsId = 107;
inline constexpr int32_t kDlgBmShowBaseId = 109;
inline constexpr int32_t kDlgBmPreviewId = 110;
// Closing arrives under this identifier, not kDlgIdOk, which the Blocks table does not use.
inline constexpr int32_t kDlgBmCloseId = 111;
inline constexpr int32_t kDlgBmRenameId = 112;
inline constexpr int32_t kDlgBmEditId = 113;
inline constexpr int32_t kDlgBmAddId = 114;
inline constexpr int32_t kDlgBmDeleteId = 115;
inline constexpr int32_t kDlgBmInsertId = 116;
// Named, unlike the fixed labels 104 and 106 of the same dialog, so that code can address the
// label together with its box.
inline constexpr int32_t kDlgBmCommentLabelId = 123;
inline constexpr int32_t kDlgBmCommentId = 124;
extern const DlgLayout kDlgBlocksLayout;

// Select blocks of a drawing file.
inline constexpr int32_t kDlgBlockFileTemplate = 1938;
inline constexpr int32_t kDlgBfCountId = 102;
// A label separate from the count, so the two texts can change independently.
inline constexpr int32_t kDlgBfRowId = 103;
inline constexpr int32_t kDlgBfListId = 104;
inline constexpr int32_t kDlgBfPreviewId = 105;
inline constexpr int32_t kDlgBfAllId = 106;
inline constexpr int32_t kDlgBfNoneId = 107;
extern const DlgLayout kDlgBlockFileLayout;

// Delete Block.
inline constexpr int32_t kDlgDeleteBlockTemplate = 1939;
inline constexpr int32_t kDlgDbNameId = 102;
// The check that widens the deletion from the chosen block to every unused one.
inline constexpr int32_t kDlgDbUnusedId = 103;
extern const DlgLayout kDlgDeleteBlockLayout;

// Select Block.
inline constexpr int32_t kDlgSelectBlockTemplate = 1940;
inline constexpr int32_t kDlgHelpSelectBlock = 15;
inline constexpr int32_t kDlgSbListId = 102;
inline constexpr int32_t kDlgSbPreviewId = 104;
extern const DlgLayout kDlgSelectBlockLayout;
