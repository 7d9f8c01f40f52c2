// A new drawing with the entity classes registered, a log of the host events its entities
// raise, and helpers that write entity records to memory and read them back.
#pragma once

#include "engine/base/yqstream.h"
#include "engine/database/db_block.h"
#include "engine/database/db_dimstyle.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_event.h"
#include "engine/database/db_file.h"
#include "engine/database/db_tables.h"
#include "engine/database/db_undo.h"
#include "engine/entities/ent_line.h"
#include "engine/entities/ent_register.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

struct EntSeenEvent {
    int32_t kind = 0;
    int32_t propId = 0;
    double oldReal = 0.0;
    double newReal = 0.0;
    uint64_t oldId = 0;
    uint64_t newId = 0;
};

inline std::vector<EntSeenEvent>& entEventLog()
{
    static std::vector<EntSeenEvent> log;
    return log;
}

inline void EntLoggingProc(ApiHandle handle)
{
    const ZvEventRec* rec = dbEventRecordFromHandle(handle);
    ASSERT_NE(rec, nullptr);
    entEventLog().push_back({rec->Kind(), rec->payload.ints[0], rec->payload.reals[0], rec->payload.reals[1],
                             rec->payload.oldId, rec->payload.newId});
}

// Every test runs with the classes registered and the host listening to entity events.
class EntDrawingTest : public ::testing::Test {
protected:
    EntDrawingTest()
    {
        entRegisterClasses();
        drw.InitNew();
        model = drw.Blocks().FirstBlock();
        standard = static_cast<ZvDbDimStyle*>(drw.DimStyles().FirstRecord());
        for (const int32_t kind : {kEventEntProp, kEventAddEntity})
            dbGetEventRecord(kind)->SetProc(EntLoggingProc, 0, 0);
        dbEventState().enabled = true;
        entEventLog().clear();
    }
    ~EntDrawingTest() override
    {
        for (const int32_t kind : {kEventEntProp, kEventAddEntity})
            dbGetEventRecord(kind)->SetProc(nullptr, 0, 0);
        entEventLog().clear();
    }

    // A line of model space, unreported; the drawing then counts as unmodified and the log empty.
    ZvDbLine* AddLine(const CGePoint& p0, const CGePoint& p1)
    {
        ZvDbLine* line = entAddLine(*model, p0, p1);
        EXPECT_NE(line, nullptr);
        drw.modified = false;
        entEventLog().clear();
        return line;
    }

    // Reset the log and the modified flag between steps of a test.
    void Forget()
    {
        drw.modified = false;
        entEventLog().clear();
    }

    static const std::vector<EntSeenEvent>& Seen() { return entEventLog(); }

    // The property ids the entity-property events named, in order.
    static std::vector<int32_t> SeenProps()
    {
        std::vector<int32_t> ids;
        for (const EntSeenEvent& e : entEventLog())
            if (e.kind == kEventEntProp)
                ids.push_back(e.propId);
        return ids;
    }

    size_t UndoRecords() const
    {
        size_t n = 0;
        for (const CYqObject* r = drw.UndoManager().Records().First(); r; r = r->Next())
            if (r->kind == kUndoEntProp)
                ++n;
        return n;
    }

    ZvDbDimStyle* AddStyle(std::u16string_view name, int64_t arrowType)
    {
        ZvDbDimStyle* style = drw.DimStyles().AddDimStyle(name);
        EXPECT_NE(style, nullptr);
        style->arrow1 = arrowType;
        style->arrow2 = arrowType;
        return style;
    }

    ZvDbDrawing drw;
    ZvDbBlock* model = nullptr;
    ZvDbDimStyle* standard = nullptr;
};

using EntBytes = std::vector<uint8_t>;

// The entity's record (common header and class fields) as written to a memory stream.
inline EntBytes EntSave(const ZvDbEntity& ent)
{
    EntBytes bytes(1 << 16);
    CYqStream out;
    out.OpenMemory(static_cast<uint32_t>(bytes.size()), bytes.data());
    EXPECT_TRUE(ent.Save(out));
    bytes.resize(out.Close());
    return bytes;
}

// The drawing as its file in memory, without the signature.
inline EntBytes EntDrawingFile(ZvDbDrawing& d)
{
    const uint32_t measured = d.MeasureStream(nullptr, 0);
    EntBytes bytes(measured);
    EXPECT_EQ(d.MeasureStream(bytes.data(), measured), measured);
    bytes.resize(measured - kZvdSignatureBytes);
    return bytes;
}

// Reads a record into the entity as a file of that version would hand it over.
inline bool EntLoad(ZvDbEntity& ent, const EntBytes& bytes, int32_t version)
{
    EntBytes copy = bytes;
    // A memory stream needs room beyond its last byte.
    copy.resize(copy.size() + 8);
    CYqStream in;
    in.OpenMemory(static_cast<uint32_t>(bytes.size()), copy.data());
    in.SetFileVersion(version);
    // As the drawing reader reads identifiers of older files.
    in.SetOldIdReading(true);
    const bool ok = ent.Load(in);
    in.Close();
    return ok;
}

// Little-endian writers of the tests' hand-made records.
struct EntRecordWriter {
    EntBytes bytes;

    template <class T>
    void Put(T value)
    {
        uint8_t raw[sizeof(T)];
        std::memcpy(raw, &value, sizeof(T));
        bytes.insert(bytes.end(), raw, raw + sizeof(T));
    }
    void U8(uint8_t v) { Put(v); }
    void U16(uint16_t v) { Put(v); }
    void U32(uint32_t v) { Put(v); }
    void U64(uint64_t v) { Put(v); }
    void F32(float v) { Put(v); }
    void F64(double v) { Put(v); }
    // A record identifier at the width the version stores it.
    void Id(int32_t version, uint64_t id)
    {
        if (version > 48 || version == 0) {
            U64(id);
        } else {
            U32(static_cast<uint32_t>(id));
            if (version >= 40)
                U32(0);
        }
    }
    // The common entity header as a file of that version holds it: no layer, linetype or
    // filling, no extended data, the elevation where the version has one.
    void CommonHeader(int32_t version, double elevation)
    {
        Id(version, 7);
        Id(version, 0);
        Id(version, 0);
        U32(0xFFFFFFFF);
        F32(1.0f);
        if (version >= 41)
            U32(0);
        else
            U16(0);
        U16(0xFFFF);
        if (version >= 54)
            F64(elevation);
        if (version >= 104)
            U16(0xFFFF);
        if (version >= 106) {
            U64(0);
            U32(0);
            U8(255);
        }
        if (version >= 63 && version <= 99)
            U8(0);
        U32(0); // key
        if (version >= 41 && version <= 53)
            for (int i = 0; i < 3; ++i)
                F64(0.0);
        if (version >= 100)
            U32(123456789);
    }
};

