#pragma once

#include "base/Clock.h"
#include "exchange/TetheringManager.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace orvane::vault {
class PasswordCipher;
}

namespace orvane::exchange {

// The manager text of every copy of this program; only managers with exactly this text are paired.
inline const QString kManagerText = QStringLiteral("Orvane");
// Remote profiles whose text begins with this are devices.
inline const QString kDevicePrefix = QStringLiteral("OrvaneApp1");

// The pairing rule: the manager's text is "Orvane", letter case and blanks included.
bool isPairable(const QString& managerText);
// The device list: the remote profiles whose text begins with "OrvaneApp1", in their order.
QList<ProfileInfo> listedDevices(const QList<ProfileInfo>& remoteProfiles);
// The text of this program's profile: "OrvaneApp1:" + the user name, a blank and `number`; or the number
// alone when the user name holds nothing but blanks.
QString profileTextFor(const QString& userName, int number);

// The main window's tethering: one manager with its profile, and the device list built from what it
// finds. The Send commands are enabled while the list is not empty; the list, the selection, the
// Send state and the status text are kept here and shown by the windows.
class Tethering : public QObject
{
    Q_OBJECT
public:
    explicit Tethering(std::unique_ptr<TetheringManager> manager, QObject* parent = nullptr);
    ~Tethering() override;

    TetheringManager& manager() const { return *manager_; }

    // The start of tethering: the profile text (with a random number from 0 to 149), the profile and the
    // manager enabled, then FindList. Failures are not shown; they are kept in problem().
    void start(const QString& userName);
    // Forgets every pairing and discovers anew; the device list empties at once.
    void findList();
    // Rebuilds the device list from the paired profiles: the first device is selected and connected.
    void listDevices();
    // The Connect button: enables what is not enabled, then FindList.
    void connectDevices();

    const QList<ProfileInfo>& devices() const { return devices_; }
    QStringList deviceTexts() const;
    int selectedIndex() const { return selected_; }
    void select(int index);
    // The device every send goes to: the entry at the selected position.
    std::optional<ProfileInfo> selectedDevice() const;
    bool sendEnabled() const { return sendEnabled_; }
    const QString& statusText() const { return statusText_; }
    // Why no device may appear: the last failure of the start, a discovery or a pairing.
    const QString& problem() const { return problem_; }
    void noteProblem(const QString& problem);

signals:
    void devicesChanged(const QStringList& texts);
    void sendEnabledChanged(bool enabled);
    // The status text was set (again): show it, and the label if it is hidden.
    void statusTextChanged(const QString& text);
    void problemChanged(const QString& problem);

private:
    void pairFound(const QList<ManagerInfo>& managers);
    void setSendEnabled(bool enabled);

    std::unique_ptr<TetheringManager> manager_;
    QList<ProfileInfo> devices_;
    int selected_ = -1;
    bool sendEnabled_ = false;
    QString statusText_;
    QString problem_;
};

// The user's tethering, with the settings kept in the program's settings file (a value that cannot be
// read is noted as a problem, and its default is used).
std::unique_ptr<Tethering> userTethering(const QString& settingsFile, vault::PasswordCipher& cipher,
                                         const Clock& clock);

} // namespace orvane::exchange
