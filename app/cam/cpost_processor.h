// The postprocessor's machine-row side of a job set-up: program and output file names, the file
// filter's extensions, the option and tool-table lookups and the machine list with copy and
// delete. It works on the data module's current rows.
#pragma once

#include "app/cam/fdm_main.h"

#include <string>
#include <string_view>
#include <vector>

class TPostProcessor {
public:
    explicit TPostProcessor(TfrmdmMain& dataModule) : dm(dataModule) {}

    // Names of this job, from the current PostProcessors row and the file name of the drawing the
    // job is set up for. Checks the file filter before anything is posted; on any failure the
    // output file name is cleared and EDsError passes on.
    void MakeJobNames(std::u16string_view drawingFileName);
    // The program name; with a counter, the stored counter advances by one and is posted.
    void MakeProgramName(std::u16string_view drawingFileName);
    void MakeOutputFileName();
    // The extension (with its point) of the file type AIndex of the filter, counted from 1; 0
    // also means the first.
    std::u16string GetFileExtention(int AIndex) const;
    void SplitFileFilter();

    // Columns of the current PostProcessors row, or of the current ToolTable row.
    int32_t GetIntegerOption(std::u16string_view AParamName) const;
    std::u16string GetStringOption(std::u16string_view AParamName) const;
    double GetFloatOption(std::u16string_view AParamName) const;
    bool GetBoolOption(std::u16string_view AParamName) const;
    int32_t GetIntegerToolTableValue(std::u16string_view AParamName) const;
    std::u16string GetStringToolTableValue(std::u16string_view AParamName) const;
    double GetFloatToolTableValue(std::u16string_view AParamName) const;
    bool GetBoolToolTableValue(std::u16string_view AParamName) const;

    // The names of all machines in id order; the current row stays current.
    void GetPostprocessorList(std::vector<std::u16string>& AStrings);
    // A copy of a machine row (found ignoring case) under a new name with a fresh id: columns from
    // position 3 on are copied; false when the source is not found.
    bool CopyPP(std::u16string_view ASourcePostpName, std::u16string_view ADestPostpName);
    // Deletes a machine row found ignoring case; its detail rows stay. False when not found.
    bool DeletePP(std::u16string_view APostpName);

    std::u16string fFileFilter;
    std::u16string fInitialDir;
    std::vector<std::u16string> fFileExtList;
    int32_t fAutoSaveFileNameCounter = 0;
    std::u16string fProgramName;
    std::u16string fOutputFileName;

private:
    TfrmdmMain& dm;
};

// Column positions of PostProcessors that the postprocessor addresses by position.
inline constexpr int kPpColName = 1;
inline constexpr int kPpColAutoSaveFileNameFormat = 21;
inline constexpr int kPpColAutoSaveFileNameCounter = 22;
inline constexpr int kPpColUseCadFileNameForOutput = 25;
inline constexpr int kPpColToolTableName = 28;
