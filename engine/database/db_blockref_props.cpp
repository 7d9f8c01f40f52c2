// ZvDbBlockRef's property table: the grid rows, the typed get and put of 5531 to 5544, the texts
// and the undo restorer, one descriptor per property; then the rows of the reference's own
// attributes, whose number follows the shown block.
#include "engine/database/db_blockref.h"

#include "engine/base/yqlang.h"
#include "engine/database/db_block.h"
#include "engine/database/db_block_table.h"
#include "engine/database/db_consts.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_factory.h"
#include "engine/database/db_format.h"
#include "engine/database/db_kinds.h"
#include "engine/database/db_prop_table.h"
#include "engine/database/db_state.h"
#include "engine/database/db_undo_records.h"
#include "engine/runtime/api_state.h"

#include <array>
#include <string>
#include <variant>

namespace {

// Language keys of the insertion units 0 to 20.
constexpr std::array<std::u16string_view, 21> kInsUnitKeys{{
    u"IU_UNDEF", u"IU_INCH", u"IU_FEET", u"IU_MILE", u"IU_MILLI", u"IU_CENTI", u"IU_METER",
    u"IU_KILOM", u"IU_MICROINCH", u"IU_MILS", u"IU_YARDS", u"IU_ANGST", u"IU_NANOM", u"IU_MICRON",
    u"IU_DECIM", u"IU_DEKAM", u"IU_HECTOM", u"IU_GIGAM", u"IU_ASTRO", u"IU_LIGHT", u"IU_PARS",
}};

bool BlkRefUniformBlock(const ZvDbBlockRef& r)
{
    return r.RefBlock() && (r.RefBlock()->flags & kBlockFlagUniform) != 0;
}

// The caption rows are not marked read-only, as hosts have always seen them.
void BlkRefCaptionRow(const ZvDbBlockRef&, ZvPropDesc& d)
{
    d.readOnly = false;
}

// A real or an integer is taken by a typed put only in its own value kind.
template <bool (ZvDbBlockRef::*set)(double)>
bool BlkRefPutReal(ZvDbBlockRef& r, const DbPropValue& v)
{
    return (r.*set)(dbReal(v));
}
template <bool (ZvDbBlockRef::*set)(int32_t)>
bool BlkRefPutInt(ZvDbBlockRef& r, const DbPropValue& v)
{
    return (r.*set)(dbInt(v));
}

// A read-only row whose typed text changes nothing.
constexpr DbProp<ZvDbBlockRef> BlkRefInfoRow(int32_t id, std::u16string_view key, std::u16string (*text)(const ZvDbBlockRef&))
{
    return {.id = id, .key = key, .flags = kPropFlagReadOnly, .text = text,
            .putText = [](ZvDbBlockRef&, std::u16string_view) { return true; }};
}

constexpr std::array<DbProp<ZvDbBlockRef>, 19> kBlkRefProps{{
    {.key = u"PROP_BLKREF", .edit = kPropEditCaption, .row = BlkRefCaptionRow},
    // The list offers the ordinary blocks the reference's own block does not hold, in table
    // order; the text is the serial number, -1 for none.
    {.id = kBlkRefPropBlock, .key = u"PROP_BLOCK_NAME", .edit = kPropEditList,
     .get = [](const ZvDbBlockRef& r) -> DbPropValue { return static_cast<ZvDbTableRecord*>(r.RefBlock()); },
     .put = [](ZvDbBlockRef& r, const DbPropValue& v) {
         return r.SetBlock(static_cast<ZvDbBlock*>(std::get<ZvDbTableRecord*>(v)));
     },
     .recordKind = kDbKindBlock,
     .row = [](const ZvDbBlockRef& r, ZvPropDesc& d) {
         d.items.clear();
         if (!r.Block())
             return;
         for (const ZvDbBlock* b = r.Block()->Drawing().Blocks().FirstBlock();
              b && d.ItemCount() < kBlkRefRowBlocksMax; b = b->NextBlock())
             if (b->IsOrdinary() && b != r.Block())
                 d.AddItem(b->Serial());
     },
     .text = [](const ZvDbBlockRef& r) {
         return dbPropToText(r, r.RefBlock() ? r.RefBlock()->Serial() : -1, DbPropForm::Own);
     },
     .putText = [](ZvDbBlockRef& r, std::u16string_view text) {
         int32_t serial = 0;
         if (dbParseInteger(text, serial))
             r.SetBlockBySerial(serial);
         return true;
     }},
    {.id = kBlkRefPropX, .key = u"PROP_POSX", .get = [](const ZvDbBlockRef& r) -> DbPropValue { return r.Position().x; },
     .put = BlkRefPutReal<&ZvDbBlockRef::SetX>, .kind = DbPropKind::Strict},
    {.id = kBlkRefPropY, .key = u"PROP_POSY", .get = [](const ZvDbBlockRef& r) -> DbPropValue { return r.Position().y; },
     .put = BlkRefPutReal<&ZvDbBlockRef::SetY>, .kind = DbPropKind::Strict},
    // One scale for both directions: it has no row and sets the two scales.
    {.id = kBlkRefPropScale, .get = [](const ZvDbBlockRef& r) -> DbPropValue { return r.ScaleX(); },
     .put = BlkRefPutReal<&ZvDbBlockRef::SetScale>, .kind = DbPropKind::Strict, .undo = DbPropUndo::Others},
    // A block scaled uniformly takes a typed x scale for both and shows y read-only.
    {.id = kBlkRefPropScaleX, .key = u"PROP_BLKREF_SCX", .get = [](const ZvDbBlockRef& r) -> DbPropValue { return r.ScaleX(); },
     .put = BlkRefPutReal<&ZvDbBlockRef::SetScaleX>,
     .putText = [](ZvDbBlockRef& r, std::u16string_view text) {
         double s = 0.0;
         if (dbParseNumber(text, s))
             BlkRefUniformBlock(r) ? r.SetScale(s) : r.SetScaleX(s);
         return true;
     },
     .kind = DbPropKind::Strict},
    {.id = kBlkRefPropScaleY, .key = u"PROP_BLKREF_SCY", .get = [](const ZvDbBlockRef& r) -> DbPropValue { return r.ScaleY(); },
     .put = BlkRefPutReal<&ZvDbBlockRef::SetScaleY>,
     .row = [](const ZvDbBlockRef& r, ZvPropDesc& d) {
         if (BlkRefUniformBlock(r))
             d.readOnly = true;
     },
     .kind = DbPropKind::Strict},
    {.id = kBlkRefPropUniform, .get = [](const ZvDbBlockRef& r) -> DbPropValue { return r.ScaleX() == r.ScaleY(); }},
    {.id = kBlkRefPropAngle, .key = u"PROP_ROTATION", .get = [](const ZvDbBlockRef& r) -> DbPropValue { return r.Angle(); },
     .put = BlkRefPutReal<&ZvDbBlockRef::SetAngle>, .form = DbPropForm::Angle, .kind = DbPropKind::Strict},
    BlkRefInfoRow(kBlkRefRowUnits, u"PROP_BLKREF_UNIT",
                  [](const ZvDbBlockRef& r) {
                      const int32_t units = r.RefBlock() ? r.RefBlock()->GetUnits() : kInsUnitUndefined;
                      return units >= 0 && units < static_cast<int32_t>(kInsUnitKeys.size())
                                 ? std::u16string(yqLangText(kInsUnitKeys[static_cast<size_t>(units)]))
                                 : std::u16string(u"?");
                  }),
    BlkRefInfoRow(kBlkRefRowUnitFactor, u"PROP_BLKREF_UNITFAC",
                  [](const ZvDbBlockRef& r) {
                      return dbFormatLength(r.DrawingSettings(), r.RefBlock() ? r.RefBlock()->GetUnitScale() : 1.0);
                  }),
    {.key = u"PROP_BLKREF_ARRAY", .edit = kPropEditCaption, .row = BlkRefCaptionRow},
    {.id = kBlkRefPropColumns, .key = u"PROP_BLKREF_ARNX", .get = [](const ZvDbBlockRef& r) -> DbPropValue { return r.Columns(); },
     .put = BlkRefPutInt<&ZvDbBlockRef::SetArrayColumns>, .kind = DbPropKind::Strict},
    {.id = kBlkRefPropColDist, .key = u"PROP_BLKREF_ARDX", .get = [](const ZvDbBlockRef& r) -> DbPropValue { return r.ColDist(); },
     .put = BlkRefPutReal<&ZvDbBlockRef::SetArrayColDist>, .kind = DbPropKind::Strict},
    {.id = kBlkRefPropRows, .key = u"PROP_BLKREF_ARNY", .get = [](const ZvDbBlockRef& r) -> DbPropValue { return r.Rows(); },
     .put = BlkRefPutInt<&ZvDbBlockRef::SetArrayRows>, .kind = DbPropKind::Strict},
    {.id = kBlkRefPropRowDist, .key = u"PROP_BLKREF_ARDY", .get = [](const ZvDbBlockRef& r) -> DbPropValue { return r.RowDist(); },
     .put = BlkRefPutReal<&ZvDbBlockRef::SetArrayRowDist>, .kind = DbPropKind::Strict},
    {.id = kBlkRefPropArrayAngle, .key = u"PROP_ROTATION",
     .get = [](const ZvDbBlockRef& r) -> DbPropValue { return r.ArrayAngle(); },
     .put = BlkRefPutReal<&ZvDbBlockRef::SetArrayAngle>, .form = DbPropForm::Angle, .kind = DbPropKind::Strict},
    {.id = kBlkRefPropAttribs, .get = [](const ZvDbBlockRef& r) -> DbPropValue { return r.HoldsAttribDefs(); }},
}};

const DbPropTable kBlkRefTable{kBlkRefProps};

// The table's own rows; the attribute rows follow.
int32_t BlkRefTableRows(const ZvDbBlockRef& r)
{
    return kBlkRefTable.RowCount(r);
}

} // namespace

