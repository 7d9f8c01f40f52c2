// The symbology encoders and the one function that puts them into the encoder table.
#pragma once

#include "engine/barcodes/bc_barcode.h"

bool bcEncodeCode39(CGeBarcode& value, CYqList& out, int32_t mode);
bool bcEncodeCode93(CGeBarcode& value, CYqList& out, int32_t mode);
bool bcEncodeCode128(CGeBarcode& value, CYqList& out, int32_t mode);
bool bcEncodeEan13(CGeBarcode& value, CYqList& out, int32_t mode);
bool bcEncodeEan8(CGeBarcode& value, CYqList& out, int32_t mode);
bool bcEncodeItf(CGeBarcode& value, CYqList& out, int32_t mode);
bool bcEncodeQr(CGeBarcode& value, CYqList& out, int32_t mode);
bool bcEncodeMicroQr(CGeBarcode& value, CYqList& out, int32_t mode);
bool bcEncodeDataMatrix(CGeBarcode& value, CYqList& out, int32_t mode);
bool bcEncodeDataMatrixRect(CGeBarcode& value, CYqList& out, int32_t mode);

// Fills the encoder table with the encoders above; the engine's start and the tests call it.
void bcRegisterEncoders();
