// The drawing commands' fixture: a drawing window over the scripted pump, with steps that click,
// move, type and press Esc while a command runs, and the answer seam scripted.
#pragma once

#include "engine/base/yqanswer.h"
#include "engine/base/yqenglish.h"
#include "engine/base/yqlang.h"
#include "engine/commands/cmd_register.h"
#include "engine/database/db_block_table.h"
#include "engine/annotations/ann_register.h"
#include "engine/window/tests/wnd_window_test_support.h"
#include "engine/window/wnd_cmd.h"
#include "engine/window/wnd_hooks.h"
#include "engine/window/wnd_state.h"
#include "engine/window/wnd_window.h"

#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Figures drawn by picks, compared.
inline constexpr double kDrawTol = 1e-6;

// A dialog of the window's registry answered from a list: each answer confirms with its text, or
// cancels when it has none; the records it was opened with are kept. Registered for the life of
// the object's owner, which keeps the registry (WndHooksScope).
template <class Record> class CmdScriptedDialog {
public:
    explicit CmdScriptedDialog(std::u16string_view name)
    {
        wndDialogs().Register<Record>(name, [this](CBaseWnd&, Record& r) {
            asked.push_back(r);
            std::optional<std::u16string> reply;
            if (!replies.empty()) {
                reply = replies.front();
                replies.pop_front();
            }
            if (!reply)
                return 0;
            r.text = *reply;
            return kIdOk;
        });
    }
    CmdScriptedDialog(const CmdScriptedDialog&) = delete;
    CmdScriptedDialog& operator=(const CmdScriptedDialog&) = delete;

    std::deque<std::optional<std::u16string>> replies;
    std::vector<Record> asked;
};

class CmdDrawFixture : public WindowFixture {
protected:
    CmdDrawFixture()
    {
        // The English texts: prompts and menus read as the user sees them.
        yqLangAddDefaults();
        cmdRegisterCommands();
        annRegisterClasses();
        drw.InitNew();
        model = drw.Blocks().FirstBlock();
        window = MakeWindow();
        window->SetBlock(model, false);
        window->ZoomRect({0, 0, 100, 100}, false);
        startCounter = drw.IdCounter();
    }

    // A click, with the key flags held (kWndMkShift, kWndMkControl).
    void ClickThen(const CGePoint& point, uint32_t keys = 0)
    {
        pump->Then([this, point, keys] {
            const WndPixel pixel = window->DrwToPixel(point);
            window->WmLButtonDown(keys, pixel.x, pixel.y);
        });
    }
    void RightClickThen(const CGePoint& point)
    {
        pump->Then([this, point] {
            const WndPixel pixel = window->DrwToPixel(point);
            window->WmRButtonDown(0, pixel.x, pixel.y);
        });
    }
    // The cursor where a mouse move over the focused view leaves it.
    void MoveThen(const CGePoint& point)
    {
        pump->Then([this, point] { window->MoveCursorTo(point); });
    }
    void TypeThen(std::u16string text)
    {
        pump->Then([this, text] {
            if (CBaseCmd* running = window->FindCommand(runningId))
                running->OnText(text);
        });
    }
    void EscThen()
    {
        pump->Then([this] { window->Cancel(true); });
    }
    ~CmdDrawFixture() override { yqLangInit(); }

    // A new empty script, the steps left in the old one dropped.
    void FreshScript()
    {
        freshPump.reset();
        freshPump.emplace();
        pump = &freshPump->Get();
    }
    bool Run(int32_t id, int32_t param)
    {
        runningId = id;
        EscThen();
        return window->ExeCommand(id, param);
    }
    std::vector<ZvDbEntity*> Entities() const
    {
        std::vector<ZvDbEntity*> all;
        for (ZvDbEntity* e = model->FirstEntity(); e; e = e->NextEntity())
            all.push_back(e);
        return all;
    }
    void ExpectNothingBehind()
    {
        EXPECT_EQ(model->FirstEntity(), nullptr);
        EXPECT_EQ(drw.IdCounter(), startCounter);
        EXPECT_FALSE(model->quiet);
    }

    // The script of FreshScript, laid over the fixture's own.
    std::optional<WndInstallScope<WndScriptPump>> freshPump;
    ZvDbDrawing drw;
    ZvDbBlock* model = nullptr;
    std::unique_ptr<ZvWindow> window;
    uint64_t startCounter = 0;
    int32_t runningId = 0;
    CYqScriptedAnswers answers;
    YqAnswersScope answersScope{answers};
};
