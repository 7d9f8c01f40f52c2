// The signature, the fixed section, the needle-plan and plug-in seams and the progress callback
// of the drawing file.
#include "engine/database/db_file.h"

#include "engine/base/progressbox.h"
#include "engine/base/yqenglish.h"
#include "engine/base/yqlang.h"
#include "engine/base/yqpath.h"
#include "engine/base/yqstream.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_state.h"

#include <cstring>

namespace {
// Checks that a stream holds a drawing file of a readable version, turns a failed check into a
// message, and reads and writes the fixed section. The signature check has to come first, because
// the readers after it use the version it puts on the stream to decide which fields are present.
// Needle plans go through callbacks kept in the shared dbState(), with a built-in writer and
// reader for when none are set. Progress calls end at the drawing's progress box, if it has one.
inline constexpr int32_t kFixedTailVersion = 135;
inline constexpr int32_t kNeedleMinDistVersion = 147;
inline constexpr int32_t kNeedleMirrorVersion = 138;
inline constexpr int32_t kNeedleMarksVersion = 140;
inline constexpr size_t kNeedleTextCapacity = 256;
inline constexpr int32_t kFixedColour = 0x00FF00;
} // namespace

bool dbCheckZvdSignature(CYqStream& stream)
{
    // Cleared first, so that a stream that is too short or has the wrong signature keeps version 0
    // and not an earlier number.
    stream.SetFileVersion(0);
    char bytes[kZvdSignatureBytes] = {};
    if (!stream.Read(bytes, sizeof bytes))
        return false;
    if (std::memcmp(bytes, "ZVD", 3) != 0) {
        stream.SetLoadResult(kZvdLoadNotZvd);
        return false;
    }
    // Leading decimal digits of bytes 3 to 6; none reads as 0.
    int32_t version = 0;
    // The bytes "0147" give 147, and "98" followed by a blank stops there and gives 98. Four
    // digits reach 9999 at most, so the sum cannot overflow.
    for (size_t i = 3; i < 7 && bytes[i] >= '0' && bytes[i] <= '9'; ++i)
        version = version * 10 + (bytes[i] - '0');
    // Stored before the range checks, so the number is on the stream even when the version is
    // refused and can go into the message text.
    stream.SetFileVersion(version);
    if (version > kZvdOldLastVersion && version < kZvdNewFirstVersion) {
        stream.SetLoadResult(kZvdLoadUnsupported);
        return false;
    }
    if (version < kZvdOldestVersion || version > kZvdVersion) {
        stream.SetLoadResult(kZvdLoadOldVersion);
        return false;
    }
    return true;
}

std::u16string dbZvdLoadMessage(int32_t loadResult, int32_t version)
{
    switch (loadResult) {
    case kZvdLoadOldVersion:
        return std::u16string(yqLangText(kZvdMsgOldVersion));
    case kZvdLoadNotZvd:
        return std::u16string(yqLangText(kZvdMsgNotZvd));
    case kZvdLoadUnsupported: {
        std::u16string text(yqEnglishText(kZvdMsgUnsupported));
        std::u16string digits;
        // The remainder yields the lowest digit first, so each one goes in front: 75 puts in 5,
        // then 7. The digits.empty() test forces one pass for 0, which would otherwise give no
        // digit.
        for (int32_t v = version; v > 0 || digits.empty(); v /= 10)
            digits.insert(digits.begin(), static_cast<char16_t>(u'0' + v % 10));
        return text.replace(text.find(u"%d"), 2, digits);
    }
    default:
        return {};
    }
}

void dbFixedSectionInit(DbFixedSection& record)
{
    // The reset has to come before the fill, as it would wipe the default colours.
    record = DbFixedSection{};
    record.colours.fill(kFixedColour);
}

void ZvDbDrawing::WriteFixedSection(CYqStream& stream, const DbFixedSection& record)
{
    stream.WriteU8(record.flag);
    // One limited count serves both the stored number and the loop, so the two agree and
    // ReadFixedSection does not refuse the section.
    const uint16_t count = std::min<uint16_t>(record.count, kZvdFixedEntries);
    stream.WriteU16(count);
    for (size_t i = 0; i < count; ++i) {
        stream.WriteDouble(record.reals[i]);
        stream.WriteI32(record.colours[i]);
    }
    // Written regardless of version, while ReadFixedSection takes these two fields only from
    // version 135 on.
    stream.WriteU16(record.value);
    stream.WriteDouble(record.real);
}

