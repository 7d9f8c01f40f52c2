// The drawing browser's choice of reading: the writing machine by folder and file filter, or the
// program's own marks and arcs.
#include "app/cam/fdrawing_browser_reading.h"

#include "app/cam/cam_output.h"
#include "app/cam/cpost_processor.h"
#include "app/cam/nc_program_text.h"
#include "app/cam/postprocessor.h"
#include "app/shell/common_utils.h"
#include "platform/dataset/dsvalue.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace {

std::u16string DbFolderKey(std::u16string_view folder)
{
    std::u16string key = camNcLowerAscii(folder);
    for (char16_t& c : key)
        if (c == u'/') c = u'\\';
    while (!key.empty() && key.back() == u'\\') key.pop_back();
    return key;
}

// A file pattern of a filter ("*.nc", "*.*", "*") against a lower-cased file name.
bool DbPatternMatches(std::u16string_view pattern, std::u16string_view name)
{
    while (!pattern.empty() && pattern.front() == u' ') pattern.remove_prefix(1);
    while (!pattern.empty() && pattern.back() == u' ') pattern.remove_suffix(1);
    const std::u16string p = camNcLowerAscii(pattern);
    if (p == u"*" || p == u"*.*") return true;
    if (p.size() < 2 || p[0] != u'*') return p == name;
    const std::u16string_view tail = std::u16string_view(p).substr(1);
    return name.size() >= tail.size() && name.substr(name.size() - tail.size()) == tail;
}

bool DbFilterMatches(std::u16string_view filter, std::u16string_view name)
{
    const std::vector<std::u16string> items = ppSplitFileFilter(filter);
    for (size_t i = 1; i < items.size(); i += 2) {
        std::u16string_view patterns = items[i];
        while (!patterns.empty()) {
            const size_t semi = patterns.find(u';');
            if (DbPatternMatches(patterns.substr(0, semi), name)) return true;
            if (semi == std::u16string_view::npos) break;
            patterns.remove_prefix(semi + 1);
        }
    }
    return false;
}

// One word of a program line: its letter (lower case) and its number, if it reads as one.
struct TDbWord {
    char16_t letter = 0;
    std::optional<double> value;
    std::u16string text;
};

// The words of a line without its comments, lower-cased; numbers read with either separator.
std::vector<TDbWord> DbWords(std::u16string_view line)
{
    const std::u16string text = camNcLowerAscii(camStripNcComments(line));
    std::vector<TDbWord> words;
    size_t i = 0;
    while (i < text.size()) {
        const char16_t c = text[i++];
        if (!((c >= u'a' && c <= u'z') || c == u'%')) continue;
        TDbWord word{c, std::nullopt, {}};
        while (i < text.size() && text[i] == u' ') ++i;
        std::string number;
        while (i < text.size() && ((text[i] >= u'0' && text[i] <= u'9') || text[i] == u'.' || text[i] == u',' ||
                                   text[i] == u'+' || text[i] == u'-')) {
            word.text += text[i];
            number += text[i] == u',' ? '.' : static_cast<char>(text[i]);
            ++i;
        }
        if (!number.empty()) {
            char* end = nullptr;
            const double v = std::strtod(number.c_str(), &end);
            if (end == number.c_str() + number.size() && std::isfinite(v)) word.value = v;
        }
        words.push_back(std::move(word));
    }
    return words;
}

// What the program's words show.
struct TDbProgramMarks {
    int talmo = 0;       // marks only the "Talmo din" dialect has
    int din = 0;         // marks only word-address (DIN/ISO) programs have
    int comma = 0;       // numbers written with a comma
    int point = 0;       // numbers written with a point
    std::optional<bool> incremental;   // the first G90 or G91
    std::optional<int32_t> arcType;    // G90.1 or G91.1
    int radiusArcs = 0;                // arcs by their radius R
    // Arcs with I or J, counted by the arc types that put both ends on the circle.
    std::array<int, 3> fits{};
    int arcs = 0;
};

bool DbOnCircle(double cx, double cy, double sx, double sy, double ex, double ey)
{
    const double r0 = std::hypot(sx - cx, sy - cy), r1 = std::hypot(ex - cx, ey - cy);
    // A controller's tolerance: 0.002 mm, or 0.1 % of the radius for large arcs.
    return std::fabs(r0 - r1) <= std::max(0.002, 0.001 * std::max(r0, r1));
}

