// The image layer's interface, as the engine binds it by name from the library in its folder:
// open a view of a file, tell what the file holds, set the rectangle and size to deliver, and
// read it line by line as blue, green, red bytes. Every function answers 0 for success or one of
// the kEcwErr* codes of ecw_raster.h.
#pragma once

#include <cstdint>

// What a view's file holds. The texts stay valid while the view is open.
struct EcwLayerFileInfo {
    uint32_t sizeX;           // columns
    uint32_t sizeY;           // rows
    uint16_t bands;
    uint16_t compressionRate; // 1: the layer reads uncompressed rasters only
    int32_t cellUnits;        // 0: the file names no unit
    double cellIncrementX;
    double cellIncrementY;
    double originX;
    double originY;
    const char* datum;
    const char* projection;
};

extern "C" {
int32_t NCSOpenFileViewW(const char16_t* fileName, void** view, void* refresh);
int32_t NCSCloseFileViewEx(void* view, int32_t freeCache);
int32_t NCSGetViewFileInfo(void* view, EcwLayerFileInfo** info);
int32_t NCSSetFileView(void* view, uint32_t bandCount, const uint32_t* bands, uint32_t firstColumn,
                       uint32_t firstRow, uint32_t lastColumn, uint32_t lastRow, uint32_t width, uint32_t height);
int32_t NCSReadViewLineBGR(void* view, uint8_t* line);

// Not exported from the library: the five functions by name, for a program that links the layer
// in place of loading it (null for any other name).
void* EcwLayerSymbol(const char* name);
}
