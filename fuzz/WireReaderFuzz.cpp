// Feeds arbitrary bytes to the readers of what other machines send: as a discovery datagram, and as the
// start of a pairing connection whose frames a responder answers. Anything must give a bounded result or
// nothing, never a crash, an endless loop or a read outside the bytes.
#include "exchange/Pairing.h"
#include "exchange/Wire.h"

#include <QBuffer>

#include <cstddef>
#include <cstdint>

using namespace orvane::exchange;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    if (const std::optional<Datagram> datagram = decodeDatagram(bytes))
        if (datagram->managerId.size() != kIdSize || datagram->tcpPort == 0 || datagram->managerText.size() > 64)
            __builtin_trap();
    QBuffer device;
    device.setData(bytes);
    device.open(QIODevice::ReadOnly);
    FrameReader reader(kMaxPairingFrameSize);
    PairingResponder responder(QStringLiteral("9416"), PairingParty{QByteArray(kIdSize, 'r'), 1, 2});
    for (const QCborMap& frame : reader.read(device))
        if (responder.receive(frame).paired)
            __builtin_trap(); // no one pairs without the password's proof
    return 0;
}
