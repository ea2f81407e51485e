// A card open at two workstations: what one saved is never overwritten unseen by the other's
// later save, and a card deleted elsewhere is not written again.
#include "platform/db/transactionparameters.h"
#include "reference/firmcardlogic.h"
#include "reference/generaldefinitionslogic.h"
#include "reference/unitcardlogic.h"
#include "reference/warehousecardlogic.h"
#include "slips/slipfixture.h"
#include "support/testenvironment.h"

namespace {

// Shown when a save finds that another workstation committed a change to the card after it was
// opened here.
const QString kChanged = QStringLiteral("DİKKAT! Bu kayıt siz çalışırken başka bir bilgisayarda değiştirildi. "
                                        "Değişikliğiniz kaydedilmedi; kayıtlı bilgiler yeniden gösteriliyor.");
// Shown when a save finds that the card was deleted by another workstation.
const QString kDeleted =
    QStringLiteral("DİKKAT! Bu kayıt başka bir bilgisayarda silinmiş. Değişikliğiniz kaydedilmedi.");

// One card of the kind open at a workstation: firm 1, unit "02", warehouse "02" or the settings row.
class OpenCard {
public:
    // All four logics are built over the same session whatever the kind; only the one m_kind
    // selects is ever used.
    OpenCard(const QString& kind, Session& session)
        : m_kind(kind), m_firm(session), m_unit(session), m_warehouse(session), m_definitions(session)
    {}
    // Any kind other than firm, unit or warehouse opens the settings row; the result is an error
    // value that is false on success.
    DbError open()
    {
        if (m_kind == QLatin1String("firm"))
            return m_firm.startChange(1);
        if (m_kind == QLatin1String("unit"))
            return m_unit.startChange(QStringLiteral("02"));
        if (m_kind == QLatin1String("warehouse"))
            return m_warehouse.startChange(QStringLiteral("02"));
        return m_definitions.activate();
    }
    // Reads the logic's own copy, not the database, so it shows whether a failed save read the
    // card again.
    QString name() const
    {
        if (m_kind == QLatin1String("firm"))
            return m_firm.field("FIRMA");
        if (m_kind == QLatin1String("unit"))
            return m_unit.field("BIRIM");
        if (m_kind == QLatin1String("warehouse"))
            return m_warehouse.ambar;
        return m_definitions.row.kurum;
    }
    void setName(const QString& name)
    {
        if (m_kind == QLatin1String("firm"))
            m_firm.fields[QStringLiteral("FIRMA")] = name;
        else if (m_kind == QLatin1String("unit"))
            m_unit.fields[QStringLiteral("BIRIM")] = name;
        else if (m_kind == QLatin1String("warehouse"))
            m_warehouse.ambar = name;
        else
            m_definitions.row.kurum = name;
    }
    bool save()
    {
        if (m_kind == QLatin1String("firm"))
            return m_firm.save();
        if (m_kind == QLatin1String("unit"))
            return m_unit.save();
        if (m_kind == QLatin1String("warehouse"))
            return m_warehouse.save();
        return m_definitions.save();
    }
    bool changedElsewhere() const
    {
        if (m_kind == QLatin1String("firm"))
            return m_firm.changedElsewhere;
        if (m_kind == QLatin1String("unit"))
            return m_unit.changedElsewhere;
        if (m_kind == QLatin1String("warehouse"))
            return m_warehouse.changedElsewhere;
        return m_definitions.changedElsewhere;
    }
    // The stored name, and the statement that deletes the card.
    const char* storedName() const
    {
        if (m_kind == QLatin1String("firm"))
            return "SELECT FIRMA FROM FIRMA WHERE FKOD = 1";
        if (m_kind == QLatin1String("unit"))
            return "SELECT BIRIM FROM BIRIM WHERE BKOD = '02'";
        if (m_kind == QLatin1String("warehouse"))
            return "SELECT AMBAR FROM AMBAR WHERE AKOD = '02'";
        return "SELECT KURUM FROM TANIM";
    }
    // Writes "ORADA", the same name the other workstation saves in the first test, so both tests
    // end on the same stored name.
    const char* renaming() const
    {
        if (m_kind == QLatin1String("firm"))
            return "UPDATE FIRMA SET FIRMA = 'ORADA' WHERE FKOD = 1";
        if (m_kind == QLatin1String("unit"))
            return "UPDATE BIRIM SET BIRIM = 'ORADA' WHERE BKOD = '02'";
        if (m_kind == QLatin1String("warehouse"))
            return "UPDATE AMBAR SET AMBAR = 'ORADA' WHERE AKOD = '02'";
        return "UPDATE TANIM SET KURUM = 'ORADA'";
    }
    // The settings row has no branch and would get the warehouse statement, which is why the
    // deletion test has only three kinds.
    const char* deletion() const
    {
        if (m_kind == QLatin1String("firm"))
            return "DELETE FROM FIRMA WHERE FKOD = 1";
        if (m_kind == QLatin1String("unit"))
            return "DELETE FROM BIRIM WHERE BKOD = '02'";
        return "DELETE FROM AMBAR WHERE AKOD = '02'";
    }

private:
    QString m_kind;
    FirmCardLogic m_firm;
    UnitCardLogic m_unit;
    WarehouseCardLogic m_warehouse;
    GeneralDefinitionsLogic m_definitions;
};

} // namespace

