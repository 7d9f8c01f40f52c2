/*
 * Turns the lines of an NC program into moves in the plane, in two steps. camNcReadBlock splits
 * one line into codes and number words without knowing the lines before it; TNcController::Step
 * then applies that block to the modal state (motion, units, distance mode, plane, position) and
 * returns one move, with ArcCentre working out the circle of G2 and G3. Blocks must be stepped in
 * program order, since each move starts where the last one ended. G codes are held in tenths, so
 * G91.1 is 911, and positions are held in millimetres. What cannot be read or drawn is gathered as
 * text, with a flag when geometry was lost.
 */
#include "app/cam/nc_controller.h"

#include "app/cam/nc_program_text.h"
#include "app/shell/common_utils.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>

namespace {

constexpr double kMmPerInch = 25.4;
// LinuxCNC's interpreter: an arc's radius at its end may differ from the one at its start by this
// much (in program units) when the relative difference passes kNcArcRelativeTolerance, and by a
// hundred times this much at most; a radius below kNcRadiusTolerance is no arc, nor is a radius
// that misses half the chord by more.
constexpr double kNcArcToleranceMm = 0.02 * std::numbers::sqrt2, kNcArcToleranceInch = 0.002 * std::numbers::sqrt2;
constexpr double kNcArcRelativeTolerance = 0.001;
// Both come to 0.00127 mm once ArcCentre has multiplied them by Scale; the arc tolerances above do
// not agree in this way, the inch one being 0.0718 mm against 0.0283 mm.
constexpr double kNcRadiusToleranceInch = 0.00005, kNcRadiusToleranceMm = kNcRadiusToleranceInch * kMmPerInch;
constexpr double kNcFullTurn = 2.0 * std::numbers::pi;

bool NcIsLetter(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'@' || c == u'^';
}

// Turns the tenths back into the written code: 20 gives G2 and 921 gives G92.1.
std::u16string NcCodeText(char16_t letter, int32_t tenths)
{
    std::u16string text(1, letter);
    text += cuIntToStr(tenths / 10);
    if (tenths % 10)
        text += u"." + cuIntToStr(tenths % 10);
    return text;
}

std::u16string NcLetterText(char16_t letter)
{
    return std::u16string(1, letter >= u'a' && letter <= u'z' ? static_cast<char16_t>(letter - u'a' + u'A') : letter);
}

// G codes that change nothing drawn in the plane: dwell, cutter compensation, tool length, work
// offsets of their default value and the end of origin offsets, path control, feed and spindle
// modes, return levels, radius mode, units, distance modes and planes (the last ones are read by
// the controller itself).
constexpr int32_t kNcQuietG[] = {40,  170, 180, 190, 200, 210, 400, 410, 411, 420, 421, 430, 431, 432, 490, 540,
                                 550, 560, 570, 580, 590, 591, 592, 593, 610, 611, 640, 800, 900, 901, 910, 911,
                                 930, 940, 950, 960, 970, 980, 990, 281, 301, 80, 921, 922};
// Moves the drawing does not show: canned cycles (to the hole over the plane, then in Z), splines,
// threading and probing. They are modal as G1 is.
constexpr int32_t kNcOtherMotions[] = {730, 740, 760, 810, 820, 830, 840, 850, 860, 870, 880, 890,
                                       50,  51,  52,  330, 331, 382, 383, 384, 385};

template <size_t N>
bool NcIn(const int32_t (&list)[N], int32_t code)
{
    return std::find(std::begin(list), std::end(list), code) != std::end(list);
}

// The angle of a point seen from the centre, moved from atan2's range of -pi to pi up to 0 to 2
// pi, so that two of them differ by no more than one turn.
double NcAngle(double x, double y, double cx, double cy)
{
    const double a = std::atan2(y - cy, x - cx);
    return a < 0 ? a + kNcFullTurn : a;
}

} // namespace

void camNcAddProblem(std::u16string& AProblem, std::u16string_view AReason)
{
    if (!AProblem.empty())
        AProblem += u"; ";
    AProblem += AReason;
}

// Upper and lower case share a slot: A to Z take 0 to 25, @ takes 26 and ^ takes 27. The letter
// must have passed NcIsLetter, as other characters would give an index outside the array.
size_t TNcBlock::Slot(char16_t letter)
{
    if (letter == u'@')
        return 26;
    if (letter == u'^')
        return 27;
    return letter >= u'a' ? static_cast<size_t>(letter - u'a') : static_cast<size_t>(letter - u'A');
}

