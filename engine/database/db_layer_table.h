// ZvDbLayerTable: the drawing's layers in insertion order with the current layer, the solo layer
// and the named layer states (ZvLayStates), and the layers notification.
#pragma once

#include "engine/base/yqlist.h"
#include "engine/base/yqobject.h"
#include "engine/database/db_layer.h"
#include "engine/database/db_table.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CYqStream;

inline constexpr int32_t kLayerNameNumberLast = 299;
inline constexpr size_t kLayStateNameMax = 255;
inline constexpr size_t kLayStateEntryReserved = 8;

// What a layer state remembers of one layer.
struct ZvLayStateEntry {
    uint64_t layerId = 0;
    bool on = true;
    bool locked = false;
    bool printed = true;
    uint32_t color = kLayerDefaultColor;
    int32_t lineweight = kLayerDefaultLineweight;
};

// A named snapshot of the layers; its identifier is the object's.
class ZvLayStates : public CYqObject {
public:
    ZvLayStates* NextState() const { return static_cast<ZvLayStates*>(Next()); }
    // At most 255 characters are kept.
    void SetName(std::u16string_view text);
    const std::u16string& Name() const { return name; }

    std::vector<ZvLayStateEntry> entries;

private:
    std::u16string name;
};

class ZvDbLayerTable : public ZvDbSymbolTable {
public:
    explicit ZvDbLayerTable(ZvDbDrawing& owner);
    ~ZvDbLayerTable() override;

    ZvDbLayer* FirstLayer() const { return static_cast<ZvDbLayer*>(FirstRecord()); }
    ZvDbLayer* CurrentLayer() const { return static_cast<ZvDbLayer*>(CurrentRecord()); }

    // A taken name, or an empty one when "Layer1" to "Layer299" are all taken, gives null. A null
    // linetype means "Continuous". The first layer becomes current.
    ZvDbLayer* AddLayer(std::u16string_view text, uint32_t colorValue = kLayerDefaultColor,
                        ZvDbLinetype* lt = nullptr, int32_t weight = kLayerDefaultLineweight);
    ZvDbLayer* AddLayerZero();
    // An empty layer without name or identifier, appended for the file reader to load.
    ZvDbLayer* ReadRecord();
    // False for a null name, a reserved layer or a taken name; an empty name keeps the name.
    bool RenameLayer(ZvDbLayer* layer, const char16_t* text);
    // Refused (false) for a layer of another table and for a layer that entities still use, so
    // that none is left pointing at a freed layer. A current layer hands over to the first one.
    bool DeleteLayer(ZvDbLayer* layer);
    // Destroys the layers marked deleted that no entity uses; returns how many went.
    int32_t PurgeDeleted();

    // Given a layer: switches every other one off and it on; given the solo layer again, or
    // none, puts every layer's visibility back.
    void SetSoloLayer(ZvDbLayer* layer);
    ZvDbLayer* SoloLayer() const { return soloLayer; }

    // The layers, the named layer states and the solo layer of the same table of another drawing
    // take the place of this table's.
    void TakeLayersFrom(ZvDbLayerTable& other);

    // Reports a change of the table as a whole.
    void FireLayersChanged();

    // A host that gives a layer another priority through its property asks for the layers in
    // the order of the priorities. The drawing file keeps a layer's place and not its priority:
    // until the table is put in that order, the file holds the layers in it.
    void NotePriorityGiven() { priorityOrderAsked = true; }
    void ForgetPriorityOrder() { priorityOrderAsked = false; }
    void SortByPriority() override;
    // The layers in the order the file keeps: as SortByPriority would put them while a host's
    // priorities wait for that, else in table order.
    std::vector<const ZvDbLayer*> FileOrder() const;

    CYqList& LayerStates() { return states; }
    ZvLayStates* FirstState() const { return static_cast<ZvLayStates*>(states.First()); }
    ZvLayStates* NewLayerState();
    void SaveLayerStates(CYqStream& stream) const;
    // Appends the states read; false when the stream failed or a count is negative.
    bool LoadLayerStates(CYqStream& stream);
    // Drops states whose identifier repeats or is 0, and entries of layers the drawing lacks.
    void CleanLayerStates();

protected:
    void OnDestroying(ZvDbTableRecord& record) override;
    bool InUse(const ZvDbTableRecord& record) const override;

private:
    CYqList states;
    ZvDbLayer* soloLayer = nullptr;
    bool priorityOrderAsked = false;
};
