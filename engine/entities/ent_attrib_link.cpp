// ZvDbAttrib with definitions and block references: copies, free tags, the definition link with
// its override flags, the hooks a block reference uses, and the class's registration.
#include "engine/entities/ent_attrib.h"
#include "engine/database/db_factory_add.h"

#include "engine/database/db_block.h"
#include "engine/database/db_blockref.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_factory.h"
#include "engine/database/db_names.h"
#include "engine/database/db_state.h"
#include "engine/database/db_tables.h"
#include "engine/database/db_textstyle.h"
#include "engine/entities/ent_register.h"

#include <string>
#include <vector>

namespace {

// "TAG" followed by n in decimal.
std::u16string AttribNumberedTag(int32_t n)
{
    std::u16string digits;
    // The digits come lowest first and each goes in front: 42 gives "2", then "42", hence "TAG42".
    // Zero would give no digits at all, but AutoTag counts from 1.
    for (int32_t rest = n; rest > 0; rest /= 10)
        digits.insert(digits.begin(), static_cast<char16_t>(u'0' + rest % 10));
    return u"TAG" + digits;
}

} // namespace

void ZvDbAttrib::CopyFrom(ZvDbAttrib& target, const ZvDbAttrib& source, ZvDbBlockRef* reference)
{
    // The fields are copied one by one, but the override flags are not among them; they are set by
    // SetDefinition with recompute.
    target.CopyCommon(source, true);
    target.mode = source.mode;
    target.style = source.style;
    target.position = source.position;
    target.startPoint = source.startPoint;
    target.secondPoint = source.secondPoint;
    target.height = source.height;
    target.angle = source.angle;
    target.widthScale = source.widthScale;
    target.oblique = source.oblique;
    target.align = source.align;
    target.textFlags = source.textFlags;
    target.StorePrompt(source.prompt);
    target.owner = reference;
    // A copy for a reference keeps the source's tag and links to the source itself, not to
    // whatever the source is linked to.
    if (reference) {
        target.StoreTag(source.tag);
        target.definition = &source;
    } else {
        target.definition = nullptr;
        // Within one block a definition needs a tag of its own, so the copy takes a free one; in
        // another block, or with no block, it keeps the source's.
        if (target.Block() && target.Block() == source.Block())
            target.AutoTag();
        else
            target.StoreTag(source.tag);
    }
    // The value lays the copy out, now that it has its tag.
    target.StoreValue(source.value);
    target.laidOutLength = source.laidOutLength;
}

void ZvDbAttrib::AutoTag()
{
    // Without a block there is nothing to compare with, and the tag stays as it is.
    const ZvDbBlock* home = Block();
    if (!home)
        return;
    // These views point into the tags of other attributes. This one is left out, so storing its
    // new tag does not disturb them, and its own old tag does not block a number.
    std::vector<std::u16string_view> taken;
    for (const ZvDbEntity* e = home->FirstEntity(); e && taken.size() < static_cast<size_t>(kAttAutoTagMax);
         e = e->NextEntity())
        if (const ZvDbAttrib* a = entAsAttrib(e); a && a != this)
            taken.push_back(a->tag);
    // The lowest free number wins, so gaps are filled: with TAG1 and TAG3 taken the result is
    // TAG2. If none is free, the tag stays unchanged.
    for (int32_t n = 1; n <= kAttAutoTagMax; ++n) {
        const std::u16string candidate = AttribNumberedTag(n);
        bool used = false;
        for (const std::u16string_view t : taken)
            used = used || dbNameEqual(t, candidate);
        if (!used) {
            StoreTag(candidate);
            return;
        }
    }
}

