/*
 * Builds the platform folder's path under the local application data folder, creating the folder
 * when missing.
 */
#include "PlatformFolder.h"

#include "GameCode.h"

#include "Directories.h"

std::wstring PlatformFolder() {
    const std::wstring folder = platform::GetLocalAppDataDir() + platform::kPathSeparator + kPlatformFolder;
    if (!platform::PathFileExistsW(folder)) platform::CreateDirectoryW(folder);
    return folder;
}
