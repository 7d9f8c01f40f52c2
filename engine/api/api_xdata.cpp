// The extended-data buffer exports: the engine's own buffer, an entity's extended data or memory
// of the host made the buffer in use of the cursor (api_xdata_props.cpp), always with its size.
// None of them tests a handle or changes the error code.
#include "engine/api/api_guard.h"
#include "engine/database/db_entity_xdata.h"
#include "engine/runtime/api_state.h"

#include <memory>

namespace {

// The engine's buffer holds this many bytes; the cursor uses the first kEngineBufferUsable.
constexpr size_t kEngineBufferBytes = 65536;
constexpr size_t kEngineBufferUsable = 65500;
// Host memory is taken up to the size of the largest extended data.
constexpr intptr_t kHostMemoryMax = 255999999;

std::unique_ptr<uint8_t[]>& EngineBuffer()
{
    static std::unique_ptr<uint8_t[]> buffer;
    return buffer;
}

void Use(uint8_t* buffer, size_t size)
{
    ApiState& s = apiState();
    s.xdataBuffer = buffer;
    s.xdataSize = buffer ? size : 0;
    s.xdataCursor = 0;
}

void FreeEngineBuffer()
{
    std::unique_ptr<uint8_t[]>& owned = EngineBuffer();
    if (owned && apiState().xdataBuffer == owned.get())
        Use(nullptr, 0);
    owned.reset();
}

} // namespace

extern "C" ZVAPI intptr_t ZVCALL zvXDataBegin(void)
{
    return apiGuard(intptr_t{0}, [] {
        Use(nullptr, 0);
        std::unique_ptr<uint8_t[]>& owned = EngineBuffer();
        // A begin inside another leaves the first one's buffer to it and works on nothing.
        if (owned)
            return intptr_t{0};
        owned = std::make_unique<uint8_t[]>(kEngineBufferBytes);
        Use(owned.get(), kEngineBufferUsable);
        return reinterpret_cast<intptr_t>(owned.get());
    });
}

extern "C" ZVAPI int32_t ZVCALL zvXDataEnd(int32_t)
{
    return apiGuard(0, [] { return static_cast<int32_t>(apiState().xdataCursor); });
}

extern "C" ZVAPI int32_t ZVCALL zvXDataClear(int32_t)
{
    return apiGuard(0, [] {
        FreeEngineBuffer();
        apiState().xdataCursor = 0;
        return 1;
    });
}

extern "C" ZVAPI int32_t ZVCALL zvXDataSet(intptr_t hMem)
{
    return apiGuard(0, [&] {
        // Only the extended data of a live entity, whose size is known; its buffer is let go
        // again when the data is replaced or freed.
        ZvXData* data = ZvXData::FindByAddress(reinterpret_cast<const void*>(hMem));
        if (!data)
            return 0;
        FreeEngineBuffer();
        Use(data->Data(), static_cast<size_t>(data->Size()));
        return 1;
    });
}

extern "C" ZVAPI int32_t ZVCALL zvXDataSetMem(void* pMem, intptr_t nBytes)
{
    return apiGuard(0, [&] {
        if (!pMem || nBytes <= 0 || nBytes > kHostMemoryMax)
            return 0;
        FreeEngineBuffer();
        Use(static_cast<uint8_t*>(pMem), static_cast<size_t>(nBytes));
        return 1;
    });
}
