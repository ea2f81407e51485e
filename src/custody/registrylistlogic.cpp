/*
 * Holds the state behind the registry list screen: the choices of its unit, name and code boxes,
 * the filter built from them, the rows read by RegistryLines, and the custody for the current row
 * or for the whole detail printout. load() fills the choices and repairs a filter kept from
 * earlier, and the choose…() methods turn box selections into filter values. refresh() rereads the
 * rows, while readCustody() and readDetail() read custody on demand. The rows are also turned into
 * row sources for reports and written out as a workbook.
 */
#include "custody/registrylistlogic.h"

#include "data/session.h"
#include "platform/db/datamodule.h"
#include "platform/db/query.h"
#include "reference/referencelookup.h"

#include <xlsxwriter.h>

namespace {

// The durable codes on slip lines, each looked up through the code index instead of reading
// every line.
const char* const kUsedCodes = R"(
    SELECT H.HKOD, H.ACIK FROM HPLAN H
    WHERE H.HKOD NOT STARTING WITH '150'
      AND EXISTS (SELECT 1 FROM TASHAR TH WHERE TH.HESKOD = H.HKOD)
    ORDER BY H.HKOD)";

const char* const kUsedNames = R"(
    SELECT H.ACIK, H.HKOD FROM HPLAN H
    WHERE H.HKOD NOT STARTING WITH '150' AND TRIM(COALESCE(H.ACIK, '')) <> ''
      AND EXISTS (SELECT 1 FROM TASHAR TH WHERE TH.HESKOD = H.HKOD)
    ORDER BY H.ACIK COLLATE PXW_TURK, H.HKOD)";

// Each field list names the columns of a row source built from it; the values added in listRows(),
// detailRows() and custodyRows() must follow the same order.
const char* const kListFields[] = {"SICIL", "HESKOD", "ACIK", "OLCU", "MEVMIK", "BFIYAT", "FISNO", "BIRIM", "AMBAR"};
const char* const kDetailFields[] = {"BIRIM", "HESKOD", "ACIK", "MIKTAR", "SICIL", "BKOD"};
const char* const kCustodyFields[] = {"TARIH", "BIRIM", "KIME", "PLAKA", "MIKTAR"};

QStringList fieldList(const char* const* fields, int n)
{
    QStringList list;
    for (int i = 0; i < n; ++i)
        list << QString::fromLatin1(fields[i]);
    return list;
}

} // namespace

const QString RegistryListLogic::caption = QStringLiteral("SİCİL LİSTELERİ");
const QString RegistryListLogic::gridTitle = QStringLiteral("DAYANIKLI TAŞINIR SİCİL LİSTESİ");

RegistryListLogic::RegistryListLogic(Session& session) : m_session(session) {}

QStringList RegistryListLogic::kinds()
{
    return {QStringLiteral("Tümü"), QStringLiteral("Demirbaş, Makine"), QStringLiteral("Taşıt, İş Makinesi")};
}

QStringList RegistryListLogic::usages()
{
    return {QStringLiteral("Tümü"), QStringLiteral("Kullanımda"), QStringLiteral("Ambarda")};
}

QStringList RegistryListLogic::orders()
{
    return {QStringLiteral("Hesap Kodu"), QStringLiteral("Hesap Adı"), QStringLiteral("Sicil No")};
}

bool RegistryListLogic::unitLocked() const
{
    return m_session.user.restricted();
}

