/*
 * Lists the item codes used on slip lines: the statement joins slip lines to the code plan, limits
 * them by picker mode and typed text, and groups per code in code order; search() runs it and
 * keeps each code with its name.
 */
#include "reports/useditempickerlogic.h"

#include "platform/db/query.h"
#include "platform/db/searchtext.h"
#include "reports/stockfigures.h"

namespace {

// A LEFT JOIN keeps lines whose code is missing from the plan; their null codes are skipped in
// search().
const char* const kSelect = R"(
    SELECT H.HKOD, H.ACIK FROM TASHAR T LEFT JOIN HPLAN H ON (H.HKOD = T.HESKOD))";
const char* const kGroup = R"(
    GROUP BY H.HKOD, H.ACIK ORDER BY H.HKOD)";

} // namespace

const QString UsedItemPickerLogic::hint =
    QStringLiteral("Seçmek İçin İlgili Hesap Üzerinde Çift Tıklayınız veya ENTER tuşunu kullanınız:");

QString UsedItemPickerLogic::captionFor(const QString& pickerMode)
{
    if (pickerMode == QLatin1String("1"))
        return QStringLiteral("TÜKETİM MALZEME LİSTESİ (KULLANILMIŞ)");
    if (pickerMode == QLatin1String("2"))
        return QStringLiteral("DEMİRBAŞ ve TAŞITLAR (KULLANILMIŞ)");
    return QStringLiteral("TAŞINIR MALZEME LİSTESİ (KULLANILMIŞ)");
}

QString UsedItemPickerLogic::statement(QVariantList* values) const
{
    QStringList conditions;
    values->clear();
    // Mode "1" keeps codes starting with 150, mode "2" all others, and any other mode adds no
    // condition.
    if (pickerMode == QLatin1String("1"))
        conditions << QStringLiteral("H.HKOD LIKE '150%'");
    else if (pickerMode == QLatin1String("2"))
        conditions << QStringLiteral("NOT H.HKOD LIKE '150%'");
    const QString t = text.trimmed();
    if (!t.isEmpty()) {
        if (key == Key::Code) {
            // Code search is a prefix match: typed " 150.01 " is trimmed and bound as "150.01%".
            conditions << QStringLiteral("H.HKOD LIKE ") + SearchText::pattern(StockFigures::codeLength);
            *values << t + QLatin1Char('%');
        } else {
            conditions << StockFigures::nameCondition(QStringLiteral("H.ACIK"));
            *values << StockFigures::namePattern(t);
        }
    }
    QString sql = QString::fromUtf8(kSelect);
    if (!conditions.isEmpty())
        sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    return sql + QString::fromUtf8(kGroup);
}

DbError UsedItemPickerLogic::search()
{
    m_items.clear();
    // Text that cannot match gives an empty list with no error and no query.
    if (key == Key::Code ? !StockFigures::typedPartsCanMatch(text, {}) : !StockFigures::typedPartsCanMatch({}, text))
        return {};
    QVariantList values;
    const QString sql = statement(&values);
    Query q(m_db);
    if (!q.exec(sql, values))
        return q.error();
    m_items.clear();
    while (q.next()) {
        if (q.value(0).isNull()) // lines whose code is not in the plan
            continue;
        m_items.append(Item{q.text(0), q.text(1)});
    }
    return {};
}
