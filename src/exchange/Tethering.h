#pragma once

#include "base/Clock.h"
#include "exchange/TetheringManager.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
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

// Why the device list stays empty while this computer has no pairing password, and what to do.
inline const QString kNoPairingPassword = QStringLiteral(
    "No device is listed until this computer has a pairing password of its own: type one in the box "
    "beside the device list, or Generate one, and Save; then set the same password on your other devices.");

// A strong pairing password to type on each device: 16 letters and digits that cannot be mistaken for
// one another (79 bits), in groups of four.
QString proposePairingPassword();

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

    // Where a pairing password the user sets is kept (encrypted).
    void setPasswordKeeper(std::function<Result<void>(const QString&)> keeper)
    {
        keepPassword_ = std::move(keeper);
    }
    bool hasPairingPassword() const { return manager_->hasPairingPassword(); }
    // The user's own pairing password: kept, used from now on, and every pairing made anew with it (when
    // the tethering has started). Answers why it could not be kept; it is used for this run all the same.
    Result<void> setPairingPassword(const QString& password);
    // The stored pairing password cannot be read: the tethering stays off, and problem() says why and
    // what to do.
    void notePasswordUnreadable(const QString& reason);

    // The start of tethering: the profile text (with a random number from 0 to 149), the profile and the
    // manager enabled, then FindList. Nothing starts without a pairing password. Failures are not shown;
    // they are kept in problem().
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
    void pairAtOnce(const ManagerInfo& manager);
    void setSendEnabled(bool enabled);
    bool waitingForPassword();

    std::function<Result<void>(const QString&)> keepPassword_;
    QString passwordProblem_ = kNoPairingPassword; // what problem() says while there is no password
    bool started_ = false;
    QSet<QByteArray> asked_; // the managers asked to pair since the last FindList
    std::unique_ptr<TetheringManager> manager_;
    QList<ProfileInfo> devices_;
    int selected_ = -1;
    bool sendEnabled_ = false;
    QString statusText_;
    QString problem_;
};

// The user's tethering, with the settings kept in the program's settings file (a value that cannot be
// read is noted as a problem, and its default is used); a pairing password the user sets is kept there.
std::unique_ptr<Tethering> userTethering(const QString& settingsFile, vault::PasswordCipher& cipher,
                                         const Clock& clock);

} // namespace orvane::exchange
