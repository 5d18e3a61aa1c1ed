/*
 * Ties one TetheringManager to the main window's device list. start and connectDevices enable the
 * manager; findList forgets every pairing and starts a discovery; pairAtOnce asks each matching
 * manager to pair as soon as it is heard; listDevices rebuilds the list when profiles arrive or a
 * manager goes. Nothing is enabled while there is no pairing password. Failures are stored through
 * noteProblem and signalled, never shown here. The free functions hold the naming rules: the
 * proposed password, which managers pair, which profiles are devices, and this profile's text.
 */
#include "exchange/Tethering.h"

#include <QRandomGenerator>

namespace orvane::exchange {

namespace {

constexpr int kRandomNumbers = 150; // the profile's number is one of 0 to 149

} // namespace

QString proposePairingPassword()
{
    static constexpr char kSymbols[] = "abcdefghjkmnpqrstuvwxyz23456789"; // no 0 o 1 l i
    // sizeof counts the terminating null, hence the minus one, which leaves 31 symbols.
    static constexpr int kSymbolCount = sizeof(kSymbols) - 1;
    QString password;
    // Sixteen symbols with a dash before the 5th, 9th and 13th give the shape xxxx-xxxx-xxxx-xxxx,
    // which is 19 characters.
    for (int i = 0; i < 16; ++i) {
        if (i > 0 && i % 4 == 0)
            password += u'-';
        // system() draws from the operating system's random source, not from a seeded generator;
        // bounded gives an index from 0 to 30.
        password += QLatin1Char(kSymbols[QRandomGenerator::system()->bounded(kSymbolCount)]);
    }
    return password;
}

bool isPairable(const QString& managerText)
{
    return managerText == kManagerText;
}

QList<ProfileInfo> listedDevices(const QList<ProfileInfo>& remoteProfiles)
{
    QList<ProfileInfo> devices;
    for (const ProfileInfo& profile : remoteProfiles)
        if (profile.profileText.startsWith(kDevicePrefix))
            devices.append(profile);
    return devices;
}

QString profileTextFor(const QString& userName, int number)
{
    // The name is tested trimmed but used as given: "desk" with 7 gives "OrvaneApp1:desk 7", and "
    // " with 7 gives "OrvaneApp1:7".
    const QString suffix =
        userName.trimmed().isEmpty() ? QString::number(number) : userName + u' ' + QString::number(number);
    return kDevicePrefix + u':' + suffix;
}

Tethering::Tethering(std::unique_ptr<TetheringManager> manager, QObject* parent)
    : QObject(parent), manager_(std::move(manager))
{
    // A manager is asked to pair when it is heard, and again, if it was missed, at the end of the
    // discovery. Profile answers and a manager's shutdown both rebuild the list.
    connect(manager_.get(), &TetheringManager::managerFound, this, &Tethering::pairAtOnce);
    connect(manager_.get(), &TetheringManager::endManagersDiscovery, this, &Tethering::pairFound);
    connect(manager_.get(), &TetheringManager::endProfilesDiscovery, this, &Tethering::listDevices);
    connect(manager_.get(), &TetheringManager::remoteManagerShutdown, this, &Tethering::listDevices);
    connect(manager_.get(), &TetheringManager::pairingFailed, this,
            [this](const ManagerInfo& manager, const QString& reason) {
                noteProblem(
                    QStringLiteral("Pairing with %1 failed: %2").arg(manager.address.toString(), reason));
            });
}

Tethering::~Tethering() = default;

Result<void> Tethering::setPairingPassword(const QString& password)
{
    // The password is used whether or not keeping it worked; without a keeper nothing is stored
    // and the result is a success.
    const Result<void> kept = keepPassword_ ? keepPassword_(password) : Result<void>();
    manager_->setPairingPassword(password);
    // passwordProblem_ goes back to the plain no-password text, replacing any unreadable-password
    // note, for a later time without a password.
    passwordProblem_ = kNoPairingPassword;
    // An empty problem clears the one shown before.
    noteProblem(kept ? QString()
                     : QStringLiteral("The pairing password is used but was not kept: ") + kept.error());
    // Before start, the new password simply waits for start; after it, every pairing is made again
    // with it.
    if (started_)
        connectDevices();
    return kept;
}

void Tethering::notePasswordUnreadable(const QString& reason)
{
    // This text replaces the default no-password note for as long as no password is set.
    passwordProblem_ = reason + QStringLiteral(
                                    ". The devices stay off until it is set again: type the pairing password "
                                    "of your devices in the box beside the device list and Save.");
    noteProblem(passwordProblem_);
}

// Without a password of the user's own nothing listens or pairs; the device area says why.
bool Tethering::waitingForPassword()
{
    if (manager_->hasPairingPassword())
        return false;
    noteProblem(passwordProblem_);
    return true;
}

void Tethering::start(const QString& userName)
{
    started_ = true;
    // The profile text is set even while waiting for a password, so a later connectDevices does
    // not need it again.
    manager_->setProfileText(
        profileTextFor(userName, int(QRandomGenerator::global()->bounded(kRandomNumbers))));
    if (waitingForPassword())
        return;
    manager_->setProfileEnabled(true);
    if (const Result<void> enabled = manager_->setEnabled(true); !enabled) {
        noteProblem(enabled.error());
        return;
    }
    findList();
}

void Tethering::findList()
{
    // Clearing asked_ lets every manager be asked to pair again in the new discovery.
    devices_.clear();
    asked_.clear();
    selected_ = -1;
    setSendEnabled(false); // nothing to send to until a device is listed again
    emit devicesChanged({});
    const QList<ManagerInfo> paired = manager_->pairedManagers();
    // Each current pairing is forgotten, so the coming discovery pairs anew, for example with a
    // changed password.
    for (auto manager = paired.rbegin(); manager != paired.rend(); ++manager)
        manager_->unpairManager(manager->managerId);
    if (const Result<void> discovering = manager_->discoverManagers(); !discovering)
        noteProblem(discovering.error());
}

// A copy is paired as soon as it answers, not when the discovery's time is up: two copies list each other
// a moment after the later one starts.
void Tethering::pairAtOnce(const ManagerInfo& manager)
{
    // asked_ ensures each manager is asked once per findList, whether it is reported by
    // managerFound or again at the end of the discovery.
    if (!isPairable(manager.managerText) || asked_.contains(manager.managerId))
        return;
    asked_.insert(manager.managerId);
    manager_->pairManager(manager);
}

void Tethering::pairFound(const QList<ManagerInfo>& managers)
{
    for (const ManagerInfo& manager : managers)
        pairAtOnce(manager);
}

void Tethering::listDevices()
{
    setSendEnabled(false);
    // The list is rebuilt from every remote profile, so any earlier selection is lost; a non-empty
    // list selects and connects its first device.
    devices_ = listedDevices(manager_->remoteProfiles());
    selected_ = devices_.isEmpty() ? -1 : 0;
    emit devicesChanged(deviceTexts());
    if (devices_.isEmpty())
        return;
    manager_->connectProfile(devices_.first());
    setSendEnabled(true);
    // The status text is set and signalled again on every rebuild that finds a device.
    statusText_ = QStringLiteral("Sucessfully Connected to Mobile Device");
    emit statusTextChanged(statusText_);
}

void Tethering::connectDevices()
{
    if (waitingForPassword())
        return;
    if (const Result<void> enabled = manager_->setEnabled(true); !enabled) {
        noteProblem(enabled.error());
        return;
    }
    manager_->setProfileEnabled(true);
    findList();
}

QStringList Tethering::deviceTexts() const
{
    QStringList texts;
    for (const ProfileInfo& device : devices_)
        texts.append(device.profileText);
    return texts;
}

void Tethering::select(int index)
{
    // An index out of range is ignored, and the selection stays as it was.
    if (index >= 0 && index < devices_.size())
        selected_ = index;
}

std::optional<ProfileInfo> Tethering::selectedDevice() const
{
    if (selected_ < 0 || selected_ >= devices_.size())
        return std::nullopt;
    return devices_.at(selected_);
}

void Tethering::noteProblem(const QString& problem)
{
    problem_ = problem;
    emit problemChanged(problem_);
}

void Tethering::setSendEnabled(bool enabled)
{
    // The signal goes out only when the state changes.
    if (enabled == sendEnabled_)
        return;
    sendEnabled_ = enabled;
    emit sendEnabledChanged(enabled);
}

std::unique_ptr<Tethering> userTethering(const QString& settingsFile, vault::PasswordCipher& cipher,
                                         const Clock& clock)
{
    const SettingsRead read = readExchangeSettings(settingsFile, cipher);
    auto tethering = std::make_unique<Tethering>(std::make_unique<TetheringManager>(read.settings, clock));
    // The keeper holds cipher by reference, so cipher must outlive the tethering.
    tethering->setPasswordKeeper([settingsFile, &cipher](const QString& password) {
        return writePairingPassword(settingsFile, password, cipher);
    });
    // A settings problem is only noted; the tethering is still returned, and a later password note
    // replaces this one in problem().
    if (!read.error.isEmpty())
        tethering->noteProblem(read.error);
    // Never a value of its own in place of the one that cannot be read: the tethering waits for the user.
    if (!tethering->hasPairingPassword() && !read.passwordError.isEmpty())
        tethering->notePasswordUnreadable(read.passwordError);
    return tethering;
}

} // namespace orvane::exchange
