#pragma once

#include "base/Prompter.h"
#include "base/SharedState.h"
#include "options/BackupRestore.h"

#include <QDialog>
#include <QPointer>

#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLayout;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;

namespace orvane::exchange {
class Tethering;
}

namespace orvane::options::ui {

// "Set Options": the running options page by page, the style of the whole program, the device list with
// the collections to send, and backup and restore of the tables.
class OptionsWindow : public QDialog
{
    Q_OBJECT
public:
    // The pages, in the order of their tabs.
    enum Page
    {
        StylesPage,
        GeneralPage,
        EMailPage,
        BackupPage
    };
    struct Hooks
    {
        std::function<Result<void>()> saveOptions; // writes the options record
        std::function<void(bool)> showLinkStrip;
        std::function<void(const QString&)> showBackground; // the main window's picture, from this file
        std::function<QString()> chooseFile;                // the file-open dialog; empty when cancelled
        // The folder dialog under a caption: where backups go or come from, the download folder; empty
        // when cancelled.
        std::function<QString(const QString& caption)> chooseFolder;
        std::function<void()> showHelp;
    };
    // What the LAN exchange puts behind the device list and Send. The device list and Connect stay off
    // while there is no tethering; Send, while nothing sends the collections.
    struct ExchangeHooks
    {
        std::function<exchange::Tethering*()> tethering; // the devices found on the network; null if none
        std::function<void()> sendCollections; // Send: the checked folders and lists to the chosen device
        std::function<QStringList()> listNames; // the lists that can be sent, as they are stored now
        std::function<QStringList()> bookmarkFolders; // the bookmark folders that can be sent, likewise
    };
    OptionsWindow(SharedState& state, Prompter& prompter, vault::PasswordCipher& cipher,
                  std::array<HeldTable, kBackupTableCount> tables, Hooks hooks, ExchangeHooks exchange,
                  QWidget* parent = nullptr);

    void save();
    void backupOrRestore();
    void loadControls();  // the running options into the boxes
    void storeControls(); // the boxes into the running options
    void tickLinkStrip(); // the link strip was switched on elsewhere

    QTabWidget* pages() const { return pages_; }
    QListWidget* styleList() const { return styleList_; }
    QLineEdit* downloadFolderBox() const { return downloadFolderBox_; }
    QLineEdit* startPageBox(int i) const { return startPageBoxes_[size_t(i)]; }
    QLineEdit* pictureBox() const { return pictureBox_; }
    QCheckBox* linkStripCheck() const { return linkStripCheck_; }
    QLineEdit* userNameBox() const { return userNameBox_; }
    QLineEdit* fromBox() const { return fromBox_; }
    QLineEdit* toBox(int i) const { return toBoxes_[size_t(i)]; }
    QComboBox* deviceBox() const { return deviceBox_; }
    QLineEdit* pairingPasswordBox() const { return pairingPasswordBox_; }
    QListWidget* folderChecks() const { return folderChecks_; }
    QListWidget* listChecks() const { return listChecks_; }
    QToolButton* sendButton() const { return sendButton_; }
    QLabel* devicesProblem() const { return devicesProblem_; }
    QRadioButton* backupChoice() const { return backupChoice_; }
    QPushButton* backupRestoreButton() const { return backupRestoreButton_; }
    QFrame* resultPanel() const { return resultPanel_; }
    QLabel* resultLabel() const { return resultLabel_; }
    const QString& lastFolder() const { return lastFolder_; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildToolBar();
    QWidget* buildStylesPage();
    QWidget* buildGeneralPage();
    QWidget* buildSendBox();
    QLayout* buildPairingRow();
    QWidget* buildEMailPage();
    QWidget* buildBackupPage();
    void selectRunningStyle();
    void selectStyle(const QString& name); // none when it is not listed
    void listStyles();
    void previewStyle(QListWidgetItem* item);
    QString selectedStyle() const;
    void followDevices();
    void showDevices(const QStringList& texts);
    void showDevicesProblem();
    void showPairingPasswordState();
    void proposePairingPassword();
    void storePairingPassword();
    void fillCheckLists();
    void checkAllFolders(bool checked);
    void chooseFileInto(QLineEdit* box);
    void chooseDownloadFolder();

    SharedState& state_;
    Prompter& prompter_;
    Hooks hooks_;
    ExchangeHooks exchange_;
    BackupRestore backupRestore_;
    QPointer<exchange::Tethering> tethering_; // the device list followed
    QString lastFolder_;                      // the folder of the last backup or restore

    QTabWidget* pages_ = nullptr;
    QListWidget* styleList_ = nullptr;
    QLineEdit* downloadFolderBox_ = nullptr;
    std::array<QLineEdit*, 5> startPageBoxes_{};
    QLineEdit* pictureBox_ = nullptr;
    QCheckBox* startPagesCheck_ = nullptr;
    QComboBox* onStartBox_ = nullptr; // the start pages, or the last session's tabs
    QCheckBox* linkStripCheck_ = nullptr;
    QLineEdit* userNameBox_ = nullptr;
    QComboBox* deviceBox_ = nullptr;
    QToolButton* connectButton_ = nullptr;
    QLineEdit* pairingPasswordBox_ = nullptr; // a new pairing password, taken by Save
    QToolButton* generateButton_ = nullptr;
    QListWidget* folderChecks_ = nullptr;
    QListWidget* listChecks_ = nullptr;
    QCheckBox* selectAllCheck_ = nullptr;
    QToolButton* sendButton_ = nullptr;
    QLabel* devicesProblem_ = nullptr; // why no device is listed, when something went wrong
    QLineEdit* fromBox_ = nullptr;
    std::array<QLineEdit*, 10> toBoxes_{};
    QCheckBox* autoFillCheck_ = nullptr;
    QRadioButton* backupChoice_ = nullptr;
    QRadioButton* restoreChoice_ = nullptr;
    QPushButton* backupRestoreButton_ = nullptr;
    QFrame* resultPanel_ = nullptr;
    QLabel* resultLabel_ = nullptr;
};

} // namespace orvane::options::ui
