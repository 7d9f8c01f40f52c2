// ZvDbTableRecord: what every named, shared definition of a drawing has in common (kind,
// identifier, name, description, flags, priority, user values, extended data, usage count).
#pragma once

#include "engine/runtime/api_handles.h"
#include "engine/base/yqobject.h"
#include "engine/database/db_consts.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CYqStream;
class ZvDbDrawing;

class ZvDbTableRecord : public CYqObject {
public:
    ZvDbTableRecord(ZvDbDrawing& drw, uint16_t recordKind);
    ~ZvDbTableRecord() override = default;

    // Runs after every name change; a kind marks its reserved names here.
    virtual void OnNameSet() {}
    // The common part, then the kind's fields; false when the stream failed.
    virtual bool Save(CYqStream& stream) const { return SaveCommon(stream); }
    virtual bool Load(CYqStream& stream) { return LoadCommon(stream); }
    // A reserved record may neither take another name nor be deleted; the shared form is bit 7.
    virtual bool IsReserved() const { return (flags & kRecFlagStandard) != 0; }
    // Property access through the value registers; ids below 4100 are the common ones.
    virtual bool GetProp(int32_t id);
    virtual bool PutProp(int32_t id, int32_t valueType);

    ZvDbDrawing& Drawing() const { return *drawing; }
    ZvDbTableRecord* NextRecord() const { return static_cast<ZvDbTableRecord*>(Next()); }
    // The record's handle in the engine's handle table.
    static constexpr ApiHandleKind kHandleKind = ApiHandleKind::TableRecord;
    using HandleClass = ZvDbTableRecord;
    // The record's handle, taken now when the record has none yet.
    ApiHandle Handle() const { return handleReg.Acquire(this, kind); }

    const std::u16string& Name() const { return name; }
    // Cuts the name to 159 characters and runs OnNameSet; uniqueness is the caller's matter.
    void SetName(std::u16string_view text);
    const std::u16string& Description() const { return description; }
    void SetDescription(std::u16string_view text);
    // The name shown to users; valid until the next call.
    const std::u16string& GetDisplayName() const;
    std::u16string GetSerialText() const;
    int32_t Serial() const { return serial; }

    bool IsDeleted() const { return (flags & kRecFlagDeleted) != 0; }

    // Extended data: 1 to 255,999,999 bytes, or none.
    bool AllocXData(int32_t size);
    bool SetXDataBytes(const void* address);
    void SetXDataString(std::u16string_view text);
    int32_t XDataSize() const { return static_cast<int32_t>(xdata.size()); }
    const uint8_t* XData() const { return xdata.empty() ? nullptr : xdata.data(); }
    void ClearUserData();
    void CopyUserData(const ZvDbTableRecord& other);
    // Flags, description, user data and priority; name, identifier and serial number stay.
    void CopyFrom(const ZvDbTableRecord& other);

    bool SaveCommon(CYqStream& stream) const { return SaveCommon(stream, priority); }
    // With another priority in the file than the one held, for a kind whose reader gives its own.
    bool SaveCommon(CYqStream& stream, int32_t writtenPriority) const;
    bool LoadCommon(CYqStream& stream);

    bool GetCommonProp(int32_t id) const;
    bool PutCommonProp(int32_t id, int32_t valueType);

    uint32_t flags = 0;
    int32_t priority = 0;
    // Valid only right after ZvDbDrawing::CountRecordUsage.
    int32_t usageCount = 0;
    // A second identifier for hosts; not stored in the file.
    uint64_t hostHandle = 0;
    std::array<int32_t, kRecordUserValues> userInts{};
    std::array<double, kRecordUserValues> userReals{};

private:
    // A loaded drawing's records move to the drawing that takes over its content.
    friend class ZvDbSymbolTable;

    ZvDbDrawing* drawing;
    std::u16string name;
    std::u16string description;
    std::vector<uint8_t> xdata;
    int32_t serial = 0;
    mutable ApiHandleReg handleReg;
};
