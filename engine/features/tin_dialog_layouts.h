// The layouts of the terrain dialogs on the engine's dialog frame: TIN Point (2035), TIN Point
// fields (2036) and TIN Props (2037), with their control identifiers.
#pragma once

#include "engine/dialogs/dlg_frame.h"

#include <array>
#include <cstdint>

inline constexpr int32_t kTinDlgX = 101;
inline constexpr int32_t kTinDlgY = 102;
inline constexpr int32_t kTinDlgZ = 103;
inline constexpr int32_t kTinDlgFields = 201;

inline constexpr int32_t kTinDlgLineFirst = 101; // 101 to 110
inline constexpr int32_t kTinDlgFolder = 121;
inline constexpr int32_t kTinDlgImage = 122;

// TIN Props: each display check box with the flag it edits.
struct TinPropsCheck {
    int32_t id;
    size_t view; // a TinView, or kTinViewCount for the step option
};
inline constexpr int32_t kTinDlgViewPoints = 102;
inline constexpr int32_t kTinDlgViewTriangles = 106;
inline constexpr int32_t kTinDlgViewBoundary = 110;
inline constexpr int32_t kTinDlgStepOption = 119;
// The swatches: the point colour first, then the colours of the model's table.
inline constexpr std::array<int32_t, 6> kTinDlgSwatches{122, 125, 128, 131, 134, 137};
inline constexpr int32_t kTinDlgIsoBase = 153;
inline constexpr int32_t kTinDlgIsoStep = 155;
inline constexpr int32_t kTinDlgIsoBold = 157;
inline constexpr int32_t kTinDlgFileName = 162;
inline constexpr std::array<int32_t, 6> kTinDlgValueLabels{164, 166, 168, 171, 173, 175};

extern const DlgLayout kTinPointLayout;
extern const DlgLayout kTinPointFieldsLayout;
extern const DlgLayout kTinPropsLayout;

// The check boxes of TIN Props in control order.
const std::array<TinPropsCheck, 12>& tinPropsChecks();
// The boxes a display box enables: Points 103-105, Triangles 107-109, Boundary 111.
std::span<const int32_t> tinPropsDependents(int32_t id);
