// A year carried forward closes its books: a workstation still in the old year (its transaction
// begun before the carry-forward) has its slips, custody and registry corrections refused; the
// service user may reopen the year knowingly, and the control then lists what differs from the
// next year's opening.
#include "custody/custodystore.h"
#include "custody/registrycorrections.h"
#include "data/yearclosure.h"
#include "slips/entrysliplogic.h"
#include "slips/slipfixture.h"
#include "yearend/carryforwardcontrollogic.h"
#include "yearend/carryforwardlogic.h"

#include <QTest>

namespace {
// Account code of the desk used for every write in this file, both the slip line and the custody
// line.
const QString kDesk = QStringLiteral("255.01.01.01.01");
// The exact text each refused write must show; the refusal test compares every shown message with
// it.
const QString kRefusal = QStringLiteral("DİKKAT! 2026 yılı devredildi; bu yılın fiş, zimmet ve sicil kayıtları artık "
                                        "değiştirilemez. Değişikliği 2027 yılında yapınız..");
// The question put to the service user before a carried year is reopened.
const QString kQuestion =
    QStringLiteral("DİKKAT! 2026 yılı devredildi. Yıl yeniden açılırsa bundan sonraki değişiklikler 2027 yılının "
                   "açılışına yansımaz ve Devir Kontrolü bu farkları listeler. 2026 yılı yeniden açılsın mı?");

// Chooses which of the three writes a data row of the refusal test attempts.
enum class Write { EntrySlip, Custody, RegistryNumber };

// A saved entry slip of one desk of unit 01; its registry number, 0 when the save failed.
int enterDesk(Workstation& ws)
{
    EntrySlipLogic slip(ws.session);
    // A truthy result from prepare is treated as failure and yields 0.
    if (slip.prepare(0))
        return 0;
    const int row = slip.appendLine();
    // Only a code the slip reports as Taken goes on; any other result counts as a failed save.
    if (slip.typeCode(row, kDesk) != EntrySlipLogic::CodeResult::Taken)
        return 0;
    slip.setMeasure(row, QStringLiteral("ADET"));
    slip.setNumber(row, EntrySlipLogic::Field::Quantity, Currency::fromInt(1));
    slip.setNumber(row, EntrySlipLogic::Field::Price, Currency::fromInt(250));
    // A failed save is cancelled before 0 is returned, so the workstation does not keep the
    // unsaved slip open.
    if (!slip.save()) {
        slip.cancel();
        return 0;
    }
    return slip.store().lines.value(0).sicil;
}

} // namespace

// Every test starts from a 2026 database holding one desk, a second workstation connected before
// the carry, and the year then carried into an empty 2027 database.
class TestYearClosure : public QObject {
    Q_OBJECT

private slots:
    // 2026 with one desk, a second workstation connected, then carried into 2027.
    void init()
    {
        // openSlipWorkstation fills m_current and m_ws; on failure the rest of init is skipped.
        openSlipWorkstation(m_current, m_ws);
        if (QTest::currentTestFailed())
            return;
        m_next = std::make_unique<TestDatabase>(QStringLiteral("2027"));
        QVERIFY2(m_next->isValid(), qPrintable(m_next->error()));
        // The desk is entered by m_ws before the carry, so it is part of what reaches 2027 and
        // m_desk is a registry number that exists in both years.
        m_desk = enterDesk(*m_ws);
        QVERIFY2(m_desk > 0, qPrintable(m_ws->messages.shown.join(QLatin1Char('|'))));
        // m_other connects and checks the flag before the carry, so its transaction began in the
        // still-open year.
        m_other = std::make_unique<Workstation>();
        QVERIFY(m_other->connect(*m_current));
        // An ordinary label here; the reopening test switches it to ZEMU to get the question.
        m_other->session.user.label = QStringLiteral("AYSE");
        QVERIFY(!YearClosure::carried(m_other->dm));

        CarryForwardLogic carry(m_ws->session);
        carry.setNextLocation(m_next->location());
        QVERIFY(carry.activate());
        // Any messages shown during the run are joined into the failure text.
        QVERIFY2(carry.run(), qPrintable(m_ws->messages.shown.join(QLatin1Char('|'))));
    }
    void cleanup()
    {
        // The workstations are released before the databases they are connected to.
        m_other.reset();
        m_ws.reset();
        m_next.reset();
        m_current.reset();
    }

