// The disk fills up while a workstation saves entry slips with durables (the heaviest save): the
// user reads that the disk is full, the slip that did not fit is nowhere in the books, every slip
// saved before it is there and whole, and once space is freed the same slip saves.
#include "../saves/bookscheck.h"
#include "data/tanimreader.h"
#include "durableentry.h"
#include "platform/db/datamodule.h"
#include "platform/ui/messages.h"
#include "slips/entrysliplogic.h"
#include "slips/slipfixture.h"
#include "support/testenvironment.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A small tmpfs over a folder, unmounted when it goes.
class SmallDisk {
public:
    explicit SmallDisk(const QString& dir) : m_dir(dir) { QDir().mkpath(dir); }
    ~SmallDisk()
    {
        if (m_mounted)
            QProcess::execute(QStringLiteral("umount"), {m_dir});
    }
    QString mount(const QString& size)
    {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral("mount"), {"-t", "tmpfs", "-o", "size=" + size, "tmpfs", m_dir});
        p.waitForFinished();
        if (p.exitCode() != 0)
            return QString::fromLocal8Bit(p.readAll()).trimmed() + QStringLiteral(" (exit %1)").arg(p.exitCode());
        m_mounted = true;
        return {};
    }
    // Takes every byte left with a file of its own.
    bool fill(const QString& name)
    {
        QFile f(QDir(m_dir).filePath(name));
        if (!f.open(QIODevice::WriteOnly))
            return false;
        const QByteArray chunk(4096, 'x');
        while (f.write(chunk) == chunk.size() && f.flush()) {
        }
        return true;
    }

private:
    QString m_dir;
    bool m_mounted = false;
};

} // namespace

class TestFullDisk : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { TestEnvironment::init(); }
    void diskFillsDuringSaves();
};

void TestFullDisk::diskFillsDuringSaves()
{
    QTemporaryDir dir;
    const QString diskDir = QDir(dir.path()).filePath(QStringLiteral("disk"));
    SmallDisk disk(diskDir);
    if (const QString refused = disk.mount(QStringLiteral("6m")); !refused.isEmpty())
        QSKIP(qPrintable(QStringLiteral("a small tmpfs cannot be mounted here: ") + refused));
    DbLocation location;
    location.path = QDir(diskDir).filePath(QStringLiteral("TSNR2026.GDB"));
    QVERIFY(TestDatabase::copyTemplateTo(location.path));
    {
        DbError e;
        QSqlDatabase db = openConnection(location, QStringLiteral("seed"), &e);
        QVERIFY2(!e, qPrintable(e.text()));
        seedSlipReferences(db);
    }
    closeConnection(QStringLiteral("seed"));

    Workstation ws;
    QVERIFY(ws.connect(location, QStringLiteral("2026")));
    QVERIFY(disk.fill(QStringLiteral("filler")));

    QList<std::pair<QChar, int>> saved;
    EntrySlipLogic slip(ws.session);
    bool full = false;
    for (int i = 0; i < 3000 && !full; ++i) {
        ws.messages.clear();
        QVERIFY(fillDurableEntry(slip, QDate(2026, 3, 2), 100 + i));
        if (slip.save()) {
            saved.append({QLatin1Char('G'), slip.header().kayno()});
            continue;
        }
        // Each step of the slip that writes (a line, the save) says so, and nothing else is said.
        full = true;
        QVERIFY(!ws.messages.shown.isEmpty());
        QVERIFY2(ws.messages.shown == QStringList(ws.messages.shown.size(), DbError::diskFullMessage),
                 qPrintable(ws.messages.shown.join(QLatin1Char('|'))));
    }
    QVERIFY2(full, "the disk never filled up");
    qInfo("%d slips saved before the disk was full", int(saved.size()));
    const int unsaved = slip.header().kayno();

    // What another workstation sees: the committed slips whole, nothing of the one that failed.
    auto check = [&](const QString& connection) {
        DbError e;
        QStringList found;
        {
            QSqlDatabase db = openConnection(location, connection, &e);
            if (e)
                return QStringList{e.text()};
            found = BooksCheck::failures(db) + BooksCheck::lost(db, saved);
            if (const int n = Query::scalar(db, QStringLiteral("SELECT COUNT(*) FROM TISLEM")).toInt();
                n != saved.size())
                found << QStringLiteral("%1 slips in the books, %2 committed").arg(n).arg(saved.size());
        }
        closeConnection(connection);
        return found;
    };
    QFile::remove(QDir(diskDir).filePath(QStringLiteral("filler")));
    QStringList broken = check(QStringLiteral("after-full"));
    QVERIFY2(broken.isEmpty(), qPrintable(broken.join(QLatin1Char('\n'))));

    // With space again the same slip saves, once.
    ws.messages.clear();
    QVERIFY2(slip.save(), qPrintable(ws.messages.shown.join(QLatin1Char('|'))));
    saved.append({QLatin1Char('G'), slip.header().kayno()});
    qInfo("the slip that did not fit (record %d) saved as record %d", unsaved, slip.header().kayno());
    broken = check(QStringLiteral("after-free"));
    QVERIFY2(broken.isEmpty(), qPrintable(broken.join(QLatin1Char('\n'))));
    ws.dm.disconnect();
}

QTEST_GUILESS_MAIN(TestFullDisk)
#include "tst_fulldisk.moc"
