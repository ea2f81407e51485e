/*
 * Builds the main window: the central labels, a menu bar whose entries are kept by caption in
 * m_actions, and a status bar of labels kept by name in m_labels. MainWindowLogic holds the
 * session, settings and connection work, and TaskWindows creates the task dialogs. The constructor
 * connects to the database and applies the display settings; the first showEvent queues
 * activateOnce(), which runs the first activation through the logic. applyRights() hides entries
 * after a login, refreshLabels() rewrites labels and entry states from the session after each
 * change, and closing asks closeRequested(), which can refuse.
 */
#include "app/mainwindow.h"

#include "app/aboutdialog.h"
#include "app/auditlogwindow.h"
#include "app/logindialog.h"
#include "app/loginlogic.h"
#include "app/mailformwindow.h"
#include "app/menurights.h"
#include "app/menutable.h"
#include "app/passwordchangedialog.h"
#include "app/programstarter.h"
#include "app/systemsettingsdialog.h"
#include "app/taskwindows.h"
#include "app/urlopener.h"
#include "app/useradminwindow.h"
#include "app/versioninfowindow.h"
#include "platform/db/datamodule.h"
#include "platform/ui/messages.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QStyleFactory>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>

MainWindow::MainWindow(Messages& messages, QWidget* parent)
    : QMainWindow(parent), m_logic(messages), m_windows(std::make_unique<TaskWindows>(*this)),
      m_desktopUrls(std::make_unique<DesktopUrlOpener>()), m_desktopStarter(std::make_unique<DetachedProgramStarter>()),
      m_urlOpener(m_desktopUrls.get()), m_starter(m_desktopStarter.get())
{
    setObjectName(QStringLiteral("TFRMMENU"));
    setWindowTitle(QStringLiteral("ZEMU - ZENTARO Taşınır Kayıt ve Yönetim Sistemi"));
    resize(1024, 700);

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    for (const char* name : {"title", "institution", "unit"}) {
        auto* label = new QLabel(central);
        label->setAlignment(Qt::AlignCenter);
        label->setObjectName(QString::fromLatin1(name));
        QFont f = label->font();
        // name points into the literal list, so std::string_view makes this a text comparison
        // rather than a pointer comparison.
        f.setPointSize(name == std::string_view("title") ? 22 : 14);
        f.setBold(true);
        label->setFont(f);
        layout->addWidget(label);
        // refreshLabels() and statusText() reach the labels by these same names.
        m_labels.insert(QString::fromLatin1(name), label);
    }
    m_labels[QStringLiteral("title")]->setText(QStringLiteral("TAŞINIR KAYIT VE YÖNETİM SİSTEMİ"));
    layout->addStretch();
    // Lower right: "Bize Ulaşın" and the maker's picture.
    auto* corner = new QHBoxLayout;
    corner->addStretch();
    auto* contact = new QPushButton(QStringLiteral("Bize Ulaşın"), central);
    contact->setObjectName(QStringLiteral("Bize Ulaşın"));
    connect(contact, &QPushButton::clicked, this, &MainWindow::openMailForm);
    corner->addWidget(contact, 0, Qt::AlignBottom);
    m_picture = new QLabel(central);
    m_picture->setObjectName(QStringLiteral("picture"));
    m_picture->setPixmap(AboutDialog::makerPicture(QSize(120, 75)));
    m_picture->setCursor(Qt::PointingHandCursor);
    // eventFilter() turns a mouse release on the picture into openAbout().
    m_picture->installEventFilter(this);
    corner->addWidget(m_picture);
    layout->addLayout(corner);
    setCentralWidget(central);
    setAutoFillBackground(true);

    buildMenu();
    buildStatusBar();

    // The logic opens the settings dialog, the login and the update offer only through these
    // callbacks, which are set before connectDatabase() runs.
    m_logic.openSystemSettings = [this](int mode) { return m_windows->systemSettings().run(mode); };
    m_logic.login = [this] { return runLogin(); };
    m_logic.offerUpdate = [this] { runUpdate(ProgramUpdate::Mode::AskFirst); };

    m_logic.connectDatabase();
    // "1" maximises, the same text windowStateText() gives for a maximised window when closing.
    if (m_logic.settings().BFORM == QLatin1String("1"))
        setWindowState(windowState() | Qt::WindowMaximized);
    // An unknown style name makes create() return null, and the current style stays.
    if (QStyle* style = QStyleFactory::create(m_logic.settings().ASitil))
        QApplication::setStyle(style);
    refreshLabels();
}

