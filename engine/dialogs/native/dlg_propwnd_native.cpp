// Without a display the property window has windows of no kind: it keeps its rows and answers as
// if its windows were there, measuring a fixed font.
#include "engine/dialogs/dlg_propwnd.h"

namespace {

constexpr int32_t kNullFontHeight = 13;
constexpr int32_t kNullTypeListHeight = 21;

class NullPropView final : public DlgPropView {
public:
    bool Create(ZvPropWnd&, YqWindowHandle parent) override
    {
        made = parent != nullptr;
        return made;
    }
    bool Exists() const override { return made; }
    void Destroy() override { made = false; }
    YqWindowHandle Frame() const override { return nullptr; }
    int32_t FontHeight() const override { return kNullFontHeight; }
    int32_t TypeListHeight() const override { return kNullTypeListHeight; }
    void SetTypeItems(const std::vector<std::u16string>&, bool) override {}
    void Place(const DlgPropPlacement&) override {}
    void Show(bool) override {}
    void Repaint() override {}

private:
    bool made = false;
};

} // namespace

std::unique_ptr<DlgPropView> dlgMakePropView()
{
    return std::make_unique<NullPropView>();
}
