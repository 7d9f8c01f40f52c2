// The one instance of the special features' process-wide state.
#include "engine/features/state/feature_state.h"

FeatureState& featureState()
{
    static FeatureState state;
    return state;
}

bool bcIsKnownType(int32_t code)
{
    for (const BcType& t : bcTypeList)
        if (t.code == code)
            return true;
    return false;
}
