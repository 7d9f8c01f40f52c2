// What a block reference asks of the attribute class for its own attribute list. The entity
// library fills the hooks when it registers its classes; without them a reference keeps no
// attributes and a record that carries some does not read.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

class ZvDbBlockRef;
class ZvDbEntity;

// Mode bits of an attribute that the reference reads: hidden ones are not painted, and hidden or
// locked ones offer no grip.
inline constexpr int32_t kDbAttribHidden = 1;
inline constexpr int32_t kDbAttribLock = 16;

struct DbAttribHooks {
    // A new attribute owned by the reference (in no block list), with the class's defaults.
    std::unique_ptr<ZvDbEntity> (*make)(ZvDbBlockRef& owner) = nullptr;
    std::u16string_view (*tag)(const ZvDbEntity& attrib) = nullptr;
    std::u16string_view (*value)(const ZvDbEntity& attrib) = nullptr;
    void (*setTag)(ZvDbEntity& attrib, std::u16string_view text) = nullptr;
    // Stores the value and lays the attribute out.
    void (*setValue)(ZvDbEntity& attrib, std::u16string_view text) = nullptr;
    int32_t (*mode)(const ZvDbEntity& attrib) = nullptr;
    // Copies the source into the target; with a reference the target becomes its attribute,
    // linked to the source.
    void (*copyFrom)(ZvDbEntity& target, const ZvDbEntity& source, ZvDbBlockRef* owner) = nullptr;
    // Links the attribute to a definition (none clears the link); with recompute the override
    // flags follow the attribute's own values, otherwise it takes what it does not override.
    void (*setDefinition)(ZvDbEntity& attrib, const ZvDbEntity* definition, bool recompute) = nullptr;
    bool (*linked)(const ZvDbEntity& attrib) = nullptr;
};

// Whether every hook is filled.
inline bool dbAttribHooksReady(const DbAttribHooks& h)
{
    return h.make && h.tag && h.value && h.setTag && h.setValue && h.mode && h.copyFrom && h.setDefinition &&
           h.linked;
}
