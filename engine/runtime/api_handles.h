// The handle table of the engine interface: the 32-bit handles that hosts hold are slot numbers
// with a generation, never addresses, so a stale, forged or wrong-kind handle is refused.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <type_traits>
#include <vector>

// Equal to ZVHANDLE of the public header; 0 is no object.
using ApiHandle = uint32_t;

// The kinds of objects that cross the interface. Stable numbers: nothing may depend on their order.
enum class ApiHandleKind : uint16_t {
    None = 0,
    Drawing = 1,         // ZvDbDrawing
    TableRecord = 2,     // ZvDbTableRecord; sub-kind: the record kind CAD_OBJ_*
    Entity = 3,          // ZvDbEntity; sub-kind: the type code CAD_ENT_*
    DrawingWindow = 4,   // ZvWindow
    PolylineVertex = 5,  // ZvVertex
    RoadPlanVertex = 6,  // ZvRPlanRec
    TerrainPoint = 7,    // CTinPoint
    TerrainTriangle = 8, // CTinTrian
    Command = 9,         // CBaseCmd (host commands, CCmd_CUSTOM, among them)
    PaintImage = 10,     // CPaintImage
    EngineFont = 11,     // CYqFont
    AvailableFont = 12,  // ZvAvaFont
    PointBuffer = 13,    // CPtsBuffer
    Multipolygon = 14,   // CMpgon
    EventRecord = 15,    // ZvEventRec
    PropertyWindow = 16, // ZvPropWnd
    CorrectionGrid = 17, // CGeGrid
    Quad = 18,           // CGeQuad
    StatusBar = 19,      // CYqStatusBar
    FrameWindow = 20,    // CCadFrame
    TerrainModel = 21,   // CTinModel
    // Host paint interface: the pens and brushes a host makes during a paint.
    PaintPen = 22,   // CPaintPen
    PaintBrush = 23, // CPaintBrush
};

// A handle is the slot index in its low bits and the slot's generation above them.
inline constexpr unsigned kApiHandleIndexBits = 22;
inline constexpr uint32_t kApiHandleIndexMask = (uint32_t{1} << kApiHandleIndexBits) - 1;
inline constexpr uint32_t kApiHandleGenerations = uint32_t{1} << (32 - kApiHandleIndexBits);
// Slot 0 is never issued, so at most this many objects hold a handle at once.
inline constexpr uint32_t kApiHandleMaxObjects = kApiHandleIndexMask;
// A freed slot waits until this many slots are free before it is issued again, so that one slot
// freed and taken over and over does not run through its generations quickly.
inline constexpr uint32_t kApiHandleReuseDelay = 1024;
// A slot is retired once it has issued every generation (0 is never used), so that a freed
// object's handle never resolves to another object: the table issues at most
// kApiHandleMaxObjects * (kApiHandleGenerations - 1) handles in a process, about 4.3 * 10^9.
inline constexpr uint32_t kApiHandleLastGeneration = kApiHandleGenerations - 1;

// A class whose objects cross the interface names its handle kind and the class its objects are
// registered as (itself); derived classes inherit both, and asking the table for a derived class
// does not compile: the caller asks for the registered class and converts from there.
template <class T>
concept ApiHandleClass = requires {
    { T::kHandleKind } -> std::convertible_to<ApiHandleKind>;
    typename T::HandleClass;
} && std::is_same_v<typename T::HandleClass, T>;

class ApiHandleTable {
public:
    // The limits are for tests; the engine's table uses the defaults.
    explicit ApiHandleTable(uint32_t maxObjects = kApiHandleMaxObjects, uint32_t reuseDelay = kApiHandleReuseDelay);

    // Gives the object a new handle; 0 for a null object, kind None, or a full table.
    ApiHandle Register(const void* object, ApiHandleKind kind, uint16_t subKind = 0);
    // Frees the handle's slot; false, changing nothing, when the handle is not live.
    bool Unregister(ApiHandle handle);