bool TNcBlock::HasG(int32_t tenths) const
{
    // Only the first gCount entries belong to this line; those after them may be left from a line
    // read earlier into the same block.
    return std::find(g.begin(), g.begin() + gCount, tenths) != g.begin() + gCount;
}

bool TNcBlock::HasM(int32_t code) const
{
    return std::find(m.begin(), m.begin() + mCount, code) != m.begin() + mCount;
}

void TNcBlock::RemoveG(int32_t tenths)
{
    // Removes every occurrence and keeps the order of the rest, which matters because Step lets
    // the later of two codes of one kind win.
    gCount = static_cast<uint8_t>(std::remove(g.begin(), g.begin() + gCount, tenths) - g.begin());
}

void camNcReadBlock(std::u16string_view ALine, char16_t ASeparator, TNcBlock& ABlock)
{
    ABlock.gCount = ABlock.mCount = 0;
    // The values themselves are not cleared. A slot holds a value of this line only when its bit
    // in given is set, so ask Has before Value.
    ABlock.given = 0;
    ABlock.words = false;
    ABlock.problem.clear();
    ABlock.geometryLost = false;
    if (ALine.size() > kCamNcMaxLineLength) {
        ABlock.problem = u"longer than " + cuIntToStr(static_cast<int32_t>(kCamNcMaxLineLength)) + u" characters: not read";
        ABlock.geometryLost = true;
        return;
    }
    const bool pointSeen = ALine.find(u'.') != std::u16string_view::npos;
    // Without a set separator the line decides: a point anywhere in it makes the point the
    // separator, otherwise the comma. "X1,5" reads as 1.5, but in "X1,5 Y2.0" the point wins and X
    // is reported as unreadable.
    const char16_t separator = ASeparator ? ASeparator : pointSeen ? u'.' : u',';
    std::array<char, 512> digits{};
    size_t i = 0;
    bool strayTold = false;
    while (i < ALine.size()) {
        if (const TNcCommentEnd comment = camNcAfterComment(ALine, i); comment.next != i) {
            if (comment.fault != TNcCommentFault::None) {
                // The controller refuses the whole line.
                ABlock.gCount = ABlock.mCount = 0;
                ABlock.given = 0;
                ABlock.words = false;
                ABlock.problem = camNcCommentFaultText(comment.fault);
                // Only the text before the bad comment is searched, because letters inside the
                // comment are not coordinates.
                ABlock.geometryLost = ALine.substr(0, i).find_first_of(u"XYZxyz") != std::u16string_view::npos;
                return;
            }
            i = comment.next;
            continue;
        }
        const char16_t c = ALine[i];
        // The digits are skipped with the sign, or they would be reported as characters that begin
        // no word.
        if (c == u'%') { // a program's start or end, with its number
            ++i;
            while (i < ALine.size() && ALine[i] >= u'0' && ALine[i] <= u'9')
                ++i;
            continue;
        }
        // A slash before the first word is passed over and the line is still read; after a word it
        // is reported as a stray character.
        if (c == u' ' || c == u'\t' || (c == u'/' && !ABlock.words)) {
            ++i;
            continue;
        }
        // This must come before the letter test, since O would pass it as an ordinary word. In
        // "X#1" the X has already been reported as having no number; that text is replaced here,
        // so one reason remains for the whole line.
        if (c == u'#' || c == u'[' || c == u'o' || c == u'O') {
            // Parameters, expressions, subroutines and loops: the line is not read at all.
            ABlock.gCount = ABlock.mCount = 0;
            ABlock.given = 0;
            ABlock.words = false;
            ABlock.problem = c == u'o' || c == u'O' ? u"O word (subroutine or loop): not read"
                                                    : u"parameters and expressions (#, [ ]): not read";
            ABlock.geometryLost = ALine.find_first_of(u"XYZxyz") != std::u16string_view::npos;
            return;
        }
        if (!NcIsLetter(c)) {
            // Told once per line, so a line of unreadable characters does not fill the report.
            if (!strayTold)
                camNcAddProblem(ABlock.problem, u"\"" + std::u16string(1, c) + u"\" begins no word");
            strayTold = true;
            ++i;
            continue;
        }
        ++i;
        ABlock.words = true;
        while (i < ALine.size() && (ALine[i] == u' ' || ALine[i] == u'\t'))
            ++i;
        // The number: a sign, digits and one separator; its text is kept while it fits the buffer.
        size_t length = 0;
        bool digit = false, separatorSeen = false, tooLong = false;
        // The plus is dropped because std::from_chars does not accept one; the minus is kept as
        // part of the number.
        if (i < ALine.size() && (ALine[i] == u'+' || ALine[i] == u'-')) {
            if (ALine[i] == u'-')
                digits[length++] = '-';
            ++i;
        }
        while (i < ALine.size()) {
            const char16_t d = ALine[i];
            if (d >= u'0' && d <= u'9')
                digit = true;
            else if (d == separator && !separatorSeen)
                separatorSeen = true;
            else
                break;
            if (length < digits.size())
                digits[length++] = d == separator ? '.' : static_cast<char>(d);
            else
                tooLong = true;
            ++i;
        }
        // A number that runs on into a second separator or sign is not one.
        bool runsOn = false;
        // Takes in the whole remainder, so "X1.2.3" is reported as one bad number instead of being
        // read as 1.2 followed by stray characters.
        while (i < ALine.size() && (ALine[i] == u'.' || ALine[i] == u',' || (ALine[i] >= u'0' && ALine[i] <= u'9'))) {
            runsOn = true;
            ++i;
        }
        double number = 0;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + length, number);
        // A lone sign or separator has no digit and is refused, while "5." and ".5" are numbers.
        if (!digit || tooLong || runsOn || error != std::errc() || end != digits.data() + length || !std::isfinite(number)) {
            camNcAddProblem(ABlock.problem, NcLetterText(c) + u" has no readable number");
            // Only words that shape the path count as lost geometry; an unreadable feed or spindle
            // word is reported without the flag.
            ABlock.geometryLost |= std::u16string_view(u"XYZIJRxyzijr").find(c) != std::u16string_view::npos;
            continue;
        }
        if (c == u'g' || c == u'G' || c == u'm' || c == u'M') {
            const double tenths = number * 10.0;
            const bool isG = c == u'g' || c == u'G';
            uint8_t& count = isG ? ABlock.gCount : ABlock.mCount;
            // G codes may have one decimal, M codes none. G91.1 becomes 911, and the small
            // allowance takes up the rounding of the multiplication; G5.12 gives 51.2 and is
            // refused. The limit of 1e6 comes first and keeps the conversion to int32_t in range.
            if (!(std::fabs(tenths) < 1e6) || std::fabs(tenths - std::round(tenths)) > 1e-6 || (!isG && std::round(number) != number)) {
                camNcAddProblem(ABlock.problem, NcLetterText(c) + u" has no code number");
                continue;
            }
            // The arrays have a fixed size, so a code past the last place is reported and dropped;
            // the codes before it stay in force.
            if (count == TNcBlock::kMaxCodes) {
                camNcAddProblem(ABlock.problem, u"too many codes in one line");
                continue;
            }
            const auto code = static_cast<int32_t>(std::lround(isG ? tenths : number));
            (isG ? ABlock.g : ABlock.m)[count++] = code;
            continue;
        }
        const size_t slot = TNcBlock::Slot(c);
        // A repeated word is reported, and the later value replaces the earlier one.
        if ((ABlock.given >> slot) & 1U)
            camNcAddProblem(ABlock.problem, NcLetterText(c) + u" is given twice");
        ABlock.given |= 1U << slot;
        ABlock.value[slot] = number;
    }
}

