// The record kinds of the symbol tables, gathered for the tables: each kind's header says how it
// marks its reserved names and holds its own fields, file part and properties.
#pragma once

#include "engine/database/db_dimstyle.h"
#include "engine/database/db_filling.h"
#include "engine/database/db_image.h"
#include "engine/database/db_layer.h"
#include "engine/database/db_linetype.h"
#include "engine/database/db_mlstyle.h"
#include "engine/database/db_pntstyle.h"
#include "engine/database/db_record.h"
#include "engine/database/db_textstyle.h"

#include <cstdint>
#include <string>
