// The NC output list, its numbering and its file.
#include "app/cam/cam_output.h"

#include "app/shell/common_utils.h"
#include "app/shell/ks_document.h"
#include "app/shell/ks_engine_ids.h"
#include "app/shell/ks_platform.h"
#include "support/files/zv_replace_file.h"

namespace {

std::bitset<256> KsInitialValidChars()
{
    std::bitset<256> set;
    for (const char c : std::string_view(" +,-.0123456789FGIJKMNTXYfgijkmnxyz"))
        set.set(static_cast<unsigned char>(c));
    return set;
}

} // namespace

// The list in use starts as the state's own. A copied TCamState would still point to the list of
// its source, so work on the reference from camState().
TCamState::TCamState() : CNCDataList(&ownList), ValidCharSet(KsInitialValidChars()) {}

TCamState& camState()
{
    static TCamState state;
    return state;
}

void camResetState()
{
    TCamState& state = camState();
    state.ownList.clear();
    // A list handed over by a script is let go here, not emptied; only the state's own list loses
    // its lines.
    state.CNCDataList = &state.ownList;
    state.fPrintLineNumber = false;
    state.fLineNumStart = 0;
    state.fLineNumStep = 0;
    state.fLineNumPrefix.clear();
    state.fCurrLineCount = 0;
    state.ValidCharSet = KsInitialValidChars();
    state.ErrorText.clear();
}

std::u16string CAM_GetNewLineNum()
{
    // With start 10, step 5 and three lines counted, the next number is 25. The product of two
    // 32-bit values plus a third fits into 64 bits, so the range check sees the true number.
    const TCamState& state = camState();
    // In 64 bits: a long program's number never wraps to a smaller or negative one.
    const int64_t number = int64_t{state.fLineNumStart} + int64_t{state.fCurrLineCount} * int64_t{state.fLineNumStep};
    if (number < INT32_MIN || number > INT32_MAX)
        throw ECamError(u"The line number " + cuIntToStr(number) + u" is past the range of NC line numbers (" +
                        cuIntToStr(int64_t{INT32_MIN}) + u" to " + cuIntToStr(int64_t{INT32_MAX}) + u").");
    return state.fLineNumPrefix + cuIntToStr(static_cast<int32_t>(number));
}

std::u16string CAM_FormatOutput(std::u16string_view AStr)
{
    TCamState& state = camState();
    if (!state.fPrintLineNumber)
        return std::u16string(AStr);
    std::u16string line = CAM_GetNewLineNum() + u" " + std::u16string(AStr);
    // Counted after the number is made: the first line gets the start value itself, and a number
    // out of range leaves the count as it was. Lines printed without numbers do not count.
    ++state.fCurrLineCount;
    return line;
}

void CAM_PrintLine(std::u16string_view Val1, std::u16string_view Val2)
{
    TCamState& state = camState();
    TDataRec record;
    // Formatting comes before the list is touched, so an ECamError from the numbering adds no
    // record. The limit is checked on the converted bytes, number and prefix included.
    record.CAMLine = ksToAnsi(CAM_FormatOutput(Val1));
    if (record.CAMLine.size() > kCamLineMax) {
        record.CAMLine.resize(kCamLineMax);
        // The record is not in the list yet, hence the 1 added: this is the position in the list,
        // not the printed line number. A later cut replaces the text of an earlier one.
        state.ErrorText = u"NC line " + cuIntToStr(static_cast<int64_t>(state.CNCDataList->size()) + 1) +
                          u" was longer than 255 characters and has been cut";
    }
    record.Description = Val2;
    state.CNCDataList->push_back(std::move(record));
}

int32_t CAM_RecordCount()
{
    return static_cast<int32_t>(camState().CNCDataList->size());
}

void CAM_SaveToStrings(std::vector<std::u16string>& AStrings)
{
    AStrings.clear();
    for (const TDataRec& record : *camState().CNCDataList)
        AStrings.push_back(ksFromAnsi(record.CAMLine));
}

bool CAM_WriteListFile(std::u16string_view AFileName)
{
    TCamState& state = camState();
    std::string bytes;
    for (const TDataRec& record : *state.CNCDataList) {
        bytes += record.CAMLine;
        bytes += "\r\n";
    }
    // The whole content is built first and handed over in one call. Success leaves the error text
    // alone, so a notice about a cut line survives the saving.
    const std::u16string error = zvReplaceFile(std::filesystem::path(AFileName), bytes);
    if (!error.empty()) {
        state.ErrorText = error;
        return false;
    }
    return true;
}

bool CAM_SaveToFile(std::u16string_view AFileName)
{
    return camState().CNCDataList->empty() || CAM_WriteListFile(AFileName);
}

void ClearCNCDataList()
{
    // Empties the list in use, which may be a script's. The line counter stays, so numbering goes
    // on; camResetState sets it back.
    camState().CNCDataList->clear();
    camState().ErrorText.clear();
}

void CAM_AddCamLayers(ZVHANDLE ADocument)
{
    for (const KsCamLayer& camLayer : kKsCamLayers) {
        const auto name = cuStrToWChar(camLayer.name);
        // Looked up by name first, so a second call on the same document adds no layer twice; the
        // property below is set on found layers too.
        ZVHANDLE layer = zvDrwGetObjectByName(ADocument, CAD_OBJ_LAYER, name.get());
        if (layer == 0)
            layer = zvDrwAddLayer(ADocument, name.get(), nullptr, 0, 0);
        if (layer > 0)
            zvPropPutBool(layer, CAD_PROP_LAYER_NODLG, 1);
        else
            ksReportLayerNotAdded(camLayer.name);
    }
}

// The result points into the constant layer table, so it stays valid and must not be freed.
const KsCamLayer* CAM_FindCamLayer(ZVHANDLE AhEntity)
{
    const ZVCHAR* text = zvPropGetStr(AhEntity, CAD_PROP_ENT_LAYER);
    if (!text)
        return nullptr;
    const std::u16string_view layer(reinterpret_cast<const char16_t*>(text));
    for (const KsCamLayer& camLayer : kKsCamLayers)
        if (camLayer.name == layer)
            return &camLayer;
    return nullptr;
}

TEntDirection CAM_GetFigureDirection(ZVHANDLE AhEntity)
{
    const TEntDirection own = CAD_GetFigureDirection(AhEntity);
    if (own != edNone)
        return own;
    const KsCamLayer* camLayer = CAM_FindCamLayer(AhEntity);
    // A figure on KerfOFF gets edNone, just as one on no CAM layer does.
    return camLayer ? camLayer->direction : edNone;
}
