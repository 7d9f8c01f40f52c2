// The nine symbol tables of a drawing and the add operations that give records their names.
#pragma once

#include "engine/database/db_block_table.h"
#include "engine/database/db_filling.h"
#include "engine/database/db_kinds.h"
#include "engine/database/db_layer_table.h"
#include "engine/database/db_table.h"

#include <cstdint>
#include <string>
#include <string_view>

class ZvDbLinetypeTable : public ZvDbSymbolTable {
public:
    explicit ZvDbLinetypeTable(ZvDbDrawing& owner) : ZvDbSymbolTable(owner, kDbKindLinetype) {}
    // TODO: the definition and description of the new linetype come with the linetype record.
    ZvDbLinetype* AddLinetype(std::u16string_view text);
};

class ZvDbTextStyleTable : public ZvDbSymbolTable {
public:
    explicit ZvDbTextStyleTable(ZvDbDrawing& owner) : ZvDbSymbolTable(owner, kDbKindTextStyle, {u"Style", 99}) {}
    // An empty name takes "Style%d" with the first free number from 1 to 99.
    ZvDbTextStyle* AddTextStyle(std::u16string_view text);
};

class ZvDbDimStyleTable : public ZvDbSymbolTable {
public:
    explicit ZvDbDimStyleTable(ZvDbDrawing& owner) : ZvDbSymbolTable(owner, kDbKindDimStyle, {u"Style", 99}) {}
    ZvDbDimStyle* AddDimStyle(std::u16string_view text);
};

class ZvDbPntStyleTable : public ZvDbSymbolTable {
public:
    explicit ZvDbPntStyleTable(ZvDbDrawing& owner) : ZvDbSymbolTable(owner, kDbKindPntStyle, {u"Style", 99}) {}
    // "Standard", only into an empty table; it becomes current.
    ZvDbPntStyle* AddStandard();
    // Refused on an empty table: "Standard" must exist first.
    ZvDbPntStyle* AddPntStyle(std::u16string_view text);
};

class ZvDbMlineStyleTable : public ZvDbSymbolTable {
public:
    explicit ZvDbMlineStyleTable(ZvDbDrawing& owner) : ZvDbSymbolTable(owner, kDbKindMlineStyle) {}
};

// The reserved multiline style "Standard"; null when a style of that name exists.
// TODO: its two elements at offsets -1 and 1 come with the multiline style record.
ZvDbMlineStyle* dbMlineStyleAddStandard(ZvDbMlineStyleTable& table);

class ZvDbImageTable : public ZvDbSymbolTable {
public:
    explicit ZvDbImageTable(ZvDbDrawing& owner) : ZvDbSymbolTable(owner, kDbKindImage) {}
    // Named name (at most 159 characters) or, when that is empty, after the file; null when a
    // record of that name exists.
    ZvDbImage* AddFromFile(std::u16string_view text, std::u16string_view file);
    // A non-empty name that exists gives null; an empty one takes the first free "_01" to "_99".
    ZvDbImage* AddBlank(std::u16string_view text);
    // "%s_%02d" with the base and 1 to 99: the first that no record carries.
    bool MakeUniqueName(std::u16string_view base, std::u16string& out) const;
    // An empty record without identifier, which the file reader then loads.
    ZvDbImage* ReadRecord();

private:
    ZvDbImage* AddImage(std::unique_ptr<ZvDbImage> image, std::u16string_view text);
};
