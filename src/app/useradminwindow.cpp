/*
 * Builds the user and rights dialog over UserAdminLogic: a user grid and a rights grid whose
 * models are given the logic's own lists, and buttons on F2, F4, F10, Esc and the refresh key.
 * Control goes from a button into the logic's checks and back through fillUsers, which reloads the
 * user model and picks a row. A row change fires fillRights, which loads that user's rights and
 * reloads the rights model. run calls activate before exec, so the button gates and both lists are
 * set before the window shows. The record and rights dialogs are made on first use and then
 * reused.
 */
#include "app/useradminwindow.h"

#include "app/passwordpromptdialog.h"
#include "app/userrecorddialog.h"
#include "app/userrightsdialog.h"
#include "data/session.h"
#include "platform/ui/listgrid.h"
#include "platform/ui/messages.h"
#include "platform/ui/refreshbutton.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {
// E shows as Evet and H as Hayır; any other value, the empty one included, is shown as it stands.
QString flagText(const QString& flag)
{
    return flag == QLatin1String("E")   ? QStringLiteral("Evet")
           : flag == QLatin1String("H") ? QStringLiteral("Hayır")
                                        : flag;
}

QTableView* makeGrid(QWidget* parent, QAbstractItemModel* model, const QList<ColumnWidth>& widths)
{
    QTableView* grid = makeListGrid(model, parent);
    setColumnWidths(grid, widths);
    return grid;
}
} // namespace

UserAdminWindow::UserAdminWindow(Session& session, QWidget* parent)
    : ButtonCloseDialog(parent), m_session(session), m_logic(session)
{
    setObjectName(QStringLiteral("TFRMUSERSTAN"));
    setWindowTitle(QStringLiteral("KULLANICI VE YETKİ TANIMLARI"));
    resize(760, 600);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("KULLANICI LİSTESİ"), this));
    using User = UserAdminLogic::User;
    m_users = new RowTableModel<User>({{QStringLiteral("Kullanıcı Adı"), [](const User& u) { return u.usr; }},
                                       {QStringLiteral("Açıklama"), [](const User& u) { return u.acik; }},
                                       {QStringLiteral("Birimi"), [](const User& u) { return u.birim; }}},
                                      this);
    // The model is given the address of the logic's list; fillUsers calls reload after each load
    // so the grid follows the list.
    m_users->setSource(&m_logic.users());
    m_userGrid = makeGrid(this, m_users, {ColumnWidth::chars(16), ColumnWidth::chars(40), ColumnWidth::chars(30)});
    layout->addWidget(m_userGrid, 1);
    layout->addWidget(new QLabel(QStringLiteral("YETKİLER"), this));
    using Right = RightsTable::Row;
    m_rights = new RowTableModel<Right>(
        {{QStringLiteral("Bölümler"), [](const Right& r) { return RightsTable::sectionName(r.kod); }},
         {QStringLiteral("Giriş"), [](const Right& r) { return flagText(r.g); }},
         {QStringLiteral("Kayıt"), [](const Right& r) { return flagText(r.k); }},
         {QStringLiteral("Değiş"), [](const Right& r) { return flagText(r.d); }},
         {QStringLiteral("Silme"), [](const Right& r) { return flagText(r.s); }}},
        this);
    m_rights->setSource(&m_logic.rights());
    // The four flag columns are sized to "Hayır", the longest text flagText gives for E or H.
    m_rightsGrid = makeGrid(this, m_rights,
                            {ColumnWidth::chars(50), ColumnWidth::fits("Hayır"), ColumnWidth::fits("Hayır"),
                             ColumnWidth::fits("Hayır"), ColumnWidth::fits("Hayır")});
    layout->addWidget(m_rightsGrid, 1);

    auto* buttons = new QHBoxLayout;
    m_new = new QPushButton(QStringLiteral("F2-Yeni Kullanıcı"), this);
    m_change = new QPushButton(QStringLiteral("F4-Değiştir"), this);
    m_delete = new QPushButton(QStringLiteral("F10-Kullanıcı Sil"), this);
    auto* exportButton = new QPushButton(QStringLiteral("Excel"), this);
    auto* refresh = new QPushButton(RefreshButton::caption(), this);
    refresh->setToolTip(RefreshButton::toolTip());
    auto* exit = new QPushButton(QStringLiteral("ESC-Çıkış"), this);
    for (QPushButton* b : {m_new, m_change, m_delete, exportButton, refresh, exit})
        buttons->addWidget(b);
    bindKey(refresh, RefreshButton::key());
    connect(refresh, &QPushButton::clicked, this, [this] {
        // The selected user's hno is taken before the reload so the same user is selected again
        // even if its row moves; with no selection 0 is passed. If the load fails the message is
        // shown, but the grid is still refilled.
        const UserAdminLogic::User* user = selected();
        const int hno = user ? user->hno : 0;
        if (DbError e = m_logic.loadUsers())
            m_session.messages().show(e.text());
        fillUsers(hno);
    });
    layout->addLayout(buttons);
    bindKey(m_new, QKeySequence(Qt::Key_F2));
    bindKey(m_change, QKeySequence(Qt::Key_F4));
    bindKey(m_delete, QKeySequence(Qt::Key_F10));
    bindKey(exit, QKeySequence(Qt::Key_Escape));
    connect(m_new, &QPushButton::clicked, this, &UserAdminWindow::add);
    connect(m_change, &QPushButton::clicked, this, &UserAdminWindow::change);
    connect(m_delete, &QPushButton::clicked, this, &UserAdminWindow::remove);
    connect(exit, &QPushButton::clicked, this, [this] { closeWith(0); });
    connect(exportButton, &QPushButton::clicked, this, [this] { exportUsers(); });
    // Moving the current row reloads the rights; selectUser also calls fillRights itself, since
    // setting the row that is already current emits no currentRowChanged.
    connect(m_userGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { fillRights(); });
    connect(m_rightsGrid, &QTableView::doubleClicked, this, [this](const QModelIndex& i) { editRights(i.row()); });

    m_passwordPrompt = std::make_unique<PasswordPromptDialog>(this);
    // The logic asks for the user's own password through this hook, and the prompt dialog made
    // above answers it.
    m_logic.askOwnPassword = [this] { return m_passwordPrompt->ask(); };
}