bool ZvDbDrawing::ReadFixedSection(CYqStream& stream, DbFixedSection& record)
{
    // Defaults go in first: entries past the stored count keep the default colour, and files
    // before 135 keep the initial value and real.
    dbFixedSectionInit(record);
    record.flag = stream.ReadU8();
    const uint16_t count = stream.ReadU16();
    // The record holds 100 entries; a larger count is no file of ours.
    if (count > kZvdFixedEntries) {
        stream.SetError();
        return false;
    }
    record.count = count;
    for (size_t i = 0; i < count; ++i) {
        record.reals[i] = stream.ReadDouble();
        record.colours[i] = stream.ReadI32();
    }
    if (stream.FileVersion() >= kFixedTailVersion) {
        record.value = stream.ReadU16();
        record.real = stream.ReadDouble();
    }
    return !stream.Error();
}

DbNeedlePlanIo dbSetNeedlePlanIo(const DbNeedlePlanIo& io)
{
    // A copy and not a reference, since the next line overwrites the state; the caller can hand
    // the result back later to restore the earlier callbacks.
    const DbNeedlePlanIo previous = dbState().needlePlanIo;
    dbState().needlePlanIo = io;
    return previous;
}

void ndlClearPlan(ZvDbDrawing& drawing)
{
    if (dbState().needlePlanIo.clear)
        dbState().needlePlanIo.clear(drawing);
}

void ndlTakePlan(ZvDbDrawing& to, ZvDbDrawing& from)
{
    if (dbState().needlePlanIo.takeOver)
        dbState().needlePlanIo.takeOver(to, from);
}

bool ndlSavePlan(CYqStream& stream, const ZvDbDrawing& drawing)
{
    // A save callback takes over the whole section and its result. The fields written below match,
    // in order and type, what ndlLoadPlan reads without a load callback.
    if (dbState().needlePlanIo.save)
        return dbState().needlePlanIo.save(stream, drawing);
    // An empty plan: no file name, no comment, no bars, master 0/0, the minimal distance.
    stream.WriteString(u"");
    stream.WriteString(u"");
    stream.WriteU16(0);
    stream.WriteU16(0);
    stream.WriteU16(0);
    stream.WriteDouble(1.0);
    return !stream.Error();
}

bool ndlLoadPlan(CYqStream& stream, ZvDbDrawing& drawing)
{
    if (dbState().needlePlanIo.load)
        return dbState().needlePlanIo.load(stream, drawing);
    // TODO: the needle subsystem keeps the plan; until it sets its reader the section is checked
    // and dropped.
    const int32_t version = stream.FileVersion();
    std::u16string text;
    stream.ReadString(text, kNeedleTextCapacity);
    stream.ReadString(text, kNeedleTextCapacity);
    const uint16_t bars = stream.ReadU16();
    stream.ReadU16();
    stream.ReadU16();
    if (version >= kNeedleMinDistVersion)
        stream.ReadDouble();
    // The error keeps the loop below from starting, so a count above the limit reads no bars.
    if (bars > kNeedleBarsMax)
        stream.SetError();
    for (uint16_t b = 0; b < bars && !stream.Error(); ++b) {
        stream.ReadDouble();
        const uint16_t needles = stream.ReadU16();
        if (needles > kNeedlesPerBarMax)
            stream.SetError();
        // A needle is a double and a 32-bit integer, with one more byte from version 138 and
        // another two from 140. By field widths that is 12, 13 or 15 bytes, so a wrong version
        // test would shift everything after it.
        for (uint16_t n = 0; n < needles && !stream.Error(); ++n) {
            stream.ReadDouble();
            stream.ReadI32();
            if (version >= kNeedleMirrorVersion)
                stream.ReadU8();
            if (version >= kNeedleMarksVersion) {
                stream.ReadU8();
                stream.ReadU8();
            }
        }
    }
    return !stream.Error();
}

DbFilePlugins dbSetFilePlugins(const DbFilePlugins& plugins)
{
    const DbFilePlugins previous = dbState().filePlugins;
    dbState().filePlugins = plugins;
    return previous;
}

void dbProgressCallback(int32_t mode, ZvDbDrawing& drawing, int32_t value, std::u16string_view text)
{
    ProgressBox* box = drawing.progressBox;
    if (!box)
        return;
    switch (mode) {
    case 0:
    case 1:
        // The path is compacted before the cut, so the length limit applies to the shortened text.
        box->SetText(yqPathCompact(text).substr(0, kProgressTextUnits));
        box->Paint();
        break;
    case 2:
        box->SetRange(0, value);
        break;
    case 3:
        box->Step();
        break;
    default:
        break;
    }
}

void dbPluginProgress(int32_t mode, int32_t value, ZvDbDrawing& drawing)
{
    dbProgressCallback(mode, drawing, value, {});
}
