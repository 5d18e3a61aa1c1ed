/*
 * Tests Tethering and TetheringManager end to end with Copy instances on 127.0.0.1. The tests
 * cover the pairing password, discovery, pairing, the delivery of streams, the bounds on streams
 * and frames, the limits on failed pairings, and the rule that links, not discovery, decide
 * whether a pairing lasts. TwoCopiesTest tells two copies each other's address, starts both, and
 * waits until each lists the other. Pauses and timeouts are driven by shifting a copy's clock
 * instead of waiting in real time. Hostile peers are played with plain sockets, bound to other
 * 127.0.0.x addresses where needed, that write pairing requests or broken frames directly.
 */
#include "exchange/Tethering.h"

#include "ExchangeTestSupport.h"
#include "TestSupport.h"
#include "exchange/Pairing.h"
#include "exchange/PeerLink.h"
#include "exchange/Wire.h"
#include "vault/PasswordCipher.h"

#include <QCborMap>
#include <QCoreApplication>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUdpSocket>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

using namespace Qt::StringLiterals;

using namespace orvane;
using namespace orvane::exchange;
using orvane::test::Copy;
using orvane::test::waitFor;

namespace {

// The status shown once a device is paired, compared exactly.
const QString kConnected = QStringLiteral("Sucessfully Connected to Mobile Device");

// Two copies on 127.0.0.1 that know each other's address, started as the main window starts them.
class TwoCopiesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ann.knows(bob);
        bob.knows(ann);
        ann.tethering->start(QStringLiteral("Ann"));
        bob.tethering->start(QStringLiteral("Bob"));
        // If the wait fails, both copies' problem texts are printed to show why.
        ASSERT_TRUE(waitFor([&] { return listsOther(ann) && listsOther(bob); }))
            << ann.tethering->problem().toStdString() << " / " << bob.tethering->problem().toStdString();
    }

    // A copy lists the other when it shows exactly one device.
    static bool listsOther(const Copy& copy) { return copy.tethering->devices().size() == 1; }

    Copy ann;
    Copy bob;
};

// Out of the box there is no pairing password: nothing listens or pairs, and the device area says why,
// until the user sets one of their own; then the copy pairs with one that has the same.
TEST(OwnPasswordTest, NothingListensOrPairsUntilTheUserSetsAPasswordOfTheirOwn)
{
    Copy bob;
    bob.manager().setProfileText(QStringLiteral("OrvaneApp1:Bob 3"));
    // A fresh copy has no pairing password, and fresh.kept records each password it stores.
    test::NewCopy fresh;
    Tethering& ann = fresh.tethering;
    // Ann is given Bob's discovery port directly, so finding him needs no announcement from Bob.
    ann.manager().addPeerAddress(QHostAddress::LocalHost, bob.manager().discoveryPort());
    ann.start(QStringLiteral("Ann"));
    ann.connectDevices();
    // Even after start and connectDevices the manager stays disabled, opens no connection port
    // (0), and the problem says no password is set.
    EXPECT_FALSE(ann.manager().isEnabled());
    EXPECT_EQ(ann.manager().connectionPort(), 0);
    EXPECT_EQ(ann.problem(), kNoPairingPassword);

    // Setting a password stores it once and enables the manager. Ann then finds Bob, who has the
    // same password, and the problem clears.
    EXPECT_EQ(ann.setPairingPassword(QStringLiteral("our own word")).error(), QString());
    EXPECT_EQ(fresh.kept, QStringList{u"our own word"_s});
    ASSERT_TRUE(waitFor([&] { return ann.devices().size() == 1; })) << ann.problem().toStdString();
    EXPECT_TRUE(ann.problem().isEmpty());
}

