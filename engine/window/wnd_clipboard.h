// The system clipboard as the drawing windows use it for the engine's private formats, behind a
// small seam: Win32 in win32/, a stand-in in memory that the portable tests use. Formats are
// registered by name each time they are used.
#pragma once

#include "engine/base/yqclipframe.h"
#include "engine/base/yqpixel.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// What a put of a framed block came to.
enum class WndClipPut {
    Set,       // the clipboard holds the block
    NotOpened, // another window holds the clipboard; nothing changed
    NotSet,    // the block was not taken (the clipboard may have been emptied)
};

class WndClipboard {
public:
    virtual ~WndClipboard() = default;
    // Opens the clipboard for the window; false when another window holds it.
    virtual bool Open(YqWindowHandle owner) = 0;
    virtual void Close() = 0;
    // Writes the bytes into a block of shared memory first, then opens the clipboard, empties it
    // and hands it the block under the format, and closes it; a block the clipboard did not take
    // is freed.
    virtual WndClipPut Replace(YqWindowHandle owner, std::u16string_view format, std::span<const uint8_t> bytes) = 0;
    // The clipboard must be open for these.
    virtual bool Has(std::u16string_view format) const = 0;
    // The bytes of the format's block, never more than the block's own size; empty when there is
    // none or it cannot be read.
    virtual std::vector<uint8_t> Get(std::u16string_view format) const = 0;
    // The packed device-independent bitmap (CF_DIB), the same way.
    virtual bool HasBitmap() const = 0;
    virtual std::vector<uint8_t> GetBitmap() const = 0;
    // Changes with every change of the clipboard's content; 0 where the system keeps no number.
    virtual uint32_t Sequence() const = 0;
};

// Keeps the blocks in memory by format name. Open can be made to fail, as when another program
// holds the clipboard, and so can the hand-over of a block; a block present but empty stands for
// one that cannot be locked.
class WndStandInClipboard : public WndClipboard {
public:
    bool Open(YqWindowHandle owner) override;
    void Close() override { opened = false; }
    WndClipPut Replace(YqWindowHandle owner, std::u16string_view format, std::span<const uint8_t> bytes) override;
    bool Has(std::u16string_view format) const override { return blocks.count(std::u16string(format)) != 0; }
    std::vector<uint8_t> Get(std::u16string_view format) const override;
    bool HasBitmap() const override { return bitmap.has_value(); }
    std::vector<uint8_t> GetBitmap() const override { return bitmap.value_or(std::vector<uint8_t>{}); }
    uint32_t Sequence() const override { return sequence; }
    // Another program's change of the content.
    void Changed() { ++sequence; }

    bool refuseOpen = false;
    bool refuseSet = false;
    bool opened = false;
    int32_t empties = 0;
    uint32_t sequence = 1;
    std::map<std::u16string, std::vector<uint8_t>> blocks;
    std::optional<std::vector<uint8_t>> bitmap;
};

// The drawing format (the polyline format is kPlinesClipboardFormat).
inline constexpr std::u16string_view kWndDrawingClipFormat = u"CF_ZORVIK3";

// Saving a bitmap found on the clipboard as a numbered image file (settings CBDIBFIL, CBDIBEXT,
// CBDIBNUM): the folder and file-name stem, the extension and the next number (0 saves nothing);
// and the clipboard content saved last, so that one content is saved once.
struct WndClipImages {
    std::u16string stem;
    std::u16string ext;
    int32_t number = 0;
    bool tried = false;
    uint32_t triedSequence = 0;
};

// The file name of a clipboard bitmap: stem, a blank, the number, a blank, a full stop and the
// extension.
std::u16string wndClipImageName(const WndClipImages& images);

// The clipboard of this build (Win32, or the stand-in), made on first use; one of the window's
// registries, so a test that keeps them puts its own back.
WndClipboard& wndClipboard();
// Made by the build's platform folder.
std::unique_ptr<WndClipboard> wndMakeClipboard();

// Frames the writer's content (yqClipFrame) and puts the block on the clipboard under the format:
// the clipboard is opened and emptied only once the block is written whole. NotSet when the
// writer failed (the clipboard untouched) or the block was not taken.
WndClipPut wndClipboardPutFramed(YqWindowHandle owner, std::u16string_view format, const YqClipWriter& write);