    void booksOfACarriedYearRefused_data()
    {
        QTest::addColumn<Write>("write");
        QTest::newRow("entry slip") << Write::EntrySlip;
        QTest::newRow("custody") << Write::Custody;
        QTest::newRow("registry number") << Write::RegistryNumber;
    }
    void booksOfACarriedYearRefused()
    {
        QFETCH(Write, write);
        // One string of the TISLEM count, the ZIMMET count and the list of TASHAR registry
        // numbers; equal before and after proves no refused write reached the books.
        const QString books =
            QStringLiteral("SELECT (SELECT COUNT(*) FROM TISLEM) || '/' || (SELECT COUNT(*) FROM ZIMMET) || '/' || "
                           "(SELECT LIST(SICIL) FROM TASHAR) FROM RDB$DATABASE");
        const QString before = scalar(m_current->db(), books).toString();
        // Although its transaction began before the carry, m_other now sees the year as carried.
        QVERIFY(YearClosure::carried(m_other->dm));

        ScriptedMessages& messages = m_other->messages;
        switch (write) {
        case Write::EntrySlip:
            QCOMPARE(enterDesk(*m_other), 0);
            break;
        case Write::Custody: {
            CustodyStore store(m_other->session);
            CustodyDocument d;
            // A falsy result from prepareNew means the new document was prepared.
            QVERIFY(!store.prepareNew(QStringLiteral("D"), &d));
            d.header.bkod = QStringLiteral("01");
            d.header.tarih = QDate(2026, 12, 30);
            d.header.vadsoy = QStringLiteral("ALİ VEREN");
            CustodyLine l;
            l.heskod = kDesk;
            l.sicil = m_desk;
            l.miktar = Currency::fromInt(1);
            d.lines << l;
            // The save must report not done; its error text is pushed into the messages so the
            // common checks below cover this case too.
            const CustodyStore::Outcome o = store.save(d, true, true, true);
            QVERIFY(!o.done);
            messages.show(o.error.text());
            break;
        }
        case Write::RegistryNumber:
            // Changing the desk's registry number to 7777 must report Failed.
            QCOMPARE(RegistryCorrections(m_other->session).writeNumberChange(m_desk, 7777),
                     RegistryCorrections::Change::Failed);
            break;
        }
        // At least one message, every one of them the refusal, and no question: an ordinary user
        // is not offered the reopening.
        QVERIFY(!messages.shown.isEmpty());
        for (const QString& shown : std::as_const(messages.shown))
            QCOMPARE(shown, kRefusal);
        QVERIFY(messages.asked.isEmpty());
        // m_other's transaction is rolled back before the books are read again over m_current's
        // connection.
        m_other->dm.rollback();
        QCOMPARE(scalar(m_current->db(), books).toString(), before);
    }

    // The service user is asked; No keeps the year closed, Yes reopens it and the save goes
    // through, and the control then lists the new desk as missing from the next year.
    void serviceUserReopensKnowingly_data()
    {
        QTest::addColumn<bool>("reopen");
        QTest::newRow("no") << false;
        QTest::newRow("yes") << true;
    }
    void serviceUserReopensKnowingly()
    {
        QFETCH(bool, reopen);
        m_other->session.user.label = QStringLiteral("ZEMU");
        ScriptedMessages& messages = m_other->messages;
        // A single scripted answer for the single question.
        messages.answers = {reopen ? Messages::Answer::Yes : Messages::Answer::No};
        const int desk = enterDesk(*m_other);
        // asked.value(0) is empty when nothing was asked, so this also fails when the question
        // never came.
        QCOMPARE(messages.asked.value(0), kQuestion);
        // The answer decides the flag: No leaves the year carried, Yes clears it.
        QCOMPARE(YearClosure::carried(m_other->dm), !reopen);
        if (!reopen) {
            QCOMPARE(desk, 0);
            QCOMPARE(messages.shown.value(0), kRefusal);
            return;
        }
        QVERIFY2(desk > 0, qPrintable(messages.shown.join(QLatin1Char('|'))));
        QCOMPARE(messages.asked.size(), 1);

        // Cleared so that any messages checked after this point come from the control alone.
        messages.clear();
        CarryForwardControlLogic control(m_other->session);
        control.setNextLocation(m_next->location());
        QVERIFY(control.activate());
        control.kind = CarryForwardControlLogic::Kind::AllDurables;
        // A falsy result from query means the query succeeded.
        QVERIFY(!control.query());
        // Each difference is one line ended by '\r': the desk code with its registry number in
        // parentheses, then 1 in 2026 and 0 in 2027, since the desk entered after the carry never
        // reached 2027.
        const QString lines = control.checkQuantities();
        QVERIFY2(lines.startsWith(QStringLiteral("%1 (%2)  ").arg(kDesk).arg(desk)), qPrintable(lines));
        QVERIFY2(lines.endsWith(QStringLiteral(" 1 0\r")), qPrintable(lines));
        QCOMPARE(lines.count(QLatin1Char('\r')), 1);
    }

private:
    std::unique_ptr<TestDatabase> m_current;
    std::unique_ptr<TestDatabase> m_next;
    std::unique_ptr<Workstation> m_ws;
    std::unique_ptr<Workstation> m_other;
    // Registry number of the desk entered in init; the refused writes aim at it.
    int m_desk = 0;
};

// QTEST_GUILESS_MAIN: these tests drive the logic only, without widgets.
QTEST_GUILESS_MAIN(TestYearClosure)
#include "tst_yearclosure.moc"
