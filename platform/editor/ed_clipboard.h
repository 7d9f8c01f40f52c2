// The clipboard as the editor sees it: a seam with the Windows clipboard behind it in the view
// and a text in memory for tests and for a program without a desktop.
#pragma once

#include <string>

class TEdClipboard {
public:
    virtual ~TEdClipboard() = default;
    // False when the clipboard could not be written (held by another program, say).
    virtual bool SetText(const std::u16string& text) = 0;
    // False when it holds no text.
    virtual bool GetText(std::u16string& text) = 0;
};

class TEdMemoryClipboard final : public TEdClipboard {
public:
    bool SetText(const std::u16string& text) override
    {
        held = text;
        hasText = true;
        return true;
    }
    bool GetText(std::u16string& text) override
    {
        if (!hasText)
            return false;
        text = held;
        return true;
    }

private:
    std::u16string held;
    bool hasText = false;
};
