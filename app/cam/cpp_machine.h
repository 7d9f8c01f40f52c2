// A machine's values as one record read whole from its PostProcessors row: the postprocessor
// takes it over only once every column was read.
#pragma once

#include "platform/dataset/dsdataset.h"

#include <cstdint>
#include <string>

struct TPpMachine {
    int32_t fID = 0;
    std::u16string fDescription;
    std::u16string fMachineName;
    std::u16string fAutor;
    char16_t fDecimalSep = u'.';
    float fUnitFactor = 1.0f;
    double fMinEntityDistance = 0.0;
    std::u16string fFloatFormat;
    bool fIsPgmIncremental = false;
    bool fArcCenterAbsolute = false;
    std::u16string fFileFilter;
    std::u16string fInitialDir;
    bool fOutputKerfCmd = false;
    bool fOutputKerfValue = false;
    double fKerfValue = 0.0;
    bool fPrintLineNumber = false;
    std::u16string fLineNumPrefix;
    int32_t fLineNumStart = 0;
    int32_t fLineNumStep = 0;
    bool fSaveInBatchMode = false;
    std::u16string fAutoSaveFileNameFormat;
    // As loaded; after a job set-up with a counter, the value its program name used.
    int32_t fAutoSaveFileNameCounter = 0;
    std::u16string fOutputScript;
    std::u16string fInputScript;
    bool fGenerateOutput = false;
    bool fUseCadFileNameForOutput = false;
    int32_t fProcessID = 0;
    int32_t fToolID = 0;
    std::u16string fToolTableName;
    bool fOutputUnicode = false;
};

// A column's value as a 32-bit or 64-bit integer or a double; an empty (NULL) value is 0, anything else that
// is no value of the type raises EDsError naming the column.
int32_t ppAsInt32(const TDsValue& value, std::u16string_view name);
int64_t ppAsInt64(const TDsValue& value, std::u16string_view name);
double ppAsDouble(const TDsValue& value, std::u16string_view name);

// The current row of PostProcessors as a machine record. A column that is missing or holds no
// value of its type, and an empty DecimalSep, raise EDsError naming it; an empty (NULL) value
// reads as 0, "" or false.
TPpMachine ppReadMachineRow(const TDsTable& table);