TDbProgramMarks DbReadMarks(const TNcProgram& lines, bool startIncremental)
{
    TDbProgramMarks marks;
    double x = 0, y = 0;
    int motion = -1;
    for (size_t n = 0; n < lines.size(); ++n) {
        const std::u16string line = lines[n];
        const std::vector<TDbWord> words = DbWords(line);
        std::optional<double> wx, wy, wi, wj;
        bool hasR = false;
        const bool toolWord = std::any_of(words.begin(), words.end(), [](const TDbWord& w) { return w.letter == u't'; });
        if (line.find(u'(') != std::u16string::npos) ++marks.din;
        for (const TDbWord& w : words) {
            if (w.text.find(u',') != std::u16string::npos) ++marks.comma;
            if (w.text.find(u'.') != std::u16string::npos) ++marks.point;
            if (w.letter == u'%') {
                (w.text == u"1" ? marks.talmo : marks.din) += 1;
                continue;
            }
            if (!w.value) continue;
            const double v = *w.value;
            switch (w.letter) {
            case u'g':
                if (v == 0 || v == 1 || v == 2 || v == 3) motion = static_cast<int>(v);
                else if (v == 90 || v == 91) {
                    if (!marks.incremental) marks.incremental = v == 91;
                } else if (w.text == u"90.1") marks.arcType = atAbsoluteArcCenter;
                else if (w.text == u"91.1") marks.arcType = atRelativeToStart;
                else if (v == 20 || v == 21 || v == 17) ++marks.din;
                break;
            case u'm':
                // Talmo's M06 ends rapid travel; a tool change names its tool.
                if (v == 6 && !toolWord) ++marks.talmo;
                else if (v == 30 || v == 2) ++marks.din;
                break;
            case u'x': wx = v; break;
            case u'y': wy = v; break;
            case u'i': wi = v; break;
            case u'j': wj = v; break;
            case u'r': hasR = true; break;
            default: break;
            }
        }
        const bool incremental = marks.incremental.value_or(startIncremental);
        const double sx = x, sy = y;
        if (wx) x = incremental ? x + *wx : *wx;
        if (wy) y = incremental ? y + *wy : *wy;
        if ((motion == 2 || motion == 3) && hasR) ++marks.radiusArcs;
        else if ((motion == 2 || motion == 3) && (wi || wj)) {
            const double i = wi.value_or(0), j = wj.value_or(0);
            // A full circle fits every reading.
            const bool full = std::hypot(x - sx, y - sy) <= 0.01;
            ++marks.arcs;
            marks.fits[atRelativeToStart] += full || DbOnCircle(sx + i, sy + j, sx, sy, x, y);
            marks.fits[atRelativeToEnd] += full || DbOnCircle(x + i, y + j, sx, sy, x, y);
            marks.fits[atAbsoluteArcCenter] += full || DbOnCircle(i, j, sx, sy, x, y);
        }
    }
    return marks;
}

} // namespace

std::vector<TDbMachineOutput> dbMachineOutputs()
{
    std::vector<TDbMachineOutput> machines;
    try {
        std::vector<std::u16string> names;
        PPGetPostprocessorList(names);
        for (const std::u16string& name : names) {
            const int64_t id = ppGetPpID(name);
            machines.push_back({name, ppGetStringFieldValue(id, u"InitialDir"), ppGetStringFieldValue(id, u"FileFilter"),
                                ppGetStringFieldValue(id, u"DecimalSep"), ppGetBoolFieldValue(id, u"IsPgmIncremental"),
                                ppGetBoolFieldValue(id, u"ArcCenterIsAbolute")});
        }
    } catch (const ECamError&) {
        machines.clear();
    } catch (const EDsError&) {
        machines.clear();
    }
    return machines;
}

