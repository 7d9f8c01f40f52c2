// What the Win32 tests of the property window share: a property window beside a drawing window on
// a drawing of its own, and the text a window answers.
#pragma once

#include "engine/annotations/ann_register.h"
#include "engine/database/db_block.h"
#include "engine/database/db_block_table.h"
#include "engine/database/db_drawing.h"
#include "engine/dialogs/dlg_propwnd.h"
#include "engine/window/wnd_window.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

// The drawing made new, shown in the window, and the property window made in the parent, linked
// to the window and placed; the drawing's model space.
inline ZvDbBlock* PropWndLinkForTest(ZvDbDrawing& drw, ZvWindow& window, ZvPropWnd& props, HWND parent,
                                     const RECT& place)
{
    annRegisterClasses();
    drw.InitNew();
    ZvDbBlock* const model = drw.Blocks().FirstBlock();
    EXPECT_TRUE(window.SetBlock(model, false));
    EXPECT_TRUE(props.Create(parent));
    props.Connect(window.Handle());
    window.propWnd = props.Handle();
    props.Resize(place.left, place.top, place.right - place.left, place.bottom - place.top);
    return model;
}

// The window's text as WM_GETTEXT answers it (the row area answers its rows).
inline std::wstring PropWndTextOf(HWND window)
{
    const LRESULT length = SendMessageW(window, WM_GETTEXTLENGTH, 0, 0);
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    SendMessageW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(length));
    return text;
}
