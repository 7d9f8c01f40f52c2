// ZvDbViewport: a rectangle of a paper layout through which a turned and scaled part of model
// space is shown, with its own overrides of the drawing's layers (ZvVpLayer).
#pragma once

#include "engine/base/yqlist.h"
#include "engine/base/yqobject.h"
#include "engine/database/db_entity.h"
#include "engine/database/db_undo_subjects.h"
#include "engine/geometry/ge_values.h"

#include <cstdint>
#include <span>
#include <vector>

class CGePolyline;
class ZvDbLayer;
class ZvDbLinetype;

// Property identifiers (CAD_PROP_VPORT_*).
inline constexpr int32_t kVportPropLeft = 5703;
inline constexpr int32_t kVportPropBottom = 5704;
inline constexpr int32_t kVportPropRight = 5705;
inline constexpr int32_t kVportPropTop = 5706;
inline constexpr int32_t kVportPropWidth = 5711;
inline constexpr int32_t kVportPropHeight = 5712;
inline constexpr int32_t kVportPropViewX = 5713;
inline constexpr int32_t kVportPropViewY = 5714;
inline constexpr int32_t kVportPropScale = 5715;
inline constexpr int32_t kVportPropAngle = 5716;
inline constexpr int32_t kVportPropFixScale = 5717;

// The common entity flag of a viewport whose view scale the active-viewport drags keep.
inline constexpr uint32_t kEntFlagVportFixedScale = 0x01000000;
// The paper rectangle.
inline constexpr int32_t kVportSnapshotSize = 32;
inline constexpr int32_t kVportGripLast = 4;

// One layer shown differently in one viewport; its identifier is the layer's.
class ZvVpLayer : public CYqObject {
public:
    // The layer's on state, colours, linetype and lineweight.
    explicit ZvVpLayer(ZvDbLayer& source);

    ZvVpLayer* NextOverride() const { return static_cast<ZvVpLayer*>(Next()); }
    // Whether the layer property is held per viewport (4101 to 4106, 4111, 4112, 4115).
    static bool Holds(int32_t propId);
    // Those properties through the value registers; false for any other, and for a value the
    // put does not take.
    bool GetProp(int32_t propId) const;
    bool PutProp(int32_t propId, int32_t valueType);

    ZvDbLayer* layer;
    bool on;
    uint32_t color;
    uint32_t fillColor;
    ZvDbLinetype* linetype;
    int32_t lineweight;
};

class ZvDbViewport : public ZvDbEntity, public ZvUndoLayerOverrides {
public:
    explicit ZvDbViewport(ZvDbBlock* block, uint64_t entityId = 0);
    ~ZvDbViewport() override;

    std::u16string_view GetTypeName() const override { return u"Viewport"; }
    bool Save(CYqStream& stream) const override;
    bool Load(CYqStream& stream) override;
    // The copy has the rectangle, view and border flag, not the overrides.
    ZvDbEntity* Clone(ZvDbBlock& block) const override;
    void Regen(CYqList& items, const CGeXform* xform, const CRegenContext& context) const override;
    int32_t GetPath(CYqList&, CYqList*, const CGeXform*) override { return 0; }
    void Update() override;
    bool Osnap(ZvSnapQuery&) const override { return false; }
    int32_t GetSnapshotSize() const override { return kVportSnapshotSize; }
    bool SaveSnapshot(std::span<uint8_t> buffer) const override;
    bool RestoreSnapshot(std::span<const uint8_t> buffer) override;
    bool GetGrip(int32_t n, ZvGrip& grip) const override;
    bool PutGrip(int32_t n, const CGePoint& point, double angle, int32_t update) override;
    void Move(const CGePoint& vector) override;
    void Scale(const CGePoint& base, double sx, double sy) override;
    void Rotate(const CGePoint& base, double angle) override;
    void Mirror(const CGePoint&, const CGePoint&) override {}
    bool Explode(int32_t*, ZvDbEntity**) override { return false; }
    bool Offset(double, int32_t*, ZvDbEntity**) override { return false; }
    void Displace(const CGePoint& vector) override { Move(vector); }
    void VisitClassRecords(DbRecordVisitor& visitor) override;
    const DbPropClass* PropClass() const override;

