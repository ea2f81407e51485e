// The program update against an update server the test starts on loopback: only a package whose
// published checksum and signature match is written and started, with the program's folder.
#include "app/programstarter.h"
#include "app/programupdate.h"
#include "loopbackserver.h"
#include "platform/ui/messages.h"

#include <sodium.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QNetworkProxyFactory>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Stands in for the real starter: each start call is recorded as the program followed by its
// arguments, and success is reported without running anything, so tests can check exactly what
// would have been launched.
struct StartRecorder : ProgramStarter {
    bool start(const QString& program, const QStringList& arguments) override
    {
        started << QStringList{program} + arguments;
        return true;
    }
    // One entry per start call, in call order.
    QList<QStringList> started;
};

struct KeyPair {
    // Each KeyPair holds its own freshly generated libsodium signing pair, so two instances never
    // verify each other's signatures.
    KeyPair() { crypto_sign_keypair(publicKey, secretKey); }
    QByteArray sign(const QByteArray& data) const
    {
        unsigned char sig[crypto_sign_BYTES];
        // Makes a detached signature over the whole byte array and returns it base64-encoded,
        // which is the form served as the .sig file.
        crypto_sign_detached(sig, nullptr, reinterpret_cast<const unsigned char*>(data.constData()),
                             quint64(data.size()), secretKey);
        return QByteArray(reinterpret_cast<const char*>(sig), crypto_sign_BYTES).toBase64();
    }
    QString publicBase64() const
    {
        // Base64 of the raw public key, the form ProgramUpdate is given as the maker's key.
        return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(publicKey), sizeof publicKey).toBase64());
    }
    unsigned char publicKey[crypto_sign_PUBLICKEYBYTES];
    unsigned char secretKey[crypto_sign_SECRETKEYBYTES];
};

// Builds a sha256sum-style line: 64 hex digits, two spaces, the name, a newline. The name is
// always update.sh, even when the package is served under another path.
QByteArray sha256Line(const QByteArray& data)
{
    return QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex() + "  update.sh\n";
}

// An HTTP server that serves the given files by path and records the paths asked for.
std::unique_ptr<LoopbackServer> updateServer(const QMap<QByteArray, QByteArray>& files)
{
    // Runs once per connection. It reads until the blank line that ends the headers and gives up
    // quietly if nothing arrives within 2 s. The path is the second space-separated token, so "GET
    // /u/update.sh HTTP/1.1" yields "/u/update.sh". Every path asked for is recorded, found or
    // not, and a missing one gets a 404 with an empty body.
    return std::make_unique<LoopbackServer>([files](QTcpSocket& socket, LoopbackServer& server) {
        QByteArray request;
        while (!request.contains("\r\n\r\n")) {
            if (!socket.waitForReadyRead(2000))
                return;
            request += socket.readAll();
        }
        // value(1) gives an empty path when the request line has no space, which then matches no
        // file.
        const QByteArray path = request.split(' ').value(1);
        server.record(QString::fromLatin1(path));
        const bool found = files.contains(path);
        const QByteArray body = files.value(path);
        socket.write(QByteArray(found ? "HTTP/1.1 200 OK\r\n" : "HTTP/1.1 404 Not Found\r\n") +
                     "Content-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
        // Waits until the reply has gone out before the handler returns, so the client sees the
        // whole body.
        socket.waitForBytesWritten(2000);
    });
}

// The program folder handed to ProgramUpdate; the tests expect it as the last argument of the
// started command.
const QString kFolder = u"/opt/zentaro/bin"_s;

} // namespace

class TestProgramUpdate : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void genuinePackageStarted_data();
    void genuinePackageStarted();
    void otherPackageNotRun_data();
    void otherPackageNotRun();
    void declinedDownloadsNothing();
    void updaterScriptRunsWithTheProgramFolder();

private:
    // Lists only plain file names in the temporary folder, so the tests can count what the update
    // left behind.
    QStringList tempFiles() const { return QDir(m_temp.path()).entryList(QDir::Files); }

    QTemporaryDir m_temp;
    KeyPair m_maker;
    // A shell script that writes its first two arguments to a file named "ran" in its own folder,
    // letting a real run show which arguments it got.
    const QByteArray m_package = "#!/bin/sh\necho \"$1 $2\" > \"$(dirname \"$0\")/ran\"\n";
};

