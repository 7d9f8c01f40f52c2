// The postprocessor's job set-up: the machine's row loaded whole, the decimal separator, program
// and output file names, the file filter's extensions, the option and tool-table lookups and the
// machine list with copy and delete. It works on the data module's current rows, copies the
// drawing's CAM entities into a private job drawing and runs the machine's output script over
// their contours in its own script engine (Execute, in cpp_execute.cpp).
#pragma once

#include "app/cam/cam_leads.h"
#include "app/cam/cam_output.h"
#include "app/cam/cpp_machine.h"
#include "app/cam/fdm_main.h"
#include "app/shell/ks_script_run.h"
#include "include/zorvik.h"
#include "platform/scripter/scripter.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The bar a run resets and steps once per entity walked (postprocessor.h); the machines window
// shows one.
class IPpProgressBar;

// A compile or run-time error of the machine's output script; the run ended at it.
class EPpScriptError : public ECamError {
public:
    EPpScriptError(std::u16string text, TScErrorInfo error) : ECamError(std::move(text)), info(std::move(error)) {}
    const TScErrorInfo& Info() const { return info; }

private:
    TScErrorInfo info;
};

// A run that Cancel or the step budget ended; the output list is emptied, so nothing of the
// stopped run can be saved.
class EPpStopped : public ECamError {
public:
    using ECamError::ECamError;
};

// The most steps (loop turns and routine calls) one event of a machine script may take: far more
// than a real program needs, so a script caught in a loop ends with "Stopped" even where no Cancel
// is shown.
inline constexpr uint64_t kPpScriptStepBudget = kKsScriptStepBudget;

// One contour of a job as it is cut: the job drawing's copies in cutting order (a closed contour
// drawn against its layer's direction turned), and its leads when the machine script takes them.
struct TPpJobContour {
    std::vector<ZVHANDLE> entities;
    bool closed = false;
    bool turned = false;
    bool hasLeads = false;
    bool tooSmall = false; // no lead fits: the contour is not cut
    KsLeadPoint leadIn, leadOut;
};

// The length of a lead-in and lead-out where the machine's option LeadInLength is missing or not
// positive, in drawing units.
inline constexpr double kPpDefaultLeadLength = 3.0;

class TPostProcessor : public TPpMachine {
public:
    explicit TPostProcessor(TfrmdmMain& dataModule) : dm(dataModule) { atScripter1.SetStepBudget(kPpScriptStepBudget); }
    // The job drawing is deleted with it.
    ~TPostProcessor();
    TPostProcessor(const TPostProcessor&) = delete;
    TPostProcessor& operator=(const TPostProcessor&) = delete;

    // Aims the postprocessor at a drawing (0 for none) and a machine and sets the job up. The bar
    // (none for null) must outlive the runs of this job.
    void Reset(ZVHANDLE ACADDocument, std::u16string_view AMachineName, IPpProgressBar* AProgressBar = nullptr);
    // Sets the job up as Reset does (with no bar) for a debugging run, which changes nothing
    // stored: no program number is spent. Set up again for the drawing and machine of the job in
    // hand, it keeps that job's names; for another, the names are those that machine's next
    // counted set-up will give.
    void ResetUncounted(ZVHANDLE ACADDocument, std::u16string_view AMachineName);
    // Writing the name sets the job up again, also for the same name.
    const std::u16string& GetMachineName() const { return fMachineName; }
    void SetMachineName(std::u16string_view AMachineName);
    // The output list emptied, the drawing's CAM entities copied into the job drawing, the
    // machine loaded, the process-wide decimal separator set from it, the filter split and the
    // job's names made. On failure EDsError passes on with no program or file name, and a
    // machine that was not loaded whole leaves the previous one.
    void InitJob();
    // True after a set-up that went through whole; a run needs one.
    bool JobReady() const { return jobReady; }
    // The row named exactly fMachineName made current and read whole into the machine's values,
    // the numbering settings of the output list and the script's source. A name that names no row
    // raises EDsError; so does a row that cannot be read, and then nothing is taken over.
    void LoadMachineRecord();

    // Names of this job, from the current PostProcessors row and the file name of the drawing the
    // job is set up for. Checks the file filter before anything is posted; on any failure the
    // output file name is cleared and EDsError passes on.
    void MakeJobNames(std::u16string_view drawingFileName);
    // The program name; with a counter, the stored counter advances by one and is posted (not in
    // an uncounted set-up).
    void MakeProgramName(std::u16string_view drawingFileName);
    void MakeOutputFileName();
    // The extension (with its point) of the file type AIndex of the filter, counted from 1; 0
    // also means the first.
    std::u16string GetFileExtention(int AIndex) const;
    void SplitFileFilter();
    // Every line of the output list with CR LF in the system code page, replacing the file, also
    // for an empty list; a file that cannot be written raises ECamError.
    void SaveCAMToFile(std::u16string_view AFileName) const;

