// A window of 400 x 300 pixels showing the model space of a new drawing on the stand-in
// platform, one drawing unit a pixel; every layer of a paint that other parts lay down notes its
// name in a log, and a probe painter of lines notes what each line was painted with.
#pragma once

#include "engine/window/tests/wnd_window_test_support.h"

#include "engine/base/yqlang.h"
#include "engine/database/db_block.h"
#include "engine/database/db_block_table.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_entity.h"
#include "engine/entities/ent_line.h"
#include "engine/annotations/ann_register.h"
#include "engine/window/wnd_canvas_record.h"
#include "engine/window/wnd_painters.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

inline constexpr int32_t kPaintTestWidth = 400;
inline constexpr int32_t kPaintTestHeight = 300;
// The budget of a paint that the tests of the bound give the window: a tenth of the real one
// reaches the same bound at a tenth of the work.
inline constexpr int64_t kPaintTestBudget = kWndPaintBudget / 10;

// What a line was painted with.
struct PaintProbe {
    ZvDbEntity* entity = nullptr;
    int32_t mode = 0;
    const CGeXform* xform = nullptr;
    bool selected = false;
    bool highlight = false;
    bool highlightBrush = false;
    // The fill brush is the highlight brush.
    bool highlightFill = false;
    WndPenSpec pen;
    YqColour bkColour = 0;
    bool bkTransparent = false;
    double regenStep = 0.0;
    uint32_t paintFlags = 0;
};

// Sets the language text of a key for the scope and puts the one before back at its end.
class PaintLangText {
public:
    PaintLangText(std::u16string_view key, std::u16string_view text) : name(key), kept(yqLangText(key))
    {
        yqLangAdd(key, text);
    }
    ~PaintLangText() { yqLangAdd(name, kept); }
    PaintLangText(const PaintLangText&) = delete;
    PaintLangText& operator=(const PaintLangText&) = delete;

private:
    std::u16string name;
    std::u16string kept;
};

class PaintDrawingFixture : public WindowFixture {
protected:
    PaintDrawingFixture()
    {
        annRegisterClasses();
        drw.InitNew();
        model = drw.Blocks().FirstBlock();
        window = MakeWindow();
        window->Freeze(false);
        EXPECT_TRUE(window->Resize(0, 0, kPaintTestWidth, kPaintTestHeight));
        EXPECT_TRUE(window->SetBlock(model, false));
        window->ZoomRect({0.0, 0.0, kPaintTestWidth, kPaintTestHeight}, true);
        Log().clear();
        Probes().clear();
    }
    ~PaintDrawingFixture() override { window.reset(); }

    static std::vector<std::string>& Log()
    {
        static std::vector<std::string> log;
        return log;
    }
    static std::vector<PaintProbe>& Probes()
    {
        static std::vector<PaintProbe> probes;
        return probes;
    }

    // Lines paint through the probe, which paints nothing.
    static void InstallProbe(uint16_t typeCode = kEntTypeLine)
    {
        wndRegisterTypePainter(typeCode, {[](ZvWindow& w, WndCanvas& target, ZvDbEntity& entity, int32_t mode,
                                             const CGeXform* xform) {
                                              Probes().push_back({&entity, mode, xform, w.paint.selected,
                                                                  w.pen.highlight,
                                                                  w.pen.highlightBrush != nullptr,
                                                                  w.pen.highlightBrush &&
                                                                      w.fill.current == w.pen.highlightBrush,
                                                                  target.CurrentPen().spec, target.BkColor(),
                                                                  target.BkTransparent(), w.paint.step,
                                                                  w.paintFlags});
                                              Log().push_back("entity");
                                              return true;
                                          },
                                          {}});
    }

    // Every layer notes its name; the paper counts as drawn.
    static void InstallLayers()
    {
        WndPaintLayers& l = wndHooks().paint;
        const auto note = [](const char* name) {
            return [name](ZvWindow&, WndCanvas&) { Log().push_back(name); };
        };
        l.paper = [](ZvWindow&, WndCanvas&) {
            Log().push_back("paper");
            return true;
        };
        l.gridLines = note("gridLines");
        l.snapArea = note("snapArea");
        l.emulatorScene = note("emulatorScene");
        l.nodeGrid = note("nodeGrid");
        l.gerber = note("gerber");
        l.terrain = note("terrain");
        l.clipRects = [](ZvWindow&, WndCanvas&) {
            Log().push_back("clipRects");
            return 0;
        };
        l.clearTravelPaths = [](ZvWindow&) { Log().push_back("clearTravelPaths"); };
        l.buildTravelPaths = [](ZvWindow&) { Log().push_back("buildTravelPaths"); };
        l.travelPaths = note("travelPaths");
        l.grips = note("grips");
        l.vertexNumbers = [](ZvWindow&, WndCanvas&, ZvDbEntity&) { Log().push_back("vertexNumbers"); };
        l.needleNumbers = note("needleNumbers");
        l.needleOverlay = note("needleOverlay");
        l.hasNeedlePlan = [](const ZvDbDrawing&) { return true; };
        l.captionBox = [](ZvWindow&, WndCanvas&, std::u16string_view, const WndPixel&) {
            Log().push_back("captionBox");
        };
        l.sliceCaption = [](ZvWindow&) {
            Log().push_back("sliceCaption");
            return std::u16string(u"Z = 1 (50.0%)");
        };
        l.hostGrips = note("hostGrips");
        l.vportFrames = note("vportFrames");
        l.gridDots = note("gridDots");
        l.hoverText = note("hoverText");
    }

    // The paint event notes "event0" and "event1"; the host answers code before the block.
    void ListenToPaint(int32_t code = 0)
    {
        Listen(kEventPaint);
        eventLog().during = [code](ZvEventRec& rec) {
            Log().push_back("event" + std::to_string(rec.payload.mode));
            if (rec.payload.mode == 0 && code != 0)
                dbEventReturnCode(code);
        };
    }

    ZvDbLine* AddLine(const CGePoint& a, const CGePoint& b)
    {
        ZvDbLine* line = entAddLine(*model, a, b);
        EXPECT_NE(line, nullptr);
        return line;
    }

    static bool Logged(const std::string& name)
    {
        return std::find(Log().begin(), Log().end(), name) != Log().end();
    }
    static size_t Position(const std::string& name)
    {
        return static_cast<size_t>(std::find(Log().begin(), Log().end(), name) - Log().begin());
    }

    ZvDbDrawing drw;
    ZvDbBlock* model = nullptr;
    std::unique_ptr<ZvWindow> window;
    WndRecordingCanvas canvas{kPaintTestWidth, kPaintTestHeight};
};
