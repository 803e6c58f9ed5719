#pragma once
// How this system writes paths and text files.
namespace platform {
// Joins the parts of a path.
constexpr wchar_t kPathSeparator = L'\\';
// Ends a line of a text file: carriage return and line feed, as text mode writes them.
inline constexpr char kTextLineEnd[] = "\r\n";
// Ends the file name of a program.
inline constexpr wchar_t kExecutableSuffix[] = L".exe";
}  // namespace platform
