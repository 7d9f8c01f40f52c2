// The needle-entity mode's state images and their drawing, pixel by pixel, leaving the
// transparent ones out.
#include "engine/features/ndl_icons.h"

#include "engine/window/wnd_canvas.h"
#include "engine/window/wnd_coordspace.h"

namespace {

constexpr YqColour kNdlIconBlack = 0x000000;
constexpr YqColour kNdlIconWhite = 0xFFFFFF;

// Active in every selected entity: a disc of the needle's colour.
constexpr NdlIconImage kNdlIconActive{{
    "...kkkkk...",
    ".kkccccckk.",
    ".kccccccck.",
    "kccccccccck",
    "kccccccccck",
    "kccccccccck",
    "kccccccccck",
    "kccccccccck",
    ".kccccccck.",
    ".kkccccckk.",
    "...kkkkk...",
}};

// Active in none: an empty white disc.
constexpr NdlIconImage kNdlIconInactive{{
    "...kkkkk...",
    ".kkwwwwwkk.",
    ".kwwwwwwwk.",
    "kwwwwwwwwwk",
    "kwwwwwwwwwk",
    "kwwwwwwwwwk",
    "kwwwwwwwwwk",
    "kwwwwwwwwwk",
    ".kwwwwwwwk.",
    ".kkwwwwwkk.",
    "...kkkkk...",
}};

// Active in some: the left half in the needle's colour, the right half white.
constexpr NdlIconImage kNdlIconDiffering{{
    "...kkkkk...",
    ".kkcckwwkk.",
    ".kccckwwwk.",
    "kcccckwwwwk",
    "kcccckwwwwk",
    "kcccckwwwwk",
    "kcccckwwwwk",
    "kcccckwwwwk",
    ".kccckwwwk.",
    ".kkcckwwkk.",
    "...kkkkk...",
}};

constexpr bool NdlIconSquare(const NdlIconImage& image)
{
    for (const std::string_view row : image)
        if (row.size() != static_cast<size_t>(kNdlIconSize))
            return false;
    return true;
}

static_assert(NdlIconSquare(kNdlIconActive) && NdlIconSquare(kNdlIconInactive) && NdlIconSquare(kNdlIconDiffering));

} // namespace

const NdlIconImage& ndlIconImage(NdlIconState state)
{
    switch (state) {
    case NdlIconState::Active:
        return kNdlIconActive;
    case NdlIconState::Differing:
        return kNdlIconDiffering;
    case NdlIconState::Inactive:
        break;
    }
    return kNdlIconInactive;
}

void ndlDrawStateIcon(WndCanvas& canvas, const WndPixel& centre, NdlIconState state, YqColour colour)
{
    const NdlIconImage& image = ndlIconImage(state);
    const int32_t half = kNdlIconSize / 2;
    for (int32_t row = 0; row < kNdlIconSize; ++row)
        for (int32_t column = 0; column < kNdlIconSize; ++column) {
            YqColour pixel = 0;
            switch (image[static_cast<size_t>(row)][static_cast<size_t>(column)]) {
            case 'k':
                pixel = kNdlIconBlack;
                break;
            case 'w':
                pixel = kNdlIconWhite;
                break;
            case 'c':
                pixel = colour;
                break;
            default:
                continue;
            }
            canvas.SetPixel(centre.x - half + column, centre.y - half + row, pixel);
        }
}
