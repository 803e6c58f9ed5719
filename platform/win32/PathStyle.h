#pragma once
// How this system writes paths and text files.
namespace platform {
// Joins the parts of a path.
constexpr wchar_t kPathSeparator = L'\\';
// The separator of paths written for the other system, read as this one's.
inline constexpr wchar_t kForeignPathSeparator[] = L"/";
// Ends a line of a text file: carriage return and line feed, as text mode writes them.
inline constexpr char kTextLineEnd[] = "\r\n";
// Ends the file name of a program.
inline constexpr wchar_t kExecutableSuffix[] = L".exe";
// Ends the file name of a link on the desktop: a shell link.
inline constexpr wchar_t kShellLinkSuffix[] = L".lnk";
}  // namespace platform
