// libFuzzer target of the drawing-file reader with the entity classes registered: entity
// records are read by their own classes, so every count and reference they read is exercised.
#include "engine/barcodes/bc_encoders.h"
#include "engine/database/fuzz/db_file_fuzz_body.h"
#include "engine/entities/ent_register.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    entRegisterClasses();
    // Barcodes are generated as they are read: their texts go through the real encoders.
    bcRegisterEncoders();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return dbFileFuzzOne(data, size);
}
