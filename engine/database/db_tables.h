// The nine symbol tables of a drawing and the add operations that give records their names.
#pragma once

#include "engine/database/db_block_table.h"
#include "engine/database/db_filling.h"
#include "engine/database/db_kinds.h"
#include "engine/database/db_layer_table.h"
#include "engine/database/db_table.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

// An empty record of a table's kind, for a reader to load; null for a kind no table of records holds
// (blocks).
std::unique_ptr<ZvDbTableRecord> dbMakeTableRecord(ZvDbDrawing& drw, uint16_t kind);

class ZvDbLinetypeTable : public ZvDbSymbolTable {
public:
    explicit ZvDbLinetypeTable(ZvDbDrawing& owner) : ZvDbSymbolTable(owner, kDbKindLinetype) {}
    // A taken name gives null. The definition is parsed and the description set when given.
    ZvDbLinetype* AddLinetype(std::u16string_view text, const char16_t* definition = nullptr,
                              const char16_t* description = nullptr);
    // False for a null name or a reserved linetype; a non-empty name no linetype has is set.
    bool RenameLinetype(const char16_t* text, ZvDbLinetype& linetype);
    // The first linetype of kind 1, or null.
    ZvDbLinetype* FindContinuous() const;
    // The linetype of that name here, or a new one with the source's definition.
    ZvDbLinetype* FindOrCopy(const ZvDbLinetype& source);

protected:
    // Layers and entities point at their linetypes.
    bool InUse(const ZvDbTableRecord& record) const override;
};

class ZvDbTextStyleTable : public ZvDbSymbolTable {
public:
    explicit ZvDbTextStyleTable(ZvDbDrawing& owner) : ZvDbSymbolTable(owner, kDbKindTextStyle, {u"Style", 99}) {}
    // An empty name takes "Style%d" with the first free number from 1 to 99. The font is not
    // opened: the caller binds it.
    ZvDbTextStyle* AddTextStyle(std::u16string_view text, std::u16string_view fontName = {},
                                uint8_t fontKind = kTStyleKindVector);
    // The style of the source's name here, or a new one that copies the source; null for none.
    ZvDbTextStyle* FindOrCopy(const ZvDbTextStyle* source);

protected:
    // Dimension and point styles point at their text styles.
    bool InUse(const ZvDbTableRecord& record) const override;
};

class ZvDbDimStyleTable : public ZvDbSymbolTable {
public:
    explicit ZvDbDimStyleTable(ZvDbDrawing& owner) : ZvDbSymbolTable(owner, kDbKindDimStyle, {u"Style", 99}) {}
    // A taken name gives null; an empty one takes "Style%d" (1 to 99). The style has the defaults
    // and the drawing's first text style.
    ZvDbDimStyle* AddDimStyle(std::u16string_view text);
    // A style that an entity names (a line's arrows) stays.
    bool InUse(const ZvDbTableRecord& record) const override;
};

class ZvDbPntStyleTable : public ZvDbSymbolTable {
public:
    explicit ZvDbPntStyleTable(ZvDbDrawing& owner) : ZvDbSymbolTable(owner, kDbKindPntStyle, {u"Style", 99}) {}
    // "Standard", only into an empty table; it becomes current. It labels with the reserved
    // text style at that style's height and width scale.
    ZvDbPntStyle* AddStandard();
    // Refused on an empty table: "Standard" must exist first.
    ZvDbPntStyle* AddPntStyle(std::u16string_view text, ZvDbBlock* block = nullptr, ZvDbTextStyle* style = nullptr,
                              double blockScale = 1.0, double textHeight = 2.5, double textWidthScale = 1.0);
    // A generated name, the reserved text style and the mark CAD_POINT_X at that size (0: the
    // painter's size).
    ZvDbPntStyle* AddCrossStyle(double size);
    // The style of the source's name here, or a new one with the source's block, text style and
    // settings brought into this drawing.
    ZvDbPntStyle* FindOrCopy(const ZvDbPntStyle& source);
    // A style that a point names stays.
    bool InUse(const ZvDbTableRecord& record) const override;
};

class ZvDbMlineStyleTable : public ZvDbSymbolTable {
public:
    explicit ZvDbMlineStyleTable(ZvDbDrawing& owner) : ZvDbSymbolTable(owner, kDbKindMlineStyle) {}
};

// The reserved multiline style "Standard" with elements at offsets -1 and 1; null when a style of
// that name exists.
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
    // A record made beforehand (blank, from memory) under the name as AddBlank names it.
    ZvDbImage* AddImage(std::unique_ptr<ZvDbImage> image, std::u16string_view text);
};
