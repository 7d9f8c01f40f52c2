// ZvDbLeader: a note with an arrow: a formatted multi-line text centred on its text point, a
// landing line at the side of the text and a leader line from the landing to an arrowhead. The
// dimension base gives it the style, flags and reports; the formatted-text block its text.
#pragma once

#include "engine/annotations/ann_dim.h"
#include "engine/entities/ent_mtext_format.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

class ZvDbBlock;

// Properties of the leader (CAD_PROP_LEADER_*); the style is kLeaderPropStyle.
inline constexpr int32_t kLeaderPropText = 6203;
inline constexpr int32_t kLeaderPropAlign = 6204;
inline constexpr int32_t kLeaderPropTpX = 6205;
inline constexpr int32_t kLeaderPropTpY = 6206;
inline constexpr int32_t kLeaderPropApX = 6207;
inline constexpr int32_t kLeaderPropApY = 6208;
inline constexpr int32_t kLeaderPropP1X = 6209;
inline constexpr int32_t kLeaderPropP1Y = 6210;
inline constexpr int32_t kLeaderPropP0X = 6211;
inline constexpr int32_t kLeaderPropP0Y = 6212;
inline constexpr int32_t kLeaderPropLDist = 6213;
inline constexpr int32_t kLeaderPropVert = 6214;
inline constexpr int32_t kLeaderPropCorner = 6215;
inline constexpr int32_t kLeaderPropTbW = 6216;
inline constexpr int32_t kLeaderPropTbH = 6217;

// Flags: a vertical landing; a landing attached at a corner of the text frame.
inline constexpr uint32_t kLeaderFlagVertical = 0x100;
inline constexpr uint32_t kLeaderFlagCorner = 0x200;
// Justification of the lines inside the block.
inline constexpr uint8_t kLeaderJustCentre = 0;
inline constexpr uint8_t kLeaderJustLeft = 1;
inline constexpr uint8_t kLeaderJustRight = 2;
// Arrow point, landing start and end, text point, landing distance, leader angle.
inline constexpr int32_t kLeaderSnapshotSize = 80;
inline constexpr int32_t kLeaderGripArrow = 0;
inline constexpr int32_t kLeaderGripLanding = 1;
inline constexpr int32_t kLeaderGripText = 2;

class ZvDbLeader : public ZvDbDim, public ZvMText {
public:
    explicit ZvDbLeader(ZvDbBlock* block, uint64_t entityId = 0);
    static std::unique_ptr<ZvDbLeader> Create(ZvDbBlock* block);

    std::u16string_view GetTypeName() const override { return u"Leader"; }
    bool Save(CYqStream& stream) const override;
    bool Load(CYqStream& stream) override;
    ZvDbEntity* Clone(ZvDbBlock& block) const override;
    void VisitClassRecords(DbRecordVisitor& visitor) override;
    void Regen(CYqList& items, const CGeXform* xform, const CRegenContext& context) const override;
    int32_t GetSnapshotSize() const override { return kLeaderSnapshotSize; }
    bool SaveSnapshot(std::span<uint8_t> buffer) const override;
    bool RestoreSnapshot(std::span<const uint8_t> buffer) override;
    bool GetGrip(int32_t n, ZvGrip& grip) const override;
    bool PutGrip(int32_t n, const CGePoint& point, double angle, int32_t update) override;
    void Move(const CGePoint& vector) override;
    void Scale(const CGePoint& base, double sx, double sy) override;
    void Rotate(const CGePoint& base, double angle) override;
    // Maps the points; the text is not mirrored and stays readable.
    void Mirror(const CGePoint& p1, const CGePoint& p2) override;
    void Displace(const CGePoint& vector) override { Move(vector); }
    const DbPropClass* PropClass() const override;

    const CGePoint& ArrowPoint() const { return arrow; }
    const CGePoint& TextPoint() const { return textPoint; }
    const CGePoint& LandingStart() const { return landingStart; }
    const CGePoint& LandingEnd() const { return landingEnd; }
    const CGePoint& InsertionPoint() const { return insertion; }
    double LandingDistance() const { return landingDistance; }
    double LeaderAngle() const { return leaderAngle; }
    uint8_t Justification() const { return justification; }
    bool VerticalLanding() const { return (dimFlags & kLeaderFlagVertical) != 0; }
    bool CornerAttachment() const { return (dimFlags & kLeaderFlagCorner) != 0; }
    const std::u16string& Text() const { return ZvMText::text; }

    // Each reports its coordinates that changed (6207, 6208; 6205, 6206) unless the block is quiet.
    void SetArrowPoint(const CGePoint& p);
    void SetArrowPointX(double x) { SetArrowPoint({x, arrow.y}); }
    void SetArrowPointY(double y) { SetArrowPoint({arrow.x, y}); }
    void SetTextPoint(const CGePoint& p);
    void SetTextPointX(double x) { SetTextPoint({x, textPoint.y}); }
    void SetTextPointY(double y) { SetTextPoint({textPoint.x, y}); }
    // False for a negative (or no) number.
    bool SetLandingDistance(double value);
    // The landing distance that puts the landing start at the point (0 at least).
    void SetLandingStart(const CGePoint& p);
    // Characters below 32 dropped, cut to what the reader takes; reports 6203.
    bool SetText(std::u16string_view value);
    // 0 centre, 1 left, 2 right; false for any other.
    bool SetAlign(int32_t value);
    bool SetHorizontalLanding(bool horizontal);
    bool SetCenterAttachment(bool centred);
    // Bit value 1: vertical landing; 2: corner attachment.
    void SetOptionFlags(int32_t word);
    // Without a report (undo).
    void StoreCoord(int32_t which, double value);
    void StoreFlag(uint32_t flag, bool on) { dimFlags = on ? dimFlags | flag : dimFlags & ~flag; }

protected:
    // The landing, the leader angle and the text block's layout.
    void UpdateDerived() override;

private:
    struct Geometry {
        CGePoint arrow;
        CGePoint landingStart;
        CGePoint landingEnd;
        CGePoint textPoint;
        double landingDistance = 0.0;
        double leaderAngle = 0.0;
    };
    Geometry Now() const { return {arrow, landingStart, landingEnd, textPoint, landingDistance, leaderAngle}; }
    void NotifyChanged(const Geometry& before);
    template <class Fn> void EachPoint(Fn&& fn);
    void Landing(double w, double h, double gap);
    void BuildGlyphs(ZvDimText& out, const CGeXform* xform, double step, uint8_t modeValue) const;

    CGePoint arrow;
    CGePoint textPoint;
    uint8_t justification = kLeaderJustCentre;
    double landingDistance = 0.0;
    double leaderAngle = 0.0;
    CGePoint landingStart;
    CGePoint landingEnd;
    CGePoint insertion;
    double cosA = 1.0;
    double sinA = 0.0;
};

// The factory: a new leader with the drawing's dimension style; Add sets its points, landing and
// text with events and undo off and reports it once.
ZvDbLeader* annNewLeader(ZvDbBlock& block);
ZvDbLeader* annAddLeader(ZvDbBlock& block, const CGePoint& arrow, const CGePoint& text, std::u16string_view content,
                         double landing);

void annRegisterLeader();
