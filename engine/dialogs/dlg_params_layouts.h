// The layouts of the drawing-parameter dialogs (Draw Polygon, Spiral Parameters, Marker Parameters,
// Array of Lines) and their control identifiers.
#pragma once

#include "engine/dialogs/dlg_frame.h"

// Draw Polygon.
inline constexpr int32_t kDlgPolygonTemplate = 1973;
inline constexpr int32_t kDlgHelpPolygon = 48;
inline constexpr int32_t kDlgPolySidesId = 101;
inline constexpr int32_t kDlgPolyInscribedId = 102;
inline constexpr int32_t kDlgPolyCircumscribedId = 103;
inline constexpr int32_t kDlgPolyPickCentreId = 104;
inline constexpr int32_t kDlgPolyCentreXId = 105;
inline constexpr int32_t kDlgPolyCentreYId = 106;
inline constexpr int32_t kDlgPolyPickRadiusId = 108;
inline constexpr int32_t kDlgPolyRadiusId = 109;
inline constexpr int32_t kDlgPolyPickAngleId = 110;
inline constexpr int32_t kDlgPolyAngleId = 111;
extern const DlgLayout kDlgPolygonLayout;

// Spiral Parameters.
inline constexpr int32_t kDlgSpiralTemplate = 1984;
inline constexpr int32_t kDlgSpiralRadiusId = 102;
inline constexpr int32_t kDlgSpiralPickRadiusId = 103;
inline constexpr int32_t kDlgSpiralTurnsId = 105;
inline constexpr int32_t kDlgSpiralClockwiseId = 108;
inline constexpr int32_t kDlgSpiralClosedId = 109;
extern const DlgLayout kDlgSpiralLayout;

// Marker Parameters: the type list, the comment and the nine fields 111-119 with labels 131-139.
inline constexpr int32_t kDlgMarkerTemplate = 2023;
inline constexpr int32_t kDlgMarkerTypeId = 102;
inline constexpr int32_t kDlgMarkerCommentId = 104;
inline constexpr int32_t kDlgMarkerFirstFieldId = 111;
inline constexpr int32_t kDlgMarkerFirstLabelId = 131;
extern const DlgLayout kDlgMarkerLayout;

// Array of Lines.
inline constexpr int32_t kDlgMeshTemplate = 2031;
inline constexpr int32_t kDlgHelpMesh = 51;
extern const DlgLayout kDlgMeshLayout;