UserAdminWindow::~UserAdminWindow() = default;

void UserAdminWindow::run()
{
    activate();
    exec();
}

void UserAdminWindow::activate()
{
    // A failed activate shows its message, but the gates are still copied from whatever the logic
    // set, and the list is filled with row 0 selected.
    if (DbError e = m_logic.activate())
        m_session.messages().show(e.text());
    m_new->setEnabled(m_logic.newEnabled);
    m_change->setEnabled(m_logic.changeEnabled);
    m_delete->setEnabled(m_logic.deleteEnabled);
    fillUsers();
}

QPushButton* UserAdminWindow::button(int key) const
{
    // Any key other than F2 or F4 gives the delete button.
    return key == Qt::Key_F2 ? m_new : key == Qt::Key_F4 ? m_change : m_delete;
}

void UserAdminWindow::fillUsers(int selectHno)
{
    m_users->reload();
    int select = 0;
    // The last row whose hno equals selectHno wins; when none matches, row 0 is chosen. Example:
    // hnos 1, 4, 7 with selectHno 7 select row 2.
    for (int row = 0; row < m_logic.users().size(); ++row)
        if (m_logic.users().at(row).hno == selectHno)
            select = row;
    selectUser(select);
}

void UserAdminWindow::selectUser(int row)
{
    // An out-of-range row, as on an empty list, leaves the current index alone, but the rights are
    // still reloaded.
    if (row >= 0 && row < m_users->rowCount())
        m_userGrid->setCurrentIndex(m_users->index(row, 0));
    fillRights();
}

