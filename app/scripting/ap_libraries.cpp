// The one place where the program's script libraries are registered, in this order: CAM,
// CADDocument, CADFunctions, CADConstants, CommonUtils, Postprocessor, MacroManager, CADTypes.
#include "app/scripting/ap_libraries.h"

#include "app/scripting/ap_cadconstants.h"
#include "app/scripting/ap_cadfunctions.h"
#include "app/scripting/ap_caddocument.h"
#include "app/scripting/ap_cadtypes.h"
#include "app/scripting/ap_cam.h"
#include "app/scripting/ap_commonutils.h"
#include "app/scripting/ap_macromanager.h"
#include "app/scripting/ap_postprocessor.h"

#include "platform/scripter/sclibrary.h"

void apRegisterLibraries()
{
    // The lambda runs as the initializer of a local static, which C++ performs once even when
    // several threads arrive together. Were a registration to throw, the static would stay
    // uninitialized and the next call would start again from the first library.
    static const bool registered = [] {
        RegisterScripterLibrary<TatCAMLibrary>(true);
        RegisterScripterLibrary<TatCADDocumentLibrary>(true);
        RegisterScripterLibrary<TatCADFunctionsLibrary>(true);
        RegisterScripterLibrary<TatCADConstantsLibrary>(true);
        RegisterScripterLibrary<TatCommonUtilsLibrary>(true);
        RegisterScripterLibrary<TatPostprocessorLibrary>(true);
        RegisterScripterLibrary<TatMacroManagerLibrary>(true);
        RegisterScripterLibrary<TatCADTypesLibrary>(true);
        // The value carries no information; it only gives the static something to be initialized
        // with.
        return true;
    }();
    (void)registered;
}
