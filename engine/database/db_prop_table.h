// The property tables: one descriptor per property holds what the grid row, the typed get and put,
// the get and put by text and the undo restorer read, and one implementation drives all of them
// from the table, for every entity class, every entity's common properties, the drawing and the
// window's rows.
#pragma once

#include "engine/database/db_drawing.h"
#include "engine/database/db_entity.h"
#include "engine/database/db_factory.h"
#include "engine/database/db_prop_desc.h"
#include "engine/database/db_undo_records.h"
#include "engine/runtime/api_state.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

class ZvDbTableRecord;

// A property's value; the alternative is the property's type and chooses its value register
// (boolean, integer, real, the text register, or the handle register with the name as text).
using DbPropValue = std::variant<bool, int32_t, double, std::u16string, ZvDbTableRecord*>;
inline constexpr size_t kDbPropBool = 0;
inline constexpr size_t kDbPropInt = 1;
inline constexpr size_t kDbPropReal = 2;
inline constexpr size_t kDbPropText = 3;
inline constexpr size_t kDbPropRecord = 4;

// How a value reads as text where the type's own form does not fit. The type's own forms: a
// boolean "0" or "1", an integer in decimal, a real in the drawing's length format, a text as it
// is, a record by its serial number ("0" for none).
enum class DbPropForm : uint8_t {
    Own,
    Angle,       // the drawing's angle format, normalised
    SignedAngle, // the drawing's angle format, not normalised (a clockwise sweep is negative)
};

// The value of a put, by type.
inline double dbReal(const DbPropValue& v)
{
    return std::get<double>(v);
}
inline int32_t dbInt(const DbPropValue& v)
{
    return std::get<int32_t>(v);
}
inline bool dbBool(const DbPropValue& v)
{
    return std::get<bool>(v);
}

// The short texts of a choice row.
enum class DbPropShorts : uint8_t { None, NoYes, LeftCentreRight };

// The value kinds a put takes, as a mask of bits 1 << value kind (0: every kind, each read as
// the register of the property's type).
inline constexpr uint8_t kDbTakesBool = 1u << kApiTypeBool;
inline constexpr uint8_t kDbTakesInt = 1u << kApiTypeInt;
inline constexpr uint8_t kDbTakesHandle = 1u << kApiTypeHandle;
inline constexpr uint8_t kDbTakesReal = 1u << kApiTypeReal;
inline constexpr uint8_t kDbTakesText = 1u << kApiTypeText;
// A whole number put as an integer or a boolean: the integer register.
inline constexpr uint8_t kDbTakesWhole = kDbTakesInt | kDbTakesBool;

inline bool dbPropTakes(uint8_t kinds, int32_t valueType)
{
    return kinds == 0 || (valueType >= 0 && valueType < 8 && (kinds & (1u << valueType)) != 0);
}

// The kinds of row whose typed or text path is not a plain row's (a typed get and put of the
// property's type, of any value kind, and its text while it has one).
enum class DbPropKind : uint8_t {
    Plain,
    // A boolean whose get fills the integer register too (0 or 1).
    Flag,
    // A typed put takes only the value kind of the property's type; any other answers false.
    Strict,
    // A typed put of a value kind or record that is not taken answers true all the same.
    Lenient,
    // The typed get and put do not serve the property: it is read and written as text, and undone.
    TextOnly,
    // A record property that may hold no record: serial 0 in its text, id 0 in its undo record.
    MaybeRecord,
    // The same, and a typed put of handle 0 removes the record.
    RemovableRecord,
};

// What a put leaves behind.
enum class DbPropUndo : uint8_t {
    // Through the reporting setter: a change report and an undo record of its own.
    Own,
    // Stored without a change report or an undo record, as hosts of the property have always seen it.
    Silent,
    // Through the setters of other properties, each leaving its own undo record.
    Others,
    // An undo record of its own, but the owner's Update derives the value in some states, so a put
    // lasts until the next Update.
    Derived,
};

// When the text and the put by text are served.
enum class DbPropTexts : uint8_t { Always, WhileShown };

