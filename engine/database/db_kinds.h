// The record kinds as far as the tables need them: their kind, how each marks its reserved names
// and whether it may be renamed or deleted. Each kind's own fields, file part and properties
// are added with that kind.
#pragma once

#include "engine/database/db_filling.h"
#include "engine/database/db_layer.h"
#include "engine/database/db_linetype.h"
#include "engine/database/db_record.h"
#include "engine/database/db_textstyle.h"

#include <cstdint>
#include <string>

class ZvDbDimStyle : public ZvDbTableRecord {
public:
    explicit ZvDbDimStyle(ZvDbDrawing& drw) : ZvDbTableRecord(drw, kDbKindDimStyle) {}
    void OnNameSet() override;
};

class ZvDbPntStyle : public ZvDbTableRecord {
public:
    explicit ZvDbPntStyle(ZvDbDrawing& drw) : ZvDbTableRecord(drw, kDbKindPntStyle) {}
    void OnNameSet() override;
};

// A raster image record; every image may be renamed and deleted.
class ZvDbImage : public ZvDbTableRecord {
public:
    explicit ZvDbImage(ZvDbDrawing& drw) : ZvDbTableRecord(drw, kDbKindImage) {}
    bool IsReserved() const override { return false; }
    // TODO: the bitmap itself (loading from the file, blank and copied bitmaps) comes with the
    // image record's own work; until then the record keeps where its picture comes from.
    std::u16string fileName;
};

// The multiline style "Standard" (any letter case) is reserved through bit 12, not bit 7.
class ZvDbMlineStyle : public ZvDbTableRecord {
public:
    explicit ZvDbMlineStyle(ZvDbDrawing& drw) : ZvDbTableRecord(drw, kDbKindMlineStyle) {}
    void OnNameSet() override;
    bool IsReserved() const override { return (flags & kMlineFlagStandard) != 0; }
};
