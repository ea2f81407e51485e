/*
 * Holds the stock list's state between its window and the database. refresh() copies the
 * selectors' unit and warehouse into query and has StockFigures fill the rows. rowOfCode() and
 * readSubLists() map line codes onto row codes with rowCodeOf() at query.level, so they agree with
 * the rows only while the level is unchanged since the last refresh(). readSubLists() must run
 * before the detail printout, since subList() hands out only what it stored. printRows() and
 * exportDescription() shape the same rows for printing and export.
 */
#include "reports/stocklistlogic.h"

#include "data/codeplan.h"
#include "data/session.h"
#include "platform/db/datamodule.h"
#include "platform/db/query.h"
#include "reports/lineaccess.h"

#include <algorithm>

namespace {

// Grouped by the kind and sub-unit codes first, named afterwards: the names take no part in the
// big sort, and codes sharing a name still add up under it. Quantities add up as NUMERIC(18,4),
// the fixed point of Currency.
const char* const kExitsByKindAndSubUnit = R"(
    SELECT G.HESKOD, C.CESIT, D.BIRDET, SUM(G.CMIK) CMIK
    FROM (SELECT TH.HESKOD, T.CESKOD, T.VERBDKOD, SUM(CAST(TH.MIKTAR AS NUMERIC(18,4))) CMIK
          FROM TISLEM T
          JOIN TASHAR TH ON TH.KAYNO = T.KAYNO
          WHERE T.TUR = 'Ç' AND TH.HESKOD STARTING WITH '150'
          GROUP BY 1, 2, 3) G
    LEFT JOIN CESIT C ON C.CESKOD = G.CESKOD
    LEFT JOIN BIRDET D ON D.BDKOD = G.VERBDKOD
    GROUP BY G.HESKOD, C.CESIT, D.BIRDET
    ORDER BY 1, 2, 3)";

// Reads custody lines of the whole institution. They are sorted by code, date and registry number,
// and readSubLists() appends them in that order, so it is each row's custody sub-list order.
const char* const kActiveCustody = R"(
    SELECT H.HESKOD, Z.FISNO, Z.TARIH, B.BIRIM, H.SICIL, Z.TCKNO, Z.VADSOY, Z.VGOR, H.MIKTAR
    FROM ZIMHAR H
    LEFT JOIN ZIMMET Z ON Z.KAYNO = H.KAYNO
    LEFT JOIN BIRIM B ON B.BKOD = Z.BKOD
    WHERE Z.DUR = 'Z' AND H.SICIL <> 0
    ORDER BY H.HESKOD, Z.TARIH, H.SICIL)";

// The row code a line code counts under at the level, as the rows' entries are taken.
QString rowCodeOf(const QString& code, StockListQuery::Level level)
{
    // n is the length of the level's codes. At levels that take sub-codes, a line code counts
    // under its first n characters: with n = 6, "150.01.02" counts under "150.01". A code shorter
    // than n gives an empty string, which matches no row. At the other levels, a line code must
    // equal the row's code.
    const int n = StockListQuery::levelLength(level);
    if (StockListQuery::levelTakesSubCodes(level))
        return code.size() >= n ? code.left(n) : QString();
    return code;
}

} // namespace

const QString StockListLogic::caption = QStringLiteral("TAŞINIR STOK  LİSTESİ");
const QString StockListLogic::gridTitle = QStringLiteral("TAŞINIR STOK LİSTESİ");
const QString StockListLogic::gridHint = QStringLiteral("Fiş Detayı İçin Çift Tıklayınız...");

StockListLogic::StockListLogic(Session& session) : m_session(session), m_selectors(session) {}

// Listed in the order of StockListQuery::Kind. StockListWindow::fromFields() casts the combo index
// straight to the enum, so reordering this list changes what each entry selects.
QStringList StockListLogic::kinds()
{
    return {QStringLiteral("Tümü"), QStringLiteral("Tüketim Malzemesi"), QStringLiteral("Dayanıklı Taşınır")};
}

