#pragma once
// The cairo back end's painter for a cairo context that someone else made (a GTK window's
// draw handler); the context must outlive it.
#include "Painter.h"

typedef struct _cairo cairo_t;

namespace uikit {
std::unique_ptr<IPainter> CreateCairoPainter(cairo_t* cr);
}  // namespace uikit
