/*
 * The options dialog. Its four tabbed pages are built once in the constructor, and the toolbar's
 * Save writes back only what the page showing edits. Each showing reloads the boxes from the
 * shared running options, rereads the style list, applies the running style again, refills the
 * send check lists and attaches to the tethering once it exists. Until then the device controls
 * stay disabled; afterwards the tethering's signals drive the device list, the problem label and
 * the Send button. Backup and restore run through BackupRestore, whose report fills the result
 * panel. Each hook is checked before it is called.
 */
#include "options/ui/OptionsWindow.h"

#include "base/ui/Forms.h"
#include "base/ui/StyleSheets.h"
#include "base/ui/ToolButton.h"
#include "exchange/Tethering.h"
#include "store/Styles.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace orvane::options::ui {

namespace {

// A check box whose caption and object name both come from Latin-1 literals.
QCheckBox* checkBox(const char* name, const char* caption)
{
    auto* box = new QCheckBox(QString::fromLatin1(caption));
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

// A list whose entries are ticked, not selected.
QListWidget* checkList(const char* name, const char* caption)
{
    auto* list = new QListWidget;
    list->setObjectName(QString::fromLatin1(name));
    list->setAccessibleName(QString::fromLatin1(caption));
    // With no selection, a click only toggles the tick; the tick is the entry's whole state.
    list->setSelectionMode(QAbstractItemView::NoSelection);
    return list;
}

void addCheckEntry(QListWidget* list, const QString& text)
{
    auto* item = new QListWidgetItem(text, list);
    // The flags leave out ItemIsSelectable, so the entry can be ticked but never selected; every
    // entry starts unticked.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
}

} // namespace

// BackupRestore receives the held tables by move, and it receives the same state, prompter and
// cipher as this window.
OptionsWindow::OptionsWindow(SharedState& state, Prompter& prompter, vault::PasswordCipher& cipher,
                             std::array<HeldTable, kBackupTableCount> tables, Hooks hooks,
                             ExchangeHooks exchange, QWidget* parent)
    : QDialog(parent, Qt::Window), state_(state), prompter_(prompter), hooks_(std::move(hooks)),
      exchange_(std::move(exchange)), backupRestore_(state, prompter, cipher, std::move(tables))
{
    // The object names set here and on the controls below are the names the controls are found by.
    setObjectName(QStringLiteral("OptionsWindow"));
    setWindowTitle(QStringLiteral("Set Options"));
    resize(780, 520);

    pages_ = new QTabWidget(this);
    pages_->setObjectName(QStringLiteral("OptionPages"));
    pages_->setAccessibleName(QStringLiteral("Option pages"));
    pages_->setTabPosition(QTabWidget::South);
    pages_->addTab(buildStylesPage(), QStringLiteral("Styles"));
    pages_->addTab(buildGeneralPage(), QStringLiteral("General"));
    pages_->addTab(buildEMailPage(), QStringLiteral("EMail"));
    pages_->addTab(buildBackupPage(), QStringLiteral("Backup"));
    // The page constants used here, in previewStyle and in save must match the order of the addTab
    // calls above: Styles, General, EMail, Backup.
    pages_->setCurrentIndex(GeneralPage);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(buildToolBar());
    column->addWidget(pages_, 1);

    // The style list was filled in buildStylesPage, so the running style can be selected only now.
    selectRunningStyle();
}

QWidget* OptionsWindow::buildToolBar()
{
    auto* bar = new QToolBar(this);
    connect(widgets::toolButton(bar, "SaveBtn", "Save", "Save Options"), &QToolButton::clicked, this,
            &OptionsWindow::save);
    // The expanding spacer pushes the Help button to the far end of the toolbar.
    auto* spacer = new QWidget(bar);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    bar->addWidget(spacer);
    connect(widgets::toolButton(bar, "HelpBtn", "Help"), &QToolButton::clicked, this, [this] {
        if (hooks_.showHelp)
            hooks_.showHelp();
    });
    return bar;
}

QWidget* OptionsWindow::buildStylesPage()
{
    styleList_ = new QListWidget;
    styleList_->setObjectName(QStringLiteral("StyleList"));
    styleList_->setAccessibleName(QStringLiteral("Styles"));
    // At this point nothing is selected yet, so listStyles ends by selecting the entry named by an
    // empty string, which usually clears the selection.
    listStyles();
    connect(styleList_, &QListWidget::itemClicked, this, &OptionsWindow::previewStyle);
    // A click and an activation by keyboard or double click both preview the style; previewStyle
    // ignores them unless the Styles page is showing.
    connect(styleList_, &QListWidget::itemActivated, this, &OptionsWindow::previewStyle);
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->addWidget(styleList_);
    return page;
}

QWidget* OptionsWindow::buildGeneralPage()
{
    auto* form = new QGridLayout;
    // The last argument of labelledBox is the grid row. The download folder takes row 0, the start
    // pages rows 1 to 5 and the picture row 6.
    downloadFolderBox_ = widgets::labelledBox(form, "DownLoad Folder:", "DownloadFolderBox", 0);
    static constexpr const char* startCaptions[] = {
        "StartUp WebPage 1:", "StartUp WebPage 2:", "StartUp WebPage 3:", "StartUp WebPage 4:",
        "StartUp WebPage 5:"};
    // The buffer from toLatin1() lives only until the end of the full expression, so its pointer
    // is valid just for the labelledBox call. The names run from StartPageBox1 to StartPageBox5.
    for (int i = 0; i < 5; ++i)
        startPageBoxes_[size_t(i)] =
            widgets::labelledBox(form, startCaptions[i],
                                 QStringLiteral("StartPageBox%1").arg(i + 1).toLatin1().constData(), i + 1);
    pictureBox_ = widgets::labelledBox(form, "StartUp Picture:", "PictureBox", 6);
    startPagesCheck_ = checkBox("StartPagesCheck", "Display Web Page Startups when App Runs");
    form->addWidget(startPagesCheck_, 7, 1);
    linkStripCheck_ = checkBox("LinkStripCheck", "Display WebSite Toolbar");
    form->addWidget(linkStripCheck_, 8, 1);
    userNameBox_ = widgets::labelledBox(form, "Network User:", "UserNameBox", 9);
    userNameBox_->setToolTip(QStringLiteral("Enter Name that will be displayed on the Local Area Network"));
    onStartBox_ = new QComboBox;
    onStartBox_->setObjectName(QStringLiteral("OnStartBox"));
    // Index 0 means open the start pages and index 1 means restore the last session. loadControls
    // and storeControls map restoreLastSession to index 1.
    onStartBox_->addItems(
        {QStringLiteral("open the start pages"), QStringLiteral("restore the last session")});
    form->addWidget(widgets::captionFor(onStartBox_, "On start:"), 10, 0);
    form->addWidget(onStartBox_, 10, 1);
    // The stretch on the empty row keeps rows 0 to 10 packed at the top.
    form->setRowStretch(11, 1);
    // The filter turns a double click on these two boxes into a folder or file dialog; see
    // eventFilter.
    for (QLineEdit* box : {downloadFolderBox_, pictureBox_})
        box->installEventFilter(this);

    auto* page = new QWidget;
    auto* row = new QHBoxLayout(page);
    row->addLayout(form, 1);
    row->addWidget(buildSendBox(), 1);
    return page;
}

// The device list and the collections to send; what they do comes from the exchange.
QWidget* OptionsWindow::buildSendBox()
{
    deviceBox_ = new QComboBox;
    deviceBox_->setObjectName(QStringLiteral("DeviceList"));
    deviceBox_->setAccessibleName(QStringLiteral("Devices"));
    deviceBox_->setEditable(true);
    deviceBox_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Both lists stay empty here; fillCheckLists fills them on each showing.
    folderChecks_ = checkList("FolderChecks", "BookMark Folders");
    listChecks_ = checkList("ListChecks", "Lists");
    selectAllCheck_ = checkBox("SelectAllCheck", "Select All");
    // Select All ticks or unticks only the bookmark folder entries, not the lists.
    connect(selectAllCheck_, &QCheckBox::toggled, this, &OptionsWindow::checkAllFolders);

    auto* box = new QGroupBox(QStringLiteral("Send to a Device on the LAN"));
    auto* grid = new QGridLayout(box);
    auto* deviceRow = new QHBoxLayout;
    deviceRow->addWidget(widgets::buddyLabel("Devices:", deviceBox_));
    deviceRow->addWidget(deviceBox_, 1);
    grid->addLayout(deviceRow, 0, 0, 1, 2);
    connectButton_ = widgets::toolButton(
        box, "ConnectBtn", "Connect", "Search for any Users running Tarmel or Orvane on Local Arrea Network");
    grid->addWidget(connectButton_, 0, 2);
    // buildPairingRow creates pairingPasswordBox_ and generateButton_. It must run before the loop
    // below that disables them.
    grid->addLayout(buildPairingRow(), 1, 0, 1, 3);
    grid->addWidget(selectAllCheck_, 2, 0);
    grid->addWidget(widgets::buddyLabel("BookMark Folders:", folderChecks_), 3, 0);
    grid->addWidget(widgets::buddyLabel("Lists:", listChecks_), 3, 1, 1, 2);
    grid->addWidget(folderChecks_, 4, 0);
    grid->addWidget(listChecks_, 4, 1, 1, 2);
    sendButton_ = widgets::toolButton(box, "SendBtn", "Send", "Send Favorites to User on the LAN");
    // Send stays disabled until a tethering reports that sending is possible.
    sendButton_->setEnabled(false);
    grid->addWidget(sendButton_, 5, 2);
    devicesProblem_ = new QLabel;
    devicesProblem_->setObjectName(QStringLiteral("DevicesProblem"));
    devicesProblem_->setWordWrap(true);
    devicesProblem_->setTextFormat(Qt::PlainText);
    devicesProblem_->hide();
    grid->addWidget(devicesProblem_, 6, 0, 1, 3);
    grid->setRowStretch(4, 1);

    // Before followDevices finds a tethering this click does nothing, though the button is
    // disabled then anyway.
    connect(connectButton_, &QToolButton::clicked, this, [this] {
        if (tethering_)
            tethering_->connectDevices();
    });
    // The device chosen is the one every send goes to.
    connect(deviceBox_, &QComboBox::activated, this, [this](int index) {
        if (tethering_)
            tethering_->select(index);
    });
    // Without the hook, Send has no action, and followSend keeps the button disabled.
    if (exchange_.sendCollections)
        connect(sendButton_, &QToolButton::clicked, this, [this] { exchange_.sendCollections(); });
    // The device controls wait for followDevices to enable them, because the tethering may start
    // after this window is made.
    for (QWidget* control : std::initializer_list<QWidget*>{deviceBox_, connectButton_, pairingPasswordBox_,
                                                            generateButton_})
        control->setEnabled(false);
    return box;
}

// Pairing needs a password of the user's own, the same on every device: typed (masked) or proposed by
// Generate (shown, to be typed on the other devices), and taken by Save.
QLayout* OptionsWindow::buildPairingRow()
{
    pairingPasswordBox_ = new QLineEdit;
    pairingPasswordBox_->setObjectName(QStringLiteral("PairingPasswordBox"));
    // Masked by default. proposePairingPassword unmasks it, and any edit by hand masks it again.
    pairingPasswordBox_->setEchoMode(QLineEdit::Password);
    generateButton_ = new QToolButton;
    generateButton_->setObjectName(QStringLiteral("GenerateBtn"));
    generateButton_->setText(QStringLiteral("Generate"));
    generateButton_->setToolTip(QStringLiteral("Propose a strong pairing password to set on every device"));
    connect(generateButton_, &QToolButton::clicked, this, &OptionsWindow::proposePairingPassword);
    // A password typed over a proposal is the user's own again: masked.
    connect(pairingPasswordBox_, &QLineEdit::textEdited, this,
            [this] { pairingPasswordBox_->setEchoMode(QLineEdit::Password); });
    auto* row = new QHBoxLayout;
    row->addWidget(widgets::captionFor(pairingPasswordBox_, "Pairing Password:"));
    row->addWidget(pairingPasswordBox_, 1);
    row->addWidget(generateButton_);
    return row;
}

void OptionsWindow::proposePairingPassword()
{
    // A proposal is shown in clear so the user can type it on the other devices; it is not stored
    // until Save.
    pairingPasswordBox_->setEchoMode(QLineEdit::Normal);
    pairingPasswordBox_->setText(exchange::proposePairingPassword());
    pairingPasswordBox_->setFocus();
}

// The box never shows the password in use; it says whether there is one.
void OptionsWindow::showPairingPasswordState()
{
    // Clearing drops whatever was typed or proposed. The placeholder alone reports whether a
    // password is set, and without a tethering it reads None yet.
    pairingPasswordBox_->clear();
    pairingPasswordBox_->setEchoMode(QLineEdit::Password);
    pairingPasswordBox_->setPlaceholderText(tethering_ && tethering_->hasPairingPassword()
                                                ? QStringLiteral("Set; type another to change it")
                                                : QStringLiteral("None yet"));
}

void OptionsWindow::storePairingPassword()
{
    const QString password = pairingPasswordBox_->text();
    // An empty box means the current password stays, and so does having no tethering.
    if (!tethering_ || password.isEmpty())
        return;
    // When setting fails, the warning adds the tethering's error to the fixed text.
    if (const Result<void> kept = tethering_->setPairingPassword(password); !kept)
        prompter_.warn(QStringLiteral("The pairing password is used until the program ends, but it was not "
                                      "kept: ") +
                       kept.error());
    // The box is cleared and masked again after either outcome, so the password is never left on
    // show.
    showPairingPasswordState();
}

QWidget* OptionsWindow::buildEMailPage()
{
    auto* form = new QGridLayout;
    fromBox_ = widgets::labelledBox(form, "From EMail Address:", "FromBox", 0);
    form->addWidget(new QLabel(QStringLiteral("To EMail Addresses:")), 1, 0, Qt::AlignTop);
    // Ten To boxes fill rows 1 to 10 beside the one caption on row 1. toBoxes_ and
    // RunningOptions::toAddresses are indexed by the same positions.
    for (int i = 0; i < 10; ++i) {
        auto* box = new QLineEdit;
        box->setObjectName(QStringLiteral("ToBox%1").arg(i + 1));
        box->setAccessibleName(QStringLiteral("To EMail Address %1").arg(i + 1));
        form->addWidget(box, i + 1, 1);
        toBoxes_[size_t(i)] = box;
    }
    autoFillCheck_ = checkBox("AutoFillCheck", "Automatically Fill To EMail Address with above Addresses");
    form->addWidget(autoFillCheck_, 11, 1);
    form->setRowStretch(12, 1);
    form->setColumnStretch(1, 1);
    auto* page = new QWidget;
    auto* row = new QHBoxLayout(page);
    // The form takes three quarters of the width and the stretch the rest.
    row->addLayout(form, 3);
    row->addStretch(1);
    return page;
}

QWidget* OptionsWindow::buildBackupPage()
{
    auto* group = new QGroupBox(QStringLiteral(" Backup or Restore All Files "));
    group->setObjectName(QStringLiteral("BackupGroup"));
    backupChoice_ = new QRadioButton(QStringLiteral("Backup All BookMarks, List, and ThumbNail Files"));
    backupChoice_->setObjectName(QStringLiteral("BackupChoice"));
    // Backup is the default direction, and the button text below starts as Backup to match.
    backupChoice_->setChecked(true);
    restoreChoice_ = new QRadioButton(QStringLiteral("Restore All BookMarks, List, and ThumbNail Files"));
    restoreChoice_->setObjectName(QStringLiteral("RestoreChoice"));
    backupRestoreButton_ = new QPushButton(QStringLiteral("Backup"));
    backupRestoreButton_->setObjectName(QStringLiteral("BackRestBtn"));
    // With autoDefault off, the button never becomes the dialog's default, so Enter does not start
    // a backup or restore.
    backupRestoreButton_->setAutoDefault(false);
    // toggled fires both when the backup choice is checked and when it is unchecked. The two radio
    // buttons in the group exclude each other, so one connection keeps the button text in step.
    connect(backupChoice_, &QRadioButton::toggled, this, [this](bool backup) {
        backupRestoreButton_->setText(backup ? QStringLiteral("Backup") : QStringLiteral("Restore"));
    });
    connect(backupRestoreButton_, &QPushButton::clicked, this, &OptionsWindow::backupOrRestore);

    resultLabel_ = new QLabel(QStringLiteral("Copying Files"));
    resultLabel_->setObjectName(QStringLiteral("ResultLabel"));
    resultLabel_->setWordWrap(true);
    resultPanel_ = new QFrame;
    resultPanel_->setObjectName(QStringLiteral("ResultPanel"));
    resultPanel_->setFrameShape(QFrame::StyledPanel);
    (new QVBoxLayout(resultPanel_))->addWidget(resultLabel_);
    // The panel stays hidden until the first run; backupOrRestore shows it.
    resultPanel_->hide();

    auto* inGroup = new QVBoxLayout(group);
    inGroup->addWidget(backupChoice_, 0, Qt::AlignLeft);
    inGroup->addWidget(restoreChoice_, 0, Qt::AlignLeft);
    inGroup->addWidget(backupRestoreButton_, 0, Qt::AlignLeft);
    inGroup->addWidget(resultPanel_);
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->addWidget(group);
    column->addStretch(1);
    return page;
}

void OptionsWindow::selectRunningStyle()
{
    selectStyle(state_.options.styleName);
}

void OptionsWindow::selectStyle(const QString& name)
{
    // The match is exact and case sensitive. When no entry matches, the current row and the
    // selection are both cleared, so selectedStyle returns empty and Save leaves the style alone.
    const QList<QListWidgetItem*> found =
        styleList_->findItems(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (found.isEmpty()) {
        styleList_->setCurrentRow(-1);
        styleList_->clearSelection();
        return;
    }
    styleList_->setCurrentItem(found.front());
}

// Read again whenever the window shows, so a style file the user has just put into the folder is offered
// and one taken away is not; the entry selected before stays selected while it is there.
void OptionsWindow::listStyles()
{
    // The name is taken before clear() so the same entry can be selected again after the list is
    // reread.
    const QString selected = selectedStyle();
    styleList_->clear();
    styleList_->addItems(store::availableStyles(state_.folders.stylesFolder));
    selectStyle(selected);
}

QString OptionsWindow::selectedStyle() const
{
    const QListWidgetItem* item = styleList_->currentItem();
    // An entry can be current without being selected, for example after clearSelection, so both
    // conditions are needed before a style counts as chosen.
    return item && item->isSelected() ? item->text() : QString();
}

void OptionsWindow::previewStyle(QListWidgetItem* item)
{
    // The preview applies the style at once but does not record it. Only Save on the Styles page
    // stores styleName, and the next showing applies the running style again.
    if (pages_->currentIndex() == StylesPage && item && item->isSelected())
        widgets::applyStyle(state_, item->text());
}

void OptionsWindow::showEvent(QShowEvent* event)
{
    // The order matters. The boxes drop unsaved edits, the style list is reread, and the running
    // style replaces any unsaved preview. followDevices must run before showPairingPasswordState
    // so the placeholder reflects a tethering found just now.
    QDialog::showEvent(event);
    loadControls();
    listStyles();
    widgets::applyStyle(state_, state_.options.styleName);
    fillCheckLists();
    followDevices();
    showPairingPasswordState();
}

// The tethering starts after the windows are made: its device list is followed from the first showing
// that finds it.
void OptionsWindow::followDevices()
{
    exchange::Tethering* tethering = exchange_.tethering ? exchange_.tethering() : nullptr;
    // When the tethering is the one already followed, this returns early so no signal is connected
    // twice.
    if (!tethering || tethering == tethering_)
        return;
    tethering_ = tethering;
    connect(tethering, &exchange::Tethering::devicesChanged, this, &OptionsWindow::showDevices);
    connect(tethering, &exchange::Tethering::problemChanged, this, &OptionsWindow::showDevicesProblem);
    const auto followSend = [this](bool enabled) {
        // Send needs both the tethering's permission and a send hook.
        sendButton_->setEnabled(enabled && exchange_.sendCollections);
    };
    connect(tethering, &exchange::Tethering::sendEnabledChanged, this, followSend);
    for (QWidget* control : std::initializer_list<QWidget*>{deviceBox_, connectButton_, pairingPasswordBox_,
                                                            generateButton_})
        control->setEnabled(true);
    // The signals report only later changes, so the current device list and send state are copied
    // in once here.
    showDevices(tethering->deviceTexts());
    followSend(tethering->sendEnabled());
}

void OptionsWindow::showDevices(const QStringList& texts)
{
    deviceBox_->clear();
    deviceBox_->addItems(texts);
    // The tethering's selection is shown as current; -1 shows no entry.
    deviceBox_->setCurrentIndex(tethering_ ? tethering_->selectedIndex() : -1);
    // The list may have just become empty or filled, and that decides whether a problem is shown.
    showDevicesProblem();
}

// The search for devices says nothing while it runs; when none is listed, what went wrong is told here.
void OptionsWindow::showDevicesProblem()
{
    // A problem shows only when a tethering exists and no device is listed. In every other case
    // the text is empty and the label is hidden.
    const QString problem = tethering_ && deviceBox_->count() == 0 ? tethering_->problem() : QString();
    devicesProblem_->setText(problem);
    devicesProblem_->setAccessibleName(problem);
    devicesProblem_->setVisible(!problem.isEmpty());
}

void OptionsWindow::fillCheckLists()
{
    // Both lists are rebuilt on each showing, so earlier ticks are lost and every entry comes back
    // unticked.
    folderChecks_->clear();
    listChecks_->clear();
    // A missing hook leaves the list empty.
    for (const QString& name : exchange_.listNames ? exchange_.listNames() : QStringList())
        addCheckEntry(listChecks_, name);
    for (const QString& folder : exchange_.bookmarkFolders ? exchange_.bookmarkFolders() : QStringList())
        addCheckEntry(folderChecks_, folder);
}

void OptionsWindow::checkAllFolders(bool checked)
{
    for (int row = 0; row < folderChecks_->count(); ++row)
        folderChecks_->item(row)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

void OptionsWindow::loadControls()
{
    // Each showing overwrites the boxes with the running options and discards edits that were not
    // saved.
    const store::RunningOptions& o = state_.options;
    downloadFolderBox_->setText(o.downloadFolder);
    // startPageBoxes_ and RunningOptions::startPages are indexed by the same positions, and so are
    // toBoxes_ and toAddresses below.
    for (size_t i = 0; i < startPageBoxes_.size(); ++i)
        startPageBoxes_[i]->setText(o.startPages[i]);
    pictureBox_->setText(o.backgroundPicture);
    startPagesCheck_->setChecked(o.showStartPages);
    linkStripCheck_->setChecked(o.showLinkStrip);
    onStartBox_->setCurrentIndex(o.restoreLastSession ? 1 : 0);
    userNameBox_->setText(o.userName);
    fromBox_->setText(o.fromAddress);
    for (size_t i = 0; i < toBoxes_.size(); ++i)
        toBoxes_[i]->setText(o.toAddresses[i]);
    autoFillCheck_->setChecked(o.autoFillTo);
}

void OptionsWindow::storeControls()
{
    // Each field is written into the shared running options straight away. Writing the record is
    // left to save.
    store::RunningOptions& o = state_.options;
    o.downloadFolder = downloadFolderBox_->text();
    for (size_t i = 0; i < startPageBoxes_.size(); ++i)
        o.startPages[i] = startPageBoxes_[i]->text();
    o.backgroundPicture = pictureBox_->text();
    o.showStartPages = startPagesCheck_->isChecked();
    o.showLinkStrip = linkStripCheck_->isChecked();
    o.restoreLastSession = onStartBox_->currentIndex() == 1;
    o.userName = userNameBox_->text();
    o.fromAddress = fromBox_->text();
    for (size_t i = 0; i < toBoxes_.size(); ++i)
        o.toAddresses[i] = toBoxes_[i]->text();
    o.autoFillTo = autoFillCheck_->isChecked();
    // The path is stored as typed; the picture comes from the path without the blanks around it.
    const QString picture = o.backgroundPicture.trimmed();
    if (!picture.isEmpty() && QFileInfo(picture).isFile() && hooks_.showBackground)
        hooks_.showBackground(picture);
}

// Only the box is ticked. The option changes when Save runs on the General or EMail page.
void OptionsWindow::tickLinkStrip()
{
    linkStripCheck_->setChecked(true);
}

// Save takes what the page showing edits: the style on the Styles page, the boxes on the General and
// EMail pages, nothing on the Backup page. The record is written in every case.
void OptionsWindow::save()
{
    const int page = pages_->currentIndex();
    // On the Styles page with nothing selected, the running style stays as it was.
    if (const QString style = selectedStyle(); page == StylesPage && !style.isEmpty()) {
        widgets::applyStyle(state_, style);
        state_.options.styleName = style;
    }
    // The pairing password box sits on the General page, so only a Save from there stores it.
    if (page == GeneralPage)
        storePairingPassword();
    if (page == GeneralPage || page == EMailPage) {
        storeControls();
        // The link strip hook gets the stored value on every such Save, even when it is unchanged.
        if (hooks_.showLinkStrip)
            hooks_.showLinkStrip(state_.options.showLinkStrip);
    }
    // A failed write is reported, but the window hides regardless.
    if (const Result<void> saved = hooks_.saveOptions ? hooks_.saveOptions() : Result<void>(); !saved)
        prompter_.warn(saved.error());
    hide();
}

void OptionsWindow::backupOrRestore()
{
    const QString folder =
        hooks_.chooseFolder ? hooks_.chooseFolder(QStringLiteral("Backup or Restore All Files")) : QString();
    // An empty folder, from a cancelled dialog or a missing hook, starts nothing.
    if (folder.isEmpty())
        return;
    lastFolder_ = folder;
    resultLabel_->setText(QStringLiteral("Copying Files"));
    resultPanel_->show();
    // repaint draws the Copying Files text at once, because the run below is synchronous and keeps
    // the event loop from painting until it ends.
    resultPanel_->repaint();
    const bool backup = backupChoice_->isChecked();
    const RunReport report =
        backup ? backupRestore_.backupFiles(folder) : backupRestore_.restoreFiles(folder);
    resultLabel_->setText(report.resultText());
    // Tables are named by their working files. A restore that brought back the options table has
    // changed the running options, so the boxes and the style selection are reloaded.
    if (!backup && report.done.contains(store::layouts::options().fileName)) {
        loadControls();
        selectRunningStyle();
    }
    // details is empty only when the run went through without notes, so a plain success shows no
    // message box.
    if (const QString details = report.details(); !details.isEmpty())
        prompter_.warn(details);
}

void OptionsWindow::chooseFileInto(QLineEdit* box)
{
    // A cancelled or missing file dialog leaves the box as it was.
    const QString file = hooks_.chooseFile ? hooks_.chooseFile() : QString();
    if (!file.isEmpty())
        box->setText(file);
}

// Downloads go into this folder, so the box takes a folder, never a file.
void OptionsWindow::chooseDownloadFolder()
{
    // A cancelled or missing folder dialog leaves the box as it was.
    const QString folder =
        hooks_.chooseFolder ? hooks_.chooseFolder(QStringLiteral("DownLoad Folder")) : QString();
    if (!folder.isEmpty())
        downloadFolderBox_->setText(folder);
}

// A double click on the download folder box opens the folder dialog, on the picture box the file dialog.
bool OptionsWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Every event other than a double click goes on to QDialog untouched.
    if (event->type() != QEvent::MouseButtonDblClick)
        return QDialog::eventFilter(watched, event);
    if (watched == downloadFolderBox_) {
        chooseDownloadFolder();
        // Returning true consumes the double click, so the line edit does not also handle it.
        return true;
    }
    if (watched == pictureBox_) {
        chooseFileInto(pictureBox_);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace orvane::options::ui
