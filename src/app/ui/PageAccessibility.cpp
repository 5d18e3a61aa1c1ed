#include "app/ui/PageAccessibility.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QVariantMap>

namespace orvane::app::ui {

namespace {
// The accessibility bus answers at once when it runs; a desktop without one is not waited for.
constexpr int kBusAnswerMs = 500;
} // namespace

bool desktopAccessibilityOn(const QDBusConnection& sessionBus)
{
    if (qEnvironmentVariableIsSet("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"))
        return true;
    if (!sessionBus.isConnected())
        return false;
    QDBusMessage ask = QDBusMessage::createMethodCall(
        QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("GetAll"));
    ask << QStringLiteral("org.a11y.Status");
    // A desktop whose accessibility bus is not running has its accessibility off: asking must not start it.
    ask.setAutoStartService(false);
    const QDBusMessage answer = sessionBus.call(ask, QDBus::Block, kBusAnswerMs);
    if (answer.type() != QDBusMessage::ReplyMessage || answer.arguments().isEmpty())
        return false;
    const QVariantMap status = qdbus_cast<QVariantMap>(answer.arguments().constFirst());
    return status.value(QStringLiteral("IsEnabled")).toBool() ||
           status.value(QStringLiteral("ScreenReaderEnabled")).toBool();
}

void offerPagesToScreenReaders()
{
    if (!qEnvironmentVariableIsSet("QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY") &&
        desktopAccessibilityOn(QDBusConnection::sessionBus()))
        qputenv("QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY", "1");
}

} // namespace orvane::app::ui