const UserAdminLogic::User* UserAdminWindow::selected() const
{
    const int row = m_userGrid->currentIndex().row();
    // The pointer points into the logic's list, so it must not be used after loadUsers rebuilds
    // that list.
    return row >= 0 && row < m_logic.users().size() ? &m_logic.users().at(row) : nullptr;
}

void UserAdminWindow::fillRights(int selectKod)
{
    const UserAdminLogic::User* user = selected();
    // With no user selected, hno 0 is asked, which loads no rights.
    m_logic.loadRights(user ? user->hno : 0);
    m_rights->reload();
    // After the reload, the row whose kod equals selectKod becomes current; the default -1 sets
    // none here.
    for (int row = 0; row < m_logic.rights().size(); ++row)
        if (m_logic.rights().at(row).kod == selectKod)
            m_rightsGrid->setCurrentIndex(m_rights->index(row, 0));
}

GridExport::Result UserAdminWindow::exportUsers()
{
    // m_export is kept between exports, so settings made by the export survive; only the title,
    // column kinds and borders are set again each time.
    m_export.title1 = UserAdminLogic::exportTitle();
    m_export.columnKinds = QStringLiteral("HHH");
    m_export.borders = true;
    // Columns 0 to 2 of the user model are exported, one letter of "HHH" per column.
    GridExport::Result r = GridExport(m_session.messages(), exportOpener).exportGrid(*m_users, {0, 1, 2}, m_export);
    // Only a failed export shows its error here; every outcome is returned to the caller.
    if (r.outcome == GridExport::Outcome::Failed)
        m_session.messages().show(r.error);
    return r;
}

void UserAdminWindow::add()
{
    if (!m_record)
        m_record = std::make_unique<UserRecordDialog>(m_session, this);
    // Mode 0 makes startNew take the next user number, so after a save the new user is selected.
    // After a cancel no row usually has that number and row 0 is chosen.
    m_record->run(0);
    // The list is reloaded whether the dialog saved or was cancelled.
    m_logic.loadUsers();
    fillUsers(m_record->logic().hno);
}

void UserAdminWindow::change()
{
    const UserAdminLogic::User* user = selected();
    if (!user || !m_logic.mayChange(*user))
        return;
    // hno is copied before the dialog runs because loadUsers afterwards rebuilds the list that
    // user points into.
    const int hno = user->hno;
    if (!m_record)
        m_record = std::make_unique<UserRecordDialog>(m_session, this);
    m_record->run(1, hno);
    m_logic.loadUsers();
    fillUsers(hno);
}

void UserAdminWindow::remove()
{
    const UserAdminLogic::User* user = selected();
    // deleteUser does the checks and the confirmation; only after a deletion is the grid refilled,
    // selecting row 0.
    if (user && m_logic.deleteUser(*user))
        fillUsers();
}

void UserAdminWindow::editRights(int rightsRow)
{
    const UserAdminLogic::User* user = selected();
    // mayEditRights shows its own refusals; a negative row comes from an invalid index.
    if (!user || rightsRow < 0 || !m_logic.mayEditRights(*user))
        return;
    const int hno = user->hno;
    // The rights shown for the selected user.
    const QList<RightsTable::Row> rows = m_logic.rights();
    if (rightsRow >= rows.size())
        return;
    if (!m_rightsWindow)
        m_rightsWindow = std::make_unique<UserRightsDialog>(this);
    // A cancelled rights window returns nullopt and nothing is saved.
    if (const auto changed = m_rightsWindow->edit(rows.at(rightsRow))) {
        if (DbError e = m_logic.saveRights(hno, *changed))
            m_session.messages().show(e.text());
    }
    // Whether saved or not, the rights are reloaded and the edited section is selected again by
    // its kod.
    fillRights(rows.at(rightsRow).kod);
}