// One property of an owner E (an entity class, every entity's common properties, the drawing or
// the window's drawing rows), or a group caption of its rows (id 0).
template <class E>
struct DbProp {
    int32_t id = 0;
    // The caption key of the grid row; empty for a property the grid does not show.
    std::u16string_view key{};
    int32_t edit = kPropEditField;
    DbPropValue (*get)(const E&) = nullptr;
    // Through the class's reporting setter; its answer is the put's (a value the property holds
    // already is taken). Null: the property is read-only.
    bool (*put)(E&, const DbPropValue&) = nullptr;
    DbPropForm form = DbPropForm::Own;
    // The row's kPropFlag* (a caption row is read-only of itself).
    int32_t flags = 0;
    DbPropShorts shorts = DbPropShorts::None;
    // The fixed items of a list row; a record property's list row lists the live records.
    std::span<const int32_t> items{};
    // The table a record property's values come from (a kDbKind*).
    uint16_t recordKind = 0;
    // Whether the entity shows the row; null: always.
    bool (*shows)(const E&) = nullptr;
    // Flags, items or texts of the row that depend on the entity.
    void (*row)(const E&, ZvPropDesc&) = nullptr;
    // The text and the put by text where the type's forms do not fit.
    std::u16string (*text)(const E&) = nullptr;
    bool (*putText)(E&, std::u16string_view) = nullptr;
    // How the typed and text paths serve the row, what a put leaves behind, and when its text
    // is served.
    DbPropKind kind = DbPropKind::Plain;
    DbPropUndo undo = DbPropUndo::Own;
    DbPropTexts texts = DbPropTexts::Always;
    // The undo restorer where it is not the put.
    void (*restore)(E&, const DbPropValue&) = nullptr;
    // Whether the entity takes a put of the property now, typed or by text (the answer is then
    // false whatever the value); null: always.
    bool (*takes)(const E&) = nullptr;
    // Whether the entity has the text now (a part the property reads may be missing); null:
    // always.
    bool (*hasText)(const E&) = nullptr;
    // The value kinds a typed put takes (kDbTakes*); any other answers false and changes nothing.
    uint8_t kinds = 0;
    // The registers a get fills beside the value's own (or, without a get, all it fills).
    void (*load)(const E&) = nullptr;
    // A put that reads the registers itself by the value kind; its answer is the put's.
    bool (*store)(E&, int32_t valueType) = nullptr;
    // The group of the property window the row is listed in (a caption's: the group it names).
    int32_t group = 0;
};

// What a test or the registry may know of a descriptor without the class.
struct DbPropInfo {
    int32_t id = 0;
    bool hasRow = false;
    bool hasValue = false;
    bool settable = false;
    uint16_t recordKind = 0;
    bool silent = false;
    bool typed = true;
    bool throughOthers = false;
    bool derived = false;
    uint8_t kinds = 0;
    // The put reads the registers itself, or the get fills registers beside the value's.
    bool ownRegisters = false;
};

// The table of a class, seen through its entity.
class DbPropClass {
public:
    virtual ~DbPropClass() = default;
    virtual int32_t RowCount(const ZvDbEntity& entity) const = 0;
    virtual bool Row(const ZvDbEntity& entity, int32_t n, ZvPropDesc& desc) const = 0;
    // Into the value registers.
    virtual bool Get(const ZvDbEntity& entity, int32_t id) const = 0;
    // From the value registers.
    virtual bool Put(ZvDbEntity& entity, int32_t id, int32_t valueType) const = 0;
    virtual bool GetText(const ZvDbEntity& entity, int32_t id, std::u16string& text) const = 0;
    virtual bool PutText(ZvDbEntity& entity, int32_t id, std::u16string_view text) const = 0;
    // The value an undo record holds, put back through the property's setter.
    virtual void Restore(ZvDbEntity& entity, int32_t id, const UndoValue& value) const = 0;
    // The value as it is now (false for an id of no property).
    virtual bool Value(const ZvDbEntity& entity, int32_t id, DbPropValue& out) const = 0;
    virtual std::span<const DbPropInfo> Infos() const = 0;
};

// The drawing an owner's records, texts and lists come from (null for an entity outside one).
inline ZvDbDrawing* dbPropDrawing(const ZvDbEntity& entity)
{
    return entity.GetDrawing();
}
inline ZvDbDrawing* dbPropDrawing(const ZvDbDrawing& drawing)
{
    return const_cast<ZvDbDrawing*>(&drawing);
}

// The shared steps of every table, in db_prop_table.cpp; `drw` finds records and formats texts.
void dbPropToRegisters(const DbPropValue& value);
// The value of the property's type from the value registers; false for a value kind or record
// the property does not take, and for a real that is not finite.
bool dbPropFromRegisters(const ZvDbDrawing* drw, size_t type, uint16_t recordKind, int32_t valueType,
                         DbPropValue& out, bool noneByHandle = false);
