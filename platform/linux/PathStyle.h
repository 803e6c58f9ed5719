#pragma once
// How this system writes paths and text files.
namespace platform {
// Joins the parts of a path.
constexpr wchar_t kPathSeparator = L'/';
// The separator of paths written for the other system, read as this one's.
inline constexpr wchar_t kForeignPathSeparator[] = L"\\";
// Ends a line of a text file: a line feed.
inline constexpr char kTextLineEnd[] = "\n";
// Ends the file name of a program.
inline constexpr wchar_t kExecutableSuffix[] = L"";
// Ends the file name of a link on the desktop: a desktop entry.
inline constexpr wchar_t kShellLinkSuffix[] = L".desktop";
}  // namespace platform
