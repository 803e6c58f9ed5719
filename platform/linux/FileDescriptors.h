#pragma once
// Descriptors of the files behind the seam's state files, for the Linux implementation.
#include <string>

namespace platform {

// Opens a regular file without ever blocking: a FIFO, a device or a directory at the path
// is refused (-1, errno EINVAL when it is not a regular file). The descriptor is
// close-on-exec and blocks as usual once open.
int OpenRegularFile(const std::string& path, int flags, unsigned mode = 0600);

// Opens (creating it) a lock file, which holds no data: anything but a regular file in its
// place is removed and the file made anew. -1 when that fails too.
int OpenLockFile(const std::string& path);

}  // namespace platform