inline bool dbPropFromRegisters(const ZvDbEntity* entity, size_t type, uint16_t recordKind, int32_t valueType,
                                DbPropValue& out, bool noneByHandle = false)
{
    return dbPropFromRegisters(entity ? entity->GetDrawing() : nullptr, type, recordKind, valueType, out, noneByHandle);
}
// Whether the value kind of a put is the one of the type (boolean 1, integer 2, real 5, text 6).
bool dbPropKindIsType(size_t type, int32_t valueType);
std::u16string dbPropToText(const ZvDbDrawing* drw, const DbPropValue& value, DbPropForm form);
// False when the text holds no value of the type, or a real that is not finite.
bool dbPropFromText(const ZvDbDrawing* drw, size_t type, DbPropForm form, uint16_t recordKind, bool noneTaken,
                    std::u16string_view text, DbPropValue& out);
// False for a value of another type or a record that is gone.
bool dbPropFromUndo(const ZvDbDrawing* drw, size_t type, uint16_t recordKind, bool noneTaken,
                    const UndoValue& value, DbPropValue& out);
inline std::u16string dbPropToText(const ZvDbEntity& entity, const DbPropValue& value, DbPropForm form)
{
    return dbPropToText(entity.GetDrawing(), value, form);
}
inline bool dbPropFromText(const ZvDbEntity& entity, size_t type, DbPropForm form, uint16_t recordKind, bool noneTaken,
                           std::u16string_view text, DbPropValue& out)
{
    return dbPropFromText(entity.GetDrawing(), type, form, recordKind, noneTaken, text, out);
}
void dbPropFillRow(ZvDbDrawing* drw, int32_t id, std::u16string_view key, int32_t edit, int32_t flags,
                   DbPropShorts shorts, std::span<const int32_t> items, uint16_t recordKind, int32_t group,
                   ZvPropDesc& desc);

// The texts of the property window's rows and the numbers typed into them: a whole number in
// decimal; a typed number (0 for a text that holds none); a typed whole number, the fraction
// dropped (false for a text that holds no number and for one that no 32-bit value holds); a
// typed switch, on for any whole number but 0.
std::u16string dbPropDecimal(int64_t value);
double dbPropTypedNumber(std::u16string_view text);
bool dbPropTypedWhole(std::u16string_view text, int32_t& out);
bool dbPropTypedSwitch(std::u16string_view text);

// A table over its owner type E, driving every path: the grid rows, the typed get and put, the
// get and put by text, the undo restorer. E is an entity class, a part of an entity that the
// host reaches by a handle of its own (a polyline vertex), the drawing or the window's view.
template <class E, size_t N>
class DbPropTyped {
public:
    constexpr explicit DbPropTyped(const std::array<DbProp<E>, N>& entries) : props(entries)
    {
        for (size_t i = 0; i < N; ++i)
            infos[i] = {props[i].id,
                        !props[i].key.empty(),
                        props[i].get != nullptr,
                        props[i].put != nullptr || props[i].store != nullptr,
                        props[i].recordKind,
                        props[i].undo == DbPropUndo::Silent,
                        props[i].kind != DbPropKind::TextOnly,
                        props[i].undo == DbPropUndo::Others,
                        props[i].undo == DbPropUndo::Derived,
                        props[i].kinds,
                        props[i].load != nullptr || props[i].store != nullptr};
    }

    // Into the value registers.
    bool GetOf(const E& e, int32_t id) const
    {
        const DbProp<E>* p = Find(id);
        if (!p || p->kind == DbPropKind::TextOnly)
            return false;
        if (p->get) {
            const DbPropValue value = p->get(e);
            dbPropToRegisters(value);
            if (p->kind == DbPropKind::Flag && value.index() == kDbPropBool)
                apiRegisters().integer = std::get<bool>(value) ? 1 : 0;
        }
        if (p->load)
            p->load(e);
        return true;
    }

    // From the value registers; `entity`, the entity that is or holds the owner, finds records.
    bool PutOf(E& e, const ZvDbEntity* entity, int32_t id, int32_t valueType) const
    {
        return PutIn(e, entity ? entity->GetDrawing() : nullptr, id, valueType);
    }
    // The same for an owner that finds its records itself.
    bool PutOf(E& e, int32_t id, int32_t valueType) const
    {
        return PutIn(e, dbPropDrawing(e), id, valueType);
    }

