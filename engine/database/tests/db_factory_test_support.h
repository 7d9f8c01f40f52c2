// Small entity classes of the factory tests (a segment, a closed round, a block reference, an
// image reference, a styled text and a figure that explodes into given items), the scope that
// registers them, and a drawing with the records they use.
#pragma once

#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_entity.h"
#include "engine/database/db_event.h"
#include "engine/database/db_factory.h"
#include "engine/database/db_kinds.h"
#include "engine/database/db_record_walk.h"
#include "engine/database/db_state.h"
#include "engine/geometry/ge_itempline.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

// Any class of the factory tests: a type code and, for the pieces of an explode, what it was
// made as.
class FactEnt : public ZvDbEntity {
public:
    FactEnt(ZvDbBlock* home, uint16_t typeCode) : ZvDbEntity(typeCode, home) {}
    std::u16string_view GetTypeName() const override { return u"FactoryTest"; }
    ZvDbEntity* Clone(ZvDbBlock& target) const override
    {
        return target.AddEntity(std::make_unique<FactEnt>(&target, kind));
    }
    void Move(const CGePoint& v) override { at = at + v; }
    void Update() override
    {
        ++updates;
        lastUpdate = ++UpdateClock();
    }
    static int32_t& UpdateClock()
    {
        static int32_t clock = 0;
        return clock;
    }
    void VisitClassRecords(DbRecordVisitor& visitor) override
    {
        visitor.Slot(uses);
        visitor.Slot(usesToo);
    }
    void Regen(CYqList& items, const CGeXform*, const CRegenContext&) const override
    {
        regenSwitches = {dbState().explodeToArcs, dbState().explodeToCircles};
        for (const CItemPline* item : display) {
            auto copy = std::make_unique<CItemPline>();
            copy->InitCopy(*item, item->tag);
            EXPECT_NE(items.Append(std::move(copy)), nullptr);
        }
    }

    CGePoint at;
    int32_t updates = 0;
    int32_t lastUpdate = 0;
    // A block reference's block, an image reference's image, a text's style.
    ZvDbTableRecord* uses = nullptr;
    ZvDbTableRecord* usesToo = nullptr;
    bool styled = false;
    bool eventsOnInInit = true;
    // What Regen gives; owned by the test.
    std::vector<const CItemPline*> display;
    mutable std::pair<bool, bool> regenSwitches{false, false};
    // What an explode piece was made from.
    std::vector<double> params;
};

// A closed (fillable) class.
class FactRound : public FactEnt {
public:
    explicit FactRound(ZvDbBlock* home) : FactEnt(home, kEntTypeCircle) { flags |= kEntFlagClosed; }
};

inline FactEnt* AsFact(ZvDbEntity* e)
{
    return dynamic_cast<FactEnt*>(e);
}

template <uint16_t Code> std::unique_ptr<ZvDbEntity> MakeFact(ZvDbBlock& b)
{
    return std::make_unique<FactEnt>(&b, Code);
}