MainWindow::~MainWindow() = default;

QAction* MainWindow::addEntry(QMenu* menu, const QString& caption)
{
    QAction* a = menu->addAction(caption);
    a->setObjectName(caption);
    // Entries start disabled; setOpener() enables those that get an opener.
    a->setEnabled(false);
    m_actions.insert(caption, a);
    return a;
}

void MainWindow::buildMenu()
{
    QMenuBar* bar = menuBar();
    QMenu* moves = bar->addMenu(QStringLiteral("Taşınır Hareketleri"));
    for (const char* c :
         {"Taşınır İstek İşlemleri", "Taşınır Hareketleri", "Zimmet İşlemleri", "Envanter/Devir Girişleri"})
        addEntry(moves, QString::fromUtf8(c));

    QMenu* reports = bar->addMenu(QStringLiteral("Raporlar"));
    reports->setObjectName(QStringLiteral("Raporlar"));
    m_reportsMenu = reports;
    for (const char* c :
         {"Tütetim Malzemeleri Çıkış Raporu", "Tüketim Malzemeleri Defteri(Ö.1)", "Dayanıklı Taşınırlar Defteri (Ö:2)",
          "Dayanıklı Taşınır Listesi (Ö.8)", "Ambar Devir Teslim Tutanağı (Ö.11)", "Sayım Tutanağı (Ö.12)",
          "Taşınır Hesap Cetvelleri  (Ö.13,14,15,16)", "Taşınır Kesin Hesap İcmal Cetveli (Ö.17)"})
        addEntry(reports, QString::fromUtf8(c));
    QMenu* extra = reports->addMenu(QStringLiteral("Ek Raporlar"));
    for (const char* c :
         {"Taşınır Sicil Listesi", "Taşınır Hareketleri Listesi", "Taşınır Stok Listesi", "Kayıttan Düşüm Listesi",
          "Ambarda Bulunan Taşınır Listesi", "Zimmet Listesi (Hesap Adına Göre)", "Ödenek Listesi"})
        addEntry(extra, QString::fromUtf8(c));

    QMenu* defs = bar->addMenu(QStringLiteral("Tanımlar"));
    defs->setObjectName(QStringLiteral("Tanımlar"));
    m_definitionsMenu = defs;
    for (const char* c :
         {"Genel Tanımlar", "Harcama Birimi Tanımları", "Ambar Tanımları", "Kurum/ Firma Tanımları",
          "Taşınır Kod Listesi", "Taşınır Ölçü Tanımları", "Kullanıcı Tanımları", "Veritabanı Tanımları", "Şifre Değiş",
          "Dosya Kontrol", "Yedekleme", "Geri Yükleme", "İşlem İzleme", "Devir İşlemleri", "Enflasyon Düzeltme Fişi"})
        addEntry(defs, QString::fromUtf8(c));
    m_actions.value(QStringLiteral("Dosya Kontrol"))->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    // Shown for the service user only.
    m_actions.value(QStringLiteral("Devir İşlemleri"))->setVisible(false);
    m_actions.value(QStringLiteral("Enflasyon Düzeltme Fişi"))->setVisible(false);

    QAction* end = bar->addAction(QStringLiteral("&Program Sonu"));
    end->setObjectName(QStringLiteral("&Program Sonu"));
    m_actions.insert(QStringLiteral("&Program Sonu"), end);
    connect(end, &QAction::triggered, this, &MainWindow::endProgram);

    // Entries reached by key only.
    auto hidden = [this](const QString& caption, const QKeySequence& key) {
        auto* a = new QAction(caption, this);
        a->setObjectName(caption);
        a->setShortcut(key);
        // ApplicationShortcut lets the key work while another window of the program has the focus.
        a->setShortcutContext(Qt::ApplicationShortcut);
        addAction(a);
        m_actions.insert(caption, a);
    };
    hidden(QStringLiteral("SYSTEM"), QKeySequence(Qt::CTRL | Qt::Key_S));
    hidden(QStringLiteral("Veritabanı"), QKeySequence(Qt::CTRL | Qt::Key_V));
    hidden(QStringLiteral("Sicil Kontrol"), QKeySequence(Qt::CTRL | Qt::Key_K));
    hidden(QStringLiteral("Güncelleme"), QKeySequence(Qt::CTRL | Qt::Key_G));

    // Every entry opens its window through the menu table.
    for (const MenuRow& row : MenuTable::rows()) {
        const Task task = row.task;
        setOpener(row.caption,
                  task == Task::None ? nullptr : std::function<void()>([this, task] { m_windows->open(task); }));
    }
}

