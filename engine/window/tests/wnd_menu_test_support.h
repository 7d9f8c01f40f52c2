// The context menu tests' window: a new drawing's model space shown a quarter unit a pixel (so the
// grip aperture's bounds are exact in binary), and the answer seam scripted.
#pragma once

#include "engine/annotations/ann_register.h"
#include "engine/base/yqanswer.h"
#include "engine/database/db_block_table.h"
#include "engine/database/db_drawing.h"
#include "engine/window/tests/wnd_window_test_support.h"
#include "engine/window/wnd_window.h"

#include <memory>

class WndMenuFixture : public WindowFixture {
protected:
    WndMenuFixture()
    {
        annRegisterClasses();
        drw.InitNew();
        model = drw.Blocks().FirstBlock();
        window = MakeWindow();
        window->Freeze(false);
        window->SetBlock(model, false);
        window->ZoomRect({0, 0, 0.25 * window->View().viewWidth, 0.25 * window->View().viewHeight}, true);
        window->ClearZoomHistory();
        window->SetLimits(nullptr);
    }

    ZvDbDrawing drw;
    ZvDbBlock* model = nullptr;
    std::unique_ptr<ZvWindow> window;
    CYqScriptedAnswers answers;
    YqAnswersScope answersScope{answers};
};
