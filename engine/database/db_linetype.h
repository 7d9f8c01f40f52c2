// ZvDbLinetype: the table record that breaks lines into dashes, gaps and dots, optionally with
// small texts or font shapes along them; its definition grammar, elements, file record and
// properties.
#pragma once

#include "engine/database/db_record.h"
#include "engine/geometry/ge_values.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CYqFont;

// The font files that the shape elements of linetypes read, each read once while the set lives:
// a load binds all its linetypes through one set.
class DbShapeFonts {
public:
    DbShapeFonts();
    ~DbShapeFonts();
    DbShapeFonts(const DbShapeFonts&) = delete;
    DbShapeFonts& operator=(const DbShapeFonts&) = delete;
    // The font of that file, read the first time it is asked for; null when it cannot be read.
    CYqFont* Get(const std::u16string& path);

private:
    std::map<std::u16string, std::unique_ptr<CYqFont>> fonts;
};
// How many shape font files the sets have read in this process: the tests read it.
int64_t dbShapeFontReads();

inline constexpr size_t kLtElemMax = 15;
// The file keeps definitions of at most this many units, element texts of 15 and style names of
// 159: no longer one is ever set.
inline constexpr size_t kLtDefinitionMax = 511;
inline constexpr size_t kLtElemTextMax = 15;
inline constexpr size_t kLtElemStyleMax = 159;
inline constexpr size_t kLtOutlinePolylinesMax = 20;
inline constexpr size_t kLtOutlinePointsMax = 100;
inline constexpr double kLtypeScaleMax = 1000000.0;
// The gap that carries the second of two complex elements in a row.
inline constexpr double kLtCarrierGap = -0.00000001;
// The third unit of a shape text that holds a resolved shape code in its first unit.
inline constexpr char16_t kLtShapeResolved = 0xFEFE;
// A definition shorter than this is stored as the empty text.
inline constexpr size_t kLtDefinitionTextMin = 4;

// Kind bytes of an element in the file.
inline constexpr uint8_t kLtFileKindPlain = 0;
inline constexpr uint8_t kLtFileKindShape = 1;
inline constexpr uint8_t kLtFileKindText = 2;
inline constexpr uint8_t kLtFileAbsolute = 0x80;

// Linetype properties (CAD_PROP_LINETYPE_*, CAD_PROP_LTELEM_*).
inline constexpr int32_t kLtPropData = 4145;
inline constexpr int32_t kLtPropScale = 4146;
inline constexpr int32_t kLtPropContinuous = 4147;
inline constexpr int32_t kLtPropByLayer = 4148;
inline constexpr int32_t kLtPropByBlock = 4149;
inline constexpr int32_t kLtPropStd = 4150;
inline constexpr int32_t kLtPropPatLen = 4151;
inline constexpr int32_t kLtPropNElem = 4153;
inline constexpr int32_t kLtPropIElem = 4154;
inline constexpr int32_t kLtElemPropLen = 4155;
inline constexpr int32_t kLtElemPropComplex = 4156;
inline constexpr int32_t kLtElemPropShape = 4157;
inline constexpr int32_t kLtElemPropText = 4158;
inline constexpr int32_t kLtElemPropStyle = 4159;
inline constexpr int32_t kLtElemPropFontName = 4160;
inline constexpr int32_t kLtElemPropScale = 4161;
inline constexpr int32_t kLtElemPropAngle = 4162;
inline constexpr int32_t kLtElemPropAbsAngle = 4163;
inline constexpr int32_t kLtElemPropX = 4164;
inline constexpr int32_t kLtElemPropY = 4165;

