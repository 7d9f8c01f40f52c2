// ZvDbAttrib: a tagged single-line text value. In a block it is an attribute definition that shows
// its tag; in a block reference's list it is an attribute that shows its value and follows its
// definition wherever it does not override it. None of its setters reports to the drawing.
#pragma once

#include "engine/database/db_attrib_hooks.h"
#include "engine/database/db_entity.h"
#include "engine/geometry/ge_values.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

class ZvDbBlockRef;
class ZvDbTextStyle;
struct YqGlyphPlace;

// Typed property identifiers (CAD_PROP_ATT_*).
inline constexpr int32_t kAttPropMode = 5501;
inline constexpr int32_t kAttPropStyle = 5502;
inline constexpr int32_t kAttPropTag = 5503;
inline constexpr int32_t kAttPropPrompt = 5504;
inline constexpr int32_t kAttPropValue = 5505;
inline constexpr int32_t kAttPropAlign = 5506;
inline constexpr int32_t kAttPropX = 5507;
inline constexpr int32_t kAttPropY = 5508;
inline constexpr int32_t kAttPropH = 5510;
inline constexpr int32_t kAttPropWScale = 5511;
inline constexpr int32_t kAttPropAngle = 5512;
inline constexpr int32_t kAttPropOblique = 5513;
inline constexpr int32_t kAttPropX0 = 5514;
inline constexpr int32_t kAttPropY0 = 5515;
inline constexpr int32_t kAttPropXFit = 5516;
inline constexpr int32_t kAttPropYFit = 5517;
inline constexpr int32_t kAttPropUpDown = 5518;
inline constexpr int32_t kAttPropBackward = 5519;

// Grid ids of the property rows.
inline constexpr int32_t kAttRowTag = 3731;
inline constexpr int32_t kAttRowPrompt = 3732;
inline constexpr int32_t kAttRowValue = 3733;
inline constexpr int32_t kAttRowStyle = 3734;
inline constexpr int32_t kAttRowAlign = 3735;
inline constexpr int32_t kAttRowHeight = 3736;
inline constexpr int32_t kAttRowAngle = 3737;
inline constexpr int32_t kAttRowWidth = 3738;
inline constexpr int32_t kAttRowOblique = 3739;
inline constexpr int32_t kAttRowX = 3740;
inline constexpr int32_t kAttRowY = 3741;
inline constexpr int32_t kAttRowFitX = 3743;
inline constexpr int32_t kAttRowFitY = 3744;
inline constexpr int32_t kAttRowUpDown = 3745;
inline constexpr int32_t kAttRowBackward = 3746;
inline constexpr int32_t kAttRowInvisible = 3747;
inline constexpr int32_t kAttRowConst = 3748;
inline constexpr int32_t kAttRowVerify = 3749;
inline constexpr int32_t kAttRowPreset = 3750;
inline constexpr int32_t kAttRowLock = 3751;
inline constexpr int32_t kAttRowMText = 3752;
inline constexpr int32_t kAttRowCount = 23;

// Mode bits (CAD_ATTRIB_*); only the hidden bit changes what the engine does.
inline constexpr int32_t kAttribHidden = kDbAttribHidden;
inline constexpr int32_t kAttribConst = 2;
inline constexpr int32_t kAttribVerify = 4;
inline constexpr int32_t kAttribPreset = 8;
inline constexpr int32_t kAttribLock = kDbAttribLock;
inline constexpr int32_t kAttribMText = 32;

// Override flags: a set bit keeps the attribute's own value, a clear one takes the definition's.
inline constexpr uint32_t kAttOverPos = 0x1;
inline constexpr uint32_t kAttOverAlign = 0x2;
inline constexpr uint32_t kAttOverStyle = 0x4;
inline constexpr uint32_t kAttOverHeight = 0x8;
inline constexpr uint32_t kAttOverAngle = 0x10;
inline constexpr uint32_t kAttOverWidth = 0x20;
inline constexpr uint32_t kAttOverOblique = 0x40;
inline constexpr uint32_t kAttOverLayer = 0x100;
inline constexpr uint32_t kAttOverColor = 0x200;
inline constexpr uint32_t kAttOverLineweight = 0x400;

// The geometry snapshot: position, angle, height, width factor, start point and second point.
inline constexpr int32_t kAttSnapshotSize = 72;
// A copy in the same block takes the first free tag "TAG1" .. "TAG1000".
inline constexpr int32_t kAttAutoTagMax = 1000;
// The direction point of a mirror lies this far along the attribute.
inline constexpr double kAttMirrorReach = 100.0;
// The default height of a new attribute.
inline constexpr double kAttDefaultHeight = 2.5;

class ZvDbAttrib : public ZvDbEntity {
public:
    // Without an owner reference the attribute is a definition.
    ZvDbAttrib(ZvDbBlock* block, ZvDbBlockRef* owner, uint64_t entityId = 0);

