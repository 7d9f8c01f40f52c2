// libFuzzer target of the block and external reference records at every file version: the first
// byte chooses the class, the next two give the version, the rest is the record. Any bytes load
// or fail cleanly, and a loaded reference regenerates, updates and saves without harm.
#include "engine/base/yqlist.h"
#include "engine/base/yqstream.h"
#include "engine/database/db_block.h"
#include "engine/database/db_blockref.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_xref.h"
#include "engine/database/db_xref_list.h"
#include "engine/geometry/ge_regen.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3 || size > std::numeric_limits<uint32_t>::max())
        return 0;
    const bool xref = (data[0] & 1) != 0;
    const int32_t version = data[1] | data[2] << 8;
    std::vector<uint8_t> record(data + 3, data + size);
    ZvDbDrawing drw;
    drw.InitNew();
    ZvDbBlock* model = drw.Blocks().FirstBlock();
    ZvDbEntity* ent = model->NewEntity(xref ? kEntTypeXref : kEntTypeBlockRef);
    if (!ent)
        return 0;
    CYqStream in;
    in.OpenMemory(static_cast<uint32_t>(record.size()), record.data());
    in.SetFileVersion(version);
    in.SetOldIdReading(true);
    if (ent->Load(in)) {
        if (ZvDbBlockRef* ref = dbAsBlockRef(ent))
            ref->ResolveBlock();
        ent->Update();
        CYqList items;
        ent->Regen(items, nullptr, {});
        std::vector<uint8_t> out(record.size() + 4096);
        CYqStream save;
        save.OpenMemory(static_cast<uint32_t>(out.size()), out.data());
        ent->Save(save);
    }
    drw.Clear(true);
    dbXrefUnloadUnused();
    return 0;
}
