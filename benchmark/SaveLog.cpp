/*
 * Works in two steps, a complete write to a sibling file and then a rename over the target, each
 * with its own error path.
 */
#include "SaveLog.h"

#include <vcl/Exceptions.h>
#include <vcl/Files.h>
#include <vcl/Stream.h>
#include <windows.h>

using namespace standin::vcl;

void SaveLinesReplacing(const TStrings& Lines, const std::string& FileName) {
    const std::string temporary = FileName + ".tmp";
    try {
        TFileStream stream(temporary, fmCreate);
        // The stream closes at the end of this block, before the rename.
        Lines.SaveToStream(&stream);
    } catch (const EFCreateError&) {
        // The error names the file the caller asked for, not the temporary one.
        throw EFCreateError(SFCreateError, {FileName});
    } catch (...) {
        // Unwinding has already destroyed the stream, so the file is closed before it is deleted.
        DeleteFile(temporary);
        throw;
    }
    if (!MoveFileExA(temporary.c_str(), FileName.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        DeleteFile(temporary);
        throw EFCreateError(SFCreateError, {FileName});
    }
}
