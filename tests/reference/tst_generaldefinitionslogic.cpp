// General definitions: the generators are set only when their field changed, never below the
// highest number in use; the emblem's "Ekle" and "Sil" are stored with the row by a save and
// dropped by a cancel; the choice boxes store their letters.
#include "codesworkstation.h"
#include "platform/db/generators.h"
#include "reference/generaldefinitionslogic.h"
#include "support/testenvironment.h"

#include <QImage>
#include <QTemporaryDir>

namespace {
using Defs = GeneralDefinitionsLogic;

// Reads a generator's current value without advancing it, giving -1 when Generators::current has
// none.
qint64 current(QSqlDatabase db, const char* name)
{
    return Generators::current(db, QString::fromLatin1(name)).value_or(-1);
}
} // namespace

class TestGeneralDefinitionsLogic : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { TestEnvironment::init(); }
    void init();
    void cleanup() { m_ws.close(); }
    void savingUnchangedFieldsUndoesNoNumberDrawnMeanwhile();
    void changedCustodyNumberMakesTheNextOne();
    void numberBelowTheHighestInUseIsRefused_data();
    void numberBelowTheHighestInUseIsRefused();
    void numberFieldMustHoldAnInteger_data();
    void numberFieldMustHoldAnInteger();
    void emblemIsStoredWithTheRowAtSave();
    void choicesStoreTheirLetters();

private:
    CodesWorkstation m_ws;
};

// The generators start at 40, 10 and 57 and TANIM gets known values. Committing makes these the
// base that other connections see and that a cancel or refused save falls back to.
void TestGeneralDefinitionsLogic::init()
{
    m_ws.open();
    if (QTest::currentTestFailed())
        return;
    QSqlDatabase db = m_ws.db();
    QVERIFY(Generators::set(db, QStringLiteral("GEN_SICIL"), 40));
    QVERIFY(Generators::set(db, QStringLiteral("GEN_TFISNO"), 10));
    QVERIFY(Generators::set(db, QStringLiteral("GEN_ZFISNO"), 57));
    m_ws.run(QStringLiteral("UPDATE TANIM SET KURUM = 'ÖRNEK KURUM', RNK = 'X', ILKOD = '06'"));
    m_ws.dm->commit();
}

// The window reads the numbers as text. Meanwhile another connection draws 41, and a save with the
// number fields unchanged must leave 41 rather than setting it back to 40.
void TestGeneralDefinitionsLogic::savingUnchangedFieldsUndoesNoNumberDrawnMeanwhile()
{
    Defs defs(*m_ws.session);
    QVERIFY(!defs.activate());
    QCOMPARE(defs.workingYear, QStringLiteral("2026"));
    QCOMPARE(defs.numberTexts[Defs::Registry], QStringLiteral("40"));
    QCOMPARE(defs.numberTexts[Defs::Custody], QStringLiteral("57"));
    // Reading with the increment 0 took no number.
    QCOMPARE(current(m_ws.db(), "GEN_SICIL"), 40);
    // Another workstation issues a registry number while the window is open.
    QSqlDatabase other = m_ws.database->openExtra(QStringLiteral("other"));
    QCOMPARE(Generators::next(other, QStringLiteral("GEN_SICIL")).value_or(-1), 41);
    QVERIFY(defs.save());
    QVERIFY(m_ws.messages.shown.isEmpty());
    QCOMPARE(current(m_ws.db(), "GEN_SICIL"), 41);
    QCOMPARE(current(m_ws.db(), "GEN_TFISNO"), 10);
    QCOMPARE(current(m_ws.db(), "GEN_ZFISNO"), 57);
    QCOMPARE(m_ws.value(QStringLiteral("SELECT KURUM || '|' || RNK || '|' || ILKOD FROM TANIM")).toString(),
             QStringLiteral("ÖRNEK KURUM|X|06"));
}

// Only the changed custody text is written: that generator becomes 100, so the next draw gives
// 101, while the other two keep 40 and 10. The row change is committed, as the second connection
// shows.
void TestGeneralDefinitionsLogic::changedCustodyNumberMakesTheNextOne()
{
    Defs defs(*m_ws.session);
    QVERIFY(!defs.activate());
    defs.numberTexts[Defs::Custody] = QStringLiteral("100");
    defs.row.kurum = QStringLiteral("YENİ KURUM");
    QVERIFY(defs.save());
    QSqlDatabase other = m_ws.database->openExtra(QStringLiteral("other"));
    QCOMPARE(Generators::next(other, QStringLiteral("GEN_ZFISNO")).value_or(-1), 101);
    QCOMPARE(current(other, "GEN_SICIL"), 40);
    QCOMPARE(current(other, "GEN_TFISNO"), 10);
    QCOMPARE(scalar(other, QStringLiteral("SELECT KURUM FROM TANIM")).toString(), QStringLiteral("YENİ KURUM"));
}

