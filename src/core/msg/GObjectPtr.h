// Owning pointers for the GLib objects of libgsf and GMime, so that every early return
// releases what was created.
#pragma once

#include <glib-object.h>

#include <memory>

namespace brevora {

struct GObjectUnref {
  void operator()(gpointer object) const {
    if (object) g_object_unref(object);
  }
};

template <typename T>
using GObjectPtr = std::unique_ptr<T, GObjectUnref>;

struct GErrorFree {
  void operator()(GError* error) const {
    if (error) g_error_free(error);
  }
};

using GErrorPtr = std::unique_ptr<GError, GErrorFree>;

// libgsf's one-time set-up, safe to call from every entry point.
void EnsureGsfInitialized();

}  // namespace brevora