TEST(OwnPasswordTest, AStoredPasswordThatCannotBeReadLeavesTheDevicesOffAndSaysWhatToDo)
{
    QTemporaryDir dir;
    const QString settingsFile = dir.filePath(QStringLiteral("Orvane.ini"));
    // The stored value is one this cipher cannot read, as the problem text checked below expects.
    QSettings(settingsFile, QSettings::IniFormat).setValue(QStringLiteral("Pairing/Password"), u"v1:AAAA"_s);
    test::MemoryKeyStore keys;
    vault::PasswordCipher cipher{keys};
    test::ShiftedClock clock;
    // userTethering builds the tethering from the settings file, and it reads the password through
    // the cipher.
    const std::unique_ptr<Tethering> tethering = userTethering(settingsFile, cipher, clock);
    tethering->start(QStringLiteral("Ann"));
    EXPECT_FALSE(tethering->manager().isEnabled());
    EXPECT_TRUE(tethering->problem().contains(u"pairing password cannot be read"_s)) << tethering->problem().toStdString();
    EXPECT_TRUE(tethering->problem().contains(u"box beside the device list"_s));

    EXPECT_EQ(tethering->setPairingPassword(QStringLiteral("our own word")).error(), QString());
    EXPECT_TRUE(tethering->manager().isEnabled());
    // The new password is not written to the file as plain text, yet reading the settings with the
    // same cipher gives it back.
    EXPECT_FALSE(test::readFile(settingsFile).contains("our own word"));
    EXPECT_EQ(readExchangeSettings(settingsFile, cipher).settings.pairingPassword, u"our own word"_s);
}

TEST(OwnPasswordTest, AProposedPasswordIsStrongAndNeverTheSameTwice)
{
    // The form is four groups of four characters joined by hyphens. The characters are lowercase
    // letters and the digits 2 to 9, leaving out i, l, o, 0 and 1.
    const QRegularExpression form(QStringLiteral("^[a-hjkmnp-z2-9]{4}(-[a-hjkmnp-z2-9]{4}){3}$"));
    const QString first = proposePairingPassword();
    EXPECT_TRUE(form.match(first).hasMatch()) << first.toStdString();
    EXPECT_NE(proposePairingPassword(), first);
}

// While a question is open, what arrives waits; a peer that floods meanwhile is refused past 64 MiB, and
// what waited is delivered once the question is answered.
TEST(ResourceQueueTest, WhileAHandlerRunsWhatWaitsIsBounded)
{
    QObject context;
    std::vector<qsizetype> delivered;
    std::vector<bool> taken;
    ResourceQueue* queue = nullptr;
    // Each file is 16 MiB, so four fit within the 64 MiB bound and a fifth does not.
    const QByteArray file(16 * 1024 * 1024, 'x');
    // The handler pushes five files while it runs for the first resource. It reaches the queue
    // through a pointer set after construction, because the lambda is made before resources
    // exists.
    ResourceQueue resources(context, [&](const Resource& resource) {
        delivered.push_back(resource.bytes.size());
        if (delivered.size() == 1)
            for (int i = 0; i < 5; ++i)
                taken.push_back(queue->push({{}, QStringLiteral("FileTranLists.cds"), file}));
    });
    queue = &resources;
    // The first push is delivered at once. The four files that fitted are delivered after the
    // handler returns, which makes five deliveries in all.
    EXPECT_TRUE(resources.push({{}, QStringLiteral("TextURL"), "http://a.example/\r\n"}));
    ASSERT_TRUE(waitFor([&] { return delivered.size() == 5; }));
    EXPECT_EQ(taken, (std::vector<bool>{true, true, true, true, false}));
    // Once the waiting files have been delivered, a 16 MiB push fits again.
    EXPECT_TRUE(resources.push({{}, QStringLiteral("FileTranLists.cds"), file})) << "room again";
}

// Junk on the discovery port is decoded before it is counted: a copy flooded with it still answers.
TEST(DiscoveryFloodTest, JunkDatagramsDoNotSilenceACopy)
{
    Copy ann;
    Copy bob;
    ann.knows(bob);
    QUdpSocket junk;
    // Ten batches of thirty 64-byte junk datagrams go to Bob's discovery port. Events are
    // processed between batches so that Bob reads them as they come.
    for (int batch = 0; batch < 10; ++batch) {
        for (int i = 0; i < 30; ++i)
            junk.writeDatagram(QByteArray(64, char(i)), QHostAddress::LocalHost, bob.manager().discoveryPort());
        QCoreApplication::processEvents();
    }
    qsizetype found = -1;
    // found stays -1 until discovery ends, then holds how many managers were found.
    QObject::connect(&ann.manager(), &TetheringManager::endManagersDiscovery, &ann.manager(),
                     [&found](const QList<ManagerInfo>& managers) { found = managers.size(); });
    ASSERT_EQ(ann.manager().discoverManagers().error(), QString());
    ASSERT_TRUE(waitFor([&] { return found >= 0; }));
    // Bob is still found despite the junk, and nothing else is.
    EXPECT_EQ(found, 1);
}

