// The pieces every drawing command is built from: the right-button end, typed input, cursor
// texts, option menus, the empty-selection message, and the preview's start and commit.
#include "engine/base/yqanswer.h"
#include "engine/base/yqformat.h"
#include "engine/base/yqlang.h"
#include "engine/base/yqprintf.h"
#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_entity.h"
#include "engine/database/db_entity_consts.h"
#include "engine/database/db_format.h"
#include "engine/geometry/ge_angle.h"
#include "engine/window/wnd_canvas.h"
#include "engine/window/wnd_cmd.h"
#include "engine/window/wnd_menu.h"
#include "engine/window/wnd_state.h"
#include "engine/window/wnd_window.h"

#include <vector>

namespace {

ZvDrwSettings SettingsOf(const ZvWindow* window)
{
    // A null window, or a window without a drawing, gives value-initialised settings, so the
    // formatting methods need no window check of their own. The settings are returned by value,
    // which lets FormatTurn change its copy without touching the drawing.
    const ZvDbDrawing* drawing = window ? window->GetDrawing() : nullptr;
    return drawing ? drawing->settings : ZvDrwSettings{};
}

} // namespace

ZvWindow* CBaseCmd::DrawingWindow() const
{
    // The cast also gives null for a null window, so callers need only one test.
    return dynamic_cast<ZvWindow*>(window);
}

void CBaseCmd::EndOnRButtonDown()
{
    // The run loop looks at the flag after a message has been dispatched, so the handler that
    // calls this still runs to its end before Finish cleans up.
    stop = true;
    window->AcceptNextClick();
}

bool CBaseCmd::OnTextPoint(std::u16string_view text)
{
    const ZvWindow* drawingWindow = DrawingWindow();
    CGePoint point;
    if (!drawingWindow || !drawingWindow->ParseInputPoint(text, point, true, false))
        return false;
    // The typed point goes through the virtual OnLButtonDown, the same path as a mouse pick, so a
    // command advances its step in one place. True means the text was read as a point, whatever
    // the command then did with it.
    ClickAt(point);
    return true;
}

bool CBaseCmd::OnTextNumberOrPoint(std::u16string_view text, const std::function<bool(double)>& takeNumber)
{
    double number = 0.0;
    // "5" is a bare number and goes to takeNumber, while "5,3" or "@5<30" is refused here and read
    // as a point. A number that takeNumber turns down is not tried again as a point.
    if (wndParseNumberInput(text, number))
        return takeNumber(number);
    return OnTextPoint(text);
}

std::u16string CBaseCmd::FormatLength(double value) const
{
    // The order of the two corrections below matters: "-0" first becomes "-0.0" and then loses its
    // sign to give "0.0". "-0.5" keeps its sign because a digit from 1 to 9 is found.
    std::u16string text = yqFormatRealTrim(value, SettingsOf(DrawingWindow()).linearPrecision);
    // One decimal always shows, with a precision of 0 too.
    if (text.find(u'.') == std::u16string::npos)
        text += u".0";
    // A small negative value that rounds to nothing is no negative number.
    if (text.size() > 1 && text.front() == u'-' && text.find_first_of(u"123456789") == std::u16string::npos)
        text.erase(0, 1);
    return text;
}

std::u16string CBaseCmd::FormatAngle(double angle) const
{
    return dbFormatAngle(SettingsOf(DrawingWindow()), kAngleUnitDrawing, angle, true);
}

std::u16string CBaseCmd::FormatTurn(double turn) const
{
    // Works on a copy with base angle and direction neutralised: with a base angle of 90 degrees,
    // an included angle of 30 degrees must still read as 30.
    ZvDrwSettings asTurn = SettingsOf(DrawingWindow());
    asTurn.baseAngle = 0.0;
    asTurn.clockwise = 0;
    return dbFormatAngle(asTurn, kAngleUnitDrawing, turn, false);
}

ZvDrwSettings CBaseCmd::DrawingSettings() const
{
    return SettingsOf(DrawingWindow());
}

bool CBaseCmd::AskValue(std::u16string_view title, std::u16string_view prompt, std::u16string& text, bool atCursor)
{
    // The pixel -1, -1 stands for no cursor position and makes the dialog centre itself.
    const WndPixel at = atCursor ? window->MousePos() : WndPixel{-1, -1};
    // The record holds copies, so the caller's text stays as it was until OK. The length limit is
    // applied on the way in and again on the way out, whatever length the dialog leaves in the
    // record.
    WndInputValueRecord asked{at.x, at.y, std::u16string(title), std::u16string(prompt),
                              text.substr(0, kWndInputValueMax), kWndInputValueMax};
    const bool confirmed = wndDialogs().Open(kWndInputValueDialog, *window, asked, 0) == kIdOk;
    if (confirmed)
        text = asked.text.substr(0, kWndInputValueMax);
    window->Redraw();
    window->Focus();
    return confirmed;
}

