/*
 * Reads the movements of one item code. One query returns its entries and exits, which are split
 * by transaction type, and a second query returns the durables held in custody; totals are added
 * up while the rows are read. setItem must be called before open or refresh. open loads the unit
 * selector and then refreshes, and refresh zeroes the totals before both reads so that a repeated
 * refresh does not add up twice. totalText turns the totals into the six texts the window shows.
 */
#include "reports/stockmovementslogic.h"

#include "data/session.h"
#include "platform/db/datamodule.h"
#include "platform/db/query.h"
#include "platform/report/turkishformat.h"
#include "reports/reportfilter.h"

namespace {

// One item's lines are reached through the code index, entries and exits in one read; a chosen
// unit narrows them on the header.
const char* const kLines = R"(
    SELECT T.TUR, TH.HARNO, B.BIRIM, T.FISNO, T.TARIH, C.CESIT, F.FIRMA, D.BIRDET, T.VERADSOY, T.VERTCKNO,
           TH.MIKTAR, TH.BFIYAT
    FROM TISLEM T
    JOIN TASHAR TH ON TH.KAYNO = T.KAYNO
    LEFT JOIN CESIT C ON C.CESKOD = T.CESKOD
    LEFT JOIN FIRMA F ON F.FKOD = T.KURKOD
    LEFT JOIN BIRIM B ON B.BKOD = T.BKOD
    LEFT JOIN BIRDET D ON D.BDKOD = T.VERBDKOD)";
// Entry types G and D and exit types Ç, K and B. readLines treats a row as an entry only for G or
// D, and any other of these as an exit.
const char* const kLineTypes = "(T.TUR = 'G' OR T.TUR = 'D' OR T.TUR = 'Ç' OR T.TUR = 'K' OR T.TUR = 'B')";

const char* const kCustody = R"(
    SELECT Z.FISNO, Z.TARIH, H.SICIL, Z.VADSOY, Z.VGOR, H.MIKTAR, B.BIRIM
    FROM ZIMHAR H
    JOIN ZIMMET Z ON Z.KAYNO = H.KAYNO
    LEFT JOIN BIRIM B ON B.BKOD = Z.BKOD)";

const char* const kLineOrder = " ORDER BY T.TARIH, T.FISNO, TH.HARNO";
const char* const kCustodyOrder = " ORDER BY Z.TARIH, Z.FISNO, H.HARNO";

QString text(const char* sql)
{
    // The SQL texts contain non-ASCII letters such as 'Ç', so they are read as UTF-8.
    return QString::fromUtf8(sql);
}

// More than 17 characters: the code alone; otherwise the code and every code under it.
QString codeCondition(const QString& column, const QString& code)
{
    // STARTING WITH is a prefix match. An 18-character code gives "column = ?", while a
    // 10-character code gives "column STARTING WITH ?" and so also matches every longer code that
    // begins with it.
    return code.size() > 17 ? column + QStringLiteral(" = ?") : column + QStringLiteral(" STARTING WITH ?");
}

} // namespace

const QString StockMovementsLogic::caption = QStringLiteral("TÜKETİM MALZEMELERİ STOK HAREKETLERİ");

StockMovementsLogic::StockMovementsLogic(Session& session) : m_session(session), m_selectors(session) {}

void StockMovementsLogic::setItem(const QString& code, const QString& name)
{
    // The code is trimmed so that padding does not throw off the length test in codeCondition or
    // the prefix match.
    m_code = code.trimmed();
    m_name = name;
}

DbError StockMovementsLogic::open()
{
    // If the selectors fail to load, open stops before any list is read.
    if (DbError e = m_selectors.load())
        return e;
    return refresh();
}

DbError StockMovementsLogic::refresh()
{
    // The totals are reset here rather than in the readers, because both readers add to the same
    // Totals.
    m_totals = {};
    if (DbError e = readLines())
        return e;
    // Custody is read only after the lines were read without error.
    return readCustody();
}

