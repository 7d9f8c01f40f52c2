// The stand-in manager's view of the TWAIN records and codes it answers, as the standard's header
// lays them out for 64-bit Windows (packed to 2 bytes, 8-byte handles). A manager keeps its own
// copy of the standard's layout; the engine's Wine test checks that both sides agree.
#pragma once

#include <cstddef>
#include <cstdint>

namespace twain_standin {

inline constexpr uint32_t kDgControl = 1;
inline constexpr uint32_t kDgImage = 2;

inline constexpr uint16_t kDatEvent = 2;
inline constexpr uint16_t kDatIdentity = 3;
inline constexpr uint16_t kDatParent = 4;
inline constexpr uint16_t kDatPendingXfers = 5;
inline constexpr uint16_t kDatUserInterface = 9;
inline constexpr uint16_t kDatImageNativeXfer = 0x104;

inline constexpr uint16_t kMsgNull = 0;
inline constexpr uint16_t kMsgGet = 1;
inline constexpr uint16_t kMsgGetDefault = 3;
inline constexpr uint16_t kMsgXferReady = 0x101;
inline constexpr uint16_t kMsgCloseDsReq = 0x102;
inline constexpr uint16_t kMsgOpenDsm = 0x301;
inline constexpr uint16_t kMsgCloseDsm = 0x302;
inline constexpr uint16_t kMsgOpenDs = 0x401;
inline constexpr uint16_t kMsgCloseDs = 0x402;
inline constexpr uint16_t kMsgUserSelect = 0x403;
inline constexpr uint16_t kMsgDisableDs = 0x501;
inline constexpr uint16_t kMsgEnableDs = 0x502;
inline constexpr uint16_t kMsgProcessEvent = 0x601;
inline constexpr uint16_t kMsgEndXfer = 0x701;

inline constexpr uint16_t kRcSuccess = 0;
inline constexpr uint16_t kRcFailure = 1;
inline constexpr uint16_t kRcCancel = 3;
inline constexpr uint16_t kRcDsEvent = 4;
inline constexpr uint16_t kRcNotDsEvent = 5;
inline constexpr uint16_t kRcXferDone = 6;

#pragma pack(push, 2)
// TW_IDENTITY: identifier, TW_VERSION (four 16-bit numbers and a 34-byte text), protocol, groups
// and three 34-byte texts.
struct Identity {
    uint32_t id;
    uint16_t versionNumbers[4];
    char versionInfo[34];
    uint16_t protocol[2];
    uint32_t groups;
    char manufacturer[34];
    char family[34];
    char product[34];
};
struct UserInterface {
    uint16_t show;
    uint16_t modal;
    void* parent;
};
struct Event {
    void* message;
    uint16_t twainMessage;
};
struct PendingXfers {
    uint16_t count;
    uint32_t endOfJob;
};
#pragma pack(pop)

static_assert(sizeof(Identity) == 156 && offsetof(Identity, product) == 122);
static_assert(sizeof(UserInterface) == 12 && offsetof(UserInterface, parent) == 4);
static_assert(sizeof(Event) == 10);
static_assert(sizeof(PendingXfers) == 6);

} // namespace twain_standin