std::u16string CBaseCmd::FormatValue(double value)
{
    return yqFormatRealTrim(value, 5);
}

double CBaseCmd::ReadValue(std::u16string_view text)
{
    double value = 0.0;
    // Any outcome other than Read gives 0, so a caller cannot tell a typed 0 from a text that is
    // no number.
    if (yqScanValue(text, u"%lf", YqScanTarget(&value)) != YqScanResult::Read)
        return 0.0;
    return value;
}

void CBaseCmd::ShowCursorCoords(const CGePoint& point, std::u16string_view prefix)
{
    const std::u16string text = std::u16string(prefix) + FormatLength(point.x) + u", " + FormatLength(point.y);
    window->SetCursorText(text.c_str());
}

void CBaseCmd::ShowCursorMeasures(const CGePoint& point, double length, double angle)
{
    const std::u16string text = FormatLength(point.x) + u", " + FormatLength(point.y) + u" [ L=" +
                                FormatLength(length) + u"  A=" + FormatAngle(angle) + u" ]";
    window->SetCursorText(text.c_str());
}

void CBaseCmd::ShowModePrompt(std::u16string_view modeKey)
{
    const std::u16string text = std::u16string(GetCaption()) + u" (" + std::u16string(yqLangText(modeKey)) + u")";
    window->SetPrompt(text.c_str());
}

void CBaseCmd::OnMouseMoveCoords(const CGePoint& point)
{
    if (step == 1)
        ShowCursorCoords(point);
}

YqMenuItem wndMenuItem(int32_t command, std::u16string_view key, uint32_t flags)
{
    return {command, std::u16string(yqLangText(key)), flags};
}

YqMenuItem wndMenuSeparator()
{
    return {0, u"", kMfSeparator};
}

namespace {

// Opens the menu at the view's pixel in screen pixels, with the window held busy while it is up;
// the window is redrawn after it.
int32_t TrackMenu(CBaseWnd& window, const std::vector<YqMenuItem>& items, const WndPixel& pixel,
                  CmdMenuSwallow swallow)
{
    // The flag is set before the menu opens, so it is already in place when the click that closes
    // the menu arrives. Keep matches neither branch.
    if (swallow == CmdMenuSwallow::Set)
        window.IgnoreNextClick();
    else if (swallow == CmdMenuSwallow::Clear)
        window.AcceptNextClick();
    const int32_t answer = wndPopupMenu(window, items, pixel);
    window.Redraw();
    return answer;
}

} // namespace

int32_t CBaseCmd::TrackOptionMenu(const WndPixel& pixel, std::span<const std::u16string_view> modeKeys, int32_t mode,
                                  CmdMenuSwallow swallow, int32_t firstItem, int32_t exitItem)
{
    std::vector<YqMenuItem> items;
    // The two extra places are for the closing separator and Exit; separators between modes are
    // already counted in modeKeys.
    items.reserve(modeKeys.size() + 2);
    int32_t itemMode = 0;
    for (const std::u16string_view key : modeKeys) {
        // A separator does not advance itemMode, so mode numbers count the non-empty keys only.
        // With firstItem 4, the keys "A", "", "B" give item 4, a separator and item 5, and mode 2
        // checks "B".
        if (key.empty()) {
            items.push_back(wndMenuSeparator());
            continue;
        }
        ++itemMode;
        items.push_back(wndMenuItem(firstItem + itemMode - 1, key, itemMode == mode ? kMfChecked : 0));
    }
    items.push_back(wndMenuSeparator());
    items.push_back(wndMenuItem(exitItem, u"CMD_MENU_EXIT"));
    return TrackMenu(*window, items, pixel, swallow);
}

int32_t CBaseCmd::TrackMenuItems(const WndPixel& pixel, const std::vector<YqMenuItem>& items, CmdMenuSwallow swallow)
{
    return TrackMenu(*window, items, pixel, swallow);
}

int32_t CBaseCmd::TrackResumeExitMenu(const WndPixel& pixel)
{
    const std::vector<YqMenuItem> items{wndMenuItem(kCmdMenuResume, u"CMD_MENU_RESUME"),
                                        wndMenuSeparator(),
                                        wndMenuItem(kCmdMenuExit, u"CMD_MENU_EXIT")};
    return TrackMenu(*window, items, pixel, CmdMenuSwallow::Set);
}

