// A drawing window showing the model space of a new drawing, at 0.1 drawing units a pixel with
// (0, 30) at the top left pixel, unfrozen, and a recording canvas of its client size.
#pragma once

#include "engine/database/db_block.h"
#include "engine/database/db_block_table.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_filling.h"
#include "engine/database/db_layer.h"
#include "engine/entities/ent_line.h"
#include "engine/annotations/ann_register.h"
#include "engine/window/tests/wnd_view_test_support.h"
#include "engine/window/tests/wnd_window_test_support.h"
#include "engine/window/tests/wnd_window_test_access.h"
#include "engine/window/wnd_canvas_record.h"

#include <memory>

inline constexpr int32_t kEntPenTestWidth = 400;
inline constexpr int32_t kEntPenTestHeight = 300;

class EntPenFixture : public WindowFixture {
protected:
    EntPenFixture()
    {
        annRegisterClasses();
        drw.InitNew();
        model = drw.Blocks().FirstBlock();
        wnd = MakeWindow();
        wnd->Freeze(false);
        wndTestEditView(*wnd, [&](WndViewState& v) {
            v.originX = 0;
            v.originY = 0;
            v.viewWidth = kEntPenTestWidth;
            v.viewHeight = kEntPenTestHeight;
            v.pixelSize = 0.1;
            v.left = 0.0;
            v.top = 30.0;
        });
        ZvWindowTestAccess::StoreBlock(*wnd, model);
        wnd->ResetPenCache();
        wnd->ResetFillCache();
    }
    ~EntPenFixture() override
    {
        ZvWindowTestAccess::StoreBlock(*wnd, nullptr);
        wnd.reset();
    }

    ZvDbLine& Line()
    {
        ZvDbLine* line = entAddLine(*model, {1.0, 1.0}, {5.0, 5.0});
        EXPECT_NE(line, nullptr);
        return *line;
    }
    ZvDbLayer& LayerOf(const ZvDbEntity& entity) { return *entity.Layer(); }
    // A filling of the kind: the drawing's own when it has one, else a new one.
    ZvDbFilling* FillingOf(int32_t kind)
    {
        for (ZvDbFilling* f = drw.Fillings().FirstFilling(); f; f = static_cast<ZvDbFilling*>(f->Next()))
            if (f->fillKind == kind)
                return f;
        return drw.Fillings().Add(u"", kind);
    }
    // The pen selected in the canvas now.
    WndPenSpec Pen() const { return canvas.CurrentPen().spec; }
    WndBrushSpec Brush() const { return canvas.CurrentBrush().spec; }

    ZvDbDrawing drw;
    ZvDbBlock* model = nullptr;
    std::unique_ptr<ZvWindow> wnd;
    WndRecordingCanvas canvas{kEntPenTestWidth, kEntPenTestHeight};
};