    int32_t RowCountOf(const E& e) const
    {
        return RowCountWhere(e, [](const DbProp<E>&) { return true; });
    }
    bool RowOf(const E& e, int32_t n, ZvPropDesc& desc) const
    {
        return RowWhere(e, n, desc, [](const DbProp<E>&) { return true; });
    }
    // The rows listed in one group of the property window.
    int32_t RowCountIn(const E& e, int32_t group) const
    {
        return RowCountWhere(e, [group](const DbProp<E>& p) { return p.group == group; });
    }
    bool RowIn(const E& e, int32_t group, int32_t n, ZvPropDesc& desc) const
    {
        return RowWhere(e, n, desc, [group](const DbProp<E>& p) { return p.group == group; });
    }
    // Whether the table has a row of the id that the grid lists (one with a caption key).
    bool Lists(int32_t id) const
    {
        return std::any_of(props.begin(), props.end(),
                           [id](const DbProp<E>& p) { return p.id == id && !p.key.empty(); });
    }
    std::span<const DbProp<E>> Rows() const { return props; }

    // A property the grid never shows has no text.
    bool TextOf(const E& e, int32_t id, std::u16string& text) const
    {
        const DbProp<E>* p = Find(id, [](const DbProp<E>& q) { return q.text || (q.get && !q.key.empty()); });
        if (!p || (p->texts == DbPropTexts::WhileShown && !Shows(*p, e)) || (p->hasText && !p->hasText(e)))
            return false;
        text = p->text ? p->text(e) : dbPropToText(dbPropDrawing(e), p->get(e), p->form);
        return true;
    }

    // True for every settable property, whatever the setter answers; a text that holds no value
    // changes nothing.
    bool PutTextOf(E& e, int32_t id, std::u16string_view text) const
    {
        const DbProp<E>* p = Find(id, [](const DbProp<E>& q) { return q.putText || (q.put && !q.key.empty()); });
        if (!p || (p->texts == DbPropTexts::WhileShown && !Shows(*p, e)) || (p->takes && !p->takes(e)))
            return false;
        if (p->putText)
            return p->putText(e, text);
        DbPropValue value;
        if (dbPropFromText(dbPropDrawing(e), p->get(e).index(), p->form, p->recordKind, NoneTaken(*p), text, value))
            p->put(e, value);
        return true;
    }

    void RestoreOf(E& e, int32_t id, const UndoValue& undone) const
    {
        const DbProp<E>* p = Find(id);
        if (!p || !p->put)
            return;
        DbPropValue value;
        if (!dbPropFromUndo(dbPropDrawing(e), p->get(e).index(), p->recordKind, NoneTaken(*p), undone, value))
            return;
        if (p->restore)
            p->restore(e, value);
        else
            p->put(e, value);
    }

    bool ValueOf(const E& e, int32_t id, DbPropValue& out) const
    {
        const DbProp<E>* p = Find(id);
        if (!p || !p->get)
            return false;
        out = p->get(e);
        return true;
    }

    // Whether the row of the id is one the owner shows now.
    bool ShowsId(const E& e, int32_t id) const
    {
        for (const DbProp<E>& p : props)
            if (p.id == id && Shows(p, e))
                return true;
        return false;
    }

    // Whether the owner shows the row of the id now and takes a text typed into it.
    bool EditsText(const E& e, int32_t id) const
    {
        for (const DbProp<E>& p : props)
            if (p.id == id && Shows(p, e) && (p.putText || p.put))
                return true;
        return false;
    }

    std::span<const DbPropInfo> InfoList() const { return infos; }

protected:
    // The first descriptor of the id that has a value (a row shown twice under two captions
    // has its value in the first), or that serves the call.
    const DbProp<E>* Find(int32_t id) const
    {
        return Find(id, [](const DbProp<E>& q) { return q.get != nullptr || q.load != nullptr; });
    }
    template <class Serves>
    const DbProp<E>* Find(int32_t id, Serves serves) const
    {
        if (id == 0)
            return nullptr;
        for (const DbProp<E>& p : props)
            if (p.id == id && serves(p))
                return &p;
        return nullptr;
    }
    static bool Shows(const DbProp<E>& p, const E& e) { return !p.key.empty() && (!p.shows || p.shows(e)); }
    template <class In>
    int32_t RowCountWhere(const E& e, In in) const
    {
        int32_t n = 0;
        for (const DbProp<E>& p : props)
            n += in(p) && Shows(p, e) ? 1 : 0;
        return n;
    }
    template <class In>
    bool RowWhere(const E& e, int32_t n, ZvPropDesc& desc, In in) const
    {
        if (n < 0)
            return false;
        for (const DbProp<E>& p : props) {
            if (!in(p) || !Shows(p, e) || n-- > 0)
                continue;
            dbPropFillRow(dbPropDrawing(e), p.id, p.key, p.edit, p.flags, p.shorts, p.items, p.recordKind, p.group,
                          desc);
            if (p.row)
                p.row(e, desc);
            return true;
        }
        return false;
    }
    static bool NoneTaken(const DbProp<E>& p)
    {
        return p.kind == DbPropKind::MaybeRecord || p.kind == DbPropKind::RemovableRecord;
    }