// Fills in the centre, radius, start angle and sweep of AMove, whose start and end Step has
// already set in millimetres. False means the arc cannot be drawn, with the reason added to
// AProblem; the centre may then be half worked out and must not be used.
bool TNcController::ArcCentre(const TNcBlock& ABlock, TNcMove& AMove, std::u16string& AProblem) const
{
    const bool inch = Scale != 1;
    // The tolerances are in program units and are scaled here, because all points below are in
    // millimetres.
    const double radiusTolerance = (inch ? kNcRadiusToleranceInch : kNcRadiusToleranceMm) * Scale;
    const double sx = AMove.sx, sy = AMove.sy, ex = AMove.ex, ey = AMove.ey;
    const double i = ABlock.Has(u'I') ? ABlock.Value(u'I') * Scale : 0.0, j = ABlock.Has(u'J') ? ABlock.Value(u'J') * Scale : 0.0;
    const bool ccw = Motion == 30;
    // Each arc in the form its own block gives: by its radius R, else by its centre I, J as the
    // program's centres are given (from the start when only radii are).
    const bool byRadius = ABlock.Has(u'R'), byCentre = ABlock.Has(u'I') || ABlock.Has(u'J');
    if (byRadius && byCentre) {
        camNcAddProblem(AProblem, u"an arc given both by its radius R and by its centre I, J: not drawn");
        return false;
    }
    if (!byRadius && !byCentre) {
        camNcAddProblem(AProblem, u"an arc without its centre (I, J) or its radius (R): not drawn");
        return false;
    }
    TArcType form = byRadius ? atRadiusValue : ArcType == atRadiusValue ? atRelativeToStart : ArcType;
    // A reader may ask that absolute centres hold only while G90 does. In G91 the centre then
    // counts from the start, unless the program itself chose with G90.1 or G91.1.
    if (form == atAbsoluteArcCenter && AbsoluteCentresOnlyInG90 && !fArcTypeFromProgram && !Absolute)
        form = atRelativeToStart;
    switch (form) {
    case atRelativeToStart:
        AMove.cx = sx + i;
        AMove.cy = sy + j;
        break;
    case atRelativeToEnd:
        AMove.cx = ex + i;
        AMove.cy = ey + j;
        break;
    case atAbsoluteArcCenter:
        // A centre coordinate left out is that of the start point; the 0 held in i or j would mean
        // the origin here.
        AMove.cx = ABlock.Has(u'I') ? i : sx;
        AMove.cy = ABlock.Has(u'J') ? j : sy;
        break;
    case atRadiusValue: {
        const double radius = ABlock.Value(u'R') * Scale, size = std::fabs(radius);
        if (!(size >= radiusTolerance) || !std::isfinite(size)) {
            camNcAddProblem(AProblem, u"an arc of zero radius: not drawn");
            return false;
        }
        // Without a chord there is no direction to set the centre off in: endless circles of this
        // radius pass through one point.
        if (ex == sx && ey == sy) {
            camNcAddProblem(AProblem, u"an arc by its radius that ends where it starts: not drawn");
            return false;
        }
        const double mx = (sx + ex) / 2, my = (sy + ey) / 2;
        double half = std::hypot(ex - mx, ey - my);
        if (half - size > radiusTolerance) {
            camNcAddProblem(AProblem, u"an arc radius too small to reach its end: not drawn");
            return false;
        }
        // Within the tolerance half the chord may still exceed the radius, and asin of more than 1
        // is not a number. With R4.999 over a chord of 10, half becomes 4.999 and the centre falls
        // on the chord's middle.
        half = std::min(half, size);
        // The centre lies on the chord's bisector, on the side given by the direction and the sign
        // of R. G3 from (0, 0) to (10, 0) with R10 has its middle at (5, 0), an offset of 8.66 and
        // the centre (5, 8.66), a sweep of 60 degrees; R-10 puts the centre at (5, -8.66) and
        // sweeps 300.
        const double theta = std::atan2(ey - sy, ex - sx) + ((!ccw && radius > 0) || (ccw && radius < 0) ? -1 : 1) * std::numbers::pi / 2;
        const double offset = size * std::cos(std::asin(half / size));
        AMove.cx = mx + offset * std::cos(theta);
        AMove.cy = my + offset * std::sin(theta);
        break;
    }
    case atH33: {
        const double dx = ex - sx, dy = ey - sy;
        // The signs come from the direction of travel in both axes, so an arc that ends level with
        // its start in either axis leaves one of them undecided.
        if (dx == 0.0 || dy == 0.0) {
            camNcAddProblem(AProblem, u"an arc of unsigned centre offsets along an axis: not drawn");
            return false;
        }
        // The signs of I and J by the direction of travel: [counter-clockwise][dX < 0][dY < 0].
        static constexpr int kSigns[2][2][2][2] = {{{{+1, -1}, {-1, -1}}, {{+1, +1}, {-1, +1}}},
                                                   {{{-1, +1}, {+1, +1}}, {{-1, -1}, {+1, -1}}}};
        // Clockwise from (0, 0) to (10, 10) with I10 J0 the signs are +1 and -1: the centre is
        // (10, 0) and the arc a quarter turn.
        const int* sign = kSigns[ccw][dx < 0][dy < 0];
        AMove.cx = sx + sign[0] * std::fabs(i);
        AMove.cy = sy + sign[1] * std::fabs(j);
        break;
    }
    }
    const double r1 = std::hypot(sx - AMove.cx, sy - AMove.cy), r2 = std::hypot(ex - AMove.cx, ey - AMove.cy);
    if (!std::isfinite(r1) || !std::isfinite(r2) || !std::isfinite(AMove.cx) || !std::isfinite(AMove.cy)) {
        camNcAddProblem(AProblem, u"an arc past the largest number: not drawn");
        return false;
    }
    if (r1 < radiusTolerance || r2 < radiusTolerance) {
        camNcAddProblem(AProblem, u"an arc of zero radius: not drawn");
        return false;
    }
    const double tolerance = (inch ? kNcArcToleranceInch : kNcArcToleranceMm) * Scale;
    const double error = std::fabs(r2 - r1);
    // Radius 100 with an error of 0.05 mm passes, being 0.0005 of the radius; radius 10 with the
    // same error is 0.005 of it and above 0.0283, so it is refused. No millimetre arc passes with
    // more than 2.83.
    if (error > 100 * tolerance || (error / std::max(r1, r2) > kNcArcRelativeTolerance && error > tolerance)) {
        camNcAddProblem(AProblem, u"an arc whose end is not on its circle: not drawn");
        return false;
    }
    // Within the tolerance the arc keeps both its ends: its centre goes onto their bisector.
    if (ex != sx || ey != sy) {
        // Takes away the part of the centre's offset that runs along the chord. From (0, 0) to
        // (10, 0) a centre at (5.01, 0) has radii 5.01 and 4.99; it moves back by 0.01 to (5, 0),
        // and both are 5. The radius is therefore measured again afterwards.
        const double chord = std::hypot(ex - sx, ey - sy), ux = (ex - sx) / chord, uy = (ey - sy) / chord;
        const double along = (AMove.cx - (sx + ex) / 2) * ux + (AMove.cy - (sy + ey) / 2) * uy;
        AMove.cx -= along * ux;
        AMove.cy -= along * uy;
    }
    AMove.radius = std::hypot(sx - AMove.cx, sy - AMove.cy);
    if (!std::isfinite(AMove.radius)) {
        camNcAddProblem(AProblem, u"an arc past the largest number: not drawn");
        return false;
    }
    AMove.clockwise = !ccw;
    AMove.startAngle = NcAngle(sx, sy, AMove.cx, AMove.cy);
    // Counter-clockwise the sweep ends up above 0, clockwise below 0. From 180 to 90 degrees the
    // difference is -90: a G2 keeps it, a G3 turns it into 270.
    double sweep = NcAngle(ex, ey, AMove.cx, AMove.cy) - AMove.startAngle;
    if (ccw) {
        while (sweep <= 0)
            sweep += kNcFullTurn;
    } else {
        while (sweep >= 0)
            sweep -= kNcFullTurn;
    }
    // The same point is a full turn; a rounding of a full turn stays one.
    if (ex == sx && ey == sy)
        sweep = ccw ? kNcFullTurn : -kNcFullTurn;
    AMove.sweep = sweep;
    AMove.fullTurn = std::fabs(std::fabs(sweep) - kNcFullTurn) < 1e-12;
    return true;
}

