// A dynamic cast over many objects that remembers the last class it failed for, so that a run of
// objects of one class other than the target costs one comparison each instead of a class walk.
#pragma once

#include <typeinfo>

// To is the target as the cast names it (const where the objects are).
template <class To>
class YqCastMemo {
public:
    template <class From>
    To* operator()(From* object)
    {
        if (!object)
            return nullptr;
        // Objects of one class share its type record; another class never has the same record.
        const std::type_info& type = typeid(*object);
        if (&type == missed)
            return nullptr;
        To* cast = dynamic_cast<To*>(object);
        if (!cast)
            missed = &type;
        return cast;
    }

private:
    const std::type_info* missed = nullptr;
};
