// The image commands: IMAGE places the Image Manager's current image through the Insert Image
// dialog, its corner and size given there or picked on screen; IMGPOS carries two points of the
// one selected image onto two target points, one undo step.
#pragma once

#include "engine/commands/cmd_dialogs.h"
#include "engine/commands/cmd_slots.h"
#include "engine/window/wnd_cmdtable.h"

class ZvDbImageRef;

class CCmd_IMAGE final : public CBaseCmd {
public:
    CCmd_IMAGE(CBaseWnd& ownerWindow, const WndCmdEntry& entry);
    CMD_PICK_SLOTS;
    void OnText(std::u16string_view text) override;
    void OnRButtonDown(const CGePoint&, const WndPixel&, bool, bool) override { EndOnRButtonDown(); }

    // Kept for the next run.
    ZvImageParams params;

private:
    // The image's pixels; false without a loaded bitmap.
    bool Pixels(int32_t& w, int32_t& h) const;
    // The reference of the record added and reported; the command ends.
    void AddImage();
};

// The steps of IMGPOS: source points 1 and 2, then target points 1 and 2.
inline constexpr int32_t kImgPosMenuEnterPoints = 1;
inline constexpr int32_t kImgPosMenuResume = 2;
inline constexpr int32_t kImgPosMenuExit = 3;

class CCmd_IMGPOS final : public CBaseCmd {
public:
    CCmd_IMGPOS(CBaseWnd& ownerWindow, const WndCmdEntry& entry);
    CMD_POINT_SLOTS;
    void Finish() override;

    // Moves, scales and turns the image so that the source points land on the target points, in
    // one undo group; false, the image unchanged, when the points give no such change (coinciding
    // source or target points).
    bool Transform();

    CGePoint source1;
    CGePoint source2;
    CGePoint target1;
    CGePoint target2;

private:
    ZvDbImageRef* Image() const;
    void Done();
    ApiHandle image = 0;
};

// Joins the makers of IMAGE and IMGPOS to the window's maker table.
void cmdRegisterImageCommands();
