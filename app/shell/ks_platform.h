// The few services of the operating system that the program's portable code needs: its own file
// name, the system's 8-bit code page, folder listings, the file dialogs and version blocks. One
// Win32 implementation (win32/) and one native stand-in (native/) that the tests use.
#pragma once

#include "app/shell/ks_answers.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#ifdef _WIN32
inline constexpr char16_t kKsPathSep = u'\\';
#else
inline constexpr char16_t kKsPathSep = u'/';
#endif

// The attribute word of a folder entry: the values of the Win32 FILE_ATTRIBUTE_* flags.
inline constexpr uint32_t kKsAttrReadOnly = 0x1;
inline constexpr uint32_t kKsAttrHidden = 0x2;
inline constexpr uint32_t kKsAttrDirectory = 0x10;
inline constexpr uint32_t kKsAttrArchive = 0x20;

struct KsDirEntry {
    std::u16string name; // bare name, no folder
    uint32_t attributes = 0;
};

// The full name of the program file (a test may set another with ksSetProgramFileName).
std::u16string ksProgramFileName();
// Empty: the real program file again.
void ksSetProgramFileName(std::u16string_view name);
std::u16string ksSystemProgramFileName();

// Texts to and from the system's 8-bit code page; a character it lacks becomes '?'.
std::string ksToAnsi(std::u16string_view text);
std::u16string ksFromAnsi(std::string_view bytes);

// The entries that match a search pattern (a folder, a separator and a mask with * and ?), "."
// and ".." included when the mask matches them, in the order the file system gives them.
std::vector<KsDirEntry> ksFindEntries(std::u16string_view pattern);

// The data of an open or save dialog: the filter (pairs of description and pattern separated by
// "|"), the initial folder, and the chosen full name after OK.
struct KsFileDialogData {
    std::u16string filter;
    std::u16string initialDir;
    std::u16string fileName;
};
// Shows the system's dialog; true after OK. Natively there is none and the answer is Cancel.
bool ksShowFileDialog(bool save, KsFileDialogData& data);

// The size of a file's version block (0 when it has none) and the block itself (false when it
// cannot be read). Natively no file has one.
uint32_t ksVersionBlockSize(std::u16string_view fileName);
bool ksReadVersionBlock(std::u16string_view fileName, std::vector<uint8_t>& block);

std::unique_ptr<IKsAnswers> ksMakePlatformAnswers();
