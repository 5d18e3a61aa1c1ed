#pragma once

// GMime brings GLib, whose headers use "signals" as a name; Qt defines it as a keyword. Include GMime
// through this header, in any order with Qt's.
#pragma push_macro("signals")
#undef signals
#include <gmime/gmime.h>
#pragma pop_macro("signals")
