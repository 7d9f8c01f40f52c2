#include "app/cam/cimport_gcode2.h"

#include "app/shell/common_utils.h"
#include "app/shell/ks_engine_ids.h"
#include "platform/scripter/scnumfmt.h"

#include <cmath>
#include <numbers>
#include <optional>

namespace {

// What a command word does; a word may do two things (g1 is a linear move and ends rapid travel).
enum : uint16_t {
    kGcIncremental = 1 << 0,
    kGcAbsolute = 1 << 1,
    kGcLinear = 1 << 2,
    kGcClockWise = 1 << 3,
    kGcCounterClockWise = 1 << 4,
    kGcRapidOn = 1 << 5,
    kGcRapidOff = 1 << 6,
    kGcOther = 1 << 7, // kerf, tool up, program start, stop and end, feed: they end modal moves
};

struct GcCommandWord {
    char16_t letter;
    int32_t code; // -1: any number
    uint16_t roles;
};

constexpr GcCommandWord kGcCommandWords[] = {
    {u'g', 91, kGcIncremental},
    {u'g', 90, kGcAbsolute},
    {u'g', 1, kGcLinear | kGcRapidOff},
    {u'g', 2, kGcClockWise | kGcRapidOff},
    {u'g', 3, kGcCounterClockWise | kGcRapidOff},
    {u'g', 0, kGcRapidOn},
    {u'g', 5, kGcRapidOn},
    {u'm', 5, kGcRapidOn},
    {u'm', 6, kGcRapidOff},
    {u'g', 6, kGcRapidOff},
    {u'g', 40, kGcOther},
    {u'g', 41, kGcOther},
    {u'g', 42, kGcOther},
    {u'm', 8, kGcOther},
    {u'm', 0, kGcOther},
    {u'g', 99, kGcOther},
    {u'%', 1, kGcOther},
    {u'f', -1, kGcOther},
};

bool GcIsNumberChar(char16_t c)
{
    return (c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'.' || c == u',';
}

// The code of a g, m or % word: its digits as a whole number ("01" is 1); -1 for any other text.
int32_t GcWordCode(std::u16string_view number)
{
    if (number.empty() || number.size() > 6)
        return -1;
    int32_t code = 0;
    for (const char16_t c : number) {
        if (c < u'0' || c > u'9')
            return -1;
        code = code * 10 + (c - u'0');
    }
    return code;
}

uint16_t GcWordRoles(const TNcWord& word)
{
    uint16_t roles = 0;
    for (const GcCommandWord& command : kGcCommandWords)
        if (command.letter == word.letter && (command.code < 0 || command.code == GcWordCode(word.number)))
            roles |= command.roles;
    return roles;
}

// A number written with the line's separator: "." when the line holds one, else ",".
std::optional<double> GcReadNumber(std::u16string_view line, std::u16string_view text)
{
    const TNcSeparatorScope scope(line.find(u'.') != std::u16string_view::npos ? u'.' : u',');
    double value = 0;
    if (text.empty() || !ScStrToFloat(text, value) || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace

std::vector<TNcWord> camNcWords(std::u16string_view AStr)
{
    std::vector<TNcWord> words;
    size_t i = 0;
    while (i < AStr.size()) {
        const char16_t c = AStr[i++];
        if (!((c >= u'a' && c <= u'z') || c == u'%'))
            continue;
        const size_t start = i;
        while (i < AStr.size() && GcIsNumberChar(AStr[i]))
            ++i;
        words.push_back({c, AStr.substr(start, i - start)});
    }
    return words;
}

TImportGCode2::TImportGCode2(ZVHANDLE AhzvDrw, TProgress AProgress)
    : hzvBlock(zvDrwGetFirstObject(AhzvDrw, CAD_OBJ_BLOCK)), fProgress(std::move(AProgress))
{
}

void TImportGCode2::LoadFromFile(std::u16string_view AFile)
{
    fInputList = camReadNcLines(AFile);
}

void TImportGCode2::LoadFromBytes(std::string_view ABytes)
{
    fInputList = camNcLinesFromBytes(ABytes);
}

void TImportGCode2::Import()
{
    const TNcSeparatorScope scope(kDecSeparator);
    const auto maximum = static_cast<int32_t>(fInputList.size()) - 1;
    if (fProgress)
        fProgress(0, maximum);
    for (size_t i = 0; i < fInputList.size(); ++i) {
        ProcessCommands(camNcLowerAscii(fInputList[i]), static_cast<int32_t>(i) + 1);
        if (!fReport.empty() && fReport.back().lineNumber == static_cast<int32_t>(i) + 1)
            fReport.back().text = fInputList[i];
        if (fProgress)
            fProgress(static_cast<int32_t>(i) + 1, maximum);
    }
    if (fProgress)
        fProgress(0, maximum);
}

void TImportGCode2::MarkLine()
{
    if (fLineMarked)
        return;
    fLineMarked = true;
    fReport.push_back({fLineNumber, std::u16string(fLineText)});
}

bool TImportGCode2::StrContainInvalidChar(std::u16string_view AStr) const
{
    const std::bitset<256>& valid = camState().ValidCharSet;
    for (const char16_t c : AStr)
        if (c > 255 || !valid.test(c))
            return true;
    return false;
}

double TImportGCode2::GetValue(std::u16string_view AStr, uint16_t ACoord)
{
    static constexpr char16_t kLetters[] = {u'x', u'y', u'i', u'j'};
    if (ACoord < 1 || ACoord > 4)
        return kNoValue;
    const size_t at = AStr.find(kLetters[ACoord - 1]);
    if (at == std::u16string_view::npos)
        return kNoValue;
    const size_t end = std::min(AStr.find(u' ', at), AStr.size());
    const std::optional<double> value = GcReadNumber(AStr, AStr.substr(at + 1, end - at - 1));
    if (!value) {
        MarkLine();
        return kNoValue;
    }
    return *value;
}

bool TImportGCode2::IsMoveLine(std::u16string_view AStr, TMoveKind AKind) const
{
    const uint16_t own = AKind == TMoveKind::Linear ? kGcLinear : AKind == TMoveKind::ClockWise ? kGcClockWise : kGcCounterClockWise;
    const TCNCCommand command = AKind == TMoveKind::Linear ? ccLinearMove : AKind == TMoveKind::ClockWise ? ccCircularMoveCW : ccCircularMoveCCW;
    bool holdsOwn = false, holdsOther = false;
    for (const TNcWord& word : camNcWords(AStr)) {
        const uint16_t roles = GcWordRoles(word);
        if (roles & own)
            holdsOwn = true;
        else if (roles)
            holdsOther = true;
    }
    return holdsOwn || (fLastCommand == command && !holdsOther);
}

TImportGCode2::TTarget TImportGCode2::ReadTarget(std::u16string_view AStr)
{
    const double x = GetValue(AStr, 1), y = GetValue(AStr, 2);
    TTarget target;
    target.given = x != kNoValue || y != kNoValue;
    if (fRelativeProgram) {
        target.x = fLastX + (x != kNoValue ? x : 0.0);
        target.y = fLastY + (y != kNoValue ? y : 0.0);
    } else {
        target.x = x != kNoValue ? x : fLastX;
        target.y = y != kNoValue ? y : fLastY;
    }
    if (target.given && !camNcAllFinite({target.x, target.y})) {
        MarkLine();
        target.given = false;
    }
    return target;
}

bool TImportGCode2::ProgressLinearMove(std::u16string_view AStr)
{
    if (!IsMoveLine(AStr, TMoveKind::Linear))
        return false;
    const TTarget target = ReadTarget(AStr);
    if (!target.given || (target.x == fLastX && target.y == fLastY))
        return false;
    if (RapidMoveIsModal || !fRapidMoveIsON)
        zvBlockAddLine(hzvBlock, fLastX, fLastY, target.x, target.y);
    fLastX = target.x;
    fLastY = target.y;
    fLastCommand = ccLinearMove;
    return true;
}

bool TImportGCode2::ProgressRapidMove(std::u16string_view AStr)
{
    const TTarget target = ReadTarget(AStr);
    if (!target.given || (target.x == fLastX && target.y == fLastY))
        return false;
    fLastX = target.x;
    fLastY = target.y;
    fLastCommand = ccRapidMoveON;
    return true;
}

bool TImportGCode2::ProgressCircularMove(std::u16string_view AStr, bool AClockWise)
{
    if (!IsMoveLine(AStr, AClockWise ? TMoveKind::ClockWise : TMoveKind::CounterClockWise))
        return false;
    const double i = GetValue(AStr, 3), j = GetValue(AStr, 4);
    TTarget end = ReadTarget(AStr);
    if (!end.given && i == kNoValue && j == kNoValue)
        return false;
    if (!camNcAllFinite({end.x, end.y})) // a coordinate given but unreadable as a finite number
        return false;
    const double sx = fLastX, sy = fLastY;
    double cx = 0, cy = 0;
    if (fRelativeProgram || !ArcCenterAbsolut) {
        cx = sx + (i != kNoValue ? i : 0.0);
        cy = sy + (j != kNoValue ? j : 0.0);
    } else {
        cx = i != kNoValue ? i : sx;
        cy = j != kNoValue ? j : sy;
    }
    const double radius = std::hypot(sx - cx, sy - cy);
    constexpr double kFullTurn = 2.0 * std::numbers::pi;
    double a1 = cuGetAngleFromPoints(cx, cy, sx, sy), a2 = cuGetAngleFromPoints(cx, cy, end.x, end.y);
    if (!camNcAllFinite({cx, cy, radius}) || radius <= 0.0) {
        MarkLine(); // no circle to draw: the move only moves the current point
    } else if (AClockWise) {
        if (a1 < a2)
            a2 -= kFullTurn;
        if (a2 == a1)
            a1 += kFullTurn;
        const double sweep = a2 - a1;
        if (sweep > -kFullTurn) {
            const ZVHANDLE arc = zvBlockAddArc(hzvBlock, cx, cy, radius, a1, sweep);
            zvPropPutBool(arc, CAD_PROP_ARC_CCW, 0);
        } else {
            const ZVHANDLE circle = zvBlockAddCircle(hzvBlock, cx, cy, radius, 0);
            zvPropPutFloat(circle, CAD_PROP_CIRCLE_ANG0, a1);
            zvPropPutBool(circle, CAD_PROP_CIRCLE_DIRCW, 1);
        }
    } else {
        if (a2 < a1)
            a1 -= kFullTurn;
        if (a1 == a2)
            a2 += kFullTurn;
        const double sweep = a2 - a1;
        if (sweep < kFullTurn) {
            const ZVHANDLE arc = zvBlockAddArc(hzvBlock, cx, cy, radius, a1, sweep);
            zvPropPutBool(arc, CAD_PROP_ARC_CCW, 1);
        } else {
            const ZVHANDLE circle = zvBlockAddCircle(hzvBlock, cx, cy, radius, 0);
            zvPropPutFloat(circle, CAD_PROP_CIRCLE_ANG0, a1);
            zvPropPutBool(circle, CAD_PROP_CIRCLE_DIRCW, 0);
        }
    }
    fLastX = end.x;
    fLastY = end.y;
    fLastCommand = AClockWise ? ccCircularMoveCW : ccCircularMoveCCW;
    return true;
}

void TImportGCode2::ProcessCommands(std::u16string_view AStr, int32_t ALineNumber)
{
    fLineNumber = ALineNumber;
    fLineText = AStr;
    fLineMarked = false;
    const std::u16string line = camStripNcComments(AStr);
    if (line.empty())
        return;
    if (StrContainInvalidChar(line)) {
        // The whole line is left out; one that held a coordinate lost a move, which the user is told.
        for (const TNcWord& word : camNcWords(line))
            if (word.letter == u'x' || word.letter == u'y' || word.letter == u'i' || word.letter == u'j') {
                MarkLine();
                break;
            }
        return;
    }
    uint16_t roles = 0;
    for (const TNcWord& word : camNcWords(line)) {
        roles |= GcWordRoles(word);
        if (!GcReadNumber(line, word.number))
            MarkLine();
    }
    if (roles & kGcIncremental) {
        fRelativeProgram = true;
        fLastCommand = ccIncrementalPgmON;
    } else if (roles & kGcAbsolute) {
        fRelativeProgram = false;
        fLastCommand = ccAbsolutePgmON;
    } else if (ProgressLinearMove(line) || ProgressCircularMove(line, true) || ProgressCircularMove(line, false)) {
    } else if (roles & kGcRapidOn) {
        fRapidMoveIsON = true;
        ProgressRapidMove(line);
        fLastCommand = ccRapidMoveON;
    } else if (roles & kGcRapidOff) {
        fRapidMoveIsON = false;
        fLastCommand = ccRapidMoveOFF;
    }
}
