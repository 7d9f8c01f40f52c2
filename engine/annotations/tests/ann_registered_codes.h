// The type codes the engine registers an entity class for, for the suites that run over every class.
#pragma once

#include "engine/annotations/ann_register.h"
#include "engine/database/db_factory.h"
#include "engine/database/db_factory_codes.h"

#include <cstdint>
#include <vector>

inline std::vector<uint16_t> annRegisteredCodes()
{
    annRegisterClasses();
    std::vector<uint16_t> codes;
    for (const DbEntityTypeRow& row : kDbEntityTypes)
        if (dbFindEntityClass(row.code))
            codes.push_back(row.code);
    return codes;
}
