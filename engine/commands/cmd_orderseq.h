// ORDERSEQ: the entities of the block put into a processing order by clicking them one after
// another; each one moves behind the previous one and is turned to continue it, and with
// automatic sorting on the entities connected to it follow by themselves.
#pragma once

#include "engine/base/yqlist.h"
#include "engine/commands/cmd_slots.h"

#include <cstdint>
#include <string_view>

// The items of the option menu.
inline constexpr int32_t kOrderSeqMenuExit = 1;
inline constexpr int32_t kOrderSeqMenuUndo = 2;
inline constexpr int32_t kOrderSeqMenuAuto = 3;

class CCmd_ORDER_SEQ final : public CBaseCmd {
public:
    // Switches automatic sorting on for every window.
    CCmd_ORDER_SEQ(CBaseWnd& ownerWindow, int32_t identifier, std::u16string_view commandName, std::u16string_view key);
    CMD_PICK_SLOTS;
    void OnRButtonDown(const CGePoint& point, const WndPixel& pixel, bool shift, bool ctrl) override;
    void Finish() override;

    // The popup at the view's pixel: the chosen item, 0 when dismissed.
    int32_t OptionMenu(const WndPixel& pixel);
    // Takes the last ordered entity out of the order; it keeps its place in the list and can be
    // picked again.
    void UndoLast();

    // The last entity after each click (ZvEntPtr), so that clicks can be taken back.
    CYqList history;

private:
    ZvDbBlock* OrderedBlock() const;
    ZvDbEntity* LastEntity() const;

    // By handle: the block or the entities may be freed while the command runs.
    ApiHandle block = 0;
    ApiHandle lastEntity = 0;
};

// Joins the maker of ORDERSEQ to the window's maker table.
void cmdRegisterOrderSeq();