void TestProgramUpdate::initTestCase()
{
    // sodium_init returns -1 only on failure; 0 and 1 both mean it is ready.
    QVERIFY(sodium_init() >= 0);
    QVERIFY(m_temp.isValid());
    // The update lands in the temporary folder; here, the test's own.
    qputenv("TMPDIR", QFile::encodeName(m_temp.path()));
    QNetworkProxyFactory::setUseSystemConfiguration(false);
}

void TestProgramUpdate::genuinePackageStarted_data()
{
    // In Direct mode no question is expected; in AskFirst mode exactly one, with this text.
    QTest::addColumn<ProgramUpdate::Mode>("mode");
    QTest::addColumn<QStringList>("asked");
    QTest::newRow("direct") << ProgramUpdate::Mode::Direct << QStringList();
    QTest::newRow("ask first, yes")
        << ProgramUpdate::Mode::AskFirst
        << QStringList({u"DİKKAT! Programınızın Daha Yeni Sürümü Mevcuttur.\nŞimdi Güncellemek İstermisiniz."_s});
}

void TestProgramUpdate::genuinePackageStarted()
{
    QFETCH(ProgramUpdate::Mode, mode);
    QFETCH(QStringList, asked);
    // Removes files from earlier rows so that the count of one file below refers to this run only.
    for (const QString& f : tempFiles())
        QFile::remove(m_temp.filePath(f));
    auto server = updateServer({{"/zentaro/update.sh", m_package},
                                {"/zentaro/update.sh.sha256", sha256Line(m_package)},
                                {"/zentaro/update.sh.sig", m_maker.sign(m_package)}});
    ScriptedMessages messages;
    // The scripted Yes is consumed only by the AskFirst row.
    messages.answers << Messages::Answer::Yes;
    StartRecorder starter;
    ProgramUpdate update(messages, starter, u"http://127.0.0.1:%1/zentaro/update.sh"_s.arg(server->port()),
                         m_maker.publicBase64(), kFolder + u"/"_s);

    QCOMPARE(update.run(mode), ProgramUpdate::Outcome::Started);
    QCOMPARE(messages.asked, asked);
    QVERIFY(messages.shown.isEmpty());
    // Only the package itself stays in the temporary folder, not its checksum or signature.
    QCOMPARE(tempFiles().size(), 1);
    const QString file = m_temp.filePath(tempFiles().first());
    // The package is run through /bin/sh with its saved path, "TSN" and the program folder.
    QCOMPARE(starter.started, QList<QStringList>({{u"/bin/sh"_s, file, u"TSN"_s, kFolder}}));
    QFile written(file);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), m_package);
    // Readable by its owner alone.
    QCOMPARE(written.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
             QFile::Permissions());
}

void TestProgramUpdate::otherPackageNotRun_data()
{
    // A second key unrelated to m_maker, whose signatures the maker's public key must reject.
    const KeyPair stranger;
    // The package with a line appended, so its checksum and signature both differ from the genuine
    // one.
    const QByteArray other = m_package + "rm -rf \"$2\"\n";
    QTest::addColumn<QByteArray>("served");
    QTest::addColumn<QByteArray>("checksum");
    QTest::addColumn<QByteArray>("signature");
    // False passes an empty update URL; keySet false likewise passes an empty public key.
    QTest::addColumn<bool>("serverSet");
    QTest::addColumn<bool>("keySet");
    QTest::newRow("checksum of another package")
        << m_package << sha256Line(other) << m_maker.sign(m_package) << true << true;
    QTest::newRow("signed by another key")
        << m_package << sha256Line(m_package) << stranger.sign(m_package) << true << true;
    QTest::newRow("changed after publishing")
        << other << sha256Line(m_package) << m_maker.sign(m_package) << true << true;
    // The checksum and signature agree with the changed package, so only the check against the
    // maker's key can reject it.
    QTest::newRow("checksum and signature of the changed one, by another key")
        << other << sha256Line(other) << stranger.sign(other) << true << true;
    QTest::newRow("garbled signature") << m_package << sha256Line(m_package) << QByteArray("bm90IGEgc2ln") << true
                                       << true;
    // An empty column means the file is not published at all, so the server answers that path with
    // 404.
    QTest::newRow("no signature published") << m_package << sha256Line(m_package) << QByteArray() << true << true;
    QTest::newRow("no checksum published") << m_package << QByteArray() << m_maker.sign(m_package) << true << true;
    QTest::newRow("no update server set")
        << m_package << sha256Line(m_package) << m_maker.sign(m_package) << false << true;
    QTest::newRow("no maker's key set") << m_package << sha256Line(m_package) << m_maker.sign(m_package) << true
                                        << false;
}

