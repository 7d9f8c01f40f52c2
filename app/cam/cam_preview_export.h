// A preview drawing taken into a document after the document's save prompt, and the temporary
// drawing files of the previews: under a name no file has, deleted afterwards whatever happens.
#pragma once

#include "include/zorvik.h"

#include <functional>
#include <string>
#include <string_view>

// A drawing file name in the folder that no existing file has: prefix, a stamp, a counter, ".zvd".
std::u16string camTemporaryDrawingName(std::u16string_view folder, std::u16string_view prefix);

// Deletes the file when it goes, whatever happened in between.
class TCamTemporaryFile {
public:
    explicit TCamTemporaryFile(std::u16string fileName) : name(std::move(fileName)) {}
    ~TCamTemporaryFile();
    TCamTemporaryFile(const TCamTemporaryFile&) = delete;
    TCamTemporaryFile& operator=(const TCamTemporaryFile&) = delete;
    const std::u16string& Name() const { return name; }

private:
    std::u16string name;
};

// Puts copies of the preview's entities in place of the entities of the document's model space, as
// one undo step, and zooms the document's window to the extents. askSaveChanges (when set) is asked
// first: false from it leaves the document as it was and gives false with an empty error. A failure
// gives false with its text.
bool camExportPreview(ZVHANDLE preview, ZVHANDLE documentDrw, ZVHANDLE documentWnd,
                      const std::function<bool(ZVHANDLE drawing)>& askSaveChanges, std::u16string& error);
