/*
 * Checks the exchange's CPace functions against fixed byte vectors: the length-prefixed encodings,
 * the generator made from password, channel and session id, the shares and shared point from two
 * scalars, and the transcript, intermediate key and confirmation tags. Each step's expected output
 * is also the next step's input, so a mismatch points at the first function that drifted.
 * Encodings that are not valid points must give an empty result rather than a point.
 */
#include "exchange/Cpace.h"

#include <gtest/gtest.h>

using namespace orvane::exchange;

namespace {

// Turns a hexadecimal text into its bytes, so each expected value can be written as the vectors
// print it.
QByteArray hex(const char* text)
{
    return QByteArray::fromHex(text);
}

// Test vectors of draft-irtf-cfrg-cpace-21, Appendix B.3 (CPace using group ristretto255 and hash
// SHA-512), and the string helpers of Appendix A.1.
const QByteArray kPassword = QByteArrayLiteral("Password");
const QByteArray kChannel = hex("0b415f696e69746961746f720b425f726573706f6e646572");
const QByteArray kSessionId = hex("7e4b4791d6a8ef019b936c79fb7f2c57");
const QByteArray kInitiatorData = QByteArrayLiteral("ADa");
const QByteArray kResponderData = QByteArrayLiteral("ADb");
const QByteArray kGeneratorString = hex("11435061636552697374726574746f3235350850617373776f726464"
                                        "00000000000000000000000000000000000000000000000000000000"
                                        "00000000000000000000000000000000000000000000000000000000"
                                        "00000000000000000000000000000000000000000000000000000000"
                                        "00000000000000000000000000000000180b415f696e69746961746f"
                                        "720b425f726573706f6e646572107e4b4791d6a8ef019b936c79fb7f"
                                        "2c57");
const QByteArray kGenerator = hex("222b6b195fe84b1652badb6f6a3ae3d24341e7306967f0b8115b40d5698c7e56");
const QByteArray kInitiatorScalar = hex("da3d23700a9e5699258aef94dc060dfda5ebb61f02a5ea77fad53f4ff0976d08");
const QByteArray kInitiatorShare = hex("d6bac480f2c386c394efc7c47adb9925dcd2630b64f240c50f8d0eec482b9157");
const QByteArray kResponderScalar = hex("d2316b454718c35362d83d69df6320f38578ed5984651435e2949762d900b80d");
const QByteArray kResponderShare = hex("3ea7e0b19560d7c0b0f5734f63b955286dfa8232b5ebe63324e2d9e7433f7258");
const QByteArray kSharedPoint = hex("80b69a8a76457ab6a4d7f887a4bf6b55a2f80ac19c333f917a05fc9887c8b40f");
const QByteArray kTranscript = hex("20d6bac480f2c386c394efc7c47adb9925dcd2630b64f240c50f8d0e"
                                   "ec482b915703414461203ea7e0b19560d7c0b0f5734f63b955286dfa"
                                   "8232b5ebe63324e2d9e7433f725803414462");
const QByteArray kIntermediateKey = hex("b69effbf61b51d56401c0f65601abe428de8206feaaf0e32198896dc"
                                        "ae7b35cd2b38950a39dfd5d4a79164614c2984f7daa460b588c1e80c"
                                        "3fa2068af7900447");

// A prefix is the length in LEB128. Four bytes give the single byte 04 and 127 bytes the single
// byte 7f, but 128 bytes need 80 01, because the top bit of a byte marks that another follows.
// lengthValueConcat prefixes each part, so an empty part still adds a 00.
TEST(CpaceTest, LengthPrefixesFollowTheDraft)
{
    QByteArray range127;
    for (int i = 0; i < 127; ++i)
        range127.append(char(i));
    const QByteArray range128 = range127 + char(127);
    EXPECT_EQ(cpace::prependLength({}), hex("00"));
    EXPECT_EQ(cpace::prependLength("1234"), hex("0431323334"));
    EXPECT_EQ(cpace::prependLength(range127), hex("7f") + range127);
    EXPECT_EQ(cpace::prependLength(range128), hex("8001") + range128); // two LEB128 bytes from 128 on
    EXPECT_EQ(cpace::lengthValueConcat({"1234", "5", "", "6789"}), hex("04313233340135000436373839"));
}

// The generator string is checked on its own first, so a wrong assembled input can be told apart
// from a wrong derivation built on it.
TEST(CpaceTest, TheGeneratorFollowsTheDraftsVectors)
{
    EXPECT_EQ(cpace::generatorString(kPassword, kChannel, kSessionId), kGeneratorString);
    EXPECT_EQ(cpace::calculateGenerator(kPassword, kChannel, kSessionId), kGenerator);
}

TEST(CpaceTest, SharesSecretPointAndKeyFollowTheDraftsVectors)
{
    EXPECT_EQ(cpace::scalarMultiply(kInitiatorScalar, kGenerator), kInitiatorShare);
    EXPECT_EQ(cpace::scalarMultiply(kResponderScalar, kGenerator), kResponderShare);
    // Each side multiplies its own scalar by the other's share. Both orders must reach the same
    // point, which is what lets the two copies agree.
    EXPECT_EQ(cpace::scalarMultiply(kInitiatorScalar, kResponderShare), kSharedPoint);
    EXPECT_EQ(cpace::scalarMultiply(kResponderScalar, kInitiatorShare), kSharedPoint);
    const QByteArray transcript =
        cpace::initiatorResponderTranscript(kInitiatorShare, kInitiatorData, kResponderShare, kResponderData);
    EXPECT_EQ(transcript, kTranscript);
    EXPECT_EQ(cpace::intermediateKey(kSessionId, kSharedPoint, transcript), kIntermediateKey);
}

// Only a well-formed point gives a product. A wrong encoding, the neutral element and a 31-byte
// input (one short of the 32 bytes of kGenerator) each give an empty array.
TEST(CpaceTest, ValidAndInvalidPointsFollowTheDraftsVectors)
{
    const QByteArray scalar = hex("7cd0e075fa7955ba52c02759a6c90dbbfc10e6d40aea8d283e407d88cf538a05");
    EXPECT_EQ(cpace::scalarMultiply(scalar,
                                    hex("2c3c6b8c4f3800e7aef6864025b4ed79bd599117e427c41bd47d93d654b4a51c")),
              hex("7c13645fe790a468f62c39beb7388e541d8405d1ade69d1778c5fe3e7f6b600e"));
    // No valid encoding, and the neutral element: both abort (an empty result).
    EXPECT_TRUE(
        cpace::scalarMultiply(scalar, hex("2b3c6b8c4f3800e7aef6864025b4ed79bd599117e427c41bd47d93d654b4a51c"))
            .isEmpty());
    EXPECT_TRUE(cpace::scalarMultiply(scalar, QByteArray(cpace::kPointSize, '\0')).isEmpty());
    EXPECT_TRUE(cpace::scalarMultiply(scalar, kGenerator.left(31)).isEmpty());
}

// Changing one letter of the password changes the generator, so the same two scalars no longer
// meet at the known shared point.
TEST(CpaceTest, AnotherPasswordGivesAnotherGeneratorAndKey)
{
    const QByteArray other = cpace::calculateGenerator("Passwore", kChannel, kSessionId);
    EXPECT_NE(other, kGenerator);
    const QByteArray share = cpace::scalarMultiply(kInitiatorScalar, other);
    const QByteArray point = cpace::scalarMultiply(kResponderScalar, share);
    EXPECT_NE(point, kSharedPoint);
}

// A tag is 64 bytes and comes out the same each time for equal inputs. Flipping one bit of the
// key, or using the initiator's share in place of the responder's, gives another tag. tagsEqual
// also refuses a tag cut to its first half.
TEST(CpaceTest, ConfirmationTagsBindKeyAndShare)
{
    const QByteArray tag =
        cpace::confirmationTag(kSessionId, kIntermediateKey, kResponderShare, kResponderData);
    EXPECT_EQ(tag.size(), 64);
    EXPECT_TRUE(cpace::tagsEqual(
        tag, cpace::confirmationTag(kSessionId, kIntermediateKey, kResponderShare, kResponderData)));
    QByteArray otherKey = kIntermediateKey;
    // XOR with 1 flips only the lowest bit of the first byte.
    otherKey[0] = char(otherKey[0] ^ 1);
    EXPECT_FALSE(
        cpace::tagsEqual(tag, cpace::confirmationTag(kSessionId, otherKey, kResponderShare, kResponderData)));
    EXPECT_FALSE(cpace::tagsEqual(
        tag, cpace::confirmationTag(kSessionId, kIntermediateKey, kInitiatorShare, kResponderData)));
    EXPECT_FALSE(cpace::tagsEqual(tag, tag.left(32)));
}

} // namespace
