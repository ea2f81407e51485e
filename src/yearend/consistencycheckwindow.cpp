/*
 * The dialog shows the file check's log in a read-only memo, and the memo's popup menu runs the
 * four commands. Each command builds its own ConsistencyCheck for one run. Every logged line is
 * appended to the memo, and during the general check each step also moves the vertical progress
 * bar. The general check asks for confirmation and stops when other connections exist. The two VAT
 * commands are enabled and run only for the service user, and they ask before writing. Escape
 * closes the dialog.
 */
#include "yearend/consistencycheckwindow.h"

#include "data/session.h"
#include "platform/ui/busycursor.h"
#include "platform/ui/messages.h"
#include "yearend/consistencycheck.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QVBoxLayout>

namespace {
// Progress added per step. step clamps at the bar's maximum, so from 0 the eleventh step reaches
// 99 and the twelfth stops at 100 instead of 108.
constexpr int kStep = 9;
}

ConsistencyCheckWindow::ConsistencyCheckWindow(Session& session, QWidget* parent)
    : ButtonCloseDialog(parent), m_session(session)
{
    setObjectName(QStringLiteral("TFRMDKONT"));
    setWindowTitle(QStringLiteral("Dosya Kontrol"));
    resize(760, 520);
    auto* layout = new QVBoxLayout(this);
    auto* body = new QHBoxLayout;
    m_memo = new QPlainTextEdit(this);
    m_memo->setObjectName(QStringLiteral("Memo1"));
    m_memo->setReadOnly(true);
    m_memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont fixed(QStringLiteral("DejaVu Sans Mono"));
    fixed.setStyleHint(QFont::Monospace);
    m_memo->setFont(fixed);
    // The actions added below become the memo's right-click menu, which is the only place the four
    // commands are offered.
    m_memo->setContextMenuPolicy(Qt::ActionsContextMenu);
    const bool serviceUser = m_session.user.isServiceUser();
    const QList<std::pair<QString, std::function<void()>>> commands = {
        {QStringLiteral("Genel Kontrol"), [this] { generalCheck(); }},
        {QStringLiteral("Kuruş Hanesi Kontrolü"), [this] { roundAmounts(); }},
        {QStringLiteral("Kdv Oluştur (Tümü için)"), [this] { createVat(false); }},
        {QStringLiteral("Kdv Oluştur (Oran Girilmiş Kayıtlar için)"), [this] { createVat(true); }},
    };
    // The order of this list matters: the VAT commands are disabled by position below, and
    // action(index) returns them by the same position.
    for (const auto& [caption, command] : commands) {
        auto* a = new QAction(caption, m_memo);
        a->setObjectName(caption);
        connect(a, &QAction::triggered, this, command);
        m_memo->addAction(a);
        m_actions << a;
    }
    // Indexes 2 and 3 are the two VAT entries of the list above, so reordering the list would
    // enable or disable the wrong commands.
    m_actions.at(2)->setEnabled(serviceUser);
    m_actions.at(3)->setEnabled(serviceUser);
    body->addWidget(m_memo, 1);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("ProgressBar1"));
    m_progress->setOrientation(Qt::Vertical);
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    m_progress->setTextVisible(false);
    body->addWidget(m_progress);
    layout->addLayout(body, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    addButton(buttons, QStringLiteral("ESC-Çıkış"), QKeySequence(Qt::Key_Escape), [this] { closeWith(0); });
    layout->addLayout(buttons);
}

void ConsistencyCheckWindow::run()
{
    m_memo->setFocus();
    exec();
}

void ConsistencyCheckWindow::log(const QString& line)
{
    m_memo->appendPlainText(line);
    // Repaints the memo while the check runs on the GUI thread. User input is excluded, so no
    // click or key can start a second command in the middle of one.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void ConsistencyCheckWindow::step()
{
    m_progress->setValue(std::min(m_progress->maximum(), m_progress->value() + kStep));
}

void ConsistencyCheckWindow::generalCheck()
{
    Messages& messages = m_session.messages();
    if (messages.ask(QStringLiteral("DİKKAT! Dosya kontrol işlemleri için Bütün kullanıcıların kapalı olması "
                                    "gerekmektedir.Onaylıyormusunuz")) != Messages::Answer::Yes) {
        // A "no" closes the whole dialog, not only this command.
        closeWith(0);
        return;
    }
    ConsistencyCheck check(
        m_session, [this](const QString& line) { log(line); }, [this] { step(); });
    // A reset while other workstations save would hand out their numbers again.
    DbError e;
    // If the count cannot be read, or others are connected, only a message is shown, and the memo
    // and the bar keep their previous run.
    const std::optional<int> others = check.otherConnections(&e);
    if (!others) {
        messages.show(e.text());
        return;
    }
    if (*others > 0) {
        messages.show(ConsistencyCheck::othersConnectedMessage(*others));
        return;
    }
    // The memo is cleared only after every refusal has passed, so a refused run leaves the last
    // log readable. The busy cursor lasts until the check returns.
    const BusyCursor busy;
    m_progress->setValue(0);
    m_memo->clear();
    check.generalCheck(true);
}

void ConsistencyCheckWindow::roundAmounts()
{
    ConsistencyCheck check(m_session, [this](const QString& line) { log(line); });
    const BusyCursor busy;
    check.roundAmounts();
}

void ConsistencyCheckWindow::createVat(bool ratedOnly)
{
    // Repeats the menu's enabling rule, because createVat is public and can be called without the
    // menu.
    if (!m_session.user.isServiceUser())
        return;
    if (m_session.messages().ask(ConsistencyCheck::vatQuestion) != Messages::Answer::Yes)
        return;
    ConsistencyCheck check(m_session, [this](const QString& line) { log(line); });
    const BusyCursor busy;
    check.createVat(ratedOnly);
}
