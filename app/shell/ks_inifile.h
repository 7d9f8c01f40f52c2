// The settings file: a private-profile text of sections and Key=Value lines, read whole, kept in
// memory and replaced whole once per change set (a single write, or every write inside a
// TKsIniBatch). Section and key names compare without regard to letter case; lines it does not
// understand are kept as they are.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// A value that holds a control character (NUL, line breaks ...), begins or ends with a blank or
// begins with this marker is stored as the marker followed by the value with those characters,
// blanks and "%" written as "%XX"; every other value is stored as it is.
inline constexpr std::u16string_view kIniEscapeMarker = u"%%";

std::u16string iniEscapeValue(std::u16string_view value);
std::u16string iniUnescapeValue(std::u16string_view stored);

// The file's bytes as text: UTF-8 (with or without its mark), UTF-16 with its mark, else the
// system's 8-bit code page.
std::u16string iniDecodeBytes(std::string_view bytes);

class TKsIniFile {
public:
    // Reads the file when it exists; a missing or unreadable file is an empty one.
    explicit TKsIniFile(std::u16string fileName);

    const std::u16string& FileName() const { return fileName; }
    bool ValueExists(std::u16string_view section, std::u16string_view key) const;
    std::u16string ReadString(std::u16string_view section, std::u16string_view key,
                              std::u16string_view defaultValue) const;
    // A value that is no decimal integer (optional sign) within 32 bits gives the default.
    int32_t ReadInteger(std::u16string_view section, std::u16string_view key, int32_t defaultValue) const;
    // True for any integer other than 0; the default when the value is no integer.
    bool ReadBool(std::u16string_view section, std::u16string_view key, bool defaultValue) const;

    // Each write updates the text in memory; outside a batch the file is then replaced whole
    // (UTF-8, CR LF). A write the file system refuses keeps the old file and the new values in
    // memory, and is tried again at the next flush.
    void WriteString(std::u16string_view section, std::u16string_view key, std::u16string_view value);
    void WriteInteger(std::u16string_view section, std::u16string_view key, int32_t value);
    void WriteBool(std::u16string_view section, std::u16string_view key, bool value);

    // Replaces the file when values changed since the last write that succeeded; false when the
    // file cannot be written (LastError says why).
    bool Flush();
    bool Dirty() const { return dirty; }
    const std::u16string& LastError() const { return lastError; }
    // Told once when writing starts to fail (again after a write that succeeded).
    void SetFailureReport(std::function<void(std::u16string_view)> report) { failureReport = std::move(report); }

    // Parses a file's text; used by the reader and its tests.
    void Parse(std::u16string_view text);
    std::string Serialise() const;

private:
    struct Line {
        enum class Kind { Other, Section, Key } kind = Kind::Other;
        std::u16string name; // section or key name
        std::u16string text; // the stored value of a key, the whole line otherwise
    };
    // Index of the key's line, or lines.size().
    size_t FindKey(std::u16string_view section, std::u16string_view key) const;
    friend class TKsIniBatch;

    std::u16string fileName;
    std::vector<Line> lines;
    bool dirty = false;
    int batchDepth = 0;
    bool failing = false;
    std::u16string lastError;
    std::function<void(std::u16string_view)> failureReport;
};

// The writes made while it lives reach the file in one replacement when it ends.
class TKsIniBatch {
public:
    explicit TKsIniBatch(TKsIniFile& file) : ini(file) { ++ini.batchDepth; }
    ~TKsIniBatch()
    {
        if (--ini.batchDepth == 0)
            ini.Flush();
    }
    TKsIniBatch(const TKsIniBatch&) = delete;
    TKsIniBatch& operator=(const TKsIniBatch&) = delete;

private:
    TKsIniFile& ini;
};