    // Runs the job: the machine's script compiled, its main block run, then its events raised over
    // the contours of the job drawing; the script prints the program into the output list, which
    // the run does not empty. Nothing happens when the job has no CAM entities. A job whose set-up
    // failed raises ECamError; a compile or run-time error of the script raises EPpScriptError
    // and the lines printed before it stay. A run ended by the bar's Cancel or by the script's step
    // budget raises EPpStopped with the output list emptied.
    void Execute();
    // The bar of the next runs (none for null); it must outlive them.
    void SetProgressBar(IPpProgressBar* AProgressBar) { fProgressBar = AProgressBar; }
    // The CAM entities copied for this job, which is the number of steps of a run, and the job
    // drawing's first block (0 before any copy).
    int32_t CAMEntitysCount() const { return fCAMEntitysCount; }
    ZVHANDLE JobBlock() const { return fCADBlock; }
    // What the job could not cut as drawn, for the user: entities on CAM layers of kinds that are
    // not cut (set-up), contours turned to run as their layer says and contours too small for a
    // lead (run). Empty when everything was cut as drawn.
    std::vector<std::u16string> JobNotes() const;
    // The job's contours in cutting order, made at the first run after a set-up.
    const std::vector<TPpJobContour>& JobContours() const { return fContours; }
    // The kerf side in force where the last run stopped.
    TKerfType LastKerfInfo() const { return fLastKerfInfo; }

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

    std::vector<std::u16string> fFileExtList;
    ZVHANDLE fCADDocument = 0;
    std::u16string fProgramName;
    std::u16string fOutputFileName;
    TatScripter atScripter1;

private:
    // Set-up steps 2 and 3: the job drawing emptied and the CAM entities copied in drawing order;
    // a polyline's copy is replaced by its lines and arcs in vertex order.
    void CopyCamEntities();
    void CopyPolylinePieces(ZVHANDLE polyline);
    // Counts an entity on a CAM layer that is not cut, for the set-up's notes.
    void NoteNotTaken(ZVHANDLE entity, int32_t type);
    // The job drawing's entities in contours, by the walk's rule of chaining; a closed contour that
    // runs against its layer's direction is turned (its copies reversed). Once per set-up.
    void MakeJobContours();
    // The leads of every contour with a kerf side, for a script that takes them.
    void FindLeads();
    double LeadLength() const;

    TfrmdmMain& dm;
    // The name of the machine whose values are loaded; empty before the first.
    std::u16string loadedName;
    bool jobReady = false;
    bool spendsNumber = true;  // false during an uncounted set-up
    IPpProgressBar* fProgressBar = nullptr;
    ZVHANDLE fTempDocument = 0;
    // Scratch drawing in which a polyline is exploded before its pieces are copied to the job.
    ZVHANDLE fExplodeDocument = 0;
    ZVHANDLE fCADBlock = 0;
    std::vector<TPpJobContour> fContours;
    bool contoursMade = false;
    // Entities not taken, by kind and layer, with how many.
    struct TPpNotTaken {
        int32_t type;
        std::u16string layer;
        int32_t count;
    };
    std::vector<TPpNotTaken> notTaken;
    int32_t turnedCount = 0;
    std::vector<std::u16string> runNotes;
    int32_t fCADEntitysCount = 0;
    int32_t fCAMEntitysCount = 0;
    TKerfType fLastKerfInfo = ktNone;
    bool fKerfIsfON = false;
    bool fCommentIsON = false;
};

// The items of a file filter ("description|pattern|..."); none for an empty filter.
std::vector<std::u16string> ppSplitFileFilter(std::u16string_view filter);
// The checks a job set-up makes of a machine's decimal separator and file filter, with the same
// messages (EDsError), for editors that post them.
void ppCheckMachineValues(std::u16string_view name, std::u16string_view decimalSep, std::u16string_view fileFilter);

// A column of the machine with that id, else its first extra option of that name (names ignoring
// case); none when neither is there. Read by queries, so no current row moves.
std::optional<TDsValue> ppMachineField(TfrmdmMain& dm, int64_t id, std::u16string_view name);

// The run of the program's postprocessor (the entry ppExecute calls): Execute with that bar.
void ppRunJob(TPostProcessor& job, IPpProgressBar* bar);

// Column positions of PostProcessors that the postprocessor addresses by position.
inline constexpr int kPpColName = 1;
inline constexpr int kPpColAutoSaveFileNameFormat = 21;
inline constexpr int kPpColAutoSaveFileNameCounter = 22;
inline constexpr int kPpColUseCadFileNameForOutput = 25;
inline constexpr int kPpColToolTableName = 28;