void MainWindow::setOpener(const QString& caption, std::function<void()> opener)
{
    QAction* a = m_actions.value(caption);
    if (!a)
        return;
    // Drops earlier connections from the action to this window, so a second setOpener() for a
    // caption replaces its handler instead of adding one.
    a->disconnect(this);
    a->setEnabled(bool(opener));
    if (!opener)
        return;
    const MenuRow* row = MenuTable::find(caption);
    // Whether the report flag is cleared is decided once, when the handler is connected.
    const bool clearsFlag = row && row->clearsReportShown;
    connect(a, &QAction::triggered, this, [this, opener, clearsFlag] {
        if (clearsFlag)
            session().reportShown = false;
        opener();
    });
}

QAction* MainWindow::action(const QString& caption) const
{
    return m_actions.value(caption);
}

void MainWindow::buildStatusBar()
{
    QStatusBar* bar = statusBar();
    for (const char* name :
         {"version", "date", "day", "clock", "year", "user", "description", "server", "connection", "dbuser"}) {
        auto* label = new QLabel(bar);
        label->setObjectName(QString::fromLatin1(name));
        bar->addPermanentWidget(label);
        // Only the version label is clickable; eventFilter() opens the version window for it.
        if (name == std::string_view("version")) {
            label->setCursor(Qt::PointingHandCursor);
            label->installEventFilter(this);
        }
        m_labels.insert(QString::fromLatin1(name), label);
    }
    bar->addPermanentWidget(new QLabel(QStringLiteral("Ekran Stili"), bar));
    m_style = new QComboBox(bar);
    m_style->addItems(QStyleFactory::keys());
    bar->addPermanentWidget(m_style);
    // textActivated fires only on a user's choice, so setCurrentIndex() in refreshLabels() neither
    // restyles the application nor rewrites ASitil.
    connect(m_style, &QComboBox::textActivated, this, [this](const QString& name) {
        if (QStyle* style = QStyleFactory::create(name))
            QApplication::setStyle(style);
        m_logic.settings().ASitil = name;
    });
    m_clock = new QTimer(this);
    // One minute; activateOnce() fills the clock first and starts the timer.
    m_clock->setInterval(60000);
    connect(m_clock, &QTimer::timeout, this, &MainWindow::tick);
}

void MainWindow::tick()
{
    // The seconds are cut off: "09:41:07" becomes "09:41".
    m_labels[QStringLiteral("clock")]->setText(QTime::currentTime().toString(QStringLiteral("HH:mm:ss")).left(5));
}

void MainWindow::refreshLabels()
{
    const Session& s = session();
    m_labels[QStringLiteral("version")]->setText(QStringLiteral("Ver:") + MainWindowLogic::versionText() +
                                                 QLatin1Char('.') + MainWindowLogic::updateText());
    m_labels[QStringLiteral("year")]->setText(QStringLiteral("Çalışma Yılı  :") + s.workingYear);
    m_labels[QStringLiteral("user")]->setText(QStringLiteral("Kullanıcı:") + s.user.label);
    m_labels[QStringLiteral("description")]->setText(s.user.description);
    m_labels[QStringLiteral("server")]->setText(m_logic.serverLabel);
    m_labels[QStringLiteral("connection")]->setText(m_logic.connectionLabel);
    // The database user a server connection is made as (the embedded engine has none).
    const DbLocation& db = s.dm().location();
    m_labels[QStringLiteral("dbuser")]->setText(
        s.dm().connected() && !db.embedded() ? QStringLiteral("VT Kullanıcısı:") + db.user : QString());
    m_labels[QStringLiteral("institution")]->setText(s.tanim.kurum);
    m_labels[QStringLiteral("unit")]->setText(s.user.restricted() ? s.user.unitName : QString());
    // MatchFixedString matches case-insensitively, so a stored "windows" still selects "Windows";
    // a name not found leaves the box as it is.
    const int style = m_style->findText(m_logic.settings().ASitil, Qt::MatchFixedString);
    if (style >= 0)
        m_style->setCurrentIndex(style);
    // Without logins there are no users to define and no password to change; without the audit
    // there is nothing to watch: such entries stay visible but cannot be chosen.
    m_actions.value(QStringLiteral("Kullanıcı Tanımları"))->setEnabled(s.tanim.loginsInForce());
    m_actions.value(QStringLiteral("Şifre Değiş"))->setEnabled(s.tanim.loginsInForce());
    m_actions.value(QStringLiteral("İşlem İzleme"))->setEnabled(s.tanim.auditOn());
    // applyRights() sets the same two entries from the rights, so whichever of the two methods
    // runs later decides.
    m_actions.value(QStringLiteral("Devir İşlemleri"))->setVisible(s.user.isServiceUser());
    m_actions.value(QStringLiteral("Enflasyon Düzeltme Fişi"))->setVisible(s.user.isServiceUser());
}

