// The three state images of the needle-entity mode, held by the engine as small pictures: a
// needle active in every selected entity, in none, or in some.
#pragma once

#include "engine/base/yqpixel.h"

#include <array>
#include <cstdint>
#include <string_view>

class WndCanvas;
struct WndPixel;

inline constexpr int32_t kNdlIconSize = 11;

enum class NdlIconState : uint8_t { Inactive = 0, Active = 1, Differing = 2 };

// One picture's rows, top first: 'k' the outline in black, 'c' the needle's colour, 'w' white,
// '.' left out (the picture is transparent there).
using NdlIconImage = std::array<std::string_view, kNdlIconSize>;
const NdlIconImage& ndlIconImage(NdlIconState state);

// The picture centred on the pixel, its 'c' pixels in the needle's colour.
void ndlDrawStateIcon(WndCanvas& canvas, const WndPixel& centre, NdlIconState state, YqColour colour);
