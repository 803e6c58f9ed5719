#pragma once
// The names of the temporaries WriteFileAtomically writes beside a file, shared by each
// system's file implementation.
#include <string_view>

namespace platform {

// True when `name`, a file name in the folder of the file whose name is `prefix` (or, with
// an empty prefix, of any file), is a temporary of it whose writing process has ended.
bool IsStaleTemporary(std::string_view name, std::string_view prefix);

}  // namespace platform
