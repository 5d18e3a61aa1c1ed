#pragma once

#include <QByteArray>

#include <initializer_list>

// CPace over ristretto255 with SHA-512 (CPACE-RISTR255-SHA512 of the CFRG draft "CPace, a balanced
// composable PAKE", draft-irtf-cfrg-cpace-21), initiator-responder form. Two parties that share a
// password derive the same strong key; someone who watches or answers learns nothing that allows
// guessing the password offline, and gets one guess per run at most.
namespace orvane::exchange::cpace {

constexpr int kPointSize = 32;  // an encoded ristretto255 element
constexpr int kScalarSize = 32; // a little-endian scalar
constexpr int kKeySize = 64;    // the intermediate session key ISK

// The length of `bytes` as LEB128, then the bytes (prepend_len).
QByteArray prependLength(const QByteArray& bytes);
// Each part with its length in front (lv_cat), so no concatenation can be read two ways.
QByteArray lengthValueConcat(std::initializer_list<QByteArray> parts);

// The string hashed into the generator: DSI, password, zero padding that fills the hash's first
// block, channel identifier and session id.
QByteArray generatorString(const QByteArray& password, const QByteArray& channel,
                           const QByteArray& sessionId);
// The encoded generator element derived from the password, channel identifier and session id.
QByteArray calculateGenerator(const QByteArray& password, const QByteArray& channel,
                              const QByteArray& sessionId);

// A fresh random secret scalar.
QByteArray sampleScalar();
// scalar_mult_vfy: the encoding of `scalar` times the element `point`, or an empty array when `point` is
// no valid encoding or the result is the neutral element (both mean: abort).
QByteArray scalarMultiply(const QByteArray& scalar, const QByteArray& point);

// transcript_ir: the initiator's share and associated data, then the responder's.
QByteArray initiatorResponderTranscript(const QByteArray& initiatorShare, const QByteArray& initiatorData,
                                        const QByteArray& responderShare, const QByteArray& responderData);
// ISK = SHA-512(lv_cat(DSI || "_ISK", sid, K) || transcript).
QByteArray intermediateKey(const QByteArray& sessionId, const QByteArray& sharedPoint,
                           const QByteArray& transcript);

// Explicit key confirmation (draft section 10.4): mac_key = SHA-512("CPaceMac" || sid || ISK), and a
// party's tag is HMAC-SHA-512 under mac_key over lv_cat(its share, its associated data).
QByteArray confirmationTag(const QByteArray& sessionId, const QByteArray& key, const QByteArray& share,
                           const QByteArray& associatedData);
// Compares two tags in constant time.
bool tagsEqual(const QByteArray& a, const QByteArray& b);

// Wipes a buffer that held a secret.
void wipe(QByteArray& bytes);

} // namespace orvane::exchange::cpace
