#pragma once
// The launcher's resources, numbered once by the build (the top-level CMakeLists.txt), which
// embeds them under these identifiers.
inline constexpr int kLauncherIconId = VK_ICON_RESOURCE_ID;  // "ICON"
inline constexpr int kSkinPackageId = VK_SKIN_RESOURCE_ID;   // "ZIPRES"
