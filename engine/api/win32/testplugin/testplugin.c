/* A file plug-in of our own for the plug-in host's tests: an import interface with two
   extensions, an export interface and one interface of a kind the host ignores; options and a
   preview. It records the calls it receives (TestPlug_Calls). Variants from this one source:
   TESTPLUG_EMPTY offers no interfaces, TESTPLUG_FULL fills every buffer to its end without a
   terminator. A test drawing file begins with "TESTDRW". */
#include "include/zorvik_plug.h"

#include <stdio.h>
#include <string.h>

/* Exports the entry points of a plug-in, each of which logs its call in one shared text, so a test
   can let the host drive the library and then read the sequence back with TestPlug_Calls. The
   interface number ties the answers together: 0 is the reader, 1 the writer. What the writer puts
   in a file is just the mark that the reader looks for, so an exported file can be imported again. */
#define TESTPLUG_API __declspec(dllexport)

/* Zeroed at load as a static, so the first strlen finds an empty text. Nothing clears it: the log
   grows for as long as the library stays loaded. */
static char calls[16384];

static void Record(const char* what)
{
    const size_t used = strlen(calls);
    const size_t n = strlen(what);
    /* The 2 is for the ';' and the terminator. A call that no longer fits is dropped whole, so the
       log stays terminated. */
    if (used + n + 2 < sizeof calls) {
        memcpy(calls + used, what, n);
        calls[used + n] = ';';
        calls[used + n + 1] = 0;
    }
}

/* Copies the calls received so far, terminated, into the buffer; returns their length. */
TESTPLUG_API int32_t ZVCALL TestPlug_Calls(char* buffer, int32_t size)
{
    const size_t n = strlen(calls);
    if (buffer && size > 0) {
        /* A log of 30 characters read with size 11 gives 10 of them and a terminator, yet 30 is
           returned, which tells the caller of the cut. */
        const size_t m = n < (size_t)size - 1 ? n : (size_t)size - 1;
        memcpy(buffer, calls, m);
        buffer[m] = 0;
    }
    return (int32_t)n;
}

TESTPLUG_API int32_t ZVCALL ZvPlug_CountIfaces(void)
{
    Record("CountIfaces");
#ifdef TESTPLUG_EMPTY
    return 0;
#else
    return 3;
#endif
}

TESTPLUG_API int32_t ZVCALL ZvPlug_GetIType(int32_t iface)
{
    Record("GetIType");
    /* With a count of 3, index 2 is the one that falls through to 7. */
    return iface == 0 ? CAD_PLUG_IMPDRW : iface == 1 ? CAD_PLUG_EXPDRW : 7;
}

TESTPLUG_API void ZVCALL ZvPlug_GetIName(int32_t iface, char* name, char* description, char* author)
{
    Record("GetIName");
#ifdef TESTPLUG_FULL
    (void)iface;
    memset(name, 'n', ZV_PLUG_NAME_SIZE);
    memset(description, 'd', ZV_PLUG_DESCR_SIZE);
    memset(author, 'a', ZV_PLUG_AUTHOR_SIZE);
#else
    strcpy(name, iface == 0 ? "Test reader" : "Test writer");
    strcpy(description, "Reads and writes test drawings");
    strcpy(author, "Zorvik tests");
#endif
}

TESTPLUG_API void ZVCALL ZvPlug_GetFileExt(int32_t iface, char* extensions, char* filter)
{
    Record("GetFileExt");
#ifdef TESTPLUG_FULL
    (void)iface;
    memset(extensions, 'e', ZV_PLUG_EXT_SIZE);
    memset(filter, 'f', ZV_PLUG_FILTER_SIZE);
#else
    strcpy(extensions, iface == 0 ? "tst,tsx" : "tst");
    strcpy(filter, "Test drawing (*.tst)|*.tst|");
#endif
}