// Applies one block to the modal state and returns its move, which ends where it starts unless a
// target is read below. ALostMove is only ever set, never cleared, so the caller must set it to
// false before it starts counting.
TNcMove TNcController::Step(const TNcBlock& ABlock, std::u16string& AProblem, bool& ALostMove)
{
    TNcMove move;
    move.sx = move.ex = X;
    move.sy = move.ey = Y;
    move.sz = move.ez = Z;
    if (!ABlock.words)
        return move;
    if (Ended) {
        camNcAddProblem(AProblem, u"after the program's end (M2 or M30): not read");
        // The mask is bits 23, 24 and 25 of given, the slots of X, Y and Z.
        ALostMove |= (ABlock.given & 0x3800000U) != 0; // X, Y or Z
        return move;
    }
    // The modal words first, wherever they stand in the block.
    int32_t nonModal = -1; // G28, G30, G92, G10, G53 ...: the axis words are theirs
    bool machineCoordinates = false;
    // All codes are applied before a coordinate is read, so in "X1 G20" the X is already in
    // inches. The position is kept in millimetres, so a change of units does not move it.
    for (uint8_t k = 0; k < ABlock.gCount; ++k) {
        const int32_t code = ABlock.g[k];
        switch (code) {
        case 0: case 10: case 20: case 30:
            Motion = code;
            break;
        case 170: case 180: case 190:
            Plane = code;
            break;
        case 200:
            Scale = kMmPerInch;
            break;
        case 210:
            Scale = 1;
            break;
        case 900:
            Absolute = true;
            break;
        case 910:
            Absolute = false;
            break;
        case 901:
            ArcType = atAbsoluteArcCenter;
            // From here on the program's own choice stands, and ArcCentre no longer falls back to
            // centres from the start in G91.
            fArcTypeFromProgram = true;
            break;
        case 911:
            ArcType = atRelativeToStart;
            fArcTypeFromProgram = true;
            break;
        case 800:
            // Coordinates that follow are reported as having no motion until another motion code
            // comes.
            Motion = -1;
            break;
        case 530:
            machineCoordinates = true;
            break;
        case 280: case 300: case 920: case 923: case 100: case 520:
            nonModal = code;
            camNcAddProblem(AProblem, NcCodeText(u'G', code) + u": not drawn, the drawing may be off from here");
            break;
        default:
            if (NcIn(kNcOtherMotions, code))
                Motion = code;
            else if (!NcIn(kNcQuietG, code))
                camNcAddProblem(AProblem, NcCodeText(u'G', code) + u": not read");
            break;
        }
    }
    for (const char16_t letter : {u'A', u'B', u'C', u'U', u'V', u'W'})
        if (ABlock.Has(letter))
            camNcAddProblem(AProblem, u"the axis " + std::u16string(1, letter) + u": not drawn");
    if (ABlock.Has(u'@') || ABlock.Has(u'^')) {
        camNcAddProblem(AProblem, u"polar coordinates: not read");
        ALostMove = true;
        return move;
    }
    if (ABlock.Has(u'E'))
        camNcAddProblem(AProblem, u"E: not read");
    const bool axes = ABlock.Has(u'X') || ABlock.Has(u'Y') || ABlock.Has(u'Z');
    // An axis not given keeps its position. At X = 10, "G91 G20 X1" gives 10 + 25.4 = 35.4; with
    // G53 in the block the value is taken as absolute even in G91.
    const auto target = [&](char16_t letter, double current) {
        if (!ABlock.Has(letter))
            return current;
        const double v = ABlock.Value(letter) * Scale;
        return Absolute || machineCoordinates ? v : current + v;
    };
    if (nonModal == 280 || nonModal == 300) {
        // To the intermediate point and on to the home position, which is the origin here.
        X = Y = Z = 0;
        move.ex = move.ey = move.ez = 0;
        ALostMove = true;
    } else if (nonModal >= 0) {
        ALostMove |= nonModal == 920; // the offset moves what follows
    } else if (axes || ((Motion == 20 || Motion == 30) && (ABlock.Has(u'I') || ABlock.Has(u'J') || ABlock.Has(u'K') || ABlock.Has(u'R')))) {
        move.ex = target(u'X', X);
        move.ey = target(u'Y', Y);
        move.ez = target(u'Z', Z);
        if (!std::isfinite(move.ex) || !std::isfinite(move.ey) || !std::isfinite(move.ez)) {
            camNcAddProblem(AProblem, u"a point past the largest number: not drawn");
            ALostMove = true;
            // The end goes back to the start and the position is left alone, so one overflowing
            // number does not spoil the moves after it.
            move.ex = X;
            move.ey = Y;
            move.ez = Z;
            return move;
        }
        if (Motion < 0) {
            camNcAddProblem(AProblem, u"coordinates without a motion (G0, G1, G2, G3): not read");
            ALostMove = true;
            move.ex = X;
            move.ey = Y;
            move.ez = Z;
        } else if (Motion == 0) {
            move.kind = TNcMove::TKind::Rapid;
        } else if (Motion == 10) {
            move.kind = TNcMove::TKind::Line;
        } else if (Motion == 20 || Motion == 30) {
            if (Plane != 170) {
                camNcAddProblem(AProblem, u"an arc in the " + std::u16string(Plane == 180 ? u"XZ" : u"YZ") + u" plane: not drawn");
                ALostMove = true;
            } else if (ABlock.Has(u'P') && ABlock.Value(u'P') != 1) {
                camNcAddProblem(AProblem, u"an arc of several turns (P): not drawn");
                ALostMove = true;
            } else if (ArcCentre(ABlock, move, AProblem)) {
                move.kind = TNcMove::TKind::Arc;
            } else {
                ALostMove = true;
            }
        } else {
            camNcAddProblem(AProblem, u"the move " + NcCodeText(u'G', Motion) + u": not drawn");
            ALostMove = true;
        }
        // The position follows the program even when the arc or cycle was not drawn, so the next
        // move starts at the right place.
        X = move.ex;
        Y = move.ey;
        Z = move.ez;
    }
    // Set after the move, so the coordinates in the block of M2 or M30 itself still count.
    if (ABlock.HasM(2) || ABlock.HasM(30))
        Ended = true;
    return move;
}