// One element of a linetype's pattern.
struct ZvLtElem {
    double length = 0.0; // above 0 a dash, below 0 a gap, 0 a dot
    // The text, or the shape's name; a resolved shape holds its code, 0 and kLtShapeResolved.
    std::array<char16_t, kLtElemTextMax + 1> text{};
    uint8_t isText = 0;
    std::u16string styleName; // a text's style, a shape's font file
    double scale = 1.0;
    double rotation = 0.0;
    uint8_t absRotation = 0;
    double x = 0.0;
    double y = 0.0;
    // Built by ZvDbLinetype::BindComplex; not stored. The room for the points and polylines is
    // taken by the first glyph bound, so that an element without one stays small.
    int32_t outlineCount = 0;
    std::vector<int32_t> outlineCounts;
    std::vector<CGePoint> outline;
    double outlineMaxX = 0.0;
    // The painter's font of a shape element, opened by the first paint that lays it (null when
    // it could not be opened: the shape paints as a dot); kept until the element changes, so
    // later paints read no font file. Not stored.
    mutable std::shared_ptr<CYqFont> paintFont;
    mutable bool paintFontOpened = false;

    bool HasComplex() const { return text[0] != 0; }
    bool ShapeResolved() const { return text[1] == 0 && text[2] == kLtShapeResolved; }
    // The text up to its terminator.
    std::u16string_view Text() const;
    void SetText(std::u16string_view value);
    void SetResolvedShape(char16_t code);
    void ClearOutline();
};

// The two low flag bits are the linetype's kind, set by its name: 1 "Continuous", 2 "ByBlock",
// 3 "ByLayer", 0 an ordinary linetype. Kinds 1 to 3 are reserved.
class ZvDbLinetype : public ZvDbTableRecord {
public:
    explicit ZvDbLinetype(ZvDbDrawing& drw) : ZvDbTableRecord(drw, kDbKindLinetype) {}
    void OnNameSet() override;
    bool IsReserved() const override { return (flags & kLtypeKindMask) != 0; }
    bool Save(CYqStream& stream) const override;
    bool Load(CYqStream& stream) override;
    bool GetProp(int32_t id) override;
    bool PutProp(int32_t id, int32_t valueType) override;
    uint32_t LinetypeKind() const { return flags & kLtypeKindMask; }

    // Parses the definition; false when it yields no element (the text is still kept), or when
    // it is longer than 511 units or gives more than 15 elements (nothing changes).
    bool SetDefinition(std::u16string_view text);
    // A text of fewer than 4 characters is kept as the empty text.
    void SetDefinitionText(std::u16string_view text);
    // 0 gives 1.0; above 0 up to 1,000,000 is kept; anything else is refused.
    bool SetScale(double value);
    // Builds the outlines of the text and shape elements; shape fonts come from the set when one
    // is given (each file read once for many linetypes), else from one of its own.
    void BindComplex(DbShapeFonts* shapeFonts = nullptr);
    // The common part, the elements, the pattern and the definition; the target's outlines are
    // emptied, to be bound in its own drawing.
    void CopyDefinition(ZvDbLinetype& target) const;

    const std::u16string& Definition() const { return definition; }
    double Scale() const { return scale; }
    size_t ElementCount() const { return elementCount; }
    const ZvLtElem& Element(size_t index) const { return elements.at(index); }
    double PatternLength() const { return patternLength; }
    double DashTotal() const { return dashTotal; }

    // Written by the painter: the prepared pattern of the painting in progress (null outside
    // it) and the linetype scale of the entity being painted; not stored.
    void* painterPattern = nullptr;
    double painterScale = 1.0;

private:
    void SetPatternFromElements();
    bool BindText(ZvLtElem& e);
    bool BindShape(ZvLtElem& e, DbShapeFonts& shapeFonts);

    std::array<ZvLtElem, kLtElemMax> elements{};
    size_t elementCount = 0;
    double patternLength = 0.0;
    double dashTotal = 0.0;
    double scale = 1.0;
    std::u16string definition;
};

// The elements of a definition; false (out untouched) when there are more than kLtElemMax.
bool dbLtParseDefinition(std::u16string_view text, std::array<ZvLtElem, kLtElemMax>& out, size_t& count);
