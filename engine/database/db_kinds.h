// The record kinds of the symbol tables, gathered for the tables: each kind's header says how it
// marks its reserved names and holds its own fields, file part and properties.
#pragma once

#include "engine/database/db_dimstyle.h"
#include "engine/database/db_filling.h"
#include "engine/database/db_layer.h"
#include "engine/database/db_linetype.h"
#include "engine/database/db_mlstyle.h"
#include "engine/database/db_pntstyle.h"
#include "engine/database/db_record.h"
#include "engine/database/db_textstyle.h"

#include <cstdint>
#include <string>

// A raster image record; every image may be renamed and deleted.
class ZvDbImage : public ZvDbTableRecord {
public:
    explicit ZvDbImage(ZvDbDrawing& drw) : ZvDbTableRecord(drw, kDbKindImage) {}
    bool IsReserved() const override { return false; }
    // TODO: the bitmap itself (loading from the file, blank and copied bitmaps) comes with the
    // image record's own work; until then the record keeps where its picture comes from.
    std::u16string fileName;
};