DbError RegistryListLogic::load()
{
    const QSqlDatabase db = m_session.dm().mainConnection();
    DbError error;
    const QList<CodeName> units = ReferenceLookup(db).units(ReferenceLookup::Order::Code, &error);
    if (error)
        return error;
    // The all-units entry comes first; when two units share a name, the first code in code order
    // is the one that name selects.
    m_unitChoices = QStringList{allUnits()};
    m_unitCodes.clear();
    for (const CodeName& u : units) {
        m_unitChoices << u.name;
        if (!m_unitCodes.contains(u.name))
            m_unitCodes.insert(u.name, u.code);
    }

    Query q(db);
    if (!q.exec(QString::fromUtf8(kUsedCodes)))
        return q.error();
    m_codeChoices = QStringList{allItems()};
    while (q.next())
        m_codeChoices << q.text(0);
    if (!q.exec(QString::fromUtf8(kUsedNames)))
        return q.error();
    m_nameChoices = QStringList{allItems()};
    m_nameCodes.clear();
    // Results are in name order, then code, so a name shared by several codes is listed once and
    // selects the smallest of those codes.
    while (q.next()) {
        if (m_nameCodes.contains(q.text(0)))
            continue;
        m_nameChoices << q.text(0);
        m_nameCodes.insert(q.text(0), q.text(1));
    }

    // A restricted user always lists the session's unit, and the unit choice kept from earlier is
    // ignored.
    if (unitLocked()) {
        const QString code = m_session.user.unitRestriction;
        m_filter.unitCode = code;
        m_unitText = code; // a code without a unit row still filters
        for (const CodeName& u : units)
            if (u.code == code)
                m_unitText = u.name;
    } else if (!m_unitChoices.contains(m_unitText)) {
        chooseUnit(allUnits());
    }
    // A name or code kept from an earlier load is dropped when it no longer appears among the used
    // codes; QHash::key() gives an empty string when no name maps to the code.
    if (!m_filter.nameCode.isEmpty() && m_nameCodes.key(m_filter.nameCode).isEmpty())
        m_filter.nameCode.clear();
    if (!m_codeChoices.contains(m_filter.code))
        m_filter.code.clear();
    return {};
}

void RegistryListLogic::chooseKind(int index)
{
    // qBound maps an out-of-range index to 0 or 2, so -1 for no selection becomes All; the enum
    // order matches kinds().
    m_filter.kind = RegistryListFilter::Kind(qBound(0, index, 2));
}

void RegistryListLogic::chooseUnit(const QString& text)
{
    if (unitLocked())
        return;
    // Unknown text, the all-units entry or an empty box clears the unit filter.
    if (text.isEmpty() || text == allUnits() || !m_unitCodes.contains(text)) {
        m_unitText = allUnits();
        m_filter.unitCode.clear();
        return;
    }
    m_unitText = text;
    m_filter.unitCode = m_unitCodes.value(text);
}

void RegistryListLogic::chooseName(const QString& text)
{
    // A name not in the map gives an empty code, which drops the name filter.
    m_filter.nameCode = m_nameCodes.value(text);
}

void RegistryListLogic::chooseCode(const QString& text)
{
    m_filter.code = text == allItems() ? QString() : text.trimmed();
}

void RegistryListLogic::chooseUsage(int index)
{
    m_filter.usage = RegistryListFilter::Usage(qBound(0, index, 2));
}

void RegistryListLogic::chooseOrder(int index)
{
    m_filter.order = RegistryListFilter::Order(qBound(0, index, 2));
}

DbError RegistryListLogic::refresh()
{
    // Replacing the rows makes any row index stale, so the custody panel and its records are
    // cleared first.
    m_panel = Panel::None;
    m_custody.clear();
    return RegistryLines::read(m_session.dm().mainConnection(), m_filter, &m_rows);
}

int RegistryListLogic::rowOfNumber(int sicil) const
{
    // Returns the first row with the number, or -1 when there is none; a number may appear on
    // several lines.
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows.at(i).sicil == sicil)
            return i;
    return -1;
}

int RegistryListLogic::rowOfCode(const QString& code) const
{
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows.at(i).code == code)
            return i;
    return -1;
}

RegistryListLogic::Panel RegistryListLogic::panelOf(const RegistryRow& row)
{
    // A quantity below one shows no panel, exactly one shows the single-record fields, and more
    // shows the grid. Example: a "255…" line of 3 gives FixtureGrid and one of 1 gives
    // FixtureFields, while a code of neither kind gives None.
    const Currency one = Currency::fromDouble(1);
    if (row.quantity < one)
        return Panel::None;
    if (RegistryLines::isVehicle(row.code))
        return row.quantity == one ? Panel::VehicleFields : Panel::VehicleGrid;
    if (RegistryLines::isFixture(row.code))
        return row.quantity == one ? Panel::FixtureFields : Panel::FixtureGrid;
    return Panel::None;
}