class TestCardsAtTwoWorkstations : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        TestEnvironment::init();
        // A short lock wait makes a save blocked by the other workstation's uncommitted write fail
        // quickly.
        TransactionParameters::setLockTimeout(1);
    }
    void init();
    void cleanup();
    void cardSavedElsewhereMeanwhileIsReadAgainNotOverwritten_data();
    void cardSavedElsewhereMeanwhileIsReadAgainNotOverwritten();
    void cardDeletedElsewhereIsNotWrittenAgain_data();
    void cardDeletedElsewhereIsNotWrittenAgain();
    // Runs the refusal test over the same four kinds.
    void cardBeingSavedElsewhereIsRefusedUntilThatSaveEnds_data()
    {
        cardSavedElsewhereMeanwhileIsReadAgainNotOverwritten_data();
    }
    void cardBeingSavedElsewhereIsRefusedUntilThatSaveEnds();

private:
    // Reads through this workstation's main connection, so it sees what this side has written in
    // its transaction.
    QString stored(const char* sql) const
    {
        return Query::scalar(m_here->dm.mainConnection(), QString::fromUtf8(sql)).toString();
    }

    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<Workstation> m_here;
    std::unique_ptr<Workstation> m_there;
};

// openSlipWorkstation fills both m_db and m_here; the second workstation then connects to the same
// database.
void TestCardsAtTwoWorkstations::init()
{
    openSlipWorkstation(m_db, m_here);
    m_there = std::make_unique<Workstation>();
    QVERIFY(m_there->connect(*m_db));
}

void TestCardsAtTwoWorkstations::cleanup()
{
    // Both workstations are released before the database they connect to.
    m_there.reset();
    m_here.reset();
    m_db.reset();
}

void TestCardsAtTwoWorkstations::cardSavedElsewhereMeanwhileIsReadAgainNotOverwritten_data()
{
    QTest::addColumn<QString>("kind");
    for (const char* kind : {"firm", "unit", "warehouse", "general definitions"})
        QTest::newRow(kind) << QString::fromLatin1(kind);
}

