/*
 * Drives one side of a pairing over its socket: each frame the reader pulls goes to the run's
 * receive, and the step it answers may send a frame back, hand over a key to keep, or end the run.
 * Every way the run can end goes through the one finish closure: the last step, a failure, a
 * broken frame, disconnection, a socket error or the timer. A flag shared by all copies of that
 * closure lets only the first of these reach the run's end.
 */
#include "exchange/PairingRun.h"

#include "exchange/Wire.h"

#include <QAbstractSocket>
#include <QTimer>

#include <memory>

namespace orvane::exchange {

namespace {

using Finish = std::function<void(const QString& failure, bool wrongPassword)>;

// The run also ends when the connection does, fails, or stays silent too long.
void finishOnEnd(QObject& context, QAbstractSocket& socket, const Finish& finish)
{
    QObject::connect(&socket, &QAbstractSocket::disconnected, &context,
                     [finish] { finish(QStringLiteral("The connection ended before the pairing did."), false); });
    QObject::connect(&socket, &QAbstractSocket::errorOccurred, &context, [&socket, finish] {
        finish(QStringLiteral("The device cannot be reached: ") + socket.errorString(), false);
    });
    // Parented to the socket, so the timer goes away with it; its timeout is delivered in the
    // context's thread.
    auto* timer = new QTimer(&socket);
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, &context, [finish] { finish(kNoAnswer, false); });
    timer->start(kPairingTime);
}

} // namespace

void runPairing(QObject& context, QAbstractSocket& socket, PairingRun run)
{
    auto reader = std::make_shared<FrameReader>(kMaxPairingFrameSize);
    // Shared so the several copies of finish held by the connections see the same flag.
    auto ended = std::make_shared<bool>(false);
    const Finish finish = [&socket, ended, end = std::move(run.end)](const QString& failure, bool wrongPassword) {
        // Set before disconnectFromHost, because disconnecting can emit disconnected at once, and
        // that second call must return here.
        if (std::exchange(*ended, true))
            return;
        socket.disconnectFromHost();
        end(failure, wrongPassword);
    };
    // The reader is shared because this lambda is copied into a connection; it keeps partial
    // frames between readyRead calls.
    const auto readFrames = [&socket, reader, receive = std::move(run.receive), keep = std::move(run.keep),
                             finish] {
        for (const QCborMap& frame : reader->read(socket)) {
            PairingStep step = receive(frame);
            if (step.send)
                socket.write(encodeFrame(*step.send));
            if (step.paired)
                keep(std::move(*step.paired));
            // Frames left in the same batch after an ending step are never handed to receive.
            if (step.done || !step.failure.isEmpty()) {
                finish(step.failure, step.wrongPassword);
                return;
            }
        }
        // A broken frame ends the run with the reader's message and no wrong-password flag.
        if (reader->broken())
            finish(reader->problem(), false);
    };
    QObject::connect(&socket, &QAbstractSocket::readyRead, &context, readFrames);
    finishOnEnd(context, socket, finish);
    // Bytes that arrived before readyRead was connected would otherwise wait for the next signal.
    readFrames(); // a first frame may be there already
}

} // namespace orvane::exchange
