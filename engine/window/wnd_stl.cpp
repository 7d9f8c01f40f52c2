// The drawing window's STL model: loading it (all or nothing), its corner marks and zoom, the
// slice layer with the section lines at a height, the Z dialog, the stepping of the height by the
// keys, and the caption over a slice.
#include "engine/window/wnd_stl.h"

#include "engine/base/yqanswer.h"
#include "engine/base/yqdialogs.h"
#include "engine/base/yqenglish.h"
#include "engine/base/yqformat.h"
#include "engine/base/yqlang.h"
#include "engine/base/yqprintf.h"
#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_layer_table.h"
#include "engine/entities/ent_line.h"
#include "engine/geometry/ge_pointlist.h"
#include "engine/window/wnd_cmdmaker.h"
#include "engine/window/wnd_hooks.h"
#include "engine/window/wnd_menu_boxes.h"
#include "engine/window/wnd_window.h"
#include "include/zorvik.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

namespace {

// Windows virtual-key codes of the keys that wndSliceKey answers.
constexpr uint32_t kStlKeyPageUp = 0x21;
constexpr uint32_t kStlKeyPageDown = 0x22;
constexpr uint32_t kStlKeyEnd = 0x23;
constexpr uint32_t kStlKeyHome = 0x24;

// The layer is looked up by name at each use instead of being kept as a pointer, and callers must
// be ready for null.
ZvDbLayer* FindSliceLayer(ZvDbDrawing& drawing, std::u16string_view name)
{
    return static_cast<ZvDbLayer*>(drawing.Layers().FindByName(name));
}

// The height range of the model as the stepping sees it: the step, a hundredth of it kept off each
// end, and the lowest and highest height a slice may take.
struct SliceRange {
    double step = 0.0;
    double low = 0.0;
    double high = 0.0;
};

// For a model from 0 to 50 and a step of 1, a margin of a hundredth of the step gives the range
// 0.01 to 49.99.
SliceRange StepRange(const CGe3dModel& model, double step)
{
    // A step of zero, below zero or not a number is replaced by a fixed part of the model's
    // height.
    if (!(step > 0.0))
        step = (model.maxZ - model.minZ) / kWndSliceStepParts;
    const double end = step * kWndSliceEndPart;
    // When the model is thinner than both margins together, low comes out above high; StepSlice
    // tests for this before clamping.
    return {step, model.minZ + end, model.maxZ - end};
}

// The height the Z dialog offers: the last slice's, or the middle when that is not inside.
double DefaultSliceZ(const CGe3dModel& model)
{
    // Both ends are exclusive, like the check in AskSliceZ, so the offered value is one that the
    // dialog accepts: for a model from 0 to 10, a last slice at 10 offers 5.
    if (model.sliceZ > model.minZ && model.sliceZ < model.maxZ)
        return model.sliceZ;
    return (model.minZ + model.maxZ) / 2.0;
}

std::u16string LoadedReport(const CGe3dModel& model)
{
    return yqLangFormat(kWndStlLoaded, {u"di", u"s", u"s", u"s"}, {model.count, yqFormatRealTrim(model.minZ, kWndStlLoadDecimals),
                                          yqFormatRealTrim(model.maxZ, kWndStlLoadDecimals),
                                          yqFormatRealTrim(model.maxZ - model.minZ, kWndStlLoadDecimals)});
}

} // namespace

bool ZvWindow::LoadStlModel()
{
    if (!block)
        return false;
    std::u16string fileName;
    bool picked = wndModal(this, [&] {
        int32_t filterIndex = 1;
        return yqOpenFileDialog(stl.folder, reinterpret_cast<YqWindowRef>(view), kWndStlFilter, kWndStlExt, fileName,
                                filterIndex);
    });
    // The block is tested again because the window handles messages while the dialog is open and
    // may have lost it; everything below relies on it.
    if (!block)
        return false;
    // The model is read into a record of its own: a file that cannot be read whole leaves the
    // loaded model, its slice and the slice layer as they were.
    auto fresh = std::make_unique<CGe3dModel>();
    if (!picked) {
        // Giving up the dialog and an unreadable file end in the same message; after giving up, it
        // carries an empty name.
        fileName.clear();
    } else if (geStlLoad(*fresh, fileName)) {
        // This frees the former model together with its slice, so no reference into the old one
        // may be used after it.
        stl.model = std::move(fresh);
    } else {
        picked = false;
    }
    if (!picked) {
        ShowMessage(kMbOk | kMbIconError, yqLangFormat(kWndStlCantLoad, {u"s"}, {fileName}));
        Focus();
        return false;
    }
    ZvDbDrawing& drawing = block->Drawing();
    ZvDbLayer* layer = FindSliceLayer(drawing, sliceLayer);
    if (layer)
        block->Clear(layer);
    else
        layer = drawing.Layers().AddLayer(sliceLayer, kWndSliceColour, nullptr, kWndSliceLineweight);
    if (layer) {
        // Set before the corner marks are added, so that they land on the slice layer. The layer
        // stays current after loading, whereas SliceAt puts the previous one back.
        drawing.Layers().SetCurrent(layer);
        block->Clear(layer);
    }
    AddModelCornerMarks();
    // Comes after the marks so that the extents include them. The zoom that follows takes its box
    // from the model and not from these extents.
    block->UpdateExtents();
    ZoomToModel();
    Redraw();
    ShowMessage(kMbOk | kMbIconInformation, LoadedReport(*stl.model));
    Focus();
    return true;
}

