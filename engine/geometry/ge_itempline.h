// CItemPline: a polyline that travels in lists, with the tag its builder gives it and a mark
// byte free for algorithms that walk a list.
#pragma once

#include "engine/base/yqobject.h"
#include "engine/geometry/ge_polyline.h"

#include <cstdint>

class CItemPline : public CYqObject, public CGePolyline {
public:
    explicit CItemPline(int32_t itemTag = 0) : tag(itemTag) {}

    int32_t tag = 0;
    bool mark = false;
};