void TestProgramUpdate::otherPackageNotRun()
{
    QFETCH(QByteArray, served);
    QFETCH(QByteArray, checksum);
    QFETCH(QByteArray, signature);
    QFETCH(bool, serverSet);
    QFETCH(bool, keySet);
    for (const QString& f : tempFiles())
        QFile::remove(m_temp.filePath(f));
    // The package path is always served, with whatever bytes the row gives.
    QMap<QByteArray, QByteArray> files{{"/u/update.sh", served}};
    if (!checksum.isEmpty())
        files.insert("/u/update.sh.sha256", checksum);
    if (!signature.isEmpty())
        files.insert("/u/update.sh.sig", signature);
    auto server = updateServer(files);
    ScriptedMessages messages;
    StartRecorder starter;
    ProgramUpdate update(messages, starter,
                         serverSet ? u"http://127.0.0.1:%1/u/update.sh"_s.arg(server->port()) : QString(),
                         keySet ? m_maker.publicBase64() : QString(), kFolder);

    // Every row must end the same way: Failed, one message, nothing started and no file left
    // behind, not even a package that was downloaded and then rejected.
    QCOMPARE(update.run(ProgramUpdate::Mode::Direct), ProgramUpdate::Outcome::Failed);
    QCOMPARE(messages.shown, QStringList({u"Güncelleme Dosyası indirilemedi"_s}));
    QVERIFY(starter.started.isEmpty());
    QCOMPARE(tempFiles(), QStringList());
}

// After a No answer, the server must see no request at all, which shows nothing is fetched before
// the user agrees.
void TestProgramUpdate::declinedDownloadsNothing()
{
    auto server = updateServer({{"/u/update.sh", m_package},
                                {"/u/update.sh.sha256", sha256Line(m_package)},
                                {"/u/update.sh.sig", m_maker.sign(m_package)}});
    ScriptedMessages messages;
    messages.answers << Messages::Answer::No;
    StartRecorder starter;
    ProgramUpdate update(messages, starter, u"http://127.0.0.1:%1/u/update.sh"_s.arg(server->port()),
                         m_maker.publicBase64(), kFolder);

    QCOMPARE(update.run(ProgramUpdate::Mode::AskFirst), ProgramUpdate::Outcome::Declined);
    QCOMPARE(messages.asked,
             QStringList({u"DİKKAT! Programınızın Daha Yeni Sürümü Mevcuttur.\nŞimdi Güncellemek İstermisiniz."_s}));
    QVERIFY(messages.shown.isEmpty());
    QVERIFY(starter.started.isEmpty());
    QCOMPARE(server->received(), QStringList());
}

// The real starter runs the script the test published; it writes its arguments beside itself.
void TestProgramUpdate::updaterScriptRunsWithTheProgramFolder()
{
    for (const QString& f : tempFiles())
        QFile::remove(m_temp.filePath(f));
    auto server = updateServer({{"/u/update.sh", m_package},
                                {"/u/update.sh.sha256", sha256Line(m_package)},
                                {"/u/update.sh.sig", m_maker.sign(m_package)}});
    ScriptedMessages messages;
    // The real starter launches the script as its own process, so the result is read from the file
    // the script writes.
    DetachedProgramStarter starter;
    ProgramUpdate update(messages, starter, u"http://127.0.0.1:%1/u/update.sh"_s.arg(server->port()),
                         m_maker.publicBase64(), kFolder);

    QCOMPARE(update.run(ProgramUpdate::Mode::Direct), ProgramUpdate::Outcome::Started);
    // "ran" appears in the test's temporary folder because the package is saved there and the
    // script writes beside itself.
    QFile ran(m_temp.filePath(u"ran"_s));
    // Polls for up to 10 s because the started process runs independently of the test and may not
    // have written its output yet.
    QTRY_VERIFY_WITH_TIMEOUT(ran.exists() && ran.size() > 0, 10000);
    QVERIFY(ran.open(QIODevice::ReadOnly));
    // The script echoes "$1 $2", which here is "TSN" followed by the program folder.
    QCOMPARE(ran.readAll(), "TSN /opt/zentaro/bin\n");
}

QTEST_GUILESS_MAIN(TestProgramUpdate)
#include "tst_programupdate.moc"
