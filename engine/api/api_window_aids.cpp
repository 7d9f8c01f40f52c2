// The window properties of the drawing aids, 360 to 391: the active object-snap, polar-tracking,
// grid and rectangular-snap records, which are the window's own while it shows no block and the
// drawing's otherwise. The records' setters keep their checks and report their changes.
#include "engine/api/api_window_props.h"

#include "engine/database/db_aids.h"
#include "include/zorvik.h"

namespace {

ZvOsnap& AidOsnap(ZvWindow& w)
{
    return w.Osnap();
}

ZvPtrack& AidPtrack(ZvWindow& w)
{
    return w.Ptrack();
}

ZvGrid& AidGrid(ZvWindow& w)
{
    return w.Grid();
}

ZvLimits& AidRectSnap(ZvWindow& w)
{
    return w.RectSnap();
}

// The grid's switches, colours and styles: stored when different, then reported by the record.
template <bool (ZvGrid::*Field), void (ZvGrid::*Set)(bool)> constexpr ApiWndProp GridSwitch(int32_t id)
{
    return {id, [](ZvWindow& w, int32_t) { apiSetBoolRegisters(AidGrid(w).*Field); },
            [](ZvWindow& w, int32_t type) {
                bool on = false;
                if (!apiWndTakeBool(type, on))
                    return false;
                (AidGrid(w).*Set)(on);
                return true;
            }};
}

template <uint32_t(ZvGrid::*Field), void (ZvGrid::*Set)(uint32_t)> constexpr ApiWndProp GridColour(int32_t id)
{
    return {id, [](ZvWindow& w, int32_t) { apiWndOutColour(AidGrid(w).*Field); },
            [](ZvWindow& w, int32_t type) {
                uint32_t colour = 0;
                if (!apiWndTakeColour(type, colour))
                    return false;
                (AidGrid(w).*Set)(colour);
                return true;
            }};
}

// The grid's steps and bold counts answer whether the record took the value.
template <double(ZvGrid::*Field), bool (ZvGrid::*Set)(double)> constexpr ApiWndProp GridStep(int32_t id)
{
    return {id, [](ZvWindow& w, int32_t) { apiWndOutReal(AidGrid(w).*Field); },
            [](ZvWindow& w, int32_t type) {
                double step = 0.0;
                return apiWndTakeReal(type, step) && (AidGrid(w).*Set)(step);
            }};
}

template <int32_t(ZvGrid::*Field), bool (ZvGrid::*Set)(int32_t)> constexpr ApiWndProp GridBold(int32_t id)
{
    return {id, [](ZvWindow& w, int32_t) { apiWndOutInt(AidGrid(w).*Field); },
            [](ZvWindow& w, int32_t type) {
                int32_t n = 0;
                return apiWndTakeInt(type, n) && (AidGrid(w).*Set)(n);
            }};
}

template <double(ZvGrid::*Field), void (ZvGrid::*Set)(double)> constexpr ApiWndProp GridBase(int32_t id)
{
    return {id, [](ZvWindow& w, int32_t) { apiWndOutReal(AidGrid(w).*Field); },
            [](ZvWindow& w, int32_t type) {
                double value = 0.0;
                if (!apiWndTakeReal(type, value))
                    return false;
                (AidGrid(w).*Set)(value);
                return true;
            }};
}

// The sides of the rectangle: left and bottom move it when they pass the opposite side, so the
// answer is whether the side now has the value; right, top, width and height answer the setter.
template <size_t Side, void (ZvLimits::*Set)(double)> constexpr ApiWndProp RectSnapMove(int32_t id)
{
    return {id, [](ZvWindow& w, int32_t) { apiWndOutReal(AidRectSnap(w).rect[Side]); },
            [](ZvWindow& w, int32_t type) {
                double value = 0.0;
                if (!apiWndTakeReal(type, value))
                    return false;
                (AidRectSnap(w).*Set)(value);
                return AidRectSnap(w).rect[Side] == value;
            }};
}

template <size_t Side, bool (ZvLimits::*Set)(double)> constexpr ApiWndProp RectSnapSide(int32_t id)
{
    return {id, [](ZvWindow& w, int32_t) { apiWndOutReal(AidRectSnap(w).rect[Side]); },
            [](ZvWindow& w, int32_t type) {
                double value = 0.0;
                return apiWndTakeReal(type, value) && (AidRectSnap(w).*Set)(value);
            }};
}

template <size_t Low, size_t High, bool (ZvLimits::*Set)(double)> constexpr ApiWndProp RectSnapSize(int32_t id)
{
    return {id, [](ZvWindow& w, int32_t) { apiWndOutReal(AidRectSnap(w).rect[High] - AidRectSnap(w).rect[Low]); },
            [](ZvWindow& w, int32_t type) {
                double value = 0.0;
                return apiWndTakeReal(type, value) && (AidRectSnap(w).*Set)(value);
            }};
}

// The rectangle's switches and colours are stored without a report.
template <auto Field> constexpr ApiWndProp RectSnapSwitch(int32_t id)
{
    return {id, [](ZvWindow& w, int32_t) { apiSetBoolRegisters(AidRectSnap(w).*Field); },
            [](ZvWindow& w, int32_t type) {
                bool on = false;
                if (!apiWndTakeBool(type, on))
                    return false;
                if (AidRectSnap(w).*Field != on)
                    dbAidChanged(AidRectSnap(w).owner);
                AidRectSnap(w).*Field = on;
                return true;
            }};
}

template <auto Field> constexpr ApiWndProp RectSnapColour(int32_t id)
{
    return {id, [](ZvWindow& w, int32_t) { apiWndOutColour(AidRectSnap(w).*Field); },
            [](ZvWindow& w, int32_t type) {
                uint32_t colour = 0;
                if (!apiWndTakeColour(type, colour))
                    return false;
                if (AidRectSnap(w).*Field != colour)
                    dbAidChanged(AidRectSnap(w).owner);
                AidRectSnap(w).*Field = colour;
                return true;
            }};
}

const auto kWndAidProps = std::to_array<ApiWndProp>({
    // As an integer the mode bits, as a boolean the running switch; a change is reported.
    {CAD_PROP_WND_OSNAP,
     [](ZvWindow& w, int32_t type) {
         if (type == kApiTypeBool)
             apiSetBoolRegisters(AidOsnap(w).running);
         else
             apiWndOutInt(AidOsnap(w).modes);
     },
     [](ZvWindow& w, int32_t type) {
         ZvOsnap& osnap = AidOsnap(w);
         const int32_t value = apiRegisters().integer;
         if (type == kApiTypeBool) {
             if (osnap.running == (value != 0))
                 return true;
             osnap.running = value != 0;
         } else if (type == kApiTypeInt) {
             if (osnap.modes == value)
                 return true;
             osnap.modes = value;
         } else {
             return false;
         }
         dbAidChanged(osnap.owner);
         osnap.FireChanged();
         return true;
     }},
    apiWndBoolOp<&ZvWindow::OsnapMenuEnabled, &ZvWindow::SetOsnapMenuEnabled>(CAD_PROP_WND_OSNAPMENU),
    // A change is reported.
    {CAD_PROP_WND_ORTHO, [](ZvWindow& w, int32_t) { apiSetBoolRegisters(w.Ortho()); },
     [](ZvWindow& w, int32_t type) {
         bool on = false;
         if (!apiWndTakeBool(type, on))
             return false;
         w.SetOrtho(on);
         return true;
     }},
    {CAD_PROP_WND_PTRACK, [](ZvWindow& w, int32_t) { apiSetBoolRegisters(AidPtrack(w).on); },
     [](ZvWindow& w, int32_t type) {
         bool on = false;
         if (!apiWndTakeBool(type, on))
             return false;
         AidPtrack(w).SetOn(on);
         return true;
     }},
    // The step is taken within its range and the angles are built again in any case; the write
    // answers whether the step was taken.
    {CAD_PROP_WND_PTRACK_ANGLE, [](ZvWindow& w, int32_t) { apiWndOutReal(AidPtrack(w).step); },
     [](ZvWindow& w, int32_t type) {
         double step = 0.0;
         const bool taken = apiWndTakeReal(type, step) && AidPtrack(w).SetStep(step);
         AidPtrack(w).BuildAngleList();
         return taken;
     }},
    // As a boolean the distance-step switch, as a real the step (a negative one is refused).
    {CAD_PROP_WND_PTRACK_DIST,
     [](ZvWindow& w, int32_t type) {
         if (type == kApiTypeReal)
             apiWndOutReal(AidPtrack(w).distStep);
         else
             apiSetBoolRegisters(AidPtrack(w).distOn);
     },
     [](ZvWindow& w, int32_t type) {
         double step = 0.0;
         if (apiIsIntType(type)) {
             AidPtrack(w).distOn = apiRegisters().integer != 0;
             return true;
         }
         if (!apiWndTakeReal(type, step) || step < 0.0)
             return false;
         AidPtrack(w).SetDistStep(step);
         return true;
     }},
    GridSwitch<&ZvGrid::snap, &ZvGrid::SetSnap>(CAD_PROP_WND_GRIDSNAP),
    GridSwitch<&ZvGrid::shown, &ZvGrid::SetShown>(CAD_PROP_WND_GRIDSHOW),
    GridStep<&ZvGrid::stepX, &ZvGrid::SetStepX>(CAD_PROP_WND_GRIDDX),
    GridStep<&ZvGrid::stepY, &ZvGrid::SetStepY>(CAD_PROP_WND_GRIDDY),
    GridBase<&ZvGrid::baseX, &ZvGrid::SetBaseX>(CAD_PROP_WND_GRIDX0),
    GridBase<&ZvGrid::baseY, &ZvGrid::SetBaseY>(CAD_PROP_WND_GRIDY0),
    GridBold<&ZvGrid::boldX, &ZvGrid::SetBoldX>(CAD_PROP_WND_GRIDBOLDX),
    GridBold<&ZvGrid::boldY, &ZvGrid::SetBoldY>(CAD_PROP_WND_GRIDBOLDY),
    GridColour<&ZvGrid::color, &ZvGrid::SetColor>(CAD_PROP_WND_GRIDCOLOR),
    GridSwitch<&ZvGrid::dotted, &ZvGrid::SetDotted>(CAD_PROP_WND_GRIDDOTTED),
    GridColour<&ZvGrid::color2, &ZvGrid::SetColor2>(CAD_PROP_WND_GRIDCOLOR2),
    GridSwitch<&ZvGrid::dotted2, &ZvGrid::SetDotted2>(CAD_PROP_WND_GRIDDOTTED2),
    RectSnapSwitch<&ZvLimits::snap>(CAD_PROP_WND_RSNAP),
    RectSnapSwitch<&ZvLimits::on>(CAD_PROP_WND_RSNAPSHOW),
    RectSnapMove<0, &ZvLimits::SetLeft>(CAD_PROP_WND_RSNAPLEF),
    RectSnapMove<1, &ZvLimits::SetBottom>(CAD_PROP_WND_RSNAPBOT),
    RectSnapSide<2, &ZvLimits::SetRight>(CAD_PROP_WND_RSNAPRIG),
    RectSnapSide<3, &ZvLimits::SetTop>(CAD_PROP_WND_RSNAPTOP),
    RectSnapSize<0, 2, &ZvLimits::SetWidth>(CAD_PROP_WND_RSNAPW),
    RectSnapSize<1, 3, &ZvLimits::SetHeight>(CAD_PROP_WND_RSNAPH),
    RectSnapColour<&ZvLimits::colorModel>(CAD_PROP_WND_RSNAPCOLORM),
    RectSnapColour<&ZvLimits::colorPaper>(CAD_PROP_WND_RSNAPCOLORP),
});

} // namespace

std::span<const ApiWndProp> apiWndAidProps()
{
    return kWndAidProps;
}