// Two strokes at each corner of the model's outline seen from above, one along x and one along y.
// Each runs outside the box, from h away to l away, so the corner itself stays free. LoadStlModel
// and SliceAt both clear the slice layer first, otherwise the marks would pile up.
void ZvWindow::AddModelCornerMarks()
{
    if (!block || !stl.model)
        return;
    const CGe3dModel& m = *stl.model;
    // The shorter side sets the scale, so the marks stay in proportion on a long narrow model.
    const double h = std::min(m.maxX - m.minX, m.maxY - m.minY) / kWndCornerMarkPart;
    const double l = h / kWndCornerMarkGap;
    // The drawing's colour is left changed on return; a caller that adds entities afterwards has
    // to set its own, as SliceAt does.
    block->Drawing().color = kWndCornerMarkColour;
    const CGeLine marks[] = {
        {{m.minX - h, m.minY}, {m.minX - l, m.minY}}, {{m.minX, m.minY - h}, {m.minX, m.minY - l}},
        {{m.minX - h, m.maxY}, {m.minX - l, m.maxY}}, {{m.minX, m.maxY + h}, {m.minX, m.maxY + l}},
        {{m.maxX + h, m.maxY}, {m.maxX + l, m.maxY}}, {{m.maxX, m.maxY + h}, {m.maxX, m.maxY + l}},
        {{m.maxX + h, m.minY}, {m.maxX + l, m.minY}}, {{m.maxX, m.minY - h}, {m.maxX, m.minY - l}},
    };
    for (const CGeLine& mark : marks)
        entAddLine(*block, mark.start, mark.end);
}

void ZvWindow::ZoomToModel()
{
    if (!stl.model)
        return;
    const CGe3dModel& m = *stl.model;
    // Ordered by min and max, so the box is upright even if the model's limits are swapped.
    CGeRect box{std::min(m.minX, m.maxX), std::min(m.minY, m.maxY), std::max(m.minX, m.maxX),
                std::max(m.minY, m.maxY)};
    // The same measure as h in AddModelCornerMarks, so the outer ends of the marks lie just on the
    // edge of the zoomed box. Change both together.
    const double grow = std::min(box.right - box.left, box.top - box.bottom) / kWndCornerMarkPart;
    box.left -= grow;
    box.bottom -= grow;
    box.right += grow;
    box.top += grow;
    ZoomRect(box, true);
}

bool ZvWindow::AskSliceZ()
{
    if (!block)
        return false;
    if (!stl.Loaded()) {
        ShowMessage(kMbOk | kMbIconError, yqLangText(kWndStlNotLoaded));
        Focus();
        return false;
    }
    // Used only to fill the dialog. After the dialog has run, the limits are read through
    // stl.model again, since another model may have been loaded meanwhile and this reference would
    // then dangle.
    const CGe3dModel& m = *stl.model;
    WndInputValueRecord asked;
    asked.title = std::u16string(yqLangText(kWndSliceTitle));
    asked.prompt = yqLangFormat(kWndSlicePrompt, {u"s", u"s"}, {yqFormatRealTrim(m.minZ, kWndSliceDecimals),
                                                    yqFormatRealTrim(m.maxZ, kWndSliceDecimals)});
    asked.text = yqFormatRealTrim(DefaultSliceZ(m), kWndSliceDecimals);
    asked.maxLength = kWndValueBoxChars;
    std::optional<double> z;
    // Asks again until the text reads as a height inside the model or the user gives up. The
    // record is shared by all rounds, so the default height is filled in only once.
    while (!z) {
        const intptr_t answer = wndDialogs().Open(kWndInputValueDialog, *this, asked, 0);
        // Besides a cancel, a block or model that went away during the dialog ends the question,
        // because the lines below reach into both.
        if (answer != kIdOk || !block || !stl.Loaded()) {
            Focus();
            return false;
        }
        z = wndValueBoxRead(asked.text, kWndSliceDecimals);
        // The ends themselves are refused: for a model from 0 to 10, typing 0 or 10 asks again and
        // 9.99 passes. Resetting the value keeps the loop going.
        if (z && !(*z > stl.model->minZ && *z < stl.model->maxZ))
            z.reset();
    }
    const bool made = SliceAt(*z);
    Focus();
    return made;
}

