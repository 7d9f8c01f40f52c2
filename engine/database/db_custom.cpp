// ZvDbCustom: the opaque data block after the common entity part, and its maker.
#include "engine/database/db_custom.h"

#include "engine/base/yqstream.h"
#include "engine/database/db_consts.h"
#include "engine/database/db_state.h"

#include <memory>

namespace {
std::unique_ptr<ZvDbEntity> MakeCustom(ZvDbBlock& block, uint16_t typeCode)
{
    return std::make_unique<ZvDbCustom>(&block, typeCode);
}
} // namespace

bool ZvDbCustom::Save(CYqStream& stream) const
{
    if (!SaveCommon(stream))
        return false;
    stream.WriteCount<int32_t>(data.size());
    if (!data.empty())
        stream.Write(data.data(), data.size());
    return !stream.Error();
}

bool ZvDbCustom::Load(CYqStream& stream)
{
    data.clear();
    if (!LoadCommon(stream))
        return false;
    const int32_t length = stream.ReadI32();
    // The data lies within the record: no more than the stream still holds, and no more than
    // any extended data may be.
    if (stream.Error() || length < 0 || length > kXDataMaxBytes || static_cast<uint32_t>(length) > stream.Remaining()) {
        stream.SetError();
        return false;
    }
    data.assign(static_cast<size_t>(length), 0);
    if (!stream.Read(data.data(), data.size())) {
        data.clear();
        return false;
    }
    return true;
}

DbCustomEntitiesScope::DbCustomEntitiesScope()
{
    if (!dbState().customEntityMaker) {
        dbSetCustomEntityMaker(MakeCustom);
        set = true;
    }
}

DbCustomEntitiesScope::~DbCustomEntitiesScope()
{
    if (set)
        dbSetCustomEntityMaker(nullptr);
}
