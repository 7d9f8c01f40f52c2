// The system clipboard as the drawing windows use it for the engine's private formats, behind a
// small seam: Win32 in win32/, a stand-in in memory that the portable tests use. Formats are
// registered by name each time they are used.
#pragma once

#include "engine/base/yqclipframe.h"
#include "engine/base/yqpixel.h"

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class WndClipboard {
public:
    virtual ~WndClipboard() = default;
    // Opens the clipboard for the window; false when another window holds it.
    virtual bool Open(YqWindowHandle owner) = 0;
    virtual void Close() = 0;
    // The clipboard must be open for these.
    virtual bool Empty() = 0;
    // Hands a block of shared memory holding the bytes to the clipboard under the format.
    virtual bool Put(std::u16string_view format, std::span<const uint8_t> bytes) = 0;
    virtual bool Has(std::u16string_view format) const = 0;
    // The bytes of the format's block; empty when there is none.
    virtual std::vector<uint8_t> Get(std::u16string_view format) const = 0;
};

// Keeps the blocks in memory by format name. Open can be made to fail, as when another program
// holds the clipboard; a Put or an Empty outside Open fails as it does on Windows.
class WndStandInClipboard : public WndClipboard {
public:
    bool Open(YqWindowHandle owner) override;
    void Close() override { opened = false; }
    bool Empty() override;
    bool Put(std::u16string_view format, std::span<const uint8_t> bytes) override;
    bool Has(std::u16string_view format) const override { return blocks.count(std::u16string(format)) != 0; }
    std::vector<uint8_t> Get(std::u16string_view format) const override;

    bool refuseOpen = false;
    bool opened = false;
    int32_t empties = 0;
    std::map<std::u16string, std::vector<uint8_t>> blocks;
};

// The clipboard of this build (Win32, or the stand-in), made on first use; kept in the window
// state, so a test that keeps the state puts its own back.
WndClipboard& wndClipboard();
// Made by the build's platform folder.
std::unique_ptr<WndClipboard> wndMakeClipboard();

// Frames the writer's content (yqClipFrame) and puts the block on the clipboard under the format:
// the clipboard is opened and emptied only once the block is written whole. False when the
// writer failed, the clipboard could not be opened or the block was not taken.
bool wndClipboardPutFramed(YqWindowHandle owner, std::u16string_view format, const YqClipWriter& write);