// Redraws the slice layer from nothing: marks first, then one line entity for each section
// segment. The result is true only if at least one line was made, so a height without a section
// returns false although the layer has been cleared and the view zoomed.
bool ZvWindow::SliceAt(double z)
{
    if (!block || !stl.model)
        return false;
    ZvDbDrawing& drawing = block->Drawing();
    ZvDbLayer* layer = FindSliceLayer(drawing, sliceLayer);
    // The layer is not made here; LoadStlModel adds it, and without it nothing is changed.
    if (!layer)
        return false;
    // New entities go to the current layer, so the slice layer is made current for the work and
    // this one is put back after it.
    ZvDbLayer* previous = drawing.Layers().CurrentLayer();
    drawing.Layers().SetCurrent(layer);
    // Takes away the former section and the corner marks with it, which is why the marks are added
    // again.
    block->Clear(layer);
    AddModelCornerMarks();
    // Has to follow AddModelCornerMarks, which leaves its own colour in the drawing.
    drawing.color = kWndSliceColour;
    bool made = false;
    if (geStlSlice(*stl.model, z)) {
        for (const CYqObject* item = stl.model->slice.First(); item; item = item->Next()) {
            const auto& segment = static_cast<const CItemLine&>(*item);
            ZvDbLine* line = entNewLine(*block);
            // When no further line can be made, the ones already added stay and the view is still
            // brought up to date.
            if (!line)
                break;
            line->start = segment.start;
            line->end = segment.end;
            // Reported only once both ends are set, so that whoever is told sees the finished
            // line.
            block->ReportNewEntity(*line);
            made = true;
        }
    }
    if (previous)
        drawing.Layers().SetCurrent(previous);
    block->Update();
    RecalcExtents();
    ZoomToModel();
    Redraw();
    return made;
}

// For a model from 0 to 50 sliced at 49.5, a step of 1 upwards gives 50.5, which is clamped to
// 49.99. Any mode other than up, top and bottom steps down.
bool ZvWindow::StepSlice(int32_t mode, double step)
{
    if (!stl.Loaded())
        return false;
    const CGe3dModel& m = *stl.model;
    const SliceRange range = StepRange(m, step);
    double z = m.sliceZ;
    switch (mode) {
    case kWndSliceUp:
        z += range.step;
        break;
    case kWndSliceTop:
        // Top and bottom use the step only through the margin it keeps off the ends.
        z = range.high;
        break;
    case kWndSliceBottom:
        z = range.low;
        break;
    default:
        z -= range.step;
        break;
    }
    // Kept inside at both ends, so that a step from a height that was never sliced (or from one
    // past the other end) still lands on the model, and no step reaches an end.
    if (range.low <= range.high)
        z = std::clamp(z, range.low, range.high);
    return SliceAt(z);
}

std::u16string ZvWindow::SliceCaption() const
{
    // A model that is loaded but not sliced, or whose slice layer is gone, gets no caption.
    if (!block || !stl.Loaded() || stl.model->slice.Empty() || !FindSliceLayer(block->Drawing(), sliceLayer))
        return {};
    const CGe3dModel& m = *stl.model;
    // The height as a share of the model's own range: a slice at 35 in a model from 10 to 60 reads
    // 50 percent.
    const double percent = (m.sliceZ - m.minZ) / (m.maxZ - m.minZ) * 100.0;
    return yqLangFormat(kWndSliceCaption, {u"s", u"f"}, {yqFormatRealTrim(m.sliceZ, kWndSliceDecimals), percent});
}

// True means the key was used up, even when the new height gives no section line. Without a model
// the keys are left to their other uses.
bool wndSliceKey(ZvWindow& window, uint32_t key)
{
    if (!window.stl.Loaded())
        return false;
    // The same step that StepRange falls back to, so the keys cross any model in the same number
    // of steps, whatever its size.
    const double step = (window.stl.model->maxZ - window.stl.model->minZ) / kWndSliceStepParts;
    switch (key) {
    case kStlKeyPageUp:
        window.StepSlice(kWndSliceUp, step);
        return true;
    case kStlKeyPageDown:
        window.StepSlice(kWndSliceDown, step);
        return true;
    case kStlKeyEnd:
        window.StepSlice(kWndSliceTop, step);
        return true;
    case kStlKeyHome:
        window.StepSlice(kWndSliceBottom, step);
        return true;
    default:
        return false;
    }
}

// Connects the painter's slice caption and the two STL commands to the window's methods. The
// lambdas capture nothing and work on the window they are given, so one set serves every window;
// the commands' number parameter is not used.
void wndInstallStlCommands(WndHooks& hooks)
{
    hooks.paint.sliceCaption = [](ZvWindow& window) { return window.SliceCaption(); };
    wndSetCmdHandler(CAD_CMD_STL, [](ZvWindow& window, int32_t) { return window.LoadStlModel(); });
    wndSetCmdHandler(CAD_CMD_STLZ, [](ZvWindow& window, int32_t) { return window.AskSliceZ(); });
}
