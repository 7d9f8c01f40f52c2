// ZvDbBlockRef: its own attribute list, made, copied and kept in step with the attribute
// definitions of the shown block through the attribute class's hooks.
#include "engine/database/db_blockref.h"

#include "engine/base/yqstr.h"
#include "engine/database/db_block.h"
#include "engine/database/db_names.h"
#include "engine/database/db_state.h"

#include <algorithm>

namespace {
// The key of a removed value: the tag folded to lower case, so that tags alike but for case meet.
std::u16string BlockRefTagKey(std::u16string_view tag)
{
    std::u16string key(tag);
    for (char16_t& c : key)
        c = yqLowerUnit(c);
    return key;
}
} // namespace

bool ZvDbBlockRef::HoldsAttribDefs() const
{
    return refBlock && (refBlock->flags & kBlockFlagAttribs) != 0;
}

ZvDbEntity* ZvDbBlockRef::Attrib(int32_t k) const
{
    if (k < 0 || k >= AttribCount())
        return nullptr;
    return attribs[static_cast<size_t>(k)].get();
}

ZvDbEntity* ZvDbBlockRef::AddAttrib(std::u16string_view tag, std::u16string_view value)
{
    const DbAttribHooks& hooks = dbState().attribHooks;
    if (!dbAttribHooksReady(hooks))
        return nullptr;
    std::unique_ptr<ZvDbEntity> made = hooks.make(*this);
    if (!made)
        return nullptr;
    hooks.setTag(*made, tag);
    hooks.setValue(*made, value);
    attribs.push_back(std::move(made));
    return attribs.back().get();
}

ZvDbEntity* ZvDbBlockRef::AddAttribFrom(const ZvDbEntity& definition)
{
    const DbAttribHooks& hooks = dbState().attribHooks;
    if (!dbAttribHooksReady(hooks))
        return nullptr;
    std::unique_ptr<ZvDbEntity> made = hooks.make(*this);
    if (!made)
        return nullptr;
    hooks.copyFrom(*made, definition, this);
    // A definition that comes back brings the value the user had typed for it.
    const auto kept = removedValues.find(BlockRefTagKey(hooks.tag(definition)));
    if (kept != removedValues.end()) {
        hooks.setValue(*made, kept->second);
        removedValues.erase(kept);
    }
    attribs.push_back(std::move(made));
    return attribs.back().get();
}

ZvDbEntity* ZvDbBlockRef::FindAttrib(std::u16string_view tag) const
{
    const DbAttribHooks& hooks = dbState().attribHooks;
    if (!hooks.tag)
        return nullptr;
    for (const auto& a : attribs)
        if (dbNameEqual(hooks.tag(*a), tag))
            return a.get();
    return nullptr;
}

void ZvDbBlockRef::ClearAttribs()
{
    attribs.clear();
}

void ZvDbBlockRef::SyncAttribs(bool recompute)
{
    const DbAttribHooks& hooks = dbState().attribHooks;
    if (!dbAttribHooksReady(hooks) || !refBlock)
        return;
    for (const auto& a : attribs)
        hooks.setDefinition(*a, nullptr, false);
    for (const ZvDbEntity* e = refBlock->FirstEntity(); e; e = e->NextEntity()) {
        if (e->TypeCode() != kEntTypeAttrib || e->IsDeleted())
            continue;
        if (ZvDbEntity* match = FindAttrib(hooks.tag(*e))) {
            hooks.setDefinition(*match, e, recompute);
            match->Update();
        } else {
            AddAttribFrom(*e);
        }
    }
    for (auto& a : attribs)
        if (!hooks.linked(*a))
            removedValues[BlockRefTagKey(hooks.tag(*a))] = std::u16string(hooks.value(*a));
    std::erase_if(attribs, [&](const std::unique_ptr<ZvDbEntity>& a) { return !hooks.linked(*a); });
}
