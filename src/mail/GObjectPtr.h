#pragma once

#include "mail/GMimeInclude.h"

#include <memory>

namespace orvane::mail {

struct GObjectUnref
{
    void operator()(gpointer object) const { g_object_unref(object); }
};

// Owns one reference to a GLib object (a GMime message, part, stream or address list).
template <typename T> using GObjectPtr = std::unique_ptr<T, GObjectUnref>;

} // namespace orvane::mail
