// The layouts of the value and question dialogs, one table each, and their control identifiers.
#pragma once

#include "engine/dialogs/dlg_frame.h"

// The one-value Input dialog: its prompt and its edit.
inline constexpr int32_t kDlgInputTemplate = 1901;
inline constexpr int32_t kDlgInputPromptId = 101;
inline constexpr int32_t kDlgInputEditId = 102;
extern const DlgLayout kDlgInputLayout;

// The Value dialog: one edit and no buttons (Enter confirms, Escape cancels).
inline constexpr int32_t kDlgValueTemplate = 1988;
inline constexpr int32_t kDlgValueEditId = 101;
extern const DlgLayout kDlgValueLayout;

// The question dialog: its prompt and the four answers.
inline constexpr int32_t kDlgYesNoAllTemplate = 1920;
inline constexpr int32_t kDlgYesNoAllPromptId = 101;
extern const DlgLayout kDlgYesNoAllLayout;

// Move by keyboard: the switch and the three steps.
inline constexpr int32_t kDlgKbMoveTemplate = 1987;
inline constexpr int32_t kDlgKbMoveEnableId = 101;
inline constexpr int32_t kDlgKbMoveDistId = 104;
inline constexpr int32_t kDlgKbMoveAngleId = 106;
inline constexpr int32_t kDlgKbMoveScaleId = 108;
extern const DlgLayout kDlgKbMoveLayout;

// Vertex Parameters: the position and the curve of a road-plan vertex.
inline constexpr int32_t kDlgRPlanVertexTemplate = 1989;
inline constexpr int32_t kDlgRPlanXId = 103;
inline constexpr int32_t kDlgRPlanYId = 105;
inline constexpr int32_t kDlgRPlanRadiusId = 108;
inline constexpr int32_t kDlgRPlanLength1Id = 110;
inline constexpr int32_t kDlgRPlanLength2Id = 112;
extern const DlgLayout kDlgRPlanVertexLayout;

// The text entry: one multi-line edit; the caller's title.
inline constexpr int32_t kDlgTextEntryTemplate = 1955;
inline constexpr int32_t kDlgTextEntryEditId = 102;
extern const DlgLayout kDlgTextEntryLayout;

// Input Coordinates: the mode list, the cartesian and the polar fields and the base point's line.
inline constexpr int32_t kDlgInputCoordsTemplate = 1902;
inline constexpr int32_t kDlgCoordsModeId = 102;
inline constexpr int32_t kDlgCoordsCartId = 103;
inline constexpr int32_t kDlgCoordsXId = 104;
inline constexpr int32_t kDlgCoordsYId = 105;
inline constexpr int32_t kDlgCoordsPolarId = 107;
inline constexpr int32_t kDlgCoordsAngleLabelId = 108;
inline constexpr int32_t kDlgCoordsAngleId = 109;
inline constexpr int32_t kDlgCoordsDistLabelId = 110;
inline constexpr int32_t kDlgCoordsDistId = 111;
inline constexpr int32_t kDlgCoordsBaseId = 112;
extern const DlgLayout kDlgInputCoordsLayout;

// Emulator Parameters: the pen start position (or the first object's start) and the speed.
inline constexpr int32_t kDlgEmuParamsTemplate = 2020;
inline constexpr int32_t kDlgEmuXId = 102;
inline constexpr int32_t kDlgEmuYId = 103;
inline constexpr int32_t kDlgEmuFirstId = 104;
inline constexpr int32_t kDlgEmuSpeedId = 106;
extern const DlgLayout kDlgEmuParamsLayout;

// Sort entities by shortcut (path ordering): the layer to order with its entity count, and the
// layer of the pattern rectangles.
inline constexpr int32_t kDlgTspTemplate = 1981;
inline constexpr int32_t kDlgHelpTsp = 31;
inline constexpr int32_t kDlgTspLayersId = 102;
inline constexpr int32_t kDlgTspCountId = 103;
inline constexpr int32_t kDlgTspPatternsId = 113;
extern const DlgLayout kDlgTspLayout;
