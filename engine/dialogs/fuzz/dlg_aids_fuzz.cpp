// libFuzzer target of the settings dialogs' number boxes: any typed texts are read as the grid's,
// the polar tracking's, the polygon's, the spiral's, the selection options' and the magnifier's OK
// reads them. Whatever is typed, every value a record keeps stays inside its range and finite.
// The first byte chooses the drawing's angle unit and precision; the rest are UTF-16 units, the
// boxes' texts split at unit 0.
#include "engine/dialogs/dlg_aids.h"
#include "engine/dialogs/dlg_polygon.h"
#include "engine/dialogs/dlg_spiral.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

void AidsFuzzCheck(bool held)
{
    if (!held)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    ZvDrwSettings settings;
    settings.angleUnit = data[0] % 5;
    settings.anglePrecision = (data[0] / 5) % 9;
    std::vector<std::u16string> texts(1);
    for (size_t i = 1; i + 1 < size; i += 2) {
        const auto unit = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
        if (unit == 0)
            texts.emplace_back();
        else
            texts.back().push_back(unit);
    }
    const auto text = [&texts](size_t i) { return texts[i % texts.size()]; };

    ZvGrid grid;
    dlgGridRead(grid, [&](int32_t id) { return text(static_cast<size_t>(id)); });
    AidsFuzzCheck(grid.stepX > 0.0 && grid.stepY > 0.0 && std::isfinite(grid.stepX) && std::isfinite(grid.stepY));
    AidsFuzzCheck(grid.boldX >= kGridBoldMin && grid.boldX <= kGridBoldMax && grid.boldY >= kGridBoldMin &&
                  grid.boldY <= kGridBoldMax);
    AidsFuzzCheck(std::isfinite(grid.baseX) && std::isfinite(grid.baseY));

    ZvPtrack ptrack;
    dlgPtrackRead(ptrack, text(0), text(1), text(2), settings);
    AidsFuzzCheck(ptrack.step > kPtrackStepLow && ptrack.step < kPtrackStepHigh);
    AidsFuzzCheck(ptrack.distStep >= 0.0 && std::isfinite(ptrack.distStep));
    for (size_t i = 0; i < texts.size() && i < 60; ++i)
        dlgPtrackAddAngle(ptrack, texts[i], settings);
    AidsFuzzCheck(ptrack.extraCount >= 0 && ptrack.extraCount <= kPtrackExtraMax);
    for (int32_t i = 0; i < ptrack.extraCount; ++i)
        AidsFuzzCheck(ptrack.extra[static_cast<size_t>(i)] >= 0.0 && ptrack.extra[static_cast<size_t>(i)] <= 7.0);

    CmdPolygonParams polygon;
    dlgPolygonRead(polygon, [&](int32_t id) { return text(static_cast<size_t>(id)); });
    AidsFuzzCheck(polygon.sides >= kDlgPolygonSidesMin && polygon.sides <= kDlgPolygonSidesMax);
    AidsFuzzCheck(polygon.radius >= kDlgPolygonRadiusMin && std::isfinite(polygon.radius) && std::isfinite(polygon.angle));

    CmdSpiralParams spiral;
    dlgSpiralRead(spiral, text(3), text(4));
    AidsFuzzCheck(spiral.radius > 0.0 && std::isfinite(spiral.radius) && spiral.turns >= 0.0 && spiral.turns <= 100.0);

    WndSelOptionsRecord selection;
    dlgSelOptionsRead(selection, text(5));
    AidsFuzzCheck(selection.settings.gripsLimit >= kDlgGripsLimitMin && selection.settings.gripsLimit <= kDlgGripsLimitMax);

    // Sizes are judged by the window; reading any text converts nothing out of range (the
    // sanitizers watch the conversion).
    DlgMagnifierData magnifier{true, 100, 100, 0, 0};
    dlgMagnifierRead(magnifier, text(6), text(7));
    return 0;
}
