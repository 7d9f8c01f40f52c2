// The icons and the ruler-corner picture a host chose in place of the engine's own, and the ones
// the engine loaded from files for it.
#include "engine/api/api_resources.h"

#include "engine/base/base_state.h"

#include <array>
#include <cstddef>
#include <utility>

namespace {

struct HostPicture {
    bool chosen = false;
    void* picture = nullptr;
    bool owned = false;
};

std::array<HostPicture, 3>& HostPictures()
{
    static std::array<HostPicture, 3> pictures;
    return pictures;
}

// The rulers draw the corner picture while the engine runs.
bool& CornerShared()
{
    static bool shared = false;
    return shared;
}

HostPicture& PictureOf(ApiHostPicture which)
{
    return HostPictures()[static_cast<size_t>(which)];
}

void ReplacePicture(ApiHostPicture which, HostPicture next)
{
    HostPicture old = std::exchange(PictureOf(which), next);
    // The rulers draw the shared corner while the engine runs: they take the new one before the
    // old one goes.
    if (which == ApiHostPicture::RulerCorner && CornerShared())
        apiShareRulerCorner(true);
    if (old.owned && old.picture != next.picture)
        apiDestroyPicture(which, old.picture);
}

} // namespace

void* apiHostPicture(ApiHostPicture which)
{
    const HostPicture& p = PictureOf(which);
    if (p.chosen)
        return p.picture;
    switch (which) {
    case ApiHostPicture::SmallIcon: return apiEngineIcon(false);
    case ApiHostPicture::LargeIcon: return apiEngineIcon(true);
    case ApiHostPicture::RulerCorner: return apiRulerCornerBitmap();
    }
    return nullptr;
}

void apiSetHostPicture(ApiHostPicture which, void* picture)
{
    ReplacePicture(which, {true, picture, false});
}

void apiRestoreHostPicture(ApiHostPicture which)
{
    ReplacePicture(which, {});
}

bool apiLoadHostPicture(ApiHostPicture which, std::u16string_view file)
{
    void* picture = apiLoadPictureFile(which, file);
    if (!picture)
        return false;
    ReplacePicture(which, {true, picture, true});
    return true;
}

void apiFreeHostPictures()
{
    apiShareRulerCorner(false);
    for (const ApiHostPicture which : {ApiHostPicture::SmallIcon, ApiHostPicture::LargeIcon, ApiHostPicture::RulerCorner})
        apiRestoreHostPicture(which);
}

void apiShareRulerCorner(bool shared)
{
    CornerShared() = shared;
    baseState().cornerBitmap = shared ? apiHostPicture(ApiHostPicture::RulerCorner) : nullptr;
}