void MainWindow::paintColour()
{
    QPalette p = palette();
    // The constructor's setAutoFillBackground(true) makes the window paint its background from
    // this Window role.
    p.setColor(QPalette::Window, ColourPair::toColor(session().colours.first));
    setPalette(p);
}

QString MainWindow::statusText(const QString& name) const
{
    const QLabel* label = m_labels.value(name);
    // An unknown name gives an empty string rather than a null dereference.
    return label ? label->text() : QString();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Only releases act, and true consumes them; presses and all other events go to the base
    // class.
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == m_picture) {
            openAbout();
            return true;
        }
        if (watched == m_labels.value(QStringLiteral("version"))) {
            openVersionInfo();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::openVersionInfo()
{
    // The version window can ask for an update; Direct mode then ends the program unless the user
    // declined.
    if (m_windows->versionInfo().run(MainWindowLogic::versionText()) == VersionInfoWindow::updateResult)
        runUpdate(ProgramUpdate::Mode::Direct);
}

void MainWindow::openAbout()
{
    m_windows->about().exec();
}

void MainWindow::openMailForm()
{
    m_windows->mailForm().run(session().tanim.email);
}

ProgramUpdate::Outcome MainWindow::runUpdate(ProgramUpdate::Mode mode)
{
    ProgramUpdate update(m_logic.messages(), *m_starter, m_logic.settings().GSRV, m_logic.settings().GKEY,
                         QCoreApplication::applicationDirPath());
    const ProgramUpdate::Outcome outcome = update.run(mode);
    // Only Direct mode ends the program here; the AskFirst offer made through the logic's callback
    // returns its outcome without ending.
    if (mode == ProgramUpdate::Mode::Direct && outcome != ProgramUpdate::Outcome::Declined)
        endProgram();
    return outcome;
}

void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // showEvent comes with every show; the zero timer runs activateOnce() after this show has been
    // handled, and the check there stops a second run.
    if (!m_logic.activatedOnce)
        QTimer::singleShot(0, this, &MainWindow::activateOnce);
}

void MainWindow::activateOnce()
{
    if (m_logic.activatedOnce)
        return;
    // The clock is filled and started before firstActivation(), even when that returns false and
    // the window closes.
    tick();
    m_clock->start();
    const bool goOn = m_logic.firstActivation();
    if (!goOn) {
        // close() goes through closeEvent(), so settings and state are handled as for any other
        // close.
        close();
        return;
    }
    paintColour();
    const DateContext& d = session().date;
    m_labels[QStringLiteral("date")]->setText(d.dateLabel());
    m_labels[QStringLiteral("day")]->setText(d.dayName);
    refreshLabels();
}

void MainWindow::openSystemSettings()
{
    // Only a result of 1 reconnects, rereads the settings row and repaints; any other result
    // leaves everything as it was.
    if (m_windows->systemSettings().run(2) == 1) {
        m_logic.connectDatabase();
        m_logic.readSettingsRow();
        paintColour();
        refreshLabels();
    }
}

void MainWindow::afterGeneralDefinitions(const QString& enteredYear)
{
    m_logic.afterGeneralDefinitions(enteredYear);
    paintColour();
    refreshLabels();
}

void MainWindow::openAuditViewer()
{
    if (!session().tanim.auditOn())
        return;
    m_windows->auditViewer().run();
}

LoginDialog* MainWindow::loginDialog()
{
    return &m_windows->login();
}

