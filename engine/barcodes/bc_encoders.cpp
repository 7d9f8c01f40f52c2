// The encoder table's filling.
#include "engine/barcodes/bc_encoders.h"

// Ties each symbology constant to its encode function in the table; the functions share one
// signature, so the compiler cannot notice two swapped entries.
void bcRegisterEncoders()
{
    bcSetEncoder(kBcCode39, bcEncodeCode39);
    bcSetEncoder(kBcCode93, bcEncodeCode93);
    bcSetEncoder(kBcCode128, bcEncodeCode128);
    bcSetEncoder(kBcEan13, bcEncodeEan13);
    bcSetEncoder(kBcEan8, bcEncodeEan8);
    bcSetEncoder(kBcItf, bcEncodeItf);
    bcSetEncoder(kBcQr, bcEncodeQr);
    bcSetEncoder(kBcMicroQr, bcEncodeMicroQr);
    bcSetEncoder(kBcDataMatrix, bcEncodeDataMatrix);
    bcSetEncoder(kBcDataMatrixRect, bcEncodeDataMatrixRect);
}
