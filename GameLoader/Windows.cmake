# The Windows launcher: not built yet.