bool MainWindow::runLogin()
{
    LoginLogic login(session());
    QString typedName;
    // The command-line arguments are tried first; the dialog opens only when they give no login,
    // and typedName then stays empty.
    if (!login.commandLine(m_arguments)) {
        if (loginDialog()->run() != 1)
            return false;
        // After run() returned 1 the edit still holds the name the user typed.
        typedName = loginDialog()->nameEdit()->text();
    }
    login.finishLogin(typedName);
    applyRights();
    return true;
}

void MainWindow::applyRights()
{
    // Entries are only hidden here; none hidden by an earlier call is shown again, except the two
    // menus and the two service entries set below.
    const MenuRights::Result r = MenuRights::applyRights(session().rights, session().user.label);
    for (const QString& caption : r.hiddenEntries)
        if (QAction* a = m_actions.value(caption))
            a->setVisible(false);
    m_reportsMenu->menuAction()->setVisible(!r.hideReports);
    m_definitionsMenu->menuAction()->setVisible(!r.hideDefinitions);
    m_actions.value(QStringLiteral("Devir İşlemleri"))->setVisible(r.showServiceEntries);
    m_actions.value(QStringLiteral("Enflasyon Düzeltme Fişi"))->setVisible(r.showServiceEntries);
}

void MainWindow::openUsers()
{
    if (!session().tanim.loginsInForce())
        return;
    m_windows->users().run();
}

void MainWindow::openPasswordChange()
{
    if (!session().tanim.loginsInForce())
        return;
    m_windows->passwordChange().run();
}

bool MainWindow::otherWindowOpen() const
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != this && w->isVisible() && !w->isHidden() && w->isWindow() && !qobject_cast<QMenu*>(w))
            return true;
    return false;
}

void MainWindow::openBackup()
{
    if (otherWindowOpen()) {
        m_logic.messages().show(MainWindowLogic::backupNeedsClosedWindows());
        return;
    }
    const QString file = m_logic.messages().saveFileName(QStringLiteral("Yedekleme"), m_logic.backupSuggestion(),
                                                         QStringLiteral("Yedek dosyası (*.fbk)"));
    if (file.isEmpty())
        return;
    // The backup runs inside this call, so the wait cursor covers all of it and is restored before
    // any message.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const DbError e = m_logic.backupTo(file);
    QApplication::restoreOverrideCursor();
    // A DbError that tests true carries the text to show; otherwise the file name is reported.
    m_logic.messages().show(e ? e.text() : QStringLiteral("Yedek alındı: %1").arg(file));
}

void MainWindow::openRestore()
{
    if (otherWindowOpen()) {
        m_logic.messages().show(MainWindowLogic::restoreNeedsClosedWindows());
        return;
    }
    const QString file = m_logic.messages().openFileName(QStringLiteral("Geri Yükleme"),
                                                         QFileInfo(m_logic.backupSuggestion()).absolutePath(),
                                                         QStringLiteral("Yedek dosyası (*.fbk)"));
    // A cancelled file dialog or any answer but Yes stops before the database is touched.
    if (file.isEmpty() || m_logic.messages().ask(m_logic.restoreQuestion()) != Messages::Answer::Yes)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString kept;
    // kept receives the path of the previous database, which the message names.
    const DbError e = m_logic.restoreFrom(file, &kept);
    QApplication::restoreOverrideCursor();
    // The labels are rewritten whether or not the restore failed.
    refreshLabels();
    m_logic.messages().show(e ? e.text() : QStringLiteral("Geri yükleme yapıldı. Önceki veritabanı: %1").arg(kept));
}

void MainWindow::endProgram()
{
    m_logic.endProgram();
    close();
}

void MainWindow::endWithoutDisplay()
{
    // Runs the logic's end like endProgram() but never calls close(): the display is gone, so the
    // style and the window state are handed to closeRequested() directly and its answer is
    // ignored.
    m_logic.endProgram();
    m_logic.settings().ASitil = m_style->currentText();
    m_logic.closeRequested(windowStateText());
}

QString MainWindow::windowStateText() const
{
    // "1" maximised, "2" normal, empty when minimised; "1" is the BFORM value the constructor
    // maximises on.
    if (isMaximized())
        return QStringLiteral("1");
    if (!isMinimized())
        return QStringLiteral("2");
    return {};
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // The style is stored before closeRequested(), so the combo's current choice is what that call
    // sees.
    m_logic.settings().ASitil = m_style->currentText();
    // A false answer ignores the event and the window stays open.
    if (m_logic.closeRequested(windowStateText()))
        event->accept();
    else
        event->ignore();
}
