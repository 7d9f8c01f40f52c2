// The STL commands of the drawing window: their texts, the colours of the slice layer and of the
// corner marks, the slice keys, and the one-shots STL and SLICE with the slice caption.
#pragma once

#include <cstdint>
#include <string_view>

class ZvWindow;
struct WndHooks;

inline constexpr std::u16string_view kWndStlFilter = u"3D model STL file  (*.stl)|*.stl|";
inline constexpr std::u16string_view kWndStlExt = u"stl";
// The language keys of the model's messages and of the slice's box and caption.
inline constexpr std::u16string_view kWndStlCantLoad = u"STL_CANTLOAD";
inline constexpr std::u16string_view kWndStlLoaded = u"STL_LOADED";
inline constexpr std::u16string_view kWndStlNotLoaded = u"STL_NOTLOADED";
inline constexpr std::u16string_view kWndSliceTitle = u"STL_SLICETITLE";
inline constexpr std::u16string_view kWndSlicePrompt = u"STL_SLICEPROMPT";
inline constexpr std::u16string_view kWndSliceCaption = u"STL_SLICECAPTION";

// The report of a load writes its heights with 4 decimals, the Z dialog and the caption with 5.
inline constexpr int kWndStlLoadDecimals = 4;
inline constexpr int kWndSliceDecimals = 5;

// The slice layer: palette index 7, no linetype, the default lineweight; the section lines take
// index 7 as the current colour, the corner marks RGB 192, 192, 0.
inline constexpr uint32_t kWndSliceColour = 0x80000007u;
inline constexpr int32_t kWndSliceLineweight = -3;
inline constexpr uint32_t kWndCornerMarkColour = 0x00C0C0u;
// A corner mark runs from h to h / 5 outside the corner, h being the smaller side over 20; the
// zoom shows the model grown by the same h on every side.
inline constexpr double kWndCornerMarkPart = 20.0;
inline constexpr double kWndCornerMarkGap = 5.0;

// The keys step by a hundredth of the height and stop a hundredth of the step inside it.
inline constexpr double kWndSliceStepParts = 100.0;
inline constexpr double kWndSliceEndPart = 0.01;
inline constexpr int32_t kWndSliceDown = 0;
inline constexpr int32_t kWndSliceUp = 1;
inline constexpr int32_t kWndSliceBottom = 2;
inline constexpr int32_t kWndSliceTop = 3;

// While a model is loaded PageUp, PageDown, End and Home step the slice; true when the key was
// one of them.
bool wndSliceKey(ZvWindow& window, uint32_t key);

// Registers STL (CAD_CMD_STL) and SLICE (CAD_CMD_STLZ) and lays the slice caption into the paint.
void wndInstallStlCommands(WndHooks& hooks);
