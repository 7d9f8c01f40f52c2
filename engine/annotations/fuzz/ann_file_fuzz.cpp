// libFuzzer target of the drawing-file reader with every entity class registered, the annotation
// classes among them, so that their records and the table records they name are read as their
// classes read them.
#include "engine/annotations/ann_register.h"
#include "engine/database/fuzz/db_file_fuzz_body.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    annRegisterClasses();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return dbFileFuzzOne(data, size);
}