/* Records the folder it is given, each unit cut to its low byte. */
TESTPLUG_API void ZVCALL ZvPlug_LoadOptions(const ZVCHAR* configFolder)
{
    char text[600] = "LoadOptions:";
    size_t at = strlen(text);
    size_t i;
    for (i = 0; configFolder && configFolder[i] && at + 1 < sizeof text; ++i)
        text[at++] = (char)(configFolder[i] & 0xFF);
    text[at] = 0;
    Record(text);
}

TESTPLUG_API void ZVCALL ZvPlug_DlgOptions(int32_t iface, void* parent, int32_t saveAllowed)
{
    (void)iface;
    (void)parent;
    Record(saveAllowed ? "DlgOptions(save)" : "DlgOptions");
}

TESTPLUG_API void ZVCALL ZvPlug_GetOption(int32_t key, ZVCHAR* text)
{
    static const char value[] = "option";
    size_t i;
    Record("GetOption");
    /* sizeof counts the terminator: key 1 gives six letters and a zero, another key seven zeros.
       The caller's buffer must hold seven units either way. */
    for (i = 0; i < sizeof value; ++i)
        text[i] = (ZVCHAR)(key == 1 ? value[i] : 0);
}

TESTPLUG_API int32_t ZVCALL ZvPlug_SetOption(int32_t key, const ZVCHAR* value, int32_t save)
{
    (void)value;
    Record(save ? "SetOption(save)" : "SetOption");
    /* The value is not kept, so ZvPlug_GetOption still answers "option" for key 1 afterwards. */
    return key == 1 ? 1 : 0;
}

TESTPLUG_API int32_t ZVCALL ZvPlug_GetPreview(const ZVCHAR* fileName, void* block, int32_t size)
{
    (void)fileName;
    Record("GetPreview");
    if (size < 16)
        return 0;
    memset(block, 0x42, 16);
    return 16;
}

static int IsTestDrawing(const ZVCHAR* fileName)
{
    wchar_t name[512];
    char head[8] = {0};
    size_t i;
    FILE* file;
    for (i = 0; i + 1 < sizeof name / sizeof name[0] && fileName[i]; ++i)
        name[i] = (wchar_t)fileName[i];
    name[i] = 0;
    file = _wfopen(name, L"rb");
    if (!file)
        return 0;
    /* A file shorter than the mark gives a count below 7 and is refused before its bytes matter. */
    i = fread(head, 1, 7, file);
    fclose(file);
    return i == 7 && memcmp(head, "TESTDRW", 7) == 0;
}

TESTPLUG_API int32_t ZVCALL ZvPlug_Import(int32_t iface, ZVHANDLE hDrw, const ZVCHAR* fileName,
                                          ZvPlugProgressProc progress, char* errorText)
{
    (void)hDrw;
    Record("Import");
    /* The interface is tested first, so a wrong one is refused without opening the file. */
    if (iface != 0 || !IsTestDrawing(fileName)) {
        strcpy(errorText, "Not a test drawing");
        return 0;
    }
    if (progress) {
        progress(ZV_PLUG_PROGRESS_RANGE, 2, hDrw);
        progress(ZV_PLUG_PROGRESS_STEP, 0, hDrw);
    }
    return 1;
}

TESTPLUG_API int32_t ZVCALL ZvPlug_Export(int32_t iface, ZVHANDLE hDrw, const ZVCHAR* fileName, const void* preview,
                                          int32_t previewSize, ZvPlugProgressProc progress, char* errorText)
{
    wchar_t name[512];
    size_t i;
    FILE* file;
    (void)hDrw;
    (void)preview;
    (void)previewSize;
    (void)progress;
    Record("Export");
    for (i = 0; i + 1 < sizeof name / sizeof name[0] && fileName[i]; ++i)
        name[i] = (wchar_t)fileName[i];
    name[i] = 0;
    /* An interface other than 1 never reaches the open, which would empty an existing file; it
       shares the error path of a failed open. */
    file = iface == 1 ? _wfopen(name, L"wb") : NULL;
    if (!file) {
        strcpy(errorText, "Cannot write the test drawing");
        return 0;
    }
    fputs("TESTDRW\n", file);
    fclose(file);
    return 1;
}