DbError StockMovementsLogic::readLines()
{
    m_entries.clear();
    m_exits.clear();
    // The type list is the base condition. addSelections receives the chosen unit with T.BKOD as
    // its column, and the code condition with m_code as its bound value.
    ReportFilter f(QString::fromUtf8(kLineTypes));
    f.addSelections(m_selectors.unitCode(), {}, 0, {QStringLiteral("T.BKOD"), {}, {}},
                    codeCondition(QStringLiteral("TH.HESKOD"), m_code), {m_code});
    Query q(m_session.dm().mainConnection());
    // On failure the entry and exit lists stay empty, because they were cleared above.
    if (!q.exec(text(kLines) + f.where() + text(kLineOrder), f.values()))
        return q.error();
    while (q.next()) {
        // The column indices below follow the SELECT list of kLines, with TUR at column 0.
        const QString tur = q.text(0);
        const Currency quantity = Currency::fromVariant(q.value(10));
        const Currency price = Currency::fromVariant(q.value(11));
        if (tur == QLatin1String("G") || tur == QLatin1String("D")) {
            StockEntryLine l;
            l.harno = q.value(1).toInt();
            l.unitName = q.text(2);
            l.fisno = q.value(3).toInt();
            l.date = q.value(4).toDate();
            l.kind = q.text(5);
            l.firm = q.text(6);
            l.quantity = quantity;
            l.price = price;
            // The amount is quantity times unit price for each line. For example, 4 at 2,50 gives
            // 10,00, which is then added to the entered amount.
            l.amount = quantity * price;
            m_totals.enteredQuantity += l.quantity;
            m_totals.enteredAmount += l.amount;
            m_entries.append(l);
        } else {
            StockExitLine l;
            l.harno = q.value(1).toInt();
            l.fisno = q.value(3).toInt();
            l.date = q.value(4).toDate();
            l.kind = q.text(5);
            // The sub-unit, the person and the identity number are joined with single spaces and
            // cut to 50 characters; empty parts still leave their spaces.
            l.place = (q.text(7) + QLatin1Char(' ') + q.text(8) + QLatin1Char(' ') + q.text(9)).left(50);
            l.quantity = quantity;
            l.price = price;
            l.amount = quantity * price;
            m_totals.exitedQuantity += l.quantity;
            m_totals.exitedAmount += l.amount;
            m_exits.append(l);
        }
    }
    return {};
}

DbError StockMovementsLogic::readCustody()
{
    m_custody.clear();
    // Custody is read only for a durable code with a non-empty code; otherwise the list stays
    // empty and the custody total stays zero.
    if (!durable() || m_code.isEmpty())
        return {};
    ReportFilter f;
    f.add(codeCondition(QStringLiteral("H.HESKOD"), m_code), {m_code});
    // Only custody slips in state 'Z' whose lines carry a registry number are counted.
    f.add(QStringLiteral("Z.DUR = 'Z' AND H.SICIL <> 0"));
    // The unit narrows the custody slips on Z.BKOD only when a unit is chosen.
    if (!m_selectors.unitCode().isEmpty())
        f.add(QStringLiteral("Z.BKOD = ?"), {m_selectors.unitCode()});
    Query q(m_session.dm().mainConnection());
    if (!q.exec(text(kCustody) + f.where() + text(kCustodyOrder), f.values()))
        return q.error();
    while (q.next()) {
        StockCustodyLine l;
        l.fisno = q.value(0).toInt();
        l.date = q.value(1).toDate();
        l.registry = q.value(2).toLongLong();
        l.person = q.text(3);
        l.title = q.text(4);
        l.quantity = Currency::fromVariant(q.value(5));
        l.unitName = q.text(6);
        m_totals.custodyQuantity += l.quantity;
        m_custody.append(l);
    }
    return {};
}

QString StockMovementsLogic::totalText(const QString& caption) const
{
    // A whole-number pattern, used for the four quantity captions.
    const QString quantity = QStringLiteral("#,0");
    if (caption == QStringLiteral("GİREN MİKTAR"))
        return TurkishFormat::number(m_totals.enteredQuantity, quantity);
    if (caption == QStringLiteral("GİREN TUTAR"))
        return TurkishFormat::money(m_totals.enteredAmount);
    if (caption == QStringLiteral("ÇIKAN MİKTAR"))
        return TurkishFormat::number(m_totals.exitedQuantity, quantity);
    if (caption == QStringLiteral("ÇIKAN TUTAR"))
        return durable() ? QStringLiteral("0") : TurkishFormat::money(m_totals.exitedAmount);
    if (caption == QStringLiteral("ZİMMET MİKTARI"))
        return TurkishFormat::number(m_totals.custodyQuantity, quantity);
    // Entered minus exited minus custody. For example, 10 in, 3 out and 2 in custody gives 5.
    if (caption == QStringLiteral("KALAN MİKTAR"))
        return TurkishFormat::number(m_totals.remaining(), quantity);
    // An unknown caption gives an empty text.
    return {};
}
