// The temporary name beside a file that is replaced whole.
#include "app/shell/ks_replace_file.h"

std::u16string ksReplaceTempPrefix(std::u16string_view fileName)
{
    // Same folder, so that the final step is a rename within one file system.
    return std::u16string(fileName) + u".~new";
}
