// The bar layout shared by the linear encoders.
#include "engine/barcodes/bc_bars.h"

#include "engine/geometry/ge_itempline.h"
#include "engine/geometry/ge_plinelist.h"

#include <array>

// Turns lists of element widths into bar rectangles. Digit patterns are appended as elements, then
// a single pass scales their sum to the symbol width less both quiet zones. Bars and spaces are
// told apart only by even and odd index, so the order of appending decides what is dark.
void bcAddWidths(BcElements& elements, std::string_view widths)
{
    for (const char c : widths)
        elements.push_back({static_cast<double>(c - '0')});
}

std::vector<double> bcLayBars(CGeBarcode& value, const BcElements& elements, CYqList& out, bool noInvert)
{
    double sum = 0.0;
    for (const BcElement& e : elements)
        sum += e.width;
    // A width of 100 with quiet zones of 5 and widths adding up to 90 gives a module width of 1;
    // an empty list gives 0 instead of a division by zero.
    const double m = sum > 0.0 ? (value.symbolWidth - 2.0 * value.quietZone) / sum : 0.0;
    value.moduleWidth = m;
    value.modulesAcross = 0;
    const bool inverted = value.invert && !noInvert;
    CYqList bars;
    std::vector<double> lefts;
    lefts.reserve(elements.size() + 1);
    double x = value.quietZone;
    for (size_t i = 0; i < elements.size(); ++i) {
        const double x1 = x + elements[i].width * m;
        lefts.push_back(x);
        if (i % 2 == 0) {
            const double h = value.symbolHeight;
            const double b = elements[i].guard && !inverted ? -value.guardExtension : 0.0;
            const std::array<CGePoint, 4> corners{{{x, h}, {x1, h}, {x1, b}, {x, b}}};
            gePlineListAddPoints(bars, corners, true, 0);
            ++value.modulesAcross;
        }
        x = x1;
    }
    lefts.push_back(x);
    // Inversion sees only the bars of this call, as they are kept apart from whatever the output
    // list already holds.
    if (inverted)
        value.InvertBars(bars);
    for (auto& item : bars.DetachAll())
        (void)out.Append(std::move(item));
    return lefts;
}