    // Left, bottom, right, top in paper units.
    const CGeRect& Paper() const { return paper; }
    const CGePoint& ViewCentre() const { return viewCentre; }
    double ViewScale() const { return viewScale; }
    double ViewAngle() const { return viewAngle; }
    bool IsFixedScale() const { return (flags & kEntFlagVportFixedScale) != 0; }
    bool IsActive() const { return active; }
    bool HasBorder() const { return border; }
    void StoreActive(bool on) { active = on; }

    // Every setter reports what changed (one undo step each) and refreshes the viewport's
    // active view in model space.
    void SetPaperRect(double left, double bottom, double right, double top);
    void SetLeft(double x);
    void SetBottom(double y);
    void SetRight(double x);
    void SetTop(double y);
    // Only above 0; the refresh runs in any case.
    bool SetWidth(double w);
    bool SetHeight(double h);
    // The scale only above 0; the angle normalised.
    void SetView(const CGePoint& centre, double scale, double angle);
    // The drags of an active view: every value as given.
    void SetViewAsGiven(const CGePoint& centre, double scale, double angle);
    // Nothing for a scale not above 0.
    bool SetScale(bool refresh, double scale);
    void SetViewCentreX(double x);
    void SetViewCentreY(double y);
    // Stored as given.
    void SetViewAngle(double angle);
    void SetFixedScale(bool on);
    // Undo's stores: one field as recorded, reported, then refreshed.
    void RestoreField(int32_t propId, double value);

    // The model-space area shown: left-bottom, left-top, right-top, right-bottom, turned about
    // the view centre by minus the view angle.
    void GetModelOutline(CGePolyline& outline) const;
    CGeRect GetModelExtents() const;
    // Refreshes the active view of this viewport in the drawing's model space, if any.
    void UpdateViews();

    // Layer overrides.
    const CYqList& VpLayers() const { return vpLayers; }
    // Null when the layer has one already.
    ZvVpLayer* AddVpLayer(ZvDbLayer& shown);
    ZvVpLayer* FindVpLayer(const ZvDbLayer& shown) const;
    bool RemoveVpLayer(const ZvDbLayer& shown);
    bool DeleteVpLayer(ZvVpLayer& override);
    void ClearVpLayers() { vpLayers.Clear(); }
    // The overrides as bytes, and put back from them.
    std::vector<uint8_t> GetUndoOverrides() const override;
    bool SetUndoOverrides(std::span<const uint8_t> bytes) override;

private:
    struct Values {
        CGeRect paper;
        CGePoint centre;
        double scale;
        double angle;
    };
    Values Current() const { return {paper, viewCentre, viewScale, viewAngle}; }
    // Reports each value that differs from before, then refreshes.
    void Finish(const Values& before);
    void OrderPaper();
    bool LoadVpLayers(CYqStream& stream);
    void SaveVpLayers(CYqStream& stream) const;

    CGeRect paper{0.0, 0.0, 10.0, 10.0};
    CGePoint viewCentre;
    double viewScale = 1.0;
    double viewAngle = 0.0;
    CYqList vpLayers;
    bool active = false;
    bool border = true;
};

ZvDbViewport* annAsViewport(ZvDbEntity* entity);

// A viewport with its defaults on a paper layout, unreported; null in another block.
ZvDbViewport* annNewViewport(ZvDbBlock& block);
// One with its rectangle and view, reported as added.
ZvDbViewport* annAddViewport(ZvDbBlock& block, const CGeRect& paper, const CGePoint& centre, double scale,
                             double angle);

// The layers dialog's view of one viewport's layers: the override's values when it has one for
// the layer, else the layer's own.
bool entVportDlgLayerIsOn(const ZvDbViewport& viewport, ZvDbLayer& layer);
void entVportDlgSetLayerOn(ZvDbViewport& viewport, ZvDbLayer& layer, bool on);
void entVportDlgSetLayerColor(ZvDbViewport& viewport, ZvDbLayer& layer, uint32_t color);
void entVportDlgSetLayerColor2(ZvDbViewport& viewport, ZvDbLayer& layer, uint32_t color);
void entVportDlgSetLayerLineweight(ZvDbViewport& viewport, ZvDbLayer& layer, int32_t lineweight);

// The viewport whose overrides the layer properties read and write (zvVportLayerCmd 4 and 5);
// null for the layers themselves. Let go when the viewport is freed.
void annSetLayerPropViewport(ZvDbViewport* viewport);
ZvDbViewport* annLayerPropViewport();

void annRegisterViewport();