    std::array<DbProp<E>, N> props;
    std::array<DbPropInfo, N> infos{};

private:
    bool PutIn(E& e, const ZvDbDrawing* drw, int32_t id, int32_t valueType) const
    {
        const DbProp<E>* p = Find(id, [](const DbProp<E>& q) { return q.get != nullptr || q.store != nullptr; });
        if (!p || !(p->put || p->store) || p->kind == DbPropKind::TextOnly || !dbPropTakes(p->kinds, valueType))
            return false;
        // The rule of every typed put, and of the file reader: no real that is not finite is taken.
        if (p->store)
            return (valueType != kApiTypeReal || std::isfinite(apiRegisters().real)) && p->store(e, valueType);
        if ((p->takes && !p->takes(e)) ||
            (p->kind == DbPropKind::Strict && !dbPropKindIsType(p->get(e).index(), valueType)))
            return false;
        const bool lenient = p->kind == DbPropKind::Lenient;
        DbPropValue value;
        if (!dbPropFromRegisters(drw, p->get(e).index(), p->recordKind, valueType, value,
                                 p->kind == DbPropKind::RemovableRecord))
            return lenient;
        // A setter answers false also for the value held already, which is no refusal.
        return p->put(e, value) || lenient || p->get(e) == value;
    }
};

// The table of an entity class: its typed table seen through the entity.
template <class E, size_t N>
class DbPropTable final : public DbPropClass, private DbPropTyped<E, N> {
public:
    constexpr explicit DbPropTable(const std::array<DbProp<E>, N>& entries) : DbPropTyped<E, N>(entries) {}

    int32_t RowCount(const ZvDbEntity& entity) const override { return this->RowCountOf(Of(entity)); }
    bool Row(const ZvDbEntity& entity, int32_t n, ZvPropDesc& desc) const override
    {
        return this->RowOf(Of(entity), n, desc);
    }
    bool Get(const ZvDbEntity& entity, int32_t id) const override { return this->GetOf(Of(entity), id); }
    bool Put(ZvDbEntity& entity, int32_t id, int32_t valueType) const override
    {
        return this->PutOf(Of(entity), &entity, id, valueType);
    }
    bool GetText(const ZvDbEntity& entity, int32_t id, std::u16string& text) const override
    {
        return this->TextOf(Of(entity), id, text);
    }
    bool PutText(ZvDbEntity& entity, int32_t id, std::u16string_view text) const override
    {
        return this->PutTextOf(Of(entity), id, text);
    }
    void Restore(ZvDbEntity& entity, int32_t id, const UndoValue& undone) const override
    {
        this->RestoreOf(Of(entity), id, undone);
    }
    bool Value(const ZvDbEntity& entity, int32_t id, DbPropValue& out) const override
    {
        return this->ValueOf(Of(entity), id, out);
    }
    std::span<const DbPropInfo> Infos() const override { return this->InfoList(); }

private:
    static const E& Of(const ZvDbEntity& entity) { return static_cast<const E&>(entity); }
    static E& Of(ZvDbEntity& entity) { return static_cast<E&>(entity); }
};

// Tables joined in order: a shared group of rows spliced into a class's table.
template <class E, size_t... Ns>
constexpr std::array<DbProp<E>, (Ns + ...)> dbJoinProps(const std::array<DbProp<E>, Ns>&... parts)
{
    std::array<DbProp<E>, (Ns + ...)> all{};
    size_t at = 0;
    ((std::copy(parts.begin(), parts.end(), all.begin() + static_cast<std::ptrdiff_t>(at)), at += Ns), ...);
    return all;
}

// What the tables of the drawing's and of every entity's common properties tell of each, and
// their typed values (for the tests that run over all of them).
std::span<const DbPropInfo> dbEntityCommonPropInfos();
bool dbEntityCommonPropValue(const ZvDbEntity& entity, int32_t id, DbPropValue& out);
bool dbDrawingPropValue(const ZvDbDrawing& drawing, int32_t id, DbPropValue& out);