    // The object of a live handle of that kind, else null. The handle value is only ever compared,
    // never followed.
    void* Find(ApiHandle handle, ApiHandleKind kind) const
    {
        const Slot* slot = LiveSlot(handle);
        return slot && slot->kind == static_cast<uint16_t>(kind) ? slot->object : nullptr;
    }
    // As Find, and the sub-kind stored with the handle must match too.
    void* Find(ApiHandle handle, ApiHandleKind kind, uint16_t subKind) const
    {
        const Slot* slot = LiveSlot(handle);
        return slot && slot->kind == static_cast<uint16_t>(kind) && slot->subKind == subKind ? slot->object
                                                                                             : nullptr;
    }

    // T must be the type the object was registered as (the kind's class).
    template <class T> T* Get(ApiHandle handle, ApiHandleKind kind) const
    {
        return static_cast<T*>(Find(handle, kind));
    }
    template <class T> T* Get(ApiHandle handle, ApiHandleKind kind, uint16_t subKind) const
    {
        return static_cast<T*>(Find(handle, kind, subKind));
    }

    // The number of objects that hold a handle.
    size_t LiveCount() const { return live; }
    // True when Register would refuse: no slot is free and the table may not grow.
    bool Full() const { return freeSlots.empty() && slots.size() - 1 >= maxObjects; }
    // Sets how many slots the table may have (at most kApiHandleMaxObjects); slots already made
    // stay. Tests lower it to fill the engine's table with a few objects. Returns the one before.
    uint32_t SetMaxObjects(uint32_t newMaxObjects);
    // The number of slots that have issued all their generations and issue no more.
    size_t RetiredCount() const { return retired; }

private:
    struct Slot {
        void* object = nullptr; // null while the slot is free or retired
        uint32_t generation = 1;
        uint16_t kind = 0;
        uint16_t subKind = 0;
    };

    const Slot* LiveSlot(ApiHandle handle) const
    {
        const uint32_t index = handle & kApiHandleIndexMask;
        if (index == 0 || index >= slots.size())
            return nullptr;
        const Slot& slot = slots[index];
        return slot.object && slot.generation == handle >> kApiHandleIndexBits ? &slot : nullptr;
    }

    std::vector<Slot> slots;
    std::deque<uint32_t> freeSlots; // oldest first
    size_t live = 0;
    size_t retired = 0;
    uint32_t maxObjects;
    uint32_t reuseDelay;
};

// The engine's one handle table. It is never destroyed, so that objects with static storage may
// still unregister while the process ends.
ApiHandleTable& apiHandles();

// The object of a live handle of T's kind (and of that sub-kind), else null.
template <ApiHandleClass T> T* apiHandleGet(ApiHandle handle)
{
    return apiHandles().Get<T>(handle, T::kHandleKind);
}
template <ApiHandleClass T> T* apiHandleGet(ApiHandle handle, uint16_t subKind)
{
    return apiHandles().Get<T>(handle, T::kHandleKind, subKind);
}

// Held as a member by an object that crosses the interface: the object's handle in the engine's
// table, taken when the handle first leaves the engine and freed with the object. Objects that
// never leave the engine take no slot.
class ApiHandleReg {
public:
    ApiHandleReg() = default;
    ~ApiHandleReg() { Release(); }

    // The handle is bound to the owner's address, so it is neither copied nor moved.
    ApiHandleReg(const ApiHandleReg&) = delete;
    ApiHandleReg& operator=(const ApiHandleReg&) = delete;

    // The owner's handle, 0 while it has none.
    ApiHandle Peek() const { return handle; }
    // The owner's handle, taken now when it has none yet (0 only when the table is full).
    template <ApiHandleClass T> ApiHandle Acquire(const T* owner, uint16_t subKind = 0)
    {
        if (handle == 0)
            handle = apiHandles().Register(owner, T::kHandleKind, subKind);
        return handle;
    }
    // Takes the handle away before the owner is gone, e.g. when the object stops being usable.
    void Release()
    {
        if (handle != 0)
            apiHandles().Unregister(handle);
        handle = 0;
    }

private:
    ApiHandle handle = 0;
};
