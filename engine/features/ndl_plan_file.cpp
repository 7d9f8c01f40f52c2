// The needle plan's section of the drawing file, side by side with its reader, and the hooks
// that hand the plan to the database.
#include "engine/features/ndl_plan.h"

#include "engine/base/yqstream.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_file.h"

#include <utility>

// Stores the needle plan field by field and reads it back in the same order, so a change on one
// side needs its match at the same place on the other. The writer puts out every field, while the
// reader takes the minimal distance, the mirror mark and the two later marks only from file
// versions that have them. A section read without error is checked, completed with its derived
// two-needle data and then moved into the drawing's plan. The install function hands both
// directions to the database, along with queries that answer from the drawing's plan.
bool ndlWritePlan(CYqStream& stream, const ZvNeedlePlan& plan)
{
    stream.WriteString(plan.fileName.substr(0, kNdlTextCapacity - 1));
    stream.WriteString(plan.comment.substr(0, kNdlTextCapacity - 1));
    stream.WriteU16(static_cast<uint16_t>(plan.barCount));
    stream.WriteU16(static_cast<uint16_t>(plan.masterBar));
    stream.WriteU16(static_cast<uint16_t>(plan.masterNeedle));
    stream.WriteDouble(plan.minDist);
    for (uint32_t b = 0; b < plan.barCount; ++b) {
        const ZvNeedleBar& bar = plan.bars[b];
        stream.WriteDouble(bar.position);
        stream.WriteU16(static_cast<uint16_t>(bar.count));
        for (uint32_t n = 0; n < bar.count; ++n) {
            const ZvNeedle& needle = bar.needles[n];
            stream.WriteDouble(needle.position);
            stream.WriteU32(needle.colour);
            stream.WriteU8(needle.mirror ? 1 : 0);
            stream.WriteU8(needle.off ? 1 : 0);
            stream.WriteU8(needle.notActive ? 1 : 0);
        }
    }
    return !stream.Error();
}

// The plan is read whole into a record of its own: a stored count beyond the plan's slots or a
// master outside its bars is no file of ours, and the section fails.
bool ndlReadPlan(CYqStream& stream, ZvNeedlePlan& plan)
{
    // Cleared before the first read, so each failing return leaves the caller with a cleared plan
    // and not with the old one.
    ndlClear(plan);
    const int32_t version = stream.FileVersion();
    ZvNeedlePlan read;
    stream.ReadString(read.fileName, kNdlTextCapacity);
    stream.ReadString(read.comment, kNdlTextCapacity);
    const uint16_t bars = stream.ReadU16();
    read.masterBar = stream.ReadU16();
    read.masterNeedle = stream.ReadU16();
    // The version test comes first because an older file has no bytes here: reading them anyway
    // would shift every later field. A stored distance that ndlSetMinDist refuses is replaced by
    // the start value and does not fail the section.
    if (version >= kNdlMinDistVersion && !ndlSetMinDist(read, stream.ReadFinite()))
        read.minDist = kNdlMinDistStart;
    if (bars > kNeedleBarsMax)
        stream.SetError();
    // The error set for too many bars stops this loop before its first pass, so no index beyond
    // the slots is used. The needle loop below relies on the same test.
    for (uint16_t b = 0; b < bars && !stream.Error(); ++b) {
        ZvNeedleBar& bar = read.bars[b];
        bar.position = stream.ReadFinite();
        const uint16_t needles = stream.ReadU16();
        if (needles > kNeedlesPerBarMax)
            stream.SetError();
        for (uint16_t n = 0; n < needles && !stream.Error(); ++n) {
            ZvNeedle& needle = bar.needles[n];
            needle.position = stream.ReadFinite();
            // Only the low 24 bits are kept: 0xFF123456 is read as 0x00123456.
            needle.colour = stream.ReadU32() & 0x00FFFFFFu;
            if (version >= kNdlMirrorVersion)
                needle.mirror = stream.ReadU8() != 0;
            if (version >= kNdlMarksVersion) {
                needle.off = stream.ReadU8() != 0;
                needle.notActive = stream.ReadU8() != 0;
            }
        }
        bar.count = needles;
    }
    if (stream.Error())
        return false;
    read.barCount = bars;
    // The bar count is set just before, so the master is looked up in the completed record. A plan
    // without bars has no master to check and is accepted.
    if (bars > 0 && !read.Needle(static_cast<int32_t>(read.masterBar), static_cast<int32_t>(read.masterNeedle))) {
        stream.SetError();
        return false;
    }
    // The two-needle data is not in the stream and has to be worked out again after each load.
    if (read.barCount > 0)
        ndlDeriveTwoNeedle(read);
    plan = std::move(read);
    return true;
}

namespace {

// Copies the positions and the three marks, but not the colours. When there is no plan, out is
// left as it was.
bool ReadPlanHook(const ZvDbDrawing& drawing, DbNeedlePlan& out)
{
    const ZvNeedlePlan* plan = ndlFindPlan(drawing);
    if (!plan || !plan->HasPlan())
        return false;
    out.bars.clear();
    for (uint32_t b = 0; b < plan->barCount; ++b) {
        DbPlanBar bar;
        bar.position = plan->bars[b].position;
        for (uint32_t n = 0; n < plan->bars[b].count; ++n) {
            const ZvNeedle& needle = plan->bars[b].needles[n];
            bar.needles.push_back({needle.position, needle.mirror, needle.off, needle.notActive});
        }
        out.bars.push_back(std::move(bar));
    }
    return true;
}

} // namespace

void ndlInstallHooks()
{
    // The set returned here is the base: three members are replaced and the rest goes back
    // unchanged. Until the second call an empty set is installed, so nothing between the two may
    // count on a needle hook.
    DbNeedleHooks hooks = dbSetNeedleHooks({});
    hooks.readPlan = ReadPlanHook;
    hooks.hasPlan = [](const ZvDbDrawing& drawing) {
        const ZvNeedlePlan* plan = ndlFindPlan(drawing);
        return plan && plan->HasPlan();
    };
    hooks.planFile = [](const ZvDbDrawing& drawing) {
        const ZvNeedlePlan* plan = ndlFindPlan(drawing);
        return plan ? plan->fileName : std::u16string();
    };
    dbSetNeedleHooks(hooks);
    dbSetNeedlePlanIo({
        .clear = [](ZvDbDrawing& drawing) {
            if (drawing.needlePlan)
                ndlClear(*drawing.needlePlan);
        },
        .load = [](CYqStream& stream, ZvDbDrawing& drawing) { return ndlReadPlan(stream, ndlPlanOf(drawing)); },
        .save = [](CYqStream& stream, const ZvDbDrawing& drawing) {
            const ZvNeedlePlan* plan = ndlFindPlan(drawing);
            // A drawing without a plan still writes a section, from a fresh record, because the
            // reader expects these fields in any case.
            return ndlWritePlan(stream, plan ? *plan : ZvNeedlePlan{});
        },
        .takeOver = [](ZvDbDrawing& to, ZvDbDrawing& from) { to.needlePlan = std::move(from.needlePlan); },
    });
}