void ZvDbAttrib::ComputeOverrides()
{
    // Starting from zero drops flags from an earlier link; without a definition none is set.
    overrides = 0;
    const ZvDbAttrib* def = definition;
    if (!def)
        return;
    const auto mark = [this](bool differs, uint32_t bit) {
        if (differs)
            overrides |= bit;
    };
    // Comparison is exact, without tolerance, and uses the stored values, not the effective ones:
    // an own height of 0 against 2.5 counts as an override even if the style gives 2.5. Mode,
    // prompt, value and mirror flags have no bit and so never follow the definition.
    mark(position.x != def->position.x || position.y != def->position.y, kAttOverPos);
    mark(align != def->align, kAttOverAlign);
    mark(style != def->style, kAttOverStyle);
    mark(height != def->height, kAttOverHeight);
    mark(angle != def->angle, kAttOverAngle);
    mark(widthScale != def->widthScale, kAttOverWidth);
    mark(oblique != def->oblique, kAttOverOblique);
    mark(Layer() != def->Layer(), kAttOverLayer);
    mark(Color() != def->Color(), kAttOverColor);
    // Only the low 16 bits count, so -1 and 65535 are the same lineweight here.
    mark(static_cast<int16_t>(Lineweight()) != static_cast<int16_t>(def->Lineweight()), kAttOverLineweight);
}

void ZvDbAttrib::SetDefinition(const ZvDbAttrib* def, bool recompute)
{
    // A null definition just cuts the link: values, flags and layout stay as they are.
    definition = def;
    if (!def)
        return;
    // The two modes run in opposite directions. With recompute the values stay and the flags are
    // derived from them; without it the flags decide and the values are taken. With overrides 0x8,
    // for example, the attribute keeps its height and takes the rest.
    if (recompute) {
        ComputeOverrides();
    } else {
        const auto follows = [this](uint32_t bit) { return (overrides & bit) == 0; };
        if (follows(kAttOverPos))
            StorePos(def->position);
        // Taken before the second point below, because IsFitAligned there has to judge the
        // alignment now in force.
        if (follows(kAttOverAlign))
            align = def->align;
        if (follows(kAttOverStyle))
            style = def->style;
        if (follows(kAttOverHeight))
            height = def->height;
        if (follows(kAttOverAngle))
            angle = def->angle;
        if (follows(kAttOverWidth))
            widthScale = def->widthScale;
        if (follows(kAttOverOblique))
            oblique = def->oblique;
        if (follows(kAttOverLayer))
            StoreLayer(def->Layer());
        // Stored silently: an attribute of a reference may leave its list, and no undo record
        // may keep it.
        if (follows(kAttOverColor))
            StoreColor(def->Color());
        // A definition's lineweight outside the accepted range is not taken, and the attribute
        // keeps its own although its flag is clear.
        if (follows(kAttOverLineweight) && def->Lineweight() >= -3 && def->Lineweight() <= kEntLineweightMax)
            StoreLineweight(def->Lineweight());
        // The second point of an aligned or fitted definition goes with its position.
        if (follows(kAttOverPos) && IsFitAligned())
            secondPoint = def->secondPoint;
    }
    // Layout runs in both modes, and for an aligned or fitted text it derives the angle and the
    // height or width factor anew from the two points, replacing those just taken. Extents and the
    // closed flag are the business of Update, not of Layout.
    Layout();
}

// The hooks of the block reference and the class's registration.

