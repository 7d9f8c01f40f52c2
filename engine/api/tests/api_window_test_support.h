// A drawing window made through the interface over the stand-in platform and the scripted pump,
// showing the model space of a new drawing, with scripted answers for its boxes and menus.
#pragma once

#include "engine/api/api_frame.h"
#include "engine/base/yqanswer.h"
#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/entities/ent_line.h"
#include "engine/annotations/ann_register.h"
#include "engine/window/wnd_painters.h"
#include "engine/window/wnd_platform_standin.h"
#include "engine/window/wnd_pump.h"
#include "engine/window/wnd_state.h"
#include "engine/window/wnd_window.h"
#include "include/zorvik.h"

#include <gtest/gtest.h>

#include <memory>

class ApiWindowFixture : public ::testing::Test {
protected:
    ApiWindowFixture() : ApiWindowFixture(nullptr) {}
    // beforeWindow installs what the window must find when it is made (command classes, hooks).
    explicit ApiWindowFixture(void (*beforeWindow)()) : answersScope(answers)
    {
        annRegisterClasses();
        if (beforeWindow)
            beforeWindow();
        static int parent = 0;
        window = zvCreateWindow(&parent, 0);
        drawing = zvCreateDrawing();
        model = apiFindDrawing(drawing)->Blocks().FirstBlock();
        EXPECT_EQ(zvWndSetBlock(window, drawing), 1);
        EXPECT_EQ(zvWndResize(window, 0, 0, 400, 300), 1);
    }
    ~ApiWindowFixture() override
    {
        zvWndGetEntity(-1);
        zvDeleteWindow(window);
        zvDeleteDrawing(drawing);
    }
    ZvWindow& Window() const { return *apiFindWindow(window); }
    ZvDbEntity* Line(double x0, double y0, double x1, double y1)
    {
        ZvDbEntity* e = entAddLine(*model, {x0, y0}, {x1, y1});
        model->UpdateExtents(e);
        return e;
    }

    const WndSettingsScope keptSettings;
    const WndRegistriesScope keptRegistries;
    const WndHooksScope keptHooks;
    const WndTypePaintersScope keptPainters;
    const WndInstallScope<WndStandInPlatform> platformScope;
    const WndInstallScope<WndScriptPump> pumpScope;
    CYqScriptedAnswers answers;
    YqAnswersScope answersScope;
    ZVHANDLE window = 0;
    ZVHANDLE drawing = 0;
    ZvDbBlock* model = nullptr;
};
