// The lookup of barcode type codes.
#include "engine/barcodes/bc_types.h"

bool bcIsKnownType(int32_t code)
{
    for (const BcType& t : bcTypeList)
        if (t.code == code)
            return true;
    return false;
}
