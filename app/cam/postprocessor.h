// The program's one postprocessor `pp` and the plain pp... routines around it: getters of the
// loaded machine, look-ups in the machines tables, and the operations that re-aim, run and list.
// The script library and the windows reach the postprocessor only through these.
#pragma once

#include "app/cam/cpost_processor.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// What the look-ups answer when nothing is found.
inline constexpr int64_t CAD_INVALID_INTEGER_VALUE = -111111111111111LL;
inline constexpr std::u16string_view CAD_INVALID_STRING_VALUE = u"INVALID_STRING_VALUE";
inline constexpr double kPpInvalidDateTime = 0.001;

// A progress bar handed to a job: the run resets it to position 0 and steps it once per entity.
class IPpProgressBar {
public:
    virtual ~IPpProgressBar() = default;
    virtual void ResetBar() = 0;
    virtual void StepBar() = 0;
    // Polled while the machine script runs: lets the window's messages through and answers true
    // once the user asked to cancel the run.
    virtual bool CancelRequested() { return false; }
};

extern std::unique_ptr<TPostProcessor> pp;

// Start-up's step: pp over the data module, set up for the current machine row with no drawing.
// An empty machines table gives pp with no machine loaded. Returns the set-up error's text, or "";
// pp is made in either case.
std::u16string ppCreateGlobal(TfrmdmMain& dm);

// The run of a job that the last set-up prepared (the contour walk and the script events). The run's
// unit fills this entry; until it does, ppExecute fails with a clear error.
using TPpRunEntry = void (*)(TPostProcessor& job, IPpProgressBar* bar);
void ppSetRunEntry(TPpRunEntry entry);
bool ppHasRunEntry();

// The loaded machine, as at the last job set-up.
int32_t ppID();
std::u16string ppDescription();
std::u16string ppMachineName();
std::u16string ppAutor();
std::u16string ppDecimalSep(); // one character
double ppUnitFactor();
double ppMinEntityDistance();
std::u16string ppFloatFormat();
bool ppIsPgmIncremental();
bool ppArcCenterAbsolute();
std::u16string ppFileFilter();
std::u16string ppInitialDir();
bool ppOutputKerfCmd();
bool ppOutputKerfValue();
double ppKerfValue();
bool ppPrintLineNumber();
std::u16string ppLineNumPrefix();
int32_t ppLineNumStart();
int32_t ppLineNumStep();
bool ppSaveWithoutDialog();
std::u16string ppAutoSaveFileNameFormat();
int32_t ppAutoSaveFileNameTriger();
std::u16string ppScript();
bool ppGenerateOutput();
bool ppUseCadFileNameForOutput();
int32_t ppProcessID();
int32_t ppToolID();
std::u16string ppToolTableName();
bool ppOutputUnicode();
std::u16string ppProcessName();
std::u16string ppToolName();
std::u16string ppProgramName();
std::u16string ppOutputFileName();

// The current machine row (the sentinels when the table is empty).
int64_t ppGetCurrPpID();
std::u16string ppGetCurrPpName();
// The row with that id (or name, ignoring case; the first in id order) made current; the
// sentinel and no move when there is none.
std::u16string ppGetName(int64_t APpID);
int64_t ppGetPpID(std::u16string_view APpName);
void ppLocate(std::u16string_view APPName);

// A field of the machine with the id APpID: its PostProcessors column of that name (ignoring
// case), else its first extra option of that name; the sentinel when the machine or the field is
// not there. A value that is no value of the type raises EDsError. The current rows stay.
int64_t ppGetIntegerFieldValue(int64_t APpID, std::u16string_view AFieldName);
std::u16string ppGetStringFieldValue(int64_t APpID, std::u16string_view AFieldName);
double ppGetFloatFieldValue(int64_t APpID, std::u16string_view AFieldName);
bool ppGetBoolFieldValue(int64_t APpID, std::u16string_view AFieldName);
double ppGetDateTimeFieldValue(int64_t APpID, std::u16string_view AFieldName);

// Columns of the current PostProcessors row and of the current tool-table row.
int32_t ppGetIntegerOption(std::u16string_view AParamName);
std::u16string ppGetStringOption(std::u16string_view AParamName);
double ppGetFloatOption(std::u16string_view AParamName);
bool ppGetBoolOption(std::u16string_view AParamName);
int32_t ppGetIntegerToolTableValue(std::u16string_view AParamName);
std::u16string ppGetStringToolTableValue(std::u16string_view AParamName);
double ppGetFloatToolTableValue(std::u16string_view AParamName);
bool ppGetBoolToolTableValue(std::u16string_view AParamName);

// A new job for that drawing and machine; the bar (or none) serves the next runs.
void ppReset(ZVHANDLE ACADDocument, std::u16string_view AMachineName, IPpProgressBar* AProgressBar);
// Forgets the bar when it is the one kept for the next runs (its window is going away).
void ppDropProgressBar(const IPpProgressBar* AProgressBar);
// Runs the job the last set-up prepared; a failed set-up, or no run in this build, raises ECamError.
void ppExecute();
void PPGetPostprocessorList(std::vector<std::u16string>& AStrings);
std::u16string ppGetFileExt(int AIndex);
void ppShowSettings();