const DbPropClass* ZvDbBlockRef::PropClass() const
{
    return &kBlkRefTable;
}

// The typed get of the block fills the text register even without a block (with nothing).
bool ZvDbBlockRef::GetProp(int32_t propId)
{
    if (propId != kBlkRefPropBlock)
        return ZvDbEntity::GetProp(propId);
    apiRegisters().handle = refBlock ? refBlock->Handle() : 0;
    apiSetResultText(refBlock ? std::u16string_view(refBlock->Name()) : std::u16string_view());
    return true;
}

// The rows of the attributes cannot be table entries: there is one per attribute, captioned
// by its tag.
int32_t ZvDbBlockRef::GetPropRowCount() const
{
    const int32_t own = BlkRefTableRows(*this);
    return HoldsAttribDefs() ? own + 1 + AttribCount() : own;
}

bool ZvDbBlockRef::GetPropRow(int32_t n, ZvPropDesc& desc) const
{
    const int32_t own = BlkRefTableRows(*this);
    if (n < own)
        return ZvDbEntity::GetPropRow(n, desc);
    if (n >= GetPropRowCount())
        return false;
    if (n == own) {
        desc.Set(0, kPropEditCaption, yqLangText(u"PROP_BLKATT"), 0);
        return true;
    }
    // The attribute's tag, as it is: tags are names, not language keys.
    const ZvDbEntity* attrib = Attrib(n - own - 1);
    const DbAttribHooks& hooks = dbState().attribHooks;
    desc.Set(kBlkRefRowAttribFirst + n - own - 1, kPropEditField, attrib && hooks.tag ? hooks.tag(*attrib) : u"", 0);
    return true;
}