namespace {

std::unique_ptr<ZvDbEntity> MakeAttribFor(ZvDbBlockRef& owner)
{
    // The owner passed here makes it an attribute rather than a definition; the caller receives
    // ownership of the object.
    return std::make_unique<ZvDbAttrib>(owner.Block(), &owner);
}

std::u16string_view AttribTagOf(const ZvDbEntity& e)
{
    // The view points into the attribute's own string, so it must not be kept past a change of the
    // tag or the end of the entity. Any other entity gives an empty view.
    const ZvDbAttrib* a = entAsAttrib(&e);
    return a ? std::u16string_view(a->Tag()) : std::u16string_view();
}

std::u16string_view AttribValueOf(const ZvDbEntity& e)
{
    const ZvDbAttrib* a = entAsAttrib(&e);
    return a ? std::u16string_view(a->Value()) : std::u16string_view();
}

void AttribSetTagOf(ZvDbEntity& e, std::u16string_view text)
{
    if (ZvDbAttrib* a = entAsAttrib(&e))
        a->StoreTag(text);
}

void AttribSetValueOf(ZvDbEntity& e, std::u16string_view text)
{
    if (ZvDbAttrib* a = entAsAttrib(&e))
        a->StoreValue(text);
}

int32_t AttribModeOf(const ZvDbEntity& e)
{
    const ZvDbAttrib* a = entAsAttrib(&e);
    // An entity that is no attribute looks the same as one with no mode bits set.
    return a ? a->Mode() : 0;
}

void AttribCopyOf(ZvDbEntity& target, const ZvDbEntity& source, ZvDbBlockRef* owner)
{
    ZvDbAttrib* to = entAsAttrib(&target);
    const ZvDbAttrib* from = entAsAttrib(&source);
    // Both must be attributes; otherwise the target is left untouched and nothing is reported.
    if (to && from)
        ZvDbAttrib::CopyFrom(*to, *from, owner);
}

void AttribLinkOf(ZvDbEntity& e, const ZvDbEntity* definition, bool recompute)
{
    // A null definition, or one that is no attribute, arrives as null and so cuts the link.
    if (ZvDbAttrib* a = entAsAttrib(&e))
        a->SetDefinition(entAsAttrib(definition), recompute);
}

bool AttribLinkedOf(const ZvDbEntity& e)
{
    const ZvDbAttrib* a = entAsAttrib(&e);
    // Only tests the pointer and does not follow it, since the definition may be gone outside a
    // synchronisation.
    return a && a->Definition();
}

std::unique_ptr<ZvDbEntity> MakeAttrib(ZvDbBlock& block)
{
    return std::make_unique<ZvDbAttrib>(&block, nullptr);
}

// A definition in a block always has a style: the current one, else the first of the table.
void InitAttrib(ZvDbEntity& entity, bool)
{
    ZvDbAttrib* a = entAsAttrib(&entity);
    ZvDbDrawing* drw = entity.GetDrawing();
    // A style already set is kept, so this only fills the gap in a new definition. Without a style
    // Update returns at once, leaving no layout or extents.
    if (!a || !drw || a->Style())
        return;
    ZvDbTableRecord* current = drw->TextStyles().CurrentRecord();
    if (!current)
        current = drw->TextStyles().FirstRecord();
    a->StoreStyle(static_cast<ZvDbTextStyle*>(current));
}

bool AttribAngleOf(const ZvDbEntity& entity, double& out)
{
    const ZvDbAttrib* a = entAsAttrib(&entity);
    if (!a)
        return false;
    // Written only for an attribute; on false the caller's value is untouched.
    out = a->Angle();
    return true;
}

// A definition with its tag, prompt and value.
ZvDbEntity* AttribSample(ZvDbBlock& block, std::u16string_view)
{
    return dbFactoryAdd<ZvDbAttrib>(
        block, kEntTypeAttrib,
        [](ZvDbAttrib& def) {
            def.StoreTag(u"NUM");
            def.StorePrompt(u"Number?");
            def.StoreValue(u"42");
            def.StorePos({3, 4});
            def.StoreHeight(2.5);
        },
        {.update = true});
}

} // namespace

void entRegisterAttrib()
{
    dbSetEntityClass(kEntTypeAttrib,
                     {.make = MakeAttrib, .init = InitAttrib, .angle = AttribAngleOf, .makeSample = AttribSample});
    // The whole structure is assigned, so hooks set earlier are replaced and a member not named
    // here falls back to its default.
    dbState().attribHooks = {.make = MakeAttribFor,
                             .tag = AttribTagOf,
                             .value = AttribValueOf,
                             .setTag = AttribSetTagOf,
                             .setValue = AttribSetValueOf,
                             .mode = AttribModeOf,
                             .copyFrom = AttribCopyOf,
                             .setDefinition = AttribLinkOf,
                             .linked = AttribLinkedOf};
}