// Registers the factory test classes under the codes of line (101), circle (103), block
// reference (105), text (110), image reference (115) and attribute (120), and the explode
// pieces, for the lifetime of the scope.
class FactClassScope {
public:
    FactClassScope()
    {
        Set(kEntTypeCircle, {.make = [](ZvDbBlock& b) -> std::unique_ptr<ZvDbEntity> {
                                 return std::make_unique<FactRound>(&b);
                             }});
        Set(kEntTypeBlockRef,
            {.make = MakeFact<kEntTypeBlockRef>, .caps = kDbClassShowsBlock | kDbClassUpdatedLate});
        Set(kEntTypeImageRef, {.make = MakeFact<kEntTypeImageRef>, .caps = kDbClassUpdatedLate});
        Set(kEntTypeAttrib, {.make = MakeFact<kEntTypeAttrib>});
        Set(kEntTypeText, {.make = MakeFact<kEntTypeText>,
                           .init =
                               [](ZvDbEntity& e, bool applyStyle) {
                                   auto& f = static_cast<FactEnt&>(e);
                                   f.eventsOnInInit = dbEventState().enabled;
                                   if (applyStyle) {
                                       f.styled = true;
                                       f.uses = e.GetDrawing()->TextStyles().CurrentRecord();
                                   }
                               },
                           .initMute = DbNewMute::EventsAndUndo});
        // The line's record offers every piece.
        Set(kEntTypeLine, {.make = MakeFact<kEntTypeLine>, .pieces = {.polyline =
                 [](ZvDbBlock& b, const CGePolyline& points, bool closed) -> ZvDbEntity* {
                     auto* p = AsFact(b.AddEntity(std::make_unique<FactEnt>(&b, kEntTypePolyline)));
                     for (const CGeVertex* v = points.FirstVertex(); v; v = v->NextVertex()) {
                         p->params.push_back(v->point.x);
                         p->params.push_back(v->point.y);
                     }
                     if (closed)
                         p->flags |= kEntFlagClosed;
                     return p;
                 },
             .line =
                 [](ZvDbBlock& b, const CGePoint& s, const CGePoint& e) -> ZvDbEntity* {
                     auto* p = AsFact(b.AddEntity(std::make_unique<FactEnt>(&b, kEntTypeLine)));
                     p->params = {s.x, s.y, e.x, e.y};
                     return p;
                 },
             .arc =
                 [](ZvDbBlock& b, const CGePoint& c, double r, double start, double sweep) -> ZvDbEntity* {
                     auto* p = AsFact(b.AddEntity(std::make_unique<FactEnt>(&b, kEntTypeArc)));
                     p->params = {c.x, c.y, r, start, sweep};
                     return p;
                 },
             .circle = [](ZvDbBlock& b, const CGePoint& c, double r) -> ZvDbEntity* {
                 auto* p = AsFact(b.AddEntity(std::make_unique<FactRound>(&b)));
                 p->params = {c.x, c.y, r};
                 return p;
             }}});
    }
    ~FactClassScope()
    {
        for (const auto& [code, cls] : previous)
            dbSetEntityClass(code, cls);
    }
    FactClassScope(const FactClassScope&) = delete;
    FactClassScope& operator=(const FactClassScope&) = delete;

    void Set(uint16_t code, const DbEntityClass& cls) { previous.emplace(code, dbSetEntityClass(code, cls)); }

private:
    std::map<uint16_t, DbEntityClass> previous;
};

// A drawing with model space, an ordinary block, layers, linetypes, fillings and a text style.
struct FactDrawing {
    FactDrawing()
    {
        model = drw.Blocks().AddModelSpace();
        bolt = drw.Blocks().AddBlock(u"Bolt");
        layer0 = drw.Layers().AddLayer(u"0");
        cut = drw.Layers().AddLayer(u"Cut");
        continuous = drw.Linetypes().AddLinetype(u"Continuous");
        dashed = drw.Linetypes().AddLinetype(u"Dashed");
        none = drw.Fillings().Add(u"none", kFillTypeNone);
        solid = drw.Fillings().Add(u"solid", kFillTypeSolid);
        standard = drw.TextStyles().AddTextStyle(u"Standard");
    }

    FactEnt* New(uint16_t code, ZvDbBlock* block = nullptr, bool applyStyle = false)
    {
        return AsFact((block ? block : model)->NewEntity(code, applyStyle));
    }

    FactClassScope classes;
    ZvDbDrawing drw;
    ZvDbBlock* model = nullptr;
    ZvDbBlock* bolt = nullptr;
    ZvDbLayer* layer0 = nullptr;
    ZvDbLayer* cut = nullptr;
    ZvDbLinetype* continuous = nullptr;
    ZvDbLinetype* dashed = nullptr;
    ZvDbFilling* none = nullptr;
    ZvDbFilling* solid = nullptr;
    ZvDbTextStyle* standard = nullptr;
};
