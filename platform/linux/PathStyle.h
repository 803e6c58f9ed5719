#pragma once
// How this system writes paths and text files.
namespace platform {
// Joins the parts of a path.
constexpr wchar_t kPathSeparator = L'/';
// Ends a line of a text file: a line feed.
inline constexpr char kTextLineEnd[] = "\n";
// Ends the file name of a program.
inline constexpr wchar_t kExecutableSuffix[] = L"";
}  // namespace platform
