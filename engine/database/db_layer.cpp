// ZvDbLayer: construction, the checked setters, the change report, clearing a layer's entities
// and copying a layer from another drawing.
#include "engine/database/db_layer.h"

#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_entity.h"
#include "engine/database/db_entity_consts.h"

#include <cstdint>

bool dbLayerColorAllowed(uint32_t value)
{
    // The special part is compared under its mask, so a by-layer value is refused whatever its
    // remaining bits hold.
    return !dbColorIsSpecial(value) || (value & kDbColorSpecialMask) != CAD_COLOR_BYLAYER;
}

// An unusable colour or weight falls back to the default instead of failing. The fill colour
// copies the checked colour, which relies on color being declared before fillColor.
ZvDbLayer::ZvDbLayer(ZvDbDrawing& drw, uint32_t colorValue, ZvDbLinetype* lt, int32_t weight)
    : ZvDbTableRecord(drw, kDbKindLayer),
      color(dbLayerColorAllowed(colorValue) ? colorValue : kLayerDefaultColor), fillColor(color), linetype(lt),
      lineweight(weight >= INT16_MIN && weight <= INT16_MAX ? weight : kLayerDefaultLineweight)
{
}

void ZvDbLayer::OnNameSet()
{
    if (Name() == u"0")
        flags |= kRecFlagStandard;
    FireChanged(kRecPropName);
}

bool ZvDbLayer::SetColor(uint32_t value)
{
    if (!dbLayerColorAllowed(value))
        return false;
    color = value;
    return true;
}

bool ZvDbLayer::SetFillColor(uint32_t value)
{
    if (!dbLayerColorAllowed(value))
        return false;
    fillColor = value;
    return true;
}

bool ZvDbLayer::SetLinetype(ZvDbLinetype* lt)
{
    // A linetype of another drawing would tie this layer to a record that the other drawing owns.
    if (!lt || &lt->Drawing() != &Drawing())
        return false;
    linetype = lt;
    return true;
}

bool ZvDbLayer::SetLineweight(int32_t value)
{
    if (value < INT16_MIN || value > INT16_MAX)
        return false;
    lineweight = value;
    return true;
}

void ZvDbLayer::SetVisible(bool on)
{
    // The bit stores "off", hence the inversion.
    SetBit(kLayerBitOff, !on);
    FireChanged(kLayerPropVisible);
}

void ZvDbLayer::FireChanged(int32_t propId)
{
    Drawing().OnLayersChanged(propId);
}

void ZvDbLayer::ClearEntities(ZvDbBlock* block)
{
    // Marks first and deletes afterwards, so the walk never steps from a destroyed entity. The
    // else branch matters as much: a mark left from earlier work on another layer's entity would
    // make DeleteMarked take that entity too.
    const auto clearIn = [this](ZvDbBlock& b) {
        for (ZvDbEntity* e = b.FirstEntity(); e; e = e->NextEntity()) {
            if (e->Layer() == this)
                e->flags |= kEntFlagMarked;
            else
                e->flags &= ~kEntFlagMarked;
        }
        b.DeleteMarked();
    };
    if (block) {
        // A block of another drawing is left alone, and the return keeps it from falling through
        // to clearing every block.
        if (&block->Drawing() == &Drawing())
            clearIn(*block);
        return;
    }
    for (ZvDbBlock* b = Drawing().Blocks().FirstBlock(); b; b = b->NextBlock())
        clearIn(*b);
}

void ZvDbLayer::CopyFrom(const ZvDbLayer& source)
{
    ZvDbTableRecord::CopyFrom(source);
    color = source.color;
    fillColor = source.fillColor;
    lineweight = source.lineweight;
    reserved1 = source.reserved1;
    reserved2 = source.reserved2;
    // Within one drawing the linetype pointer can be shared. A source without a linetype leaves
    // this layer's own in place.
    if (!source.linetype || &source.Drawing() == &Drawing()) {
        if (source.linetype)
            linetype = source.linetype;
        return;
    }
    // When no match can be found or copied, the current linetype stays.
    if (ZvDbLinetype* match = Drawing().Linetypes().FindOrCopy(*source.linetype))
        linetype = match;
}