const TDbMachineOutput* dbWritingMachine(std::span<const TDbMachineOutput> machines, std::u16string_view fileName,
                                         std::u16string_view preferred)
{
    const std::u16string folder = DbFolderKey(cuFilePath(fileName));
    const std::u16string name = camNcLowerAscii(fileName.substr(cuFilePath(fileName).size()));
    const TDbMachineOutput* found = nullptr;
    for (const TDbMachineOutput& machine : machines) {
        if (machine.folder.empty() || DbFolderKey(machine.folder) != folder || !DbFilterMatches(machine.fileFilter, name))
            continue;
        if (machine.name == preferred) return &machine;
        if (!found) found = &machine;
    }
    return found;
}

TDbReading dbChooseReading(const TNcProgram& lines, const TDbMachineOutput* machine,
                           const TDbReaderSettings& asSet)
{
    TDbReading reading{asSet, false, {}};
    TDbReaderSettings& chosen = reading.settings;
    // A program that says neither G90 nor G91 starts as its machine writes, as the user chose, or
    // absolute, as a controller starts.
    const bool startIncremental = machine ? machine->incremental : asSet.incrementalChosen && asSet.incremental;
    const TDbProgramMarks marks = DbReadMarks(lines, startIncremental);
    // The sentence the window shows in two lines: the dialect and why, then the mode and why.
    std::u16string why;
    if (marks.talmo > 0 && marks.din == 0) {
        chosen.talmoDin = true;
        why = u"by its marks (%1, M06 without a tool)";
    } else if (marks.din > 0 && marks.talmo == 0) {
        chosen.talmoDin = false;
        why = u"by its marks (%, M2, M30, G17, G20, G21, comments)";
    } else if (marks.din > 0) {
        if (machine) chosen.talmoDin = false;
        why = machine ? u"marks of both dialects" : u"marks of both dialects, as the box says";
    } else if (asSet.talmoDinChosen && !machine) {
        why = u"as chosen";
    } else {
        chosen.talmoDin = false;
        why = u"no dialect shows, as a controller reads it";
    }
    reading.source = (chosen.talmoDin ? u"Read as Talmo din, " : u"Read as word-address G-code, ") + why;
    if (machine) {
        chosen.arcType = machine->centresAbsolute ? atAbsoluteArcCenter : atRelativeToStart;
        chosen.incremental = machine->incremental;
        if (!machine->decimalSeparator.empty()) chosen.decimalSeparator = machine->decimalSeparator.substr(0, 1);
        reading.arcTypeSettled = true;
        reading.source += u"; as the machine \"" + machine->name + u"\" writes to its folder.";
        return reading;
    }
    chosen.incremental = marks.incremental.value_or(startIncremental);
    if (marks.incremental)
        reading.source += *marks.incremental ? u"; incremental, as its G91 says" : u"; absolute, as its G90 says";
    else if (chosen.talmoDin)
        reading.source += u"; incremental from the start, as Talmo programs";
    else
        reading.source += startIncremental ? u"; incremental, as chosen" : u"; absolute from the start, as a controller";
    if (marks.comma > 0 && marks.point == 0) chosen.decimalSeparator = u",";
    if (marks.point > 0 && marks.comma == 0) chosen.decimalSeparator = u".";
    if (marks.arcType) {
        chosen.arcType = *marks.arcType;
        reading.arcTypeSettled = true;
    } else if (marks.arcs > 0) {
        // The reading that puts the most arc ends on their circles; among equals the one the user
        // chose, else the controller's default, centres relative to the start.
        int best = 0;
        for (const int fit : marks.fits) best = std::max(best, fit);
        const bool asSetFits = asSet.arcType >= 0 && asSet.arcType < static_cast<int32_t>(marks.fits.size()) &&
                               marks.fits[static_cast<size_t>(asSet.arcType)] == best;
        if (!asSetFits || !asSet.arcTypeChosen) {
            for (const int32_t type : {atRelativeToStart, atAbsoluteArcCenter, atRelativeToEnd})
                if (marks.fits[static_cast<size_t>(type)] == best) {
                    chosen.arcType = type;
                    break;
                }
        }
        reading.arcTypeSettled = best > 0;
    } else if (marks.radiusArcs > 0) {
        // Only arcs by their radius: each is read by it whatever the type says.
        chosen.arcType = atRadiusValue;
        reading.arcTypeSettled = true;
    }
    reading.source += u".";
    return reading;
}
