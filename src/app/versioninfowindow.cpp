/*
 * The dialog for the server's version notes. run shows the version, queues refresh for when the
 * event loop starts, and then blocks in exec. refresh asks VersionInfoLogic inside a busy cursor
 * and lists the lines it holds. Güncelle closes with updateResult and ESC with 0.
 */
#include "app/versioninfowindow.h"

#include "platform/ui/busycursor.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

VersionInfoWindow::VersionInfoWindow(Messages& messages, const QString& host, const QString& port, QWidget* parent)
    : ButtonCloseDialog(parent), m_logic(messages, host, port)
{
    setObjectName(QStringLiteral("TFRMVERBILGI"));
    setWindowTitle(QStringLiteral("VERSİYON BİLGİSİ"));
    resize(520, 400);
    auto* layout = new QVBoxLayout(this);
    m_version = new QLabel(this);
    m_version->setObjectName(QStringLiteral("version"));
    layout->addWidget(m_version);
    m_notes = new QPlainTextEdit(this);
    m_notes->setObjectName(QStringLiteral("notes"));
    m_notes->setReadOnly(true);
    layout->addWidget(m_notes, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    // Güncelle has no key binding; it closes with updateResult.
    m_update = addButton(buttons, QStringLiteral("Güncelle"), {}, [this] { closeWith(updateResult); });
    addButton(buttons, QStringLiteral("ESC-Çıkış"), QKeySequence(Qt::Key_Escape), [this] { closeWith(0); });
    layout->addLayout(buttons);
}

int VersionInfoWindow::run(const QString& version)
{
    prepare(version);
    // Asked once the window shows, so a message about an unreachable server stands over it.
    QTimer::singleShot(0, this, &VersionInfoWindow::refresh);
    return exec();
}

void VersionInfoWindow::prepare(const QString& version)
{
    m_versionText = version;
    m_version->setText(QStringLiteral("Versiyon: ") + version);
    m_notes->clear();
}

void VersionInfoWindow::refresh()
{
    // The old notes are cleared before the blocking call.
    m_notes->clear();
    {
        // The busy cursor lasts only while the server is asked, including any failure message
        // shown then.
        BusyCursor busy;
        m_logic.refresh(m_versionText);
    }
    // The lines are listed even after a failure, so notes received before it still show.
    m_notes->setPlainText(m_logic.lines().join(QLatin1Char('\n')));
}