DbError RegistryListLogic::readCustody(int row)
{
    m_custody.clear();
    // An index outside the rows, such as -1 for no current row, gives no panel and runs no query.
    m_panel = row >= 0 && row < m_rows.size() ? panelOf(m_rows.at(row)) : Panel::None;
    if (m_panel == Panel::None)
        return {};
    const RegistryRow& r = m_rows.at(row);
    return RegistryLines::custody(m_session.dm().mainConnection(), r.unitCode, r.code, r.sicil, &m_custody);
}

MemoryRowSource RegistryListLogic::listRows() const
{
    MemoryRowSource rows(fieldList(kListFields, std::size(kListFields)));
    rows.reserve(int(m_rows.size()));
    for (const RegistryRow& r : m_rows)
        rows.addRow(QVariantList{r.sicil, r.code, r.name, r.measure, QVariant::fromValue(r.remaining),
                                 QVariant::fromValue(r.price), r.fisno, r.unitName, r.warehouseName});
    return rows;
}

MemoryRowSource RegistryListLogic::detailRows() const
{
    MemoryRowSource rows(fieldList(kDetailFields, std::size(kDetailFields)));
    rows.reserve(int(m_rows.size()));
    for (const RegistryRow& r : m_rows)
        rows.addRow(QVariantList{r.unitName, r.code, r.name, QVariant::fromValue(r.quantity), r.sicil, r.unitCode});
    return rows;
}

DbError RegistryListLogic::readDetail()
{
    return RegistryLines::allCustody(m_session.dm().mainConnection(), &m_allCustody);
}

std::shared_ptr<const RowSource> RegistryListLogic::custodyRows(const QString& unit, const QString& code,
                                                                int sicil) const
{
    auto rows = std::make_shared<MemoryRowSource>(fieldList(kCustodyFields, std::size(kCustodyFields)));
    // Looks up records read by readDetail(). Before that call, or for a key with no custody, the
    // source has its fields but no rows.
    for (const CustodyRecord& c : m_allCustody.value(RegistryLines::key(unit, code, sicil)))
        rows->addRow(QVariantList{c.date, c.unitText, c.personText, c.plate, QVariant::fromValue(c.quantity)});
    return rows;
}

bool RegistryListLogic::writeWorkbook(const QString& path, QString* error) const
{
    lxw_workbook* workbook = workbook_new(path.toUtf8().constData());
    if (!workbook) {
        *error = QStringLiteral("Çalışma kitabı oluşturulamadı: ") + path;
        return false;
    }
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, nullptr);
    static const char* const headings[] = {"Sicil No", "Kodu",     "Taşınır Adı",    "Ölçü", "Miktarı",
                                           "Fiyatı",   "G.Fiş No", "Harcama Birimi", "Ambar"};
    for (int c = 0; c < int(std::size(headings)); ++c)
        worksheet_write_string(sheet, 0, lxw_col_t(c), headings[c], nullptr);
    // Row 0 holds the headings and data starts at row 1; column 4 gets the remaining quantity,
    // matching the list's MEVMIK column.
    lxw_row_t row = 1;
    for (const RegistryRow& r : m_rows) {
        worksheet_write_number(sheet, row, 0, r.sicil, nullptr);
        worksheet_write_string(sheet, row, 1, r.code.toUtf8().constData(), nullptr);
        worksheet_write_string(sheet, row, 2, r.name.toUtf8().constData(), nullptr);
        worksheet_write_string(sheet, row, 3, r.measure.toUtf8().constData(), nullptr);
        worksheet_write_number(sheet, row, 4, r.remaining.toDouble(), nullptr);
        worksheet_write_number(sheet, row, 5, r.price.toDouble(), nullptr);
        worksheet_write_number(sheet, row, 6, r.fisno, nullptr);
        worksheet_write_string(sheet, row, 7, r.unitName.toUtf8().constData(), nullptr);
        worksheet_write_string(sheet, row, 8, r.warehouseName.toUtf8().constData(), nullptr);
        ++row;
    }
    // libxlsxwriter reads the break list up to its terminating 0.
    lxw_row_t breaks[] = {row, 0}; // below the last row
    worksheet_set_h_pagebreaks(sheet, breaks);
    // Closing writes the file and frees the workbook, so errors in writing the file show up here.
    const lxw_error e = workbook_close(workbook);
    if (e != LXW_NO_ERROR) {
        *error = QString::fromUtf8(lxw_strerror(e));
        return false;
    }
    return true;
}
