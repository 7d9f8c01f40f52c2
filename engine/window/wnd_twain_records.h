// The TWAIN codes and records of the scanner input, laid out as the TWAIN standard's header lays
// them out for 64-bit Windows: packed to 2 bytes, handles and data pointers 8 bytes wide.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// Data groups.
inline constexpr uint32_t kTwDgControl = 1;
inline constexpr uint32_t kTwDgImage = 2;
// Data argument types.
inline constexpr uint16_t kTwDatEvent = 2;
inline constexpr uint16_t kTwDatIdentity = 3;
inline constexpr uint16_t kTwDatParent = 4;
inline constexpr uint16_t kTwDatPendingXfers = 5;
inline constexpr uint16_t kTwDatUserInterface = 9;
inline constexpr uint16_t kTwDatImageNativeXfer = 0x104;
// Messages.
inline constexpr uint16_t kTwMsgNull = 0;
inline constexpr uint16_t kTwMsgGet = 1;
inline constexpr uint16_t kTwMsgGetDefault = 3;
inline constexpr uint16_t kTwMsgXferReady = 0x101;
inline constexpr uint16_t kTwMsgCloseDsReq = 0x102;
inline constexpr uint16_t kTwMsgCloseDsOk = 0x103;
inline constexpr uint16_t kTwMsgOpenDsm = 0x301;
inline constexpr uint16_t kTwMsgCloseDsm = 0x302;
inline constexpr uint16_t kTwMsgOpenDs = 0x401;
inline constexpr uint16_t kTwMsgCloseDs = 0x402;
inline constexpr uint16_t kTwMsgUserSelect = 0x403;
inline constexpr uint16_t kTwMsgDisableDs = 0x501;
inline constexpr uint16_t kTwMsgEnableDs = 0x502;
inline constexpr uint16_t kTwMsgProcessEvent = 0x601;
inline constexpr uint16_t kTwMsgEndXfer = 0x701;
// Return codes; a call succeeds only with kTwrcSuccess unless another code is named.
inline constexpr uint16_t kTwrcSuccess = 0;
inline constexpr uint16_t kTwrcFailure = 1;
inline constexpr uint16_t kTwrcCancel = 3;
inline constexpr uint16_t kTwrcDsEvent = 4;
inline constexpr uint16_t kTwrcNotDsEvent = 5;
inline constexpr uint16_t kTwrcXferDone = 6;

// A TW_STR32: 32 characters, the terminating zero and one byte that keeps the next field even.
inline constexpr size_t kTwStr32Size = 34;
inline constexpr size_t kTwStr32Chars = 32;
using TwStr32 = std::array<char, kTwStr32Size>;

#pragma pack(push, 2)

struct TwVersion {
    uint16_t majorNum = 0;
    uint16_t minorNum = 0;
    uint16_t language = 0;
    uint16_t country = 0;
    TwStr32 info{};
};

struct TwIdentity {
    // Given by the manager; 0 names nothing (for a source: the manager's default).
    uint32_t id = 0;
    TwVersion version;
    uint16_t protocolMajor = 0;
    uint16_t protocolMinor = 0;
    uint32_t supportedGroups = 0;
    TwStr32 manufacturer{};
    TwStr32 productFamily{};
    TwStr32 productName{};
};

struct TwUserInterface {
    uint16_t showUi = 0;
    uint16_t modalUi = 0;
    // The parent window handle.
    void* parent = nullptr;
};

struct TwEvent {
    // The window message (a MSG record) offered to the source.
    void* event = nullptr;
    uint16_t message = kTwMsgNull;
};

struct TwPendingXfers {
    uint16_t count = 0;
    uint32_t endOfJob = 0;
};

#pragma pack(pop)

static_assert(sizeof(void*) == 8, "the records are those of 64-bit Windows");
static_assert(sizeof(TwVersion) == 42 && offsetof(TwVersion, info) == 8);
static_assert(sizeof(TwIdentity) == 156 && offsetof(TwIdentity, version) == 4 &&
              offsetof(TwIdentity, protocolMajor) == 46 && offsetof(TwIdentity, supportedGroups) == 50 &&
              offsetof(TwIdentity, manufacturer) == 54 && offsetof(TwIdentity, productFamily) == 88 &&
              offsetof(TwIdentity, productName) == 122);
static_assert(sizeof(TwUserInterface) == 12 && offsetof(TwUserInterface, parent) == 4);
static_assert(sizeof(TwEvent) == 10 && offsetof(TwEvent, message) == 8);
static_assert(sizeof(TwPendingXfers) == 6 && offsetof(TwPendingXfers, endOfJob) == 2);
