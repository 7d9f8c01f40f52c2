// What the read of a block noted of its entities as it made them: the passes after a load skip
// the blocks none of whose entities needs them, and take the largest identifier and the used
// colours without another walk.
#pragma once

#include <cstdint>
#include <typeinfo>
#include <vector>

class ZvDbBlock;
class ZvDbDrawing;
class ZvDbEntity;

// Bits of DbReadNotes::needs: what at least one entity of the block needs after the load.
inline constexpr uint32_t kDbReadCleanup = 1u << 0;     // a polyline or a hatch: the clean-up pass
inline constexpr uint32_t kDbReadBoundary = 1u << 1;    // an entity flagged as a hatch's boundary
inline constexpr uint32_t kDbReadBlockRefs = 1u << 2;   // a block reference to resolve
inline constexpr uint32_t kDbReadShowsBlock = 1u << 3;  // shows a block: updated after the blocks
inline constexpr uint32_t kDbReadXrefs = 1u << 4;       // an external reference
inline constexpr uint32_t kDbReadAfterLoad = 1u << 5;   // its class has an after-load step
inline constexpr uint32_t kDbReadBlockPass = 1u << 6;   // updated by the block's pass of the load
inline constexpr uint32_t kDbReadWholeUpdate = 1u << 7; // updated by the drawing's whole update
inline constexpr uint32_t kDbReadAll = (1u << 8) - 1;

struct DbReadNotes {
    // Set once the read has noted every entity of the block; any entity added after clears it,
    // and the load clears it once its passes are done: the notes then say nothing.
    bool whole = false;
    uint32_t needs = 0;
    uint64_t largestId = 0;
    // The colours the used-colour list takes from the entities, each once, first seen first.
    std::vector<uint32_t> colors;
};

// Notes the entities of one block's read, one after the other. Entities of one class in a row
// cost a comparison each for what their class says.
class DbReadNoter {
public:
    explicit DbReadNoter(DbReadNotes& into);
    void Note(const ZvDbEntity& entity);

private:
    void NoteColor(uint32_t value);

    DbReadNotes& notes;
    const std::type_info* lastClass = nullptr;
    uint16_t lastCode = 0;
    uint32_t classNeeds = 0;
    bool classUpdatedLate = false;
    bool classOwnUpdate = false;
    // The class updates itself from its own values only, and did so at the end of its read.
    bool classSelfUpdated = false;
    uint32_t lastColor = 0;
    uint32_t lastFillColor = 0;
    bool colorsSeen = false;
};

// Whether a colour stands for itself, and so goes into the used-colour list from an entity.
bool dbColorListedFromEntities(uint32_t value);
// Whether any of the bits is needed by the block: always when its notes say nothing.
bool dbBlockReadNeeds(const ZvDbBlock& block, uint32_t bits);
// The same for any block of the drawing.
bool dbDrawingReadNeeds(const ZvDbDrawing& drw, uint32_t bits);
// Whether every block of the drawing has whole notes.
bool dbDrawingReadWhole(const ZvDbDrawing& drw);
