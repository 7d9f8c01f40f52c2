// Without windows the answerer of the platform answers every question with its default.
#include "engine/base/yqanswer.h"

std::unique_ptr<IYqAnswers> yqMakePlatformAnswers()
{
    return std::make_unique<CYqScriptedAnswers>();
}
