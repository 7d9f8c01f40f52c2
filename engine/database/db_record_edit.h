// The edits a manager dialog makes to table records, taken as one change of the drawing: each
// record's state kept as its own writer gives it when the dialog opens, then either reported
// (one undo step, the host's event, the drawing modified) or put back (Cancel).
#pragma once

#include "engine/base/yqobject.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

class CYqStream;
class ZvDbDrawing;
class ZvDbTableRecord;

inline constexpr uint16_t kUndoRecords = 25;

// Not a table: the drawing's own values (what its file's header holds: settings, drawing aids,
// limits, description), kept and put back as one state like a record's.
inline constexpr uint16_t kDbEditDrawingValues = 0;

// One record's state before and after a change; an empty side: the record was not in its table.
// A record made again goes back after the record that was before it on the side it is made from
// (identifier 0: first), so that the table's order, and the file, are as they were.
struct ZvUndoRecordState {
    uint16_t kind = 0;
    uint64_t id = 0;
    std::vector<uint8_t> before;
    std::vector<uint8_t> after;
    uint64_t previous = 0;
};

// A table's current record before and after a change (identifier 0: none).
struct ZvUndoCurrentRecord {
    uint16_t kind = 0;
    uint64_t before = 0;
    uint64_t after = 0;
};

class CUndoRecords : public CYqObject {
public:
    CUndoRecords(std::vector<ZvUndoRecordState> changed, std::vector<ZvUndoCurrentRecord> currents)
        : CYqObject(0, kUndoRecords, 0), states(std::move(changed)), current(std::move(currents))
    {
    }
    std::vector<ZvUndoRecordState> states;
    std::vector<ZvUndoCurrentRecord> current;
};

// The record's state as bytes; a block keeps only the part every record has (its entities are
// not the table's), a layout's caption and paper, and its markers. Empty when the record cannot
// be written.
std::vector<uint8_t> dbRecordStateBytes(const ZvDbTableRecord& record);
// What write puts into a stream of the file's version, as bytes; empty when it fails.
std::vector<uint8_t> dbStateBytes(const std::function<bool(CYqStream& stream)>& write);
// Puts the records and current records of the change back as they were before it, or (redo) as
// they were after it: a record that was not there then is destroyed (marked deleted while in
// use), one that is missing is made again under its identifier. Entities that show text styles
// are updated, and the tables' change reported to the host.
void dbApplyRecordStates(ZvDbDrawing& drawing, const CUndoRecords& change, bool redo);

class DbRecordEdit {
public:
    // Keeps the state of every record of the tables of these kinds (layers, linetypes, styles,
    // fillings, images; the common part of blocks, with a layout's caption and paper and the
    // block's markers), and of the drawing's own values for kDbEditDrawingValues. A table whose
    // records name another's comes after it (linetypes before layers), so that a record made
    // again finds what it names.
    DbRecordEdit(ZvDbDrawing& drawing, std::initializer_list<uint16_t> kinds);
    DbRecordEdit(const DbRecordEdit&) = delete;
    DbRecordEdit& operator=(const DbRecordEdit&) = delete;

    // What changed since, as one undo step with the host told and the drawing modified; false
    // when nothing changed (nothing reported).
    bool Commit();
    // Puts every kept record back as it was, drops records made since, and makes again those
    // that went; the host hears of it when something was put back, and no undo step is made.
    void Restore();
    // How a manager dialog ends: kept (Commit) or put back (Restore).
    void Finish(bool keep);

private:
    struct Kept {
        uint16_t kind;
        uint64_t id;
        std::vector<uint8_t> bytes;
        // The record before it in its table; 0: it is the first.
        uint64_t previous = 0;
    };
    std::vector<Kept> Take() const;
    std::vector<ZvUndoCurrentRecord> Currents() const;

    ZvDbDrawing& drawing;
    std::vector<uint16_t> tables;
    std::vector<Kept> kept;
    std::vector<ZvUndoCurrentRecord> keptCurrent;
};
