// The common base of engine objects that live in an owning list.
#pragma once

#include <cstdint>

class CYqList;

class CYqObject {
public:
    CYqObject() = default;
    CYqObject(uint64_t newId, uint16_t newKind, uint16_t newFamily) : id(newId), kind(newKind), family(newFamily) {}
    virtual ~CYqObject() = default;

    CYqObject(const CYqObject&) = delete;
    CYqObject& operator=(const CYqObject&) = delete;

    CYqObject* Next() const { return next; }
    CYqObject* Previous() const { return previous; }
    // The list that holds the object, or null.
    const CYqList* Owner() const { return owner; }

    uint64_t id = 0;

private:
    friend class CYqList;
    CYqObject* next = nullptr;
    CYqObject* previous = nullptr;
    CYqList* owner = nullptr;

public:
    // Last, so that a derived class's first small field takes the space after them.
    uint16_t kind = 0;
    uint16_t family = 0;
};
