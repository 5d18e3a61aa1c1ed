// Feeds arbitrary bytes to the shortcut-file parser: any text a Favorites folder may hold must give an
// address or nothing, never a crash, an endless loop or a read outside the bytes.
#include "favorites/ShortcutFile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString address = orvane::favorites::shortcutFromBytes(bytes);
    // The address is one line's value: it can never hold a line break of its own.
    if (address.contains(u'\n') || address.contains(u'\r'))
        __builtin_trap();
    return 0;
}