// The highest numbers in use, set up in the test, are registry 50, slip 30 and custody 12. The
// slip with FISNO 90 and TUR 'D' is left out, and so is the custody line with 80, which carries an
// earlier date. A typed number below the highest is refused; one equal to or above it is accepted.
void TestGeneralDefinitionsLogic::numberBelowTheHighestInUseIsRefused_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message"); // empty: accepted
    const QString below = QStringLiteral(" kullanılmış en büyük numaradan küçük olamaz. Kullanılmış en büyük numara: ");
    QTest::newRow("registry below") << int(Defs::Registry) << "49"
                                    << "DİKKAT! Son Sicil Numarası" + below + "50";
    QTest::newRow("registry at the highest") << int(Defs::Registry) << "50"
                                             << "";
    QTest::newRow("slip below, opening inventory not counted") << int(Defs::Slip) << "29"
                                                               << "DİKKAT! Son Taşınır Fiş No" + below + "30";
    QTest::newRow("slip above") << int(Defs::Slip) << "31"
                                << "";
    QTest::newRow("custody below, this year's documents only") << int(Defs::Custody) << "11"
                                                               << "DİKKAT! Son Zimmet Fiş No" + below + "12";
    QTest::newRow("custody at the highest") << int(Defs::Custody) << "12"
                                            << "";
}

void TestGeneralDefinitionsLogic::numberBelowTheHighestInUseIsRefused()
{
    QFETCH(int, number);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    m_ws.line(1, QStringLiteral("255.01.01.01.01"), 50);
    m_ws.run(QStringLiteral("UPDATE TISLEM SET FISNO = 30, TUR = 'K'"));
    m_ws.line(2, QStringLiteral("255.01.01.01.01"), 12);
    m_ws.run(QStringLiteral("UPDATE TISLEM SET FISNO = 90, TUR = 'D' WHERE KAYNO = 2"));
    m_ws.custodyLine(1, QStringLiteral("255.01.01.01.01"), 50, 12);
    m_ws.custodyLine(2, QStringLiteral("255.01.01.01.01"), 12, 80, QStringLiteral("2025-12-01"));
    Defs defs(*m_ws.session);
    QVERIFY(!defs.activate());
    const Defs::Number n = Defs::Number(number);
    defs.numberTexts[n] = typed;
    defs.row.kurum = QStringLiteral("YENİ KURUM");
    QCOMPARE(defs.save(), message.isEmpty());
    QCOMPARE(m_ws.messages.shown, message.isEmpty() ? QStringList() : QStringList{message});
    // When accepted, the generator holds the typed number. When refused, it keeps its starting
    // value, picked by index: Registry 0 gives 40, Slip 1 gives 10 and Custody 2 gives 57.
    const qint64 expected =
        message.isEmpty() ? typed.toLongLong() : QStringList{"40", "10", "57"}.at(number).toLongLong();
    QCOMPARE(Generators::current(m_ws.db(), Defs::generatorOf(n)).value_or(-1), expected);
    // A refused save writes nothing of the row either.
    QCOMPARE(m_ws.value(QStringLiteral("SELECT KURUM FROM TANIM")).toString(),
             message.isEmpty() ? QStringLiteral("YENİ KURUM") : QStringLiteral("ÖRNEK KURUM"));
}

void TestGeneralDefinitionsLogic::numberFieldMustHoldAnInteger_data()
{
    QTest::addColumn<QString>("typed");
    // Both an empty text and 2147483648, one above the largest 32-bit int, are refused as not a
    // number, and the generator stays at 10.
    QTest::newRow("empty") << "";
    QTest::newRow("beyond 32 bits") << "2147483648";
}

void TestGeneralDefinitionsLogic::numberFieldMustHoldAnInteger()
{
    QFETCH(QString, typed);
    Defs defs(*m_ws.session);
    QVERIFY(!defs.activate());
    defs.numberTexts[Defs::Slip] = typed;
    QVERIFY(!defs.save());
    QCOMPARE(m_ws.messages.shown,
             QStringList{QStringLiteral("DİKKAT! Son Taşınır Fiş No geçerli bir sayı değil: '") + typed + "'"});
    QCOMPARE(current(m_ws.db(), "GEN_TFISNO"), 10);
}

