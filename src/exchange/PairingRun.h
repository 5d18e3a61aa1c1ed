#pragma once

#include "exchange/Limits.h"
#include "exchange/Pairing.h"

#include <QCborMap>
#include <QString>

#include <functional>

class QAbstractSocket;
class QObject;

namespace orvane::exchange {

// Why a pairing ended that the other side left unanswered.
inline const QString kNoAnswer = QStringLiteral("The device did not answer in time.");
constexpr int kPairingTime = 10'000; // a pairing, and the first byte of any connection, must come in this
// Failed pairings are counted over this window; past the limit pairing pauses.
constexpr Millis kFailureWindow{10 * 60'000};
constexpr Millis kFailurePause{5 * 60'000};

// One side of a pairing over its own connection.
struct PairingRun
{
    std::function<PairingStep(const QCborMap&)> receive;
    std::function<void(PairedKey)> keep;                                 // a key to keep from now on
    std::function<void(const QString& failure, bool wrongPassword)> end; // once; no failure: done
};

// Feeds the frames of `socket` to the run and sends its answers, until its last step, a failure, a broken
// frame, the connection's end or kPairingTime; then ends the run (once). The run's calls are made in
// `context`'s thread while it lives.
void runPairing(QObject& context, QAbstractSocket& socket, PairingRun run);

} // namespace orvane::exchange
