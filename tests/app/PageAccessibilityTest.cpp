/*
 * Checks desktopAccessibilityOn against a private session bus started for each test. With no
 * accessibility bus it reports off, and the QT_LINUX_ACCESSIBILITY_ALWAYS_ON variable turns it on.
 * An exported org.a11y.Status object turns it on when either of its two properties is true. That
 * object answers on the main thread's event loop, so each question is asked from a second thread
 * while the main thread keeps processing events.
 */
#include "app/ui/PageAccessibility.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QObject>
#include <QProcess>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace Qt::StringLiterals;

using orvane::app::ui::desktopAccessibilityOn;

namespace {

// The desktop's accessibility bus as it answers on the session bus.
class AccessibilityStatus : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.a11y.Status")
    Q_PROPERTY(bool IsEnabled MEMBER isEnabled)
    Q_PROPERTY(bool ScreenReaderEnabled MEMBER screenReaderEnabled)
public:
    // Read over D-Bus as the IsEnabled and ScreenReaderEnabled properties.
    bool isEnabled = false;
    bool screenReaderEnabled = false;
};

// A session bus of the test's own.
class PageAccessibilityTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // --print-address makes the daemon write its address on standard output; the first line
        // read is taken as that address.
        daemon.start(QStringLiteral("dbus-daemon"), {u"--session"_s, u"--nofork"_s, u"--print-address"_s});
        ASSERT_TRUE(daemon.waitForReadyRead(5000)) << "dbus-daemon did not start";
        address = QString::fromUtf8(daemon.readLine()).trimmed();
    }

    void TearDown() override
    {
        // The named connections are dropped so the next test's connectToBus with the same names
        // opens new ones.
        QDBusConnection::disconnectFromBus(QStringLiteral("accessibility-bus"));
        QDBusConnection::disconnectFromBus(QStringLiteral("program"));
        daemon.terminate();
        daemon.waitForFinished(5000);
    }

    // The question blocks the thread that asks, as at start-up; the bus's status answers on this one.
    bool askedOnItsOwnThread(const QDBusConnection& program)
    {
        // answered is atomic because the main thread polls it; on is read only after join.
        std::atomic<bool> answered = false;
        bool on = false;
        std::thread asking([&] {
            on = desktopAccessibilityOn(program);
            answered = true;
        });
        // The main thread handles events in slices of up to 10 ms until the answer arrives, so the
        // exported status can reply.
        while (!answered)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        asking.join();
        return on;
    }

    QProcess daemon;
    QString address;
};

TEST_F(PageAccessibilityTest, PagesAreOfferedWhenTheDesktopsAccessibilityIsOn)
{
    const QDBusConnection program = QDBusConnection::connectToBus(address, QStringLiteral("program"));
    ASSERT_TRUE(program.isConnected());
    EXPECT_FALSE(desktopAccessibilityOn(program)) << "a desktop without an accessibility bus";
    // Set and then unset, so the cases below depend on the status object alone.
    qputenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
    EXPECT_TRUE(desktopAccessibilityOn(program));
    qunsetenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON");

    AccessibilityStatus status;
    QDBusConnection bus = QDBusConnection::connectToBus(address, QStringLiteral("accessibility-bus"));
    ASSERT_TRUE(
        bus.registerObject(QStringLiteral("/org/a11y/bus"), &status, QDBusConnection::ExportAllProperties));
    ASSERT_TRUE(bus.registerService(QStringLiteral("org.a11y.Bus")));
    const struct
    {
        bool isEnabled;
        bool screenReaderEnabled;
        bool on;
    } cases[] = {{false, false, false}, {true, false, true}, {false, true, true}, {true, true, true}};
    for (const auto& c : cases) {
        status.isEnabled = c.isEnabled;
        status.screenReaderEnabled = c.screenReaderEnabled;
        EXPECT_EQ(askedOnItsOwnThread(program), c.on) << c.isEnabled << " " << c.screenReaderEnabled;
    }
}

} // namespace

#include "PageAccessibilityTest.moc"