// Indices 0 to 6 map onto StockListQuery::Level by the same cast, so this order must follow the
// enum.
QStringList StockListLogic::levels()
{
    return {QStringLiteral("Tümü"),      QStringLiteral("Ana Hesap"),  QStringLiteral("I. Düzey"),
            QStringLiteral("II. Düzey"), QStringLiteral("III. Düzey"), QStringLiteral("IV. Düzey"),
            QStringLiteral("V. Düzey")};
}

// Only index 1 ("Birim Kodu") sets unitOrder in fromFields().
QStringList StockListLogic::orderings()
{
    return {QStringLiteral("Taşınır Kodu"), QStringLiteral("Birim Kodu")};
}

// Only index 1 ("Ambarda Bulunan") sets inStockOnly.
QStringList StockListLogic::stockStates()
{
    return {QStringLiteral("Tümü"), QStringLiteral("Ambarda Bulunan")};
}

DbError StockListLogic::refresh()
{
    // Unit and warehouse are taken fresh from the selectors on every refresh. The caller sets the
    // other query fields beforehand.
    query.unitCode = m_selectors.unitCode();
    query.warehouseCode = m_selectors.warehouseCode();
    return StockFigures(m_session.dm().mainConnection()).stockRows(query, &m_rows);
}

int StockListLogic::rowOfCode(const QString& code, const QString& unit) const
{
    const QString rowCode = rowCodeOf(code, query.level);
    // A row with the code but another unit is kept as a fallback. Picking unit "02" for code X
    // finds X's "02" row if there is one, otherwise the first X row. An empty unit takes the first
    // X row.
    int any = -1;
    for (int i = 0; i < m_rows.size(); ++i) {
        if (m_rows.at(i).code != rowCode)
            continue;
        if (unit.isEmpty() || m_rows.at(i).unit == unit)
            return i;
        if (any < 0)
            any = i;
    }
    return any;
}

MemoryRowSource StockListLogic::printRows() const
{
    // The printouts read fields by these names, so a renamed column here is no longer printed.
    MemoryRowSource rows({QStringLiteral("BKOD"), QStringLiteral("BRMADI"), QStringLiteral("HKOD"),
                          QStringLiteral("ACIK"), QStringLiteral("TOPMIK"), QStringLiteral("CIKMIK"),
                          QStringLiteral("ZMIK"), QStringLiteral("KALMIK")});
    rows.reserve(int(m_rows.size()));
    for (const StockRow& r : m_rows)
        rows.addRow(QVariantList{r.unit, r.unitName, r.code, r.name, QVariant::fromValue(r.entered),
                                 QVariant::fromValue(r.exited), QVariant::fromValue(r.custody),
                                 QVariant::fromValue(r.stock)});
    return rows;
}

