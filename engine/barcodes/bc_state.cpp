// The barcode library's one state object.
#include "engine/barcodes/bc_state.h"

BcState& bcState()
{
    static BcState state;
    return state;
}