void TestCardsAtTwoWorkstations::cardSavedElsewhereMeanwhileIsReadAgainNotOverwritten()
{
    QFETCH(QString, kind);
    OpenCard here(kind, m_here->session);
    OpenCard there(kind, m_there->session);
    // Both sides open the card before either saves, so both start from the same stored row.
    QVERIFY(!here.open());
    QVERIFY(!there.open());

    there.setName(QStringLiteral("ORADA"));
    QVERIFY(there.save());
    // Committing makes the other workstation's change visible before this side saves.
    QVERIFY(!m_there->dm.commit());

    here.setName(QStringLiteral("BURADA"));
    // The save is refused, the card is read again, and the name typed here is replaced by the
    // stored "ORADA".
    QVERIFY(!here.save());
    QCOMPARE(m_here->messages.last(), kChanged);
    QVERIFY(here.changedElsewhere());
    QCOMPARE(here.name(), QStringLiteral("ORADA"));
    QCOMPARE(stored(here.storedName()), QStringLiteral("ORADA"));

    // Typed again over what is now shown, the change is saved, and saved again.
    here.setName(QStringLiteral("BURADA"));
    // Typed again over the card read afresh, the save goes through; a second save right after also
    // succeeds, so the logic takes its own save as the new starting point.
    QVERIFY2(here.save(), qPrintable(m_here->messages.last()));
    here.setName(QStringLiteral("BURADA 2"));
    QVERIFY2(here.save(), qPrintable(m_here->messages.last()));
    QVERIFY(!here.changedElsewhere());
    // Only after the commit does the stored name read "BURADA 2".
    QVERIFY(!m_here->dm.commit());
    QCOMPARE(stored(here.storedName()), QStringLiteral("BURADA 2"));
}

void TestCardsAtTwoWorkstations::cardDeletedElsewhereIsNotWrittenAgain_data()
{
    QTest::addColumn<QString>("kind");
    for (const char* kind : {"firm", "unit", "warehouse"})
        QTest::newRow(kind) << QString::fromLatin1(kind);
}

void TestCardsAtTwoWorkstations::cardDeletedElsewhereIsNotWrittenAgain()
{
    QFETCH(QString, kind);
    OpenCard here(kind, m_here->session);
    QVERIFY(!here.open());
    // The slip references the tests seed are not used by any slip.
    QVERIFY(!Query::run(m_there->dm.mainConnection(), QString::fromUtf8(here.deletion())));
    // The deletion is committed, so this side's save sees the row gone.
    QVERIFY(!m_there->dm.commit());

    here.setName(QStringLiteral("BURADA"));
    QVERIFY(!here.save());
    QCOMPARE(m_here->messages.last(), kDeleted);
    // A second attempt is refused as well: the card is not inserted again, and the stored name
    // reads as empty.
    QVERIFY(!here.save());
    QVERIFY(stored(here.storedName()).isEmpty());
}

void TestCardsAtTwoWorkstations::cardBeingSavedElsewhereIsRefusedUntilThatSaveEnds()
{
    QFETCH(QString, kind);
    OpenCard here(kind, m_here->session);
    QVERIFY(!here.open());
    // The other workstation renames the card without committing, holding its row.
    QVERIFY(!Query::run(m_there->dm.mainConnection(), QString::fromUtf8(here.renaming())));
    // Saved there, not committed yet: the save here waits, then says so and keeps what was typed.
    here.setName(QStringLiteral("BURADA"));
    // The save waits out the lock timeout set in initTestCase and then gives up.
    QVERIFY(!here.save());
    QCOMPARE(m_here->messages.last(),
             QStringLiteral("DİKKAT! Bu kayıt şu anda başka bir bilgisayarda kaydediliyor. Değişikliğiniz henüz "
                            "kaydedilmedi; biraz sonra tekrar deneyiniz."));
    // Unlike a change found after the other side's commit, the typed name is kept, so it can be
    // saved again later.
    QCOMPARE(here.name(), QStringLiteral("BURADA"));
    QVERIFY(!m_there->dm.commit());
    // Once the other side has committed, the same save meets a committed change: it is refused
    // with kChanged and the rename stays.
    QVERIFY(!here.save());
    QCOMPARE(m_here->messages.last(), kChanged);
    QCOMPARE(stored(here.storedName()), QStringLiteral("ORADA"));
}

QTEST_GUILESS_MAIN(TestCardsAtTwoWorkstations)
#include "tst_cardsattwoworkstations.moc"
