// libFuzzer target of the drawing-file reader: any bytes load as a drawing or fail cleanly, and
// a drawing that loads saves again.
#include "engine/database/fuzz/db_file_fuzz_body.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return dbFileFuzzOne(data, size);
}
