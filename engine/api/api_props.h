// The routing of property reads and writes: a table of identifier ranges, tested in a fixed
// order, each with the handler of one kind of object. Each subsystem registers its ranges; an
// identifier no range takes, or a handle its handler refuses, answers 0.
#pragma once

#include "engine/runtime/api_handles.h"

#include <cstdint>

// A handler finds its object by handle (quietly), then reads (put false: fills the registers) or
// writes (put true: takes the value from the register of valueType); false refuses.
using ApiPropHandler = bool (*)(ApiHandle handle, int32_t id, int32_t valueType, bool put);

// The bands of the routing order: ranges of a lower band are tested first.
enum class ApiPropBand : int32_t {
    Drawing = 10,
    TableRecord = 20,
    Entity = 30,
    Vertex = 40,
    RoadPlanVertex = 50,
    EventRecord = 60,
    Small = 70,
    Window = 80,
    Global = 90,
};

// Which handles a range answers: only non-zero ones (most), only 0 (engine-wide settings) or any.
enum class ApiPropHandles : int32_t { NonZero = 0, ZeroOnly = 1, Any = 2 };

void apiRegisterPropRange(int32_t first, int32_t last, ApiPropBand band, ApiPropHandles handles,
                          ApiPropHandler handler);

// Routes one read or write; registers the engine's own ranges on first use.
bool apiDispatchProp(ApiHandle handle, int32_t id, int32_t valueType, bool put);

// The ranges of this library: drawing, table records, entities, event records, the
// extended-data cursor, correction grids, drawing windows, and the engine-wide settings of handle 0 (every
// identifier but the terrain model's 1801 to 1860).
void apiRegisterCoreProps();
bool apiEventProp(ApiHandle handle, int32_t id, int32_t valueType, bool put);
bool apiXDataProp(ApiHandle handle, int32_t id, int32_t valueType, bool put);
// The read-only properties 1862 to 1869 of a correction grid.
bool apiGridProp(ApiHandle handle, int32_t id, int32_t valueType, bool put);
// The command properties 2001 to 2040 of any command object (host commands keep the storage).
bool apiCmdProp(ApiHandle handle, int32_t id, int32_t valueType, bool put);
// The status bars' properties 501 to 507, and the read-only properties 601 to 607 of engine fonts
// and available fonts.
bool apiStatbarProp(ApiHandle handle, int32_t id, int32_t valueType, bool put);
bool apiFontProp(ApiHandle handle, int32_t id, int32_t valueType, bool put);
// The properties 10001 to 10040 of a polyline vertex (ZvVertex::GetProp and PutProp).
bool apiVertexProp(ApiHandle handle, int32_t id, int32_t valueType, bool put);
// The read-only properties 10041 to 10070 of a road-plan vertex.
bool apiRPlanVertexProp(ApiHandle handle, int32_t id, int32_t valueType, bool put);
// The properties 11002 and 11003 of a property window (api_propwnd.cpp).
bool apiPropWndProp(ApiHandle handle, int32_t id, int32_t valueType, bool put);
class ZvPropWnd;
// The live property window of a handle, else null.
ZvPropWnd* apiFindPropWnd(ApiHandle handle);