// A copy is paired as soon as it answers: both lists fill long before a discovery of a minute ends.
TEST(FoundAtOnceTest, ACopyIsPairedAsSoonAsItAnswers)
{
    ExchangeSettings settings = test::loopbackSettings();
    // A minute-long discovery makes sure pairing happens while discovery runs, not when it ends.
    settings.discoveryTime = Millis(60'000);
    Copy ann(settings);
    Copy bob(settings);
    ann.knows(bob);
    bob.knows(ann);
    bool ended = false;
    QObject::connect(&ann.manager(), &TetheringManager::endManagersDiscovery, &ann.manager(),
                     [&ended] { ended = true; });
    ann.tethering->start(QStringLiteral("Ann"));
    bob.tethering->start(QStringLiteral("Bob"));
    ASSERT_TRUE(waitFor([&] { return ann.tethering->devices().size() == 1 && bob.tethering->devices().size() == 1; }));
    EXPECT_FALSE(ended);
}

TEST_F(TwoCopiesTest, EachListsTheOtherAndEnablesSending)
{
    // Ann's profile text is "OrvaneApp1:Ann" and a number, and the number must be at most 149.
    const QRegularExpression annText(QStringLiteral("^OrvaneApp1:Ann (\\d+)$"));
    const QRegularExpressionMatch match = annText.match(bob.tethering->deviceTexts().value(0));
    ASSERT_TRUE(match.hasMatch()) << bob.tethering->deviceTexts().value(0).toStdString();
    EXPECT_LE(match.captured(1).toInt(), 149);
    EXPECT_TRUE(ann.tethering->deviceTexts().value(0).startsWith(QStringLiteral("OrvaneApp1:Bob ")));
    for (const Copy* copy : {&ann, &bob}) {
        EXPECT_EQ(copy->tethering->selectedIndex(), 0);
        EXPECT_TRUE(copy->tethering->sendEnabled());
        EXPECT_EQ(copy->tethering->statusText(), kConnected);
        EXPECT_EQ(copy->manager().pairedManagers().size(), 1);
    }
    EXPECT_EQ(ann.manager().pairedManagers().first().managerId, bob.manager().managerId());
}

TEST_F(TwoCopiesTest, StreamsArriveWholeWithTheirDescriptionOneAtATimeInOrder)
{
    // The 3 MiB table is filled from each index multiplied by a prime, so a lost, doubled or
    // swapped chunk would make it differ.
    QByteArray table(3 * 1024 * 1024, '\0');
    for (qsizetype i = 0; i < table.size(); ++i)
        table[i] = char((i * 7919) >> 3);
    const std::vector<std::pair<QString, QByteArray>> sent{
        {QStringLiteral("TextURL"), QByteArrayLiteral("http://example.org/\r\n")},
        {QStringLiteral("FileTranBookMrks.cds"), table},
        {QStringLiteral("FileTranLists.cds"), QByteArrayLiteral("lists")},
        {QStringLiteral("EMail"), QByteArray()},
    };
    std::vector<std::pair<QString, QByteArray>> received;
    // depth counts the handler calls still running. If deepest ends at 1, no delivery came in
    // while QTest::qWait ran the event loop.
    int depth = 0;
    int deepest = 0;
    QObject::connect(&bob.manager(), &TetheringManager::resourceReceived, &bob.manager(),
                     [&](const ProfileInfo& from, const QString& description, const QByteArray& bytes) {
                         EXPECT_EQ(from.managerId, ann.manager().managerId());
                         deepest = std::max(deepest, ++depth);
                         received.emplace_back(description, bytes);
                         // A handler that asks a question runs the event loop while others arrive.
                         if (received.size() == 1)
                             QTest::qWait(500);
                         --depth;
                     });
    int delivered = 0;
    QObject::connect(&ann.manager(), &TetheringManager::streamSent, &ann.manager(),
                     [&](quint64, bool ok, const QString& problem) {
                         EXPECT_TRUE(ok) << problem.toStdString();
                         ++delivered;
                     });
    const ProfileInfo device = *ann.tethering->selectedDevice();
    // The profile is connected, four streams are sent, and it is disconnected at once. Every
    // stream must still arrive, and every one must be reported sent.
    ann.manager().connectProfile(device);
    for (const auto& [description, bytes] : sent)
        ann.manager().sendStream(device, description, bytes);
    ann.manager().disconnectProfile(device);
    ASSERT_TRUE(waitFor([&] { return received.size() == sent.size() && delivered == int(sent.size()); }));
    // The streams arrive in the order sent, with the same descriptions and bytes, the empty EMail
    // stream included.
    EXPECT_EQ(received, sent);
    EXPECT_EQ(deepest, 1);
}

TEST_F(TwoCopiesTest, APeersShutdownEmptiesTheListAndDisablesSending)
{
    std::vector<bool> sendStates;
    QObject::connect(ann.tethering.get(), &Tethering::sendEnabledChanged, ann.tethering.get(),
                     [&](bool enabled) { sendStates.push_back(enabled); });
    // Destroying Bob's tethering shuts him down, and Ann must notice and drop him.
    bob.tethering.reset();
    ASSERT_TRUE(waitFor([&] { return ann.tethering->devices().isEmpty(); }));
    EXPECT_FALSE(ann.tethering->sendEnabled());
    // sendEnabledChanged fires exactly once, with false.
    EXPECT_EQ(sendStates, std::vector<bool>{false});
    EXPECT_EQ(ann.tethering->statusText(), kConnected); // the status keeps its last text
    EXPECT_TRUE(ann.manager().pairedManagers().isEmpty());
}

TEST_F(TwoCopiesTest, ConnectEmptiesTheListAtOnceAndFillsItAgain)
{
    // connectDevices clears the list before returning, and the list fills again only when pairing
    // completes.
    ann.tethering->connectDevices();
    EXPECT_TRUE(ann.tethering->devices().isEmpty());
    EXPECT_FALSE(ann.tethering->selectedDevice().has_value());
    EXPECT_FALSE(ann.tethering->sendEnabled()) << "Send waits for the list";
    ASSERT_TRUE(waitFor([&] { return ann.tethering->devices().size() == 1; }));
    EXPECT_TRUE(ann.tethering->sendEnabled());
    // After the new pairing both still reach each other.
    bool delivered = false;
    QObject::connect(&bob.manager(), &TetheringManager::resourceReceived, &bob.manager(),
                     [&] { delivered = true; });
    ann.manager().sendStream(*ann.tethering->selectedDevice(), QStringLiteral("TextURL"), "x");
    EXPECT_TRUE(waitFor([&] { return delivered; }));
}

TEST_F(TwoCopiesTest, AnUnpairedCopyCanNeitherListNorSend)
{
    // Eve's password is "guess", which differs from Bob's, so pairing fails.
    Copy eve(orvane::test::loopbackSettings(QStringLiteral("guess")));
    eve.knows(bob);
    eve.tethering->start(QStringLiteral("Eve"));
    ASSERT_TRUE(waitFor([&] { return !eve.tethering->problem().isEmpty(); }));
    EXPECT_TRUE(eve.tethering->problem().contains(QStringLiteral("The pairing passwords differ.")))
        << eve.tethering->problem().toStdString();
    // A failed pairing leaves Eve no remote profiles.
    EXPECT_TRUE(eve.manager().remoteProfiles().isEmpty());
    bool received = false;
    QObject::connect(&bob.manager(), &TetheringManager::resourceReceived, &bob.manager(),
                     [&] { received = true; });
    QString problem;
    QObject::connect(&eve.manager(), &TetheringManager::streamSent, &eve.manager(),
                     [&](quint64, bool, const QString& why) { problem = why; });
    // Eve addresses Bob's manager id without pairing. The refusal comes back through streamSent
    // with the reason.
    eve.manager().sendStream(ProfileInfo{bob.manager().managerId(), QStringLiteral("main"), {}},
                             QStringLiteral("TextURL"), "x");
    ASSERT_TRUE(waitFor([&] { return !problem.isEmpty(); }));
    EXPECT_EQ(problem, QStringLiteral("The device is not paired."));
    // The pause gives a stray delivery time to show up before checking that none came.
    QTest::qWait(200);
    EXPECT_FALSE(received);
    EXPECT_EQ(bob.tethering->devices().size(), 1); // only Ann
}

// A stranger who makes up a pair id and a key gets no TLS session, and plain frames get nothing.
TEST_F(TwoCopiesTest, AnImpostorWithoutTheKeyIsRefused)
{
    bool received = false;
    QObject::connect(&bob.manager(), &TetheringManager::resourceReceived, &bob.manager(),
                     [&] { received = true; });
    QSslSocket impostor;
    // A made-up identity of 2 * kIdSize bytes and a 32-byte key that Bob does not hold, so the TLS
    // handshake fails.
    orvane::test::offerKey(impostor, QByteArray(2 * kIdSize, 'a'), QByteArray(32, 'k'));
    bool failed = false;
    QObject::connect(&impostor, &QSslSocket::errorOccurred, &impostor, [&] { failed = true; });
    impostor.connectToHostEncrypted(QStringLiteral("127.0.0.1"), bob.manager().connectionPort());
    ASSERT_TRUE(waitFor([&] { return failed; }));
    EXPECT_FALSE(impostor.isEncrypted());

    // A plain TCP socket writes a stream frame without TLS, and Bob hangs up without delivering
    // it.
    QTcpSocket plain;
    plain.connectToHost(QHostAddress::LocalHost, bob.manager().connectionPort());
    ASSERT_TRUE(plain.waitForConnected(5000));
    QCborMap stream;
    stream[QStringLiteral("k")] = QStringLiteral("stream");
    stream[QStringLiteral("d")] = QStringLiteral("TextURL");
    stream[QStringLiteral("b")] = QByteArray("x");
    plain.write(encodeFrame(stream));
    EXPECT_TRUE(waitFor([&] { return plain.state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_FALSE(received);
}

TEST_F(TwoCopiesTest, OversizeAndMalformedConnectionsAreDropped)
{
    const std::vector<QByteArray> openings{
        QByteArray::fromHex("00ffffff"),         // a pairing frame of 16 MiB
        QByteArray::fromHex("00000201") + "x",   // one byte more than a pairing frame may hold
        QByteArray::fromHex("00000003") + "abc", // no CBOR map
        QByteArrayLiteral("GET / HTTP/1.0\r\n\r\n"),
    };
    // A fresh connection is used for each opening, and Bob must close it within five seconds.
    for (const QByteArray& opening : openings) {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, bob.manager().connectionPort());
        ASSERT_TRUE(socket.waitForConnected(5000));
        socket.write(opening);
        EXPECT_TRUE(waitFor([&] { return socket.state() == QAbstractSocket::UnconnectedState; }, 5000))
            << opening.toHex().toStdString();
    }
    // Bob is unharmed.
    bool delivered = false;
    QObject::connect(&bob.manager(), &TetheringManager::resourceReceived, &bob.manager(),
                     [&] { delivered = true; });
    ann.manager().sendStream(*ann.tethering->selectedDevice(), QStringLiteral("TextURL"), "x");
    EXPECT_TRUE(waitFor([&] { return delivered; }));
}

// A peer that takes the pairing connection and never answers: the pairing is given up in time, and
// meanwhile the paired copy still receives what is sent to it.
TEST_F(TwoCopiesTest, APeerThatNeverAnswersThePairingIsGivenUpWhileTheOthersGoOn)
{
    // The silent server accepts connections but never reads or answers.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    QString failure;
    QObject::connect(&ann.manager(), &TetheringManager::pairingFailed, &ann.manager(),
                     [&failure](const ManagerInfo&, const QString& reason) { failure = reason; });
    // A pairing with a made-up id at the silent server's port stays unanswered until Ann gives it
    // up.
    ann.manager().pairManager(ManagerInfo{QByteArray(kIdSize, 's'), kManagerText, QHostAddress::LocalHost, 1,
                                          silent.serverPort(), {}});

    QStringList received;
    QObject::connect(&bob.manager(), &TetheringManager::resourceReceived, &bob.manager(),
                     [&received](const ProfileInfo&, const QString& description, const QByteArray&) {
                         received << description;
                     });
    const ProfileInfo toBob = ann.tethering->devices().first();
    ann.manager().sendStream(toBob, QStringLiteral("TextURL"), "http://a.example/\r\n");
    ASSERT_TRUE(waitFor([&] { return received.size() == 1; }));
    // The stream to Bob arrived while the silent pairing was still open, so a pending pairing
    // blocks no delivery.
    EXPECT_TRUE(failure.isEmpty()) << "still waiting for the silent peer";

    // The pairing times out within fifteen seconds, and Bob stays listed.
    ASSERT_TRUE(waitFor([&] { return !failure.isEmpty(); }, 15'000));
    EXPECT_EQ(failure, u"The device did not answer in time."_s);
    EXPECT_EQ(ann.tethering->devices().size(), 1);
}

// Pairings held open from a few addresses block no other: a copy elsewhere still pairs.
TEST(HostilePeerTest, PairingsHeldOpenFromAFewAddressesBlockNoOther)
{
    Copy ann;
    Copy bob;
    std::vector<std::unique_ptr<QTcpSocket>> held;
    const PairingParty eve{QByteArray(kIdSize, 'e'), 1, 1};
    for (int i = 0; i < 4; ++i) {
        auto socket = std::make_unique<QTcpSocket>();
        ASSERT_TRUE(socket->bind(QHostAddress(i < 2 ? QStringLiteral("127.0.0.2") : QStringLiteral("127.0.0.3"))));
        socket->connectToHost(QHostAddress::LocalHost, ann.manager().connectionPort());
        ASSERT_TRUE(socket->waitForConnected(5000));
        socket->write(encodeFrame(PairingInitiator(QStringLiteral("guess"), eve, ann.manager().managerId()).request()));
        held.push_back(std::move(socket));
    }
    ASSERT_TRUE(waitFor([&] {
        // Ann answers or refuses all four while they are held open.
        return std::all_of(held.begin(), held.end(), [](const auto& s) { return s->bytesAvailable() > 0; });
    })) << "each was answered or refused";

    bob.manager().pairManager(ManagerInfo{ann.manager().managerId(), kManagerText, QHostAddress::LocalHost,
                                          ann.manager().discoveryPort(), ann.manager().connectionPort(), {}});
    EXPECT_TRUE(waitFor([&] { return bob.manager().pairedManagers().size() == 1; }, 5000))
        << bob.tethering->problem().toStdString();
}

// Twelve wrong guesses at `ann`'s password, three from each of four addresses.
void guessFromFourAddresses(const Copy& ann)
{
    const PairingParty eve{QByteArray(kIdSize, 'e'), 1, 1};
    for (int address = 2; address < 6; ++address)
        for (int guess = 0; guess < 3; ++guess) {
            QTcpSocket socket;
            // Binding each socket to its own source address spreads the guesses so that no single
            // address reaches its own limit.
            ASSERT_TRUE(socket.bind(QHostAddress(QStringLiteral("127.0.0.%1").arg(address))));
            socket.connectToHost(QHostAddress::LocalHost, ann.manager().connectionPort());
            ASSERT_TRUE(socket.waitForConnected(5000));
            socket.write(
                encodeFrame(PairingInitiator(QStringLiteral("guess"), eve, ann.manager().managerId()).request()));
            ASSERT_TRUE(waitFor([&] { return socket.bytesAvailable() > 0; })); // answered: a guess made
            // A broken frame ends the guess at once; Ann has counted it when she hangs up.
            socket.write(QByteArray::fromHex("00000003") + "abc");
            // Waiting for the hang-up makes sure Ann has counted this guess before the next one
            // starts.
            ASSERT_TRUE(waitFor([&] { return socket.state() == QAbstractSocket::UnconnectedState; }));
        }
}

// Whether `bob`, who has the password, can pair with `ann` now; else why not.
QString pairingOf(Copy& bob, const Copy& ann)
{
    QString failure;
    // The connection is kept so it can be removed before returning, since the lambda refers to the
    // local failure.
    const auto noted =
        QObject::connect(&bob.manager(), &TetheringManager::pairingFailed, &bob.manager(),
                         [&failure](const ManagerInfo&, const QString& reason) { failure = reason; });
    bob.manager().pairManager(ManagerInfo{ann.manager().managerId(), kManagerText, QHostAddress::LocalHost,
                                          ann.manager().discoveryPort(), ann.manager().connectionPort(), {}});
    // Waits up to five seconds for either a failure reason or a pairing.
    waitFor([&] { return !failure.isEmpty() || !bob.manager().pairedManagers().isEmpty(); }, 5000);
    QObject::disconnect(noted);
    // Unpairing again makes each call a fresh attempt.
    bob.manager().unpairManager(ann.manager().managerId());
    return failure;
}

// Guesses from many addresses are bounded in all: after twelve failed pairings from four addresses even a
// copy with the password waits, and longer each time the guessing starts again after a pause.
TEST(HostilePeerTest, GuessesFromManyAddressesAreBoundedInAllForLongerEachRound)
{
    constexpr qint64 kMinute = 60'000;
    Copy ann;
    Copy bob;
    guessFromFourAddresses(ann);
    // After twelve failed pairings Bob is refused too, though he has the password and comes from
    // 127.0.0.1.
    EXPECT_TRUE(pairingOf(bob, ann).contains(u"too many pairings"_s));
    // Shifting Ann's clock by five minutes ends the first pause.
    ann.clock.shift += 5 * kMinute;
    EXPECT_EQ(pairingOf(bob, ann), QString()) << "the first pause is five minutes";

    guessFromFourAddresses(ann);
    // After the second round five minutes are not enough but ten are, so the second pause is
    // longer than the first.
    ann.clock.shift += 5 * kMinute;
    EXPECT_TRUE(pairingOf(bob, ann).contains(u"too many pairings"_s)) << "the second pause is longer";
    ann.clock.shift += 5 * kMinute;
    EXPECT_EQ(pairingOf(bob, ann), QString());
}

// Pairings left unanswered count as failures: after three, the address is not tried again for a while.
TEST(HostilePeerTest, UnansweredPairingsCountAsFailures)
{
    Copy ann;
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    QStringList failures;
    QObject::connect(&ann.manager(), &TetheringManager::pairingFailed, &ann.manager(),
                     [&failures](const ManagerInfo&, const QString& reason) { failures << reason; });
    const ManagerInfo holder{QByteArray(kIdSize, 's'), kManagerText, QHostAddress::LocalHost, 1,
                             silent.serverPort(), {}};
    // Each of the three pairings to the silent server times out and counts as a failure.
    for (int attempt = 0; attempt < 3; ++attempt)
        ann.manager().pairManager(holder);
    ASSERT_TRUE(waitFor([&] { return failures.size() == 3; }, 15'000));
    EXPECT_EQ(failures, QStringList(3, u"The device did not answer in time."_s));
    // The fourth attempt is refused at once, within a second, without a connection being tried.
    ann.manager().pairManager(holder);
    ASSERT_TRUE(waitFor([&] { return failures.size() == 4; }, 1000));
    EXPECT_EQ(failures.last(), u"Pairing failed too often; it is tried again later."_s);
}

// Discovery that no longer hears a paired copy (a flood, a network that drops multicast) ends no pairing:
// the link decides. Ann hears Bob only when he asks, so after his start she hears nothing more of him.
TEST(QuietDiscoveryTest, APairedCopyNoLongerHeardStaysPairedWhileItsLinkHolds)
{
    // The test runs once with Bob keeping the pairing and once with Bob dropping it silently.
    for (const bool bobForgetsAnn : {false, true}) {
        ExchangeSettings quick = test::loopbackSettings();
        // Ann announces every 100 ms, while Bob keeps the default settings.
        quick.announceInterval = Millis(100);
        Copy ann(quick);
        Copy bob;
        bob.knows(ann);
        ann.tethering->start(QStringLiteral("Ann"));
        bob.tethering->start(QStringLiteral("Bob"));
        ASSERT_TRUE(waitFor([&] { return ann.tethering->devices().size() == 1 && bob.tethering->devices().size() == 1; }));
        if (bobForgetsAnn) { // without a word: only a link can show it
            // Unpairing on Bob tells Ann nothing, so the test waits until Ann has no PeerLink
            // left.
            bob.manager().unpairManager(ann.manager().managerId());
            ASSERT_TRUE(waitFor([&] { return ann.manager().findChildren<PeerLink*>().isEmpty(); }));
        }
        // Jumping Ann's clock 91 seconds ahead takes her past the point where discovery forgets
        // Bob.
        ann.clock.shift = 91'000;
        if (bobForgetsAnn) {
            // Ann's next link to Bob fails, and that failure ends the pairing.
            EXPECT_TRUE(waitFor([&] { return ann.tethering->devices().isEmpty(); })) << "the link failed";
            continue;
        }
        // Discovery has dropped Bob's text, yet the pairing and the list remain, and a stream
        // still reaches him.
        ASSERT_TRUE(waitFor([&] { return ann.manager().pairedManagers().value(0).managerText.isEmpty(); }))
            << "discovery has forgotten Bob";
        bool delivered = false;
        QObject::connect(&bob.manager(), &TetheringManager::resourceReceived, &bob.manager(),
                         [&] { delivered = true; });
        ann.manager().sendStream(*ann.tethering->selectedDevice(), QStringLiteral("TextURL"), "x");
        EXPECT_TRUE(waitFor([&] { return delivered; }));
        EXPECT_EQ(ann.manager().pairedManagers().size(), 1);
        EXPECT_EQ(ann.tethering->devices().size(), 1);
    }
}

// A copy that pairs and is then gone without a goodbye: the first link to it fails, and the pairing ends.
TEST(QuietDiscoveryTest, APairingEndsWhenItsLinkFails)
{
    Copy ann;
    // The port is taken and then closed, so the gone party's port refuses connections.
    QTcpServer closed; // a port where nothing listens any more
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const PairingParty gone{randomId(), closed.serverPort(), 1};
    closed.close();
    QSignalSpy shutdowns(&ann.manager(), &TetheringManager::remoteManagerShutdown);
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, ann.manager().connectionPort());
    ASSERT_TRUE(socket.waitForConnected(5000));
    // The test plays the initiator with the right password. It reads Ann's frames within the
    // pairing frame bound and answers each step until the pairing is done.
    PairingInitiator initiator(QStringLiteral("our own word"), gone, ann.manager().managerId());
    socket.write(encodeFrame(initiator.request()));
    FrameReader reader(kMaxPairingFrameSize);
    bool paired = false;
    ASSERT_TRUE(waitFor([&] {
        for (const QCborMap& frame : reader.read(socket)) {
            const PairingStep step = initiator.receive(frame);
            if (step.send)
                socket.write(encodeFrame(*step.send));
            paired = paired || step.done;
        }
        return paired;
    }));
    // After pairing, Ann tries to link to the gone party's port, fails, and emits
    // remoteManagerShutdown with that party's id.
    ASSERT_TRUE(waitFor([&] { return shutdowns.size() == 1; })) << "Ann asked for its profiles and failed";
    EXPECT_EQ(shutdowns.first().first().toByteArray(), gone.managerId);
    EXPECT_TRUE(ann.manager().pairedManagers().isEmpty());
}

TEST_F(TwoCopiesTest, StreamsBeyondTheBoundsAreNotSent)
{
    std::vector<QString> problems;
    QObject::connect(&ann.manager(), &TetheringManager::streamSent, &ann.manager(),
                     [&](quint64, bool ok, const QString& problem) {
                         EXPECT_FALSE(ok);
                         problems.push_back(problem);
                     });
    const ProfileInfo device = *ann.tethering->selectedDevice();
    // Each stream is one over its bound, the first in description length and the second in size.
    ann.manager().sendStream(device, QString(kMaxDescriptionLength + 1, u'd'), "x");
    ann.manager().sendStream(device, QStringLiteral("File"), QByteArray(kMaxStreamSize + 1, 'x'));
    ASSERT_TRUE(waitFor([&] { return problems.size() == 2; }));
    EXPECT_EQ(problems[0], QStringLiteral("The description is too long."));
    // The problems come back in the order the streams were sent.
    EXPECT_EQ(problems[1], QStringLiteral("The stream is too large to send."));
}

// Only Ann asks; Bob answers pairings and never starts one.
class WrongPasswordTest : public ::testing::Test
{
protected:
    // Bob's password is "1234", which differs from Ann's.
    WrongPasswordTest() : bob(orvane::test::loopbackSettings(QStringLiteral("1234")))
    {
        bob.manager().setProfileText(QStringLiteral("OrvaneApp1:Bob 1"));
    }

    // One round of Connect on `copy`; answers the failure it noted.
    static QString failedPairing(Copy& copy)
    {
        // Clearing the problem first means the wait sees only this round's failure.
        copy.tethering->noteProblem({});
        copy.tethering->connectDevices();
        waitFor([&] { return !copy.tethering->problem().isEmpty(); });
        return copy.tethering->problem();
    }

    Copy ann;
    Copy bob;
};

TEST_F(WrongPasswordTest, IsRefusedAndLockedOutAfterThreeTries)
{
    ann.knows(bob);
    for (int attempt = 0; attempt < 3; ++attempt)
        EXPECT_TRUE(failedPairing(ann).endsWith(QStringLiteral("The pairing passwords differ."))) << attempt;
    EXPECT_TRUE(
        failedPairing(ann).endsWith(QStringLiteral("Pairing failed too often; it is tried again later.")));
    EXPECT_TRUE(bob.manager().pairedManagers().isEmpty());

    // Now even the right password from that address waits for the pause to end.
    Copy carl(orvane::test::loopbackSettings(QStringLiteral("1234")));
    // Carl has the right password but comes from the same address, so he is refused while the
    // pause lasts.
    carl.knows(bob);
    EXPECT_TRUE(failedPairing(carl).contains(QStringLiteral("refused")))
        << carl.tethering->problem().toStdString();
    // Moving Bob's clock six minutes ahead ends the pause, and Carl pairs, while Ann stays
    // unpaired.
    bob.clock.shift = 6 * 60'000;
    carl.tethering->connectDevices();
    ASSERT_TRUE(waitFor([&] { return carl.tethering->devices().size() == 1; }))
        << carl.tethering->problem().toStdString();
    EXPECT_TRUE(ann.tethering->devices().isEmpty());
}

} // namespace
