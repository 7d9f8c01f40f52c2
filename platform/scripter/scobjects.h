// Objects that scripts hold: they cross the script boundary as 32-bit handles of one checked,
// process-wide table, never as addresses.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>

// Base of every object that a script can hold a reference to. Each is made in the charged storage
// of scripts: its size counts against the running script's memory bound while it lives.
class TScObject {
public:
    virtual ~TScObject() = default;
    static void* operator new(size_t size);
    static void operator delete(void* object, size_t size) noexcept;
    // The script class name; the same pointer for every object of one class.
    virtual const char16_t* ScriptClassName() const = 0;
};

class TScObjectTable {
public:
    // Takes ownership; returns the new handle (never 0).
    int32_t Add(std::unique_ptr<TScObject> object);
    // Makes an object owned by the program reachable by handle, without taking it.
    int32_t AddExternal(TScObject* object);
    // The object of a handle, or null for 0, a freed or an unknown handle.
    TScObject* Find(int32_t handle) const;
    template <class T>
    T* FindAs(int32_t handle) const
    {
        return dynamic_cast<T*>(Find(handle));
    }
    // Frees an owned object (or forgets an external one); false when the handle is unknown.
    bool Remove(int32_t handle);
    size_t Count() const { return entries.size(); }

private:
    struct TEntry {
        std::unique_ptr<TScObject> owned;
        TScObject* object = nullptr;
    };
    int32_t NewHandle();
    std::unordered_map<int32_t, TEntry> entries;
    int32_t next = 1;
};
