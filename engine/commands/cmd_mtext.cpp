// MTEXT: a multi-line text in the rectangle of two picks, its string from the text entry.
#include "engine/commands/cmd_text.h"

#include "engine/base/yqlang.h"
#include "engine/commands/cmd_text_figures.h"
#include "engine/database/db_block.h"
#include "engine/database/db_factory_codes.h"
#include "engine/entities/ent_mtext.h"
#include "engine/window/wnd_draw.h"
#include "engine/window/wnd_hooks.h"
#include "engine/window/wnd_window.h"

// Creates a multi-line text from two picked corners and a text dialog. Start puts a new text
// entity in the preview, the first click stores one corner, and the second stores the other and
// calls AskText, which fills the entity. Finish commits the preview only when done says that a
// text was set during this run. The buffer keeps the last confirmed string and is offered again in
// the next dialog.
CCmd_MTEXT::CCmd_MTEXT(CBaseWnd& ownerWindow, const WndCmdEntry& entry)
    : CBaseCmd(entry.id, &ownerWindow, entry.name, entry.promptKey)
{
}

ZvDbMText* CCmd_MTEXT::Text() const
{
    // Null when there is no preview or it is of another type, so the callers test the result.
    return dynamic_cast<ZvDbMText*>(Preview());
}

bool CCmd_MTEXT::Start(int32_t)
{
    // Cleared first, so that success in an earlier run cannot commit an empty preview in this one.
    done = false;
    ZvWindow* drawingWindow = DrawingWindow();
    if (!drawingWindow || !drawingWindow->Block())
        return false;
    // A preview that already exists is used again instead of making a second entity.
    if (!Preview() && !BeginPreview(drawingWindow->Block()->NewEntity(kEntTypeMText, true)))
        return false;
    step = 1;
    window->SetPrompt(GetCaption());
    return true;
}

bool CCmd_MTEXT::AskText()
{
    CmdTextEntryRecord record{std::u16string(yqLangText(u"MTEXT_INPUT")),
                              cmdTextForBuffer(buffer, kCmdTextBufferUnits), kCmdTextBufferUnits, true};
    const bool confirmed = wndDialogs().Open(kCmdTextEntryDialog, *window, record, 0) == kIdOk;
    if (!confirmed)
        return false;
    // Whatever the dialog hands back, the buffer holds no more than its units.
    buffer = cmdTextForBuffer(record.text, kCmdTextBufferUnits);
    ZvDbMText* text = Text();
    // Confirming an empty text counts as an answer, but done stays false and nothing is committed.
    if (buffer.empty() || !text)
        return true;
    const CmdMTextPlace place = cmdMTextPlace(first, second);
    text->SetPos(place.position);
    text->SetWrapWidth(place.wrapWidth);
    text->SetText(buffer);
    done = true;
    return true;
}

void CCmd_MTEXT::OnLButtonDown(const CGePoint& point, const WndPixel&, bool, bool)
{
    if (step == 1) {
        first = point;
        step = 2;
        HideCrossCursor();
        window->SetLastPoint(&point);
        return;
    }
    if (step != 2)
        return;
    second = point;
    RestoreCrossCursor();
    // The result is not needed here: the run ends either way, and done tells Finish whether to
    // commit.
    AskText();
    EndOnRButtonDown();
}

void CCmd_MTEXT::OnMouseMove(WndCanvas& canvas, const CGePoint& point, const WndPixel&, bool, bool, YqColour)
{
    std::u16string shown;
    if (step == 1) {
        shown = FormatLength(point.x) + u", " + FormatLength(point.y);
    } else if (step == 2) {
        wndDrawRectXY(*window, canvas, first.x, first.y, point.x, point.y);
        // The second corner shows relative to the first: from (10,5) to (13,9) the offsets are 3
        // and 4.
        shown = u"@ " + FormatLength(point.x - first.x) + u", " + FormatLength(point.y - first.y);
    } else {
        return;
    }
    window->SetCursorText(shown.c_str());
}

void CCmd_MTEXT::Finish()
{
    // The second pick has already restored the cross; this serves a run that ended after the first
    // pick alone.
    if (crossHidden)
        RestoreCrossCursor();
    const ZvDbMText* text = Text();
    // A string of blanks is not empty and so sets done in AskText; the blank test keeps such a
    // text out of the drawing.
    if (text && done && !cmdTextIsBlank(text->Text()))
        CommitPreview();
    FinishRun();
    window->Redraw();
    window->Focus();
}

std::unique_ptr<CBaseCmd> cmdMakeMText(CBaseWnd& window, const WndCmdEntry& entry)
{
    return std::make_unique<CCmd_MTEXT>(window, entry);
}
