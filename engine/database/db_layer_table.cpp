// ZvDbLayerTable: adding, renaming, deleting and purging layers, the solo layer and the layers
// notification of the table.
#include "engine/database/db_layer_table.h"

#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_entity.h"
#include "engine/database/db_names.h"
#include "engine/database/db_record_walk.h"

#include <algorithm>
#include <memory>
#include <utility>

// Keeps a drawing's layers as records of the base symbol table, and adds a solo layer and a list
// of named states. A new layer is checked, appended, given its identifier and only then named,
// through the same renaming that callers use. Renaming, deleting and purging end by rebuilding the
// sorted index and telling the drawing that its layers changed. The solo pointer refers to a
// record that the table holds, so it has to be cleared or moved along with the records.
void ZvLayStates::SetName(std::u16string_view text)
{
    name = text.substr(0, kLayStateNameMax);
}

ZvDbLayerTable::ZvDbLayerTable(ZvDbDrawing& owner) : ZvDbSymbolTable(owner, kDbKindLayer, {u"Layer", kLayerNameNumberLast})
{
}

ZvDbLayerTable::~ZvDbLayerTable()
{
    // The records go while this class's part still exists: a virtual call made from the base
    // destructor would no longer reach the overrides here.
    states.Clear();
    ClearRecords();
}

void ZvDbLayerTable::TakeLayersFrom(ZvDbLayerTable& other)
{
    states.Clear();
    TakeRecordsFrom(other);
    for (std::unique_ptr<CYqObject>& state : other.states.DetachAll())
        static_cast<void>(states.Append(std::move(state)));
    // The pointer moves with the records it points into, and the other table keeps none to a layer
    // it has given away.
    soloLayer = std::exchange(other.soloLayer, nullptr);
    priorityOrderAsked = std::exchange(other.priorityOrderAsked, false);
}

void ZvDbLayerTable::SortByPriority()
{
    ZvDbSymbolTable::SortByPriority();
    priorityOrderAsked = false;
}

std::vector<const ZvDbLayer*> ZvDbLayerTable::FileOrder() const
{
    std::vector<const ZvDbLayer*> order;
    for (const ZvDbTableRecord* r = FirstRecord(); r; r = r->NextRecord())
        order.push_back(static_cast<const ZvDbLayer*>(r));
    // The sort works on a list of pointers and leaves the table as it is; being stable, it keeps
    // layers that compare equal in table order.
    if (priorityOrderAsked)
        std::stable_sort(order.begin(), order.end(),
                         [](const ZvDbLayer* a, const ZvDbLayer* b) { return dbCompareRecordPriority(a, b) < 0; });
    return order;
}

ZvDbLayer* ZvDbLayerTable::AddLayer(std::u16string_view text, uint32_t colorValue, ZvDbLinetype* lt, int32_t weight)
{
    std::u16string layerName(dbCutName(text));
    // An empty name is generated, a given one must be free. Both are settled before the append, so
    // a refusal leaves the table unchanged.
    if (layerName.empty() ? !MakeGeneratedName(layerName) : FindByName(layerName) != nullptr)
        return nullptr;
    // A linetype of another drawing is replaced too, so that no layer refers to a record outside
    // its own drawing.
    if (!lt || &lt->Drawing() != &Drawing())
        lt = Drawing().Linetypes().FindContinuous();
    ZvDbLayer* layer = Append(std::make_unique<ZvDbLayer>(Drawing(), colorValue, lt, weight));
    if (!layer)
        return nullptr;
    if (!CurrentRecord())
        SetCurrent(layer);
    layer->id = Drawing().NextId();
    layer->FireChanged(kLayerPropVisible);
    RenameLayer(layer, layerName.c_str());
    return layer;
}

ZvDbLayer* ZvDbLayerTable::AddLayerZero()
{
    return AddLayer(u"0", kLayerDefaultColor, Drawing().Linetypes().FindContinuous(), kLayerDefaultLineweight);
}

ZvDbLayer* ZvDbLayerTable::ReadRecord()
{
    return static_cast<ZvDbLayer*>(AppendUnnamed(std::make_unique<ZvDbLayer>(Drawing())));
}

bool ZvDbLayerTable::RenameLayer(ZvDbLayer* layer, const char16_t* text)
{
    if (!text || !layer || !Contains(layer) || layer->IsReserved())
        return false;
    const std::u16string_view wanted = dbCutName(text);
    if (!wanted.empty()) {
        const ZvDbTableRecord* holder = FindByName(wanted);
        // The layer itself may hold the name: giving it the name it already has succeeds.
        if (holder && holder != layer)
            return false;
        layer->SetName(wanted);
    }
    BuildSortedIndex();
    FireLayersChanged();
    return true;
}

bool ZvDbLayerTable::DeleteLayer(ZvDbLayer* layer)
{
    if (!DestroyUnused(layer))
        return false;
    BuildSortedIndex();
    FireLayersChanged();
    return true;
}

int32_t ZvDbLayerTable::PurgeDeleted()
{
    const int32_t count = ZvDbSymbolTable::PurgeDeleted();
    BuildSortedIndex();
    FireLayersChanged();
    return count;
}

void ZvDbLayerTable::OnDestroying(ZvDbTableRecord& record)
{
    if (&record == soloLayer)
        soloLayer = nullptr;
}

bool ZvDbLayerTable::InUse(const ZvDbTableRecord& record) const
{
    // Members of shapes and attributes of references name records as well.
    return dbAnyEntityNamesRecord(Drawing(), record);
}

void ZvDbLayerTable::SetSoloLayer(ZvDbLayer* layer)
{
    if (layer && !Contains(layer))
        return;
    if (soloLayer) {
        // Visibility is put back before another layer goes solo, or the pass below would remember
        // the solo state as the original. With A on, B off and C on, solo B gives off, on, off;
        // solo C then restores on, off, on first and remembers that.
        for (ZvDbLayer* l = FirstLayer(); l; l = static_cast<ZvDbLayer*>(l->NextRecord()))
            l->SetVisible(l->rememberedVisible);
        if (layer == soloLayer) {
            soloLayer = nullptr;
            return;
        }
    }
    soloLayer = layer;
    if (!layer)
        return;
    for (ZvDbLayer* l = FirstLayer(); l; l = static_cast<ZvDbLayer*>(l->NextRecord())) {
        l->rememberedVisible = l->IsVisible();
        l->SetVisible(l == layer);
    }
}

void ZvDbLayerTable::FireLayersChanged()
{
    Drawing().OnLayersChanged(0);
}

ZvLayStates* ZvDbLayerTable::NewLayerState()
{
    return states.Append(std::make_unique<ZvLayStates>());
}
