# The Windows dialog library: not built yet.