void CBaseCmd::ActOnMenu(int32_t answer, int32_t& mode, int32_t modeCount, int32_t firstItem, int32_t exitItem)
{
    // Exit is tested first, so it wins over a mode that would have the same item number.
    if (answer == exitItem) {
        EndOnRButtonDown();
        return;
    }
    // The reverse of the numbering in TrackOptionMenu: with firstItem 4, answer 5 is mode 2, and a
    // dismissal (0) gives -3, which is no mode. modeCount must therefore count the modes without
    // the separators.
    const int32_t chosen = answer - firstItem + 1;
    const bool isMode = chosen >= 1 && chosen <= modeCount;
    // Resume's item is a mode's in a menu whose modes start at item 1.
    if (answer == kCmdMenuResume && !isMode) {
        window->AcceptNextClick();
        return;
    }
    // This return comes before AcceptNextClick, so a swallow flag set for the menu stays set after
    // a dismissal or a repeated choice of the current mode.
    if (!isMode || chosen == mode)
        return;
    mode = chosen;
    window->AcceptNextClick();
    // The preview of the run so far goes before Start makes the next one: it would otherwise stay
    // in the block, hidden, for good.
    if (ZvDbEntity* pending = Preview(); pending && pending->Block())
        pending->Block()->RemoveEntity(*pending);
    // Only the preview is dropped; the block stays held. When Start holds a block again, HoldQuiet
    // first puts back the saved quiet state.
    SetPreview(nullptr);
    // The answer is not used because the run loop is already going; from here on only the stop
    // flag ends the command.
    Start(0);
}

bool CBaseCmd::HasSelection()
{
    const ZvWindow* drawingWindow = DrawingWindow();
    // A window of another kind and a window without a block count as having no selection and lead
    // to the same message.
    if (drawingWindow && drawingWindow->Block() && drawingWindow->Block()->CountSelectedEntities() > 0)
        return true;
    ShowMessage(u"NOSELENTS", kMbOk | kMbIconError);
    return false;
}

ZvDbEntity* CBaseCmd::BeginPreview(ZvDbEntity* made)
{
    // A null return leaves an earlier hold and preview as they were.
    if (!made || !made->Block())
        return nullptr;
    // The hold comes first, so that hiding the entity and filling its needle data already happen
    // in a quiet block.
    HoldQuiet(*made->Block());
    SetPreview(made);
    if (made->Block()->Drawing().needleDataForNew)
        made->InitNeedleData(true);
    return made;
}

bool CBaseCmd::CommitPreview()
{
    ZvDbEntity* entity = Preview();
    // Having nothing to commit counts as going on, so the caller may still make its next preview.
    if (!entity || !entity->Block())
        return true;
    // The command lets go of the entity before it becomes part of the drawing; otherwise FinishRun
    // would remove the committed entity as a leftover preview. The block itself stays held until
    // FinishRun or the next HoldQuiet.
    SetPreview(nullptr);
    entity->flags &= ~kEntFlagHidden;
    entity->Update();
    ZvDbBlock& home = *entity->Block();
    home.UpdateExtents(entity);
    home.Drawing().OnEntityAdded(*entity, true);
    ZvWindow* drawingWindow = DrawingWindow();
    if (drawingWindow)
        drawingWindow->UpdateFromBlock(nullptr);
    // On false the caller must not begin another preview, since the stop flag is already set.
    if (drawingWindow && drawingWindow->cmdEnt1) {
        EndOnRButtonDown();
        return false;
    }
    return true;
}

void CBaseCmd::SetLastDrawn(const CGePoint& end, double direction)
{
    if (ZvWindow* drawingWindow = DrawingWindow()) {
        drawingWindow->arcStartPoint = end;
        drawingWindow->arcStartAngle = geNormAngle(direction);
    }
}

void CBaseCmd::DrawPreview(WndCanvas& canvas)
{
    if (ZvDbEntity* entity = Preview())
        DrawTemporary(canvas, *entity);
}

void CBaseCmd::DrawTemporary(WndCanvas& canvas, ZvDbEntity& entity)
{
    ZvWindow* drawingWindow = DrawingWindow();
    if (!drawingWindow)
        return;
    // The command may have changed the entity's points since the last paint, so it is updated
    // before each drawing.
    entity.Update();
    // The scope object needs its name: an unnamed one would be destroyed at once and restore the
    // canvas before anything was drawn.
    const WndCanvasStateScope kept(canvas);
    drawingWindow->DrawTempEntity(entity, canvas);
}
