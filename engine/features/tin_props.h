// The property identifiers of the terrain model: points 701 to 730, triangles 731 to 800 and the
// model 1801 to 1860, each range one handler of the interface's property routing.
#pragma once

#include "engine/runtime/api_handles.h"

#include <cstdint>

inline constexpr int32_t kTinPointPropFirst = 701;
inline constexpr int32_t kTinPointPropLast = 730;
inline constexpr int32_t kTinTrianPropFirst = 731;
inline constexpr int32_t kTinTrianPropLast = 800;
inline constexpr int32_t kTinModelPropFirst = 1801;
inline constexpr int32_t kTinModelPropLast = 1860;

// Read (put false: into the value registers) or write (put true: from the register of valueType);
// false for a handle of another kind, an identifier the kind does not know or a refused value.
bool tinPointProp(ApiHandle handle, int32_t id, int32_t valueType, bool put);
bool tinTrianProp(ApiHandle handle, int32_t id, int32_t valueType, bool put);
// The model answers with any handle.
bool tinModelProp(ApiHandle handle, int32_t id, int32_t valueType, bool put);