bool ZvDbBlockRef::GetPropText(int32_t propId, std::u16string& buffer) const
{
    if (ZvDbEntity::GetPropText(propId, buffer))
        return true;
    const ZvDbEntity* attrib = HoldsAttribDefs() ? Attrib(propId - kBlkRefRowAttribFirst) : nullptr;
    const DbAttribHooks& hooks = dbState().attribHooks;
    if (!attrib || !hooks.value)
        return false;
    buffer = hooks.value(*attrib).substr(0, kBlkRefAttribTextMax);
    return true;
}

bool ZvDbBlockRef::PutPropText(int32_t propId, std::u16string_view text)
{
    if (ZvDbEntity::PutPropText(propId, text))
        return true;
    ZvDbEntity* attrib = Attrib(propId - kBlkRefRowAttribFirst);
    const DbAttribHooks& hooks = dbState().attribHooks;
    if (!attrib || !hooks.setValue || !hooks.value)
        return false;
    const std::u16string before(hooks.value(*attrib));
    hooks.setValue(*attrib, text);
    // The attribute's own setter reports nothing, and the attribute lives in no block where undo
    // could find it: the reference records the value before and after under the row's
    // identifier, and its restorer puts the value back.
    const std::u16string after(hooks.value(*attrib));
    ZvDbDrawing* drawing = GetDrawing();
    if (after != before && drawing && !IsQuiet() && drawing->UndoManager().IsRecording())
        drawing->UndoManager().AddEntPropStr(*this, propId, before, after);
    return true;
}

void dbRestoreBlockRefProp(ZvDbEntity& entity, const CUndoEntPropVar& record, bool redo)
{
    auto& reference = static_cast<ZvDbBlockRef&>(entity);
    const int32_t k = record.propId - kBlkRefRowAttribFirst;
    if (k < 0 || k >= reference.AttribCount()) {
        dbRestoreTableProp(entity, record, redo);
        return;
    }
    const auto* text = std::get_if<std::u16string>(redo ? &record.newValue : &record.oldValue);
    const DbAttribHooks& hooks = dbState().attribHooks;
    if (text && hooks.setValue)
        hooks.setValue(*reference.Attrib(k), *text);
}