// A real 8×8 PNG and a text file named .png show that addEmblem judges a file by its content, not
// its extension. An uncommitted OLCU insert checks that "Ekle" commits nothing of the main
// transaction.
void TestGeneralDefinitionsLogic::emblemIsStoredWithTheRowAtSave()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("amblem.png"));
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QVERIFY(picture.save(file));
    const QString notAPicture = dir.filePath(QStringLiteral("not.png"));
    {
        QFile f(notAPicture);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("text");
    }
    const QString logoSize = QStringLiteral("SELECT COALESCE(OCTET_LENGTH(LOGO), 0) FROM TANIM");

    // Work of the main transaction not yet saved: "Ekle" must not commit it.
    m_ws.run(QStringLiteral("INSERT INTO OLCU (OLCU) VALUES ('BİDON')"));
    QSqlDatabase other = m_ws.database->openExtra(QStringLiteral("other"));
    const QString pending = QStringLiteral("SELECT COUNT(*) FROM OLCU WHERE OLCU = 'BİDON'");

    Defs defs(*m_ws.session);
    QVERIFY(!defs.activate());
    QVERIFY(defs.row.logo.isEmpty());
    QVERIFY(!defs.addEmblem(notAPicture));
    QCOMPARE(m_ws.messages.shown, QStringList{"DİKKAT! Seçilen dosya bir resim değil.."});
    QVERIFY(defs.addEmblem(file));
    QVERIFY(!QImage::fromData(defs.row.logo).isNull());
    QCOMPARE(scalar(other, logoSize).toInt(), 0);
    QCOMPARE(scalar(other, pending).toInt(), 0);
    // "Ekle" then "F6-İptal": the emblem goes with the other edits of the row.
    defs.row.kurum = QStringLiteral("İPTAL EDİLEN");
    // cancel restores the row as it was read, dropping both the name edit and the emblem that was
    // only added.
    defs.cancel();
    QCOMPARE(defs.row.kurum, QStringLiteral("ÖRNEK KURUM"));
    QVERIFY(defs.row.logo.isEmpty());
    QCOMPARE(m_ws.count(logoSize), 0);
    // "Ekle" then "F5-Kayıt": stored with the row.
    QVERIFY(defs.addEmblem(file));
    QVERIFY(defs.save());
    QVERIFY(scalar(other, logoSize).toInt() > 0);
    QVERIFY(!QImage::fromData(scalar(other, QStringLiteral("SELECT LOGO FROM TANIM")).toByteArray()).isNull());

    // "Sil" then "F6-İptal": the old emblem stays; "Sil" then "F5-Kayıt" clears it.
    QVERIFY(!defs.activate());
    defs.removeEmblem();
    defs.cancel();
    QVERIFY(!defs.row.logo.isEmpty());
    QVERIFY(m_ws.count(logoSize) > 0);
    defs.removeEmblem();
    QVERIFY(defs.save());
    QCOMPARE(m_ws.count(logoSize), 0);
}

void TestGeneralDefinitionsLogic::choicesStoreTheirLetters()
{
    // codeOf maps a shown name to its letter and nameOf maps a letter back; a letter not in the
    // list gives an empty string.
    QCOMPARE(Defs::codeOf(Defs::colourChoices(), QStringLiteral("Turuncu")), QStringLiteral("T"));
    QCOMPARE(Defs::nameOf(Defs::colourChoices(), QStringLiteral("O")), QStringLiteral("Zemu"));
    QCOMPARE(Defs::nameOf(Defs::colourChoices(), QStringLiteral("X")), QString());
    QCOMPARE(Defs::nameOf(Defs::previewChoices(), QStringLiteral("H")), QStringLiteral("Hayır"));
    Defs defs(*m_ws.session);
    QVERIFY(!defs.activate());
    // The districts listed are those of the row's province.
    QVERIFY(!defs.districts().isEmpty());
    // The district list matches the ILCE rows of province 06, the province set in init.
    QCOMPARE(m_ws.count(QStringLiteral("SELECT COUNT(*) FROM ILCE WHERE ILKOD = '06'")), defs.districts().size());
    defs.row.rnk = Defs::codeOf(Defs::colourChoices(), QStringLiteral("Turuncu"));
    QVERIFY(defs.save());
    QCOMPARE(m_ws.value(QStringLiteral("SELECT RNK FROM TANIM")).toString(), QStringLiteral("T"));
}

QTEST_MAIN(TestGeneralDefinitionsLogic)
#include "tst_generaldefinitionslogic.moc"
