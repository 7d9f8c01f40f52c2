// libFuzzer target of the drawing-file reader with every entity class registered, the
// annotation classes among them: their records are read by their own classes.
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