    std::u16string_view GetTypeName() const override { return u"Attribute Definition"; }
    bool Save(CYqStream& stream) const override;
    bool Load(CYqStream& stream) override;
    ZvDbEntity* Clone(ZvDbBlock& block) const override;
    void VisitClassRecords(DbRecordVisitor& visitor) override;
    void Regen(CYqList& items, const CGeXform* xform, const CRegenContext& context) const override;
    int32_t GetPath(CYqList&, CYqList*, const CGeXform*) override { return 0; }
    void Update() override;
    bool HitRect(const CGeRect& rect, bool crossing, bool pick, double step) const override;
    bool Osnap(ZvSnapQuery& query) const override;
    int32_t GetSnapshotSize() const override { return kAttSnapshotSize; }
    bool SaveSnapshot(std::span<uint8_t> buffer) const override;
    bool RestoreSnapshot(std::span<const uint8_t> buffer) override;
    bool GetGrip(int32_t n, ZvGrip& grip) const override;
    bool PutGrip(int32_t n, const CGePoint& point, double angle, int32_t update) override;
    void Move(const CGePoint& vector) override;
    void Scale(const CGePoint& base, double sx, double sy) override;
    void Rotate(const CGePoint& base, double angle) override;
    void Mirror(const CGePoint& p1, const CGePoint& p2) override;
    bool Explode(int32_t* counter, ZvDbEntity** first) override;
    bool Offset(double distance, int32_t* counter, ZvDbEntity** first) override;
    void Displace(const CGePoint&) override {}
    const DbPropClass* PropClass() const override;

    // Values.
    int32_t Mode() const { return mode; }
    ZvDbTextStyle* Style() const { return style; }
    CGePoint Position() const { return position; }
    CGePoint StartPoint() const { return startPoint; }
    CGePoint SecondPoint() const { return secondPoint; }
    double Height() const { return height; }
    double Angle() const { return angle; }
    double WidthScale() const { return widthScale; }
    double Oblique() const { return oblique; }
    int32_t Align() const { return align; }
    uint8_t TextFlags() const { return textFlags; }
    bool IsBackward() const;
    bool IsUpsideDown() const;
    const std::u16string& Tag() const { return tag; }
    const std::u16string& Prompt() const { return prompt; }
    const std::u16string& Value() const { return value; }
    double LaidOutLength() const { return laidOutLength; }
    ZvDbBlockRef* Owner() const { return owner; }
    const ZvDbAttrib* Definition() const { return definition; }
    uint32_t Overrides() const { return overrides; }
    bool IsDefinition() const { return owner == nullptr; }
    bool IsFitAligned() const;
    // The attribute's own value, or its style's where the attribute's is 0.
    double EffHeight() const;
    double EffWidth() const;
    double EffOblique() const;
    // The value for an attribute of a reference, the tag for a definition; used as stored.
    const std::u16string& DisplayText() const { return owner ? value : tag; }

    // Silent setters (see each for its result).
    void StoreMode(int32_t bits) { mode = bits; }
    // Upper case, every blank as "_".
    void StoreTag(std::u16string_view text);
    void StorePrompt(std::u16string_view text);
    // Stores the value and updates; always true.
    bool StoreValue(std::u16string_view text);
    void StorePos(const CGePoint& p);
    void StoreX(double x) { StorePos({x, position.y}); }
    void StoreY(double y) { StorePos({position.x, y}); }
    void StoreSecondPoint(const CGePoint& p) { secondPoint = p; }
    bool StoreAlign(int32_t n);
    // Only a style of the attribute's drawing; a TrueType style clears both mirror flags.
    bool StoreStyle(ZvDbTextStyle* record);
    bool StoreStyleBySerial(int32_t serial);
    // The style named by the text register, without regard to case.
    bool StoreStyleByName();
    void StoreAngle(double a);
    bool StoreHeight(double h);
    bool StoreWidthScale(double f);
    bool StoreOblique(double a);
    void StoreUpsideDown(bool on);
    void StoreBackward(bool on);
    // Tag, prompt and value as they are kept: characters below 32 dropped, at most the bound the
    // drawing reader takes.
    static std::u16string Filtered(std::u16string_view text);
    // Upper case of the ASCII letters, alike on every platform and in every locale.
    static std::u16string TagCase(std::u16string_view text);

    // Layout and geometry (ent_attrib_layout.cpp).
    void Layout();
    void CalcExtents(CGeRect& out) const;
    YqGlyphPlace FirstPlace() const;

    // Definitions and references (ent_attrib_link.cpp).
    static void CopyFrom(ZvDbAttrib& target, const ZvDbAttrib& source, ZvDbBlockRef* reference);
    void AutoTag();
    void SetDefinition(const ZvDbAttrib* def, bool recompute);
    void ComputeOverrides();
    void StoreOwner(ZvDbBlockRef* ref) { owner = ref; }

private:
    struct Values;

    int32_t mode = 0;
    ZvDbTextStyle* style = nullptr;
    CGePoint position;
    CGePoint startPoint;
    CGePoint secondPoint;
    double height = kAttDefaultHeight;
    double angle = 0.0;
    double widthScale = 1.0;
    double oblique = 0.0;
    int32_t align = 0;
    uint8_t textFlags = 0;
    std::u16string tag;
    std::u16string prompt;
    std::u16string value;
    double laidOutLength = 0.0;
    ZvDbBlockRef* owner = nullptr;
    // Valid from one synchronisation of the owner to the next; never followed outside them.
    const ZvDbAttrib* definition = nullptr;
    uint32_t overrides = 0;
};

inline ZvDbAttrib* entAsAttrib(ZvDbEntity* e)
{
    return dynamic_cast<ZvDbAttrib*>(e);
}
inline const ZvDbAttrib* entAsAttrib(const ZvDbEntity* e)
{
    return dynamic_cast<const ZvDbAttrib*>(e);
}
