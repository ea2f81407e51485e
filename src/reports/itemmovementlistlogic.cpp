/*
 * Lists every slip line of one item code for the movement list. setLot() stores the lot handed
 * over and the window sets the two switches. refresh() then builds the filter from them, reads the
 * lines in date order and sums the entered and exited quantities as it goes.
 */
#include "reports/itemmovementlistlogic.h"

#include "platform/db/query.h"
#include "reports/reportfilter.h"

namespace {

// One code's lines through the code index, each with its slip, the supplier, the slip's unit, the
// other unit of a transfer and the receiving sub-unit. Lines of a slip still being typed (no
// header yet) are not movements and stay out.
const char* const kLines = R"(
    SELECT I.TUR, B.BIRIM, I.FISNO, I.TARIH, TH.SICIL, TH.MIKTAR, TH.OLCU, TH.BFIYAT, TH.KDVOR,
           I.CESKOD, G.FIRMA, GB.BIRIM, D.BIRDET
    FROM TASHAR TH
    JOIN TISLEM I ON I.KAYNO = TH.KAYNO
    LEFT JOIN FIRMA G ON G.FKOD = I.KURKOD
    LEFT JOIN BIRIM B ON B.BKOD = I.BKOD
    LEFT JOIN BIRIM GB ON GB.BKOD = I.GBKOD
    LEFT JOIN BIRDET D ON D.BDKOD = I.VERBDKOD)";
// Lines of one date stay in slip-number order, and within a slip in line-number order.
const char* const kOrder = " ORDER BY I.TARIH, I.FISNO, TH.HARNO";

} // namespace

const QString ItemMovementListLogic::caption = QStringLiteral("TAŞINIR HAREKET LİSTESİ");

void ItemMovementListLogic::setLot(const QString& code, const QString& heading, Currency price, Currency vatRate,
                                   qint64 registry)
{
    // Trimmed because the code is compared with TH.HESKOD for equality, so surrounding spaces
    // would match nothing.
    m_code = code.trimmed();
    m_heading = heading;
    m_price = price;
    m_vatRate = vatRate;
    m_registry = registry;
}

DbError ItemMovementListLogic::refresh()
{
    // Lines and totals are cleared before the query, so a failed query leaves an empty list with
    // zero totals.
    m_lines.clear();
    m_entered = {};
    m_exited = {};
    ReportFilter f;
    f.add(QStringLiteral("TH.HESKOD = ?"), {m_code});
    if (m_byRegistry) {
        // A registry of 0 or less matches the lines whose SICIL is 0 or NULL, COALESCE folding the
        // two together.
        if (m_registry > 0)
            f.add(QStringLiteral("TH.SICIL = ?"), {m_registry});
        else
            f.add(QStringLiteral("COALESCE(TH.SICIL, 0) = 0"));
    }
    // Unit price and VAT rate are compared as four-decimal numbers on both sides, not as stored.
    if (m_samePriceAndVat)
        f.add(QStringLiteral("CAST(TH.BFIYAT AS NUMERIC(18,4)) = ? AND CAST(TH.KDVOR AS NUMERIC(18,4)) = ?"),
              {m_price.toVariant(), m_vatRate.toVariant()});
    Query q(m_db);
    if (!q.exec(QString::fromUtf8(kLines) + f.where() + QString::fromUtf8(kOrder), f.values()))
        return q.error();
    while (q.next()) {
        ItemMovementLine l;
        const QString tur = q.text(0);
        l.unitName = q.text(1);
        l.fisno = q.value(2).toInt();
        l.date = q.value(3).toDate();
        l.registry = q.value(4).toLongLong();
        const Currency quantity = Currency::fromVariant(q.value(5));
        l.measure = q.text(6);
        l.price = Currency::fromVariant(q.value(7));
        l.vatRate = Currency::fromVariant(q.value(8));
        if (tur == QLatin1String("G")) {
            l.type = QStringLiteral("Giriş");
            l.entered = quantity;
            // A G line with CESKOD 8 takes the slip's other unit (GB.BIRIM) as its place; any
            // other G line takes the supplier's FIRMA.
            l.place = q.value(9).toInt() == 8 ? q.text(11) : q.text(10);
        } else if (tur == QLatin1String("D")) {
            l.type = QStringLiteral("Devir");
            l.entered = quantity;
        } else if (tur == QLatin1String("B")) {
            l.type = QStringLiteral("B.Transfer");
            l.exited = quantity;
            l.place = q.text(11);
        } else if (tur == QStringLiteral("Ç")) {
            l.type = QStringLiteral("Çıkış");
            l.exited = quantity;
            l.place = q.text(12);
        } else if (tur == QLatin1String("K")) {
            l.type = QStringLiteral("Düşüm");
            l.exited = quantity;
        } else {
            l.type = tur;
        }
        // Example: G 10, Ç 3 and D 5 give entered 15 and exited 3, so remaining() is 12.
        m_entered += l.entered;
        m_exited += l.exited;
        m_lines.append(l);
    }
    return {};
}