DbError StockListLogic::readSubLists()
{
    m_subLists.clear();
    // Maps each row code to whether that row is consumable. With per-unit rows a code recurs once
    // per unit, and the last entry stays. Sub-lists are kept per code, not per unit.
    QHash<QString, bool> wanted;
    for (const StockRow& r : m_rows)
        wanted.insert(r.code, r.consumable());
    const QSqlDatabase db = m_session.dm().mainConnection();
    // Returns the sub-list of the row a line code falls under, creating it with the given fields
    // on first use. Returns null when no row has that code.
    auto subListOf = [&](const QString& lineCode, const QStringList& fields) -> MemoryRowSource* {
        const QString code = rowCodeOf(lineCode, query.level);
        if (code.isEmpty() || !wanted.contains(code))
            return nullptr;
        auto& list = m_subLists[code];
        if (!list)
            list = std::make_shared<MemoryRowSource>(fields);
        return list.get();
    };
    Query q(db);
    // Every consumable exit of the institution: read whole.
    if (!q.exec(withLineAccess(QString::fromUtf8(kExitsByKindAndSubUnit), LineAccess::WholeTables)))
        return q.error();
    // Several line codes may fall under one row: their groups (kind, sub-unit) are added up, in
    // the order they first appear.
    struct ExitGroup {
        QVariant kind;
        QVariant subUnit;
        Currency quantity;
    };
    QHash<QString, QList<ExitGroup>> exits;
    QStringList exitOrder;
    // Only codes of consumable rows are gathered: wanted.value() is false both for durable rows
    // and for codes without a row.
    while (q.next()) {
        const QString code = rowCodeOf(q.text(0), query.level);
        if (code.isEmpty() || !wanted.value(code))
            continue;
        QList<ExitGroup>& groups = exits[code];
        if (groups.isEmpty())
            exitOrder << code;
        // Groups match on kind and sub-unit as read, nulls included. At a level cutting codes to
        // "150.01", the lines "150.01.01" and "150.01.02" with the same kind and sub-unit form one
        // group holding both quantities.
        auto it = std::find_if(groups.begin(), groups.end(),
                               [&](const ExitGroup& g) { return g.kind == q.value(1) && g.subUnit == q.value(2); });
        if (it == groups.end())
            groups.append(ExitGroup{q.value(1), q.value(2), Currency::fromVariant(q.value(3))});
        else
            it->quantity += Currency::fromVariant(q.value(3));
    }
    const QStringList exitFields{QStringLiteral("CESIT"), QStringLiteral("BIRDET"), QStringLiteral("CMIK")};
    // exitOrder keeps each row's first appearance in the statement's code order, which the QHash
    // alone would not. Passing an already cut row code to subListOf() works because cutting it
    // again leaves it unchanged, so the list is not null here.
    for (const QString& code : exitOrder) {
        MemoryRowSource* list = subListOf(code, exitFields);
        for (const ExitGroup& g : exits.value(code))
            list->addRow(QVariantList{g.kind, g.subUnit, QVariant::fromValue(g.quantity)});
    }
    // If this statement fails, the exit sub-lists already built stay in m_subLists.
    if (!q.exec(QString::fromUtf8(kActiveCustody)))
        return q.error();
    const QStringList custodyFields{QStringLiteral("FISNO"), QStringLiteral("TARIH"), QStringLiteral("BIRIM"),
                                    QStringLiteral("SICIL"), QStringLiteral("TCKNO"), QStringLiteral("VADSOY"),
                                    QStringLiteral("VGOR"),  QStringLiteral("MIKTAR")};
    while (q.next()) {
        // The default of true also skips lines whose code has no row, not only consumable rows.
        if (wanted.value(rowCodeOf(q.text(0), query.level), true))
            continue; // consumable rows have no custody
        if (MemoryRowSource* list = subListOf(q.text(0), custodyFields))
            list->addRow(QVariantList{
                // MIKTAR becomes a Currency, except that a null is passed on as null.
                q.value(1), q.value(2), q.value(3), q.value(4), q.value(5), q.value(6), q.value(7),
                q.value(8).isNull() ? q.value(8) : QVariant::fromValue(Currency::fromVariant(q.value(8)))});
    }
    return {};
}

std::shared_ptr<const RowSource> StockListLogic::subList(const QString& code) const
{
    // A code without a sub-list gets a new empty source, so callers never receive null.
    auto list = m_subLists.value(code);
    if (!list)
        return std::make_shared<MemoryRowSource>();
    return list;
}

ExportDescription& StockListLogic::exportDescription(const QDate& today)
{
    const QString title1 = QString(27, QLatin1Char(' ')) + QStringLiteral("TAŞINIR STOK LİSTESİ ");
    const QString title2 = QStringLiteral("Harcama Birimi : ") + m_selectors.unitText() +
                           QStringLiteral("      Ambar Adı:") + m_selectors.warehouseText() +
                           QStringLiteral("    Tarih: ") + today.toString(QStringLiteral("dd.MM.yyyy"));
    // The description is kept in m_export and rebuilt on each call. The returned reference points
    // into it.
    return m_export.prepare(title1, title2, QStringLiteral("HHHHHHH"));
}
