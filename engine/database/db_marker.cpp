// Marker types and their process-wide list, markers and their file record, and the order of
// markers by distance.
#include "engine/database/db_marker.h"

#include "engine/base/yqlist.h"
#include "engine/base/yqstream.h"
#include "engine/database/db_entity.h"
#include "engine/database/db_state.h"

#include <algorithm>
#include <cmath>

namespace {
char16_t Folded(char16_t c)
{
    return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c;
}

bool SameNoCase(std::u16string_view a, std::u16string_view b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char16_t p, char16_t q) { return Folded(p) == Folded(q); });
}

// The capacity counts a terminator, so one character fewer is kept: a capacity of 32 lets 31
// through. It must be at least 1, because 0 would wrap round and cut nothing.
std::u16string_view Cut(std::u16string_view text, size_t capacity)
{
    return text.substr(0, std::min(text.size(), capacity - 1));
}

// Up to the first terminator.
std::u16string_view UpToNul(std::u16string_view text)
{
    // Without a terminator find gives npos, the largest size_t, and the minimum falls back to the
    // whole length.
    return text.substr(0, std::min(text.find(u'\0'), text.size()));
}
} // namespace

ZvMarkType::ZvMarkType(std::u16string_view typeName, uint64_t typeId, std::u16string_view imageFileName,
                       std::u16string_view labelsText, int32_t offsetX, int32_t offsetY)
    : CYqObject(typeId, 0, 0), name(Cut(UpToNul(typeName), kMarkFieldCap)),
      imageFile(Cut(UpToNul(imageFileName), kMarkImageFileCap)), offX(offsetX), offY(offsetY)
{
    // Walks the text once, moving to the next label at each "|". An empty stretch leaves its label
    // empty, so "A||C" fills labels 0 and 2. The ninth "|" ends the walk, which keeps the index
    // inside the array.
    size_t label = 0;
    for (const char16_t c : UpToNul(labelsText)) {
        if (c == u'|') {
            if (++label == labels.size())
                break;
            continue;
        }
        // Characters past the 31st are dropped one by one while the walk goes on, so an overlong
        // label does not spill into the next one.
        if (labels[label].size() < kMarkFieldCap - 1)
            labels[label].push_back(c);
    }
}

CYqList& dbMarkTypes()
{
    return dbState().markTypes;
}

ZvMarkType* dbAddMarkType(std::unique_ptr<ZvMarkType> type)
{
    return dbMarkTypes().Append(std::move(type));
}

bool dbLoadMarkTypeImages()
{
    bool all = true;
    for (CYqObject* p = dbMarkTypes().First(); p; p = p->Next()) {
        auto* type = static_cast<ZvMarkType*>(p);
        // Load stands before "&& all" so that it runs for every type. The other way round, the
        // first failure would stop the remaining pictures from loading.
        all = type->image.Load(type->imageFile) && all;
    }
    return all;
}

int16_t dbFirstMarkType()
{
    const CYqObject* first = dbMarkTypes().First();
    return first ? static_cast<int16_t>(first->id) : 0;
}

ZvMarker::ZvMarker() : CYqObject(0, static_cast<uint16_t>(dbFirstMarkType()), 0) {}

ZvMarker::ZvMarker(ZvDbBlock* ownerBlock, ZvDbEntity* onEntity, double at, const CGePoint* position)
    : ZvMarker()
{
    block = ownerBlock;
    entity = onEntity;
    distance = at;
    if (position) {
        x = position->x;
        y = position->y;
    }
}

bool ZvMarker::SetTypeByName(std::u16string_view typeName)
{
    for (const CYqObject* p = dbMarkTypes().First(); p; p = p->Next()) {
        if (SameNoCase(static_cast<const ZvMarkType*>(p)->name, typeName)) {
            SetType(static_cast<int16_t>(p->id));
            return true;
        }
    }
    return false;
}

// Block and entity are copied as plain pointers, so both markers refer to the same objects, and
// the copy takes over the id as well.
void ZvMarker::CopyFrom(const ZvMarker& other)
{
    kind = other.kind;
    family = other.family;
    id = other.id;
    block = other.block;
    entity = other.entity;
    distance = other.distance;
    x = other.x;
    y = other.y;
    comment = other.comment;
    fields = other.fields;
}

// The order and widths written here are what Load reads back: type, entity id, distance, x, y,
// comment, then the nine fields. A change to one needs the same change in the other.
bool ZvMarker::Save(CYqStream& stream) const
{
    stream.WriteI16(Type());
    // A linked marker names its entity by the entity's id, whatever it was read with.
    stream.WriteU64(entity ? entity->id : id);
    stream.WriteDouble(distance);
    stream.WriteDouble(x);
    stream.WriteDouble(y);
    stream.WriteString(Cut(comment, kMarkCommentCap));
    for (const std::u16string& field : fields)
        stream.WriteString(Cut(field, kMarkFieldCap));
    return !stream.Error();
}

// On a stream error the id and type keep their old values, but distance, position and texts may
// already be overwritten. The entity pointer is not set here; the entity's id from the record ends
// up in this marker's own id.
bool ZvMarker::Load(CYqStream& stream)
{
    const int16_t type = stream.ReadI16();
    uint64_t entityId = 0;
    stream.ReadId64(entityId);
    distance = stream.ReadDouble();
    x = stream.ReadDouble();
    y = stream.ReadDouble();
    comment.clear();
    for (std::u16string& field : fields)
        field.clear();
    stream.ReadString(comment, kMarkCommentCap);
    for (std::u16string& field : fields) {
        if (stream.Error())
            break;
        stream.ReadString(field, kMarkFieldCap);
    }
    if (stream.Error())
        return false;
    id = entityId;
    // The first type is the fallback for a stored type that is no longer in the list. The stored
    // number is widened with its sign before it is compared with the 64-bit ids.
    SetType(dbFirstMarkType());
    for (const CYqObject* p = dbMarkTypes().First(); p; p = p->Next()) {
        if (p->id == static_cast<uint64_t>(static_cast<int64_t>(type))) {
            SetType(type);
            break;
        }
    }
    return true;
}

int32_t dbCompareMarkersByDistance(const ZvMarker& a, const ZvMarker& b)
{
    // Compared rather than subtracted, since a difference cut to an integer would make 1.2 and 1.7
    // equal.
    if (a.distance < b.distance)
        return -1;
    if (a.distance > b.distance)
        return 1;
    return 0;
}
