// The toolbars' saved layout.
#include "app/shell/ks_toolbar_layout.h"

#include <algorithm>

namespace {

// Load and save both build their key names here, so a value is read back under the name it was
// written with.
std::u16string ToolbarKey(const KsToolbar& toolbar, std::u16string_view what)
{
    return u"Toolbar" + std::u16string(toolbar.key) + std::u16string(what);
}

constexpr std::u16string_view kKsToolbarSection = u"UserInterface";

} // namespace

bool ksIsDockName(std::u16string_view name)
{
    return std::find(std::begin(kKsDockNames), std::end(kKsDockNames), name) != std::end(kKsDockNames);
}

KsToolbarLayout ksDefaultToolbarLayout()
{
    KsToolbarLayout layout;
    // Only the dock is set; row, position and floating keep their member defaults.
    for (size_t i = 0; i < layout.size(); ++i)
        layout[i].dock = kKsToolbars[i].dock;
    return layout;
}

KsToolbarLayout LoadToolbarLayout(const TKsIniFile& ini)
{
    KsToolbarLayout layout = ksDefaultToolbarLayout();
    for (size_t i = 0; i < layout.size(); ++i) {
        const KsToolbar& toolbar = kKsToolbars[i];
        const std::u16string dock = ini.ReadString(kKsToolbarSection, ToolbarKey(toolbar, u"LastDock"), u"");
        if (ksIsDockName(dock))
            layout[i].dock = dock;
        // A stored row of 99 is read as 32 and one of -5 as 0, so a hand-edited file cannot put a
        // toolbar out of range.
        layout[i].row = std::clamp(ini.ReadInteger(kKsToolbarSection, ToolbarKey(toolbar, u"DockRow"), 0), 0, kKsToolbarRowMax);
        layout[i].pos = std::clamp(ini.ReadInteger(kKsToolbarSection, ToolbarKey(toolbar, u"DockPos"), 0), 0, kKsToolbarPosMax);
    }
    return layout;
}

void SaveToolbarLayout(TKsIniFile& ini, const KsToolbarLayout& layout)
{
    // The batch has to be a named object that lives to the end of the function; a temporary would
    // end before the first write.
    const TKsIniBatch batch(ini);
    for (size_t i = 0; i < layout.size(); ++i) {
        const KsToolbar& toolbar = kKsToolbars[i];
        // The floating flag is left out, while the dock, row and position of a floated toolbar are
        // written as usual.
        ini.WriteString(kKsToolbarSection, ToolbarKey(toolbar, u"LastDock"), layout[i].dock);
        ini.WriteInteger(kKsToolbarSection, ToolbarKey(toolbar, u"DockRow"), layout[i].row);
        ini.WriteInteger(kKsToolbarSection, ToolbarKey(toolbar, u"DockPos"), layout[i].pos);
    }
}
