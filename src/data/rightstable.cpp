#include "data/rightstable.h"

#include "platform/db/query.h"

#include <QHash>

namespace {
const char* const kRights = R"(SELECT KOD, G, K, D, S FROM RIGHTS WHERE HNO = ?)";
}

DbError RightsTable::copyRights(QSqlDatabase db, int userNumber)
{
    m_rows.clear();
    Query q(db);
    if (!q.exec(QString::fromUtf8(kRights), {userNumber}))
        return q.error();
    // Rows past maxRows are dropped. A failed query returns before m_loaded is set and leaves the
    // rows empty.
    while (q.next() && m_rows.size() < maxRows)
        m_rows << Row{q.value(0).toInt(), q.text(1), q.text(2), q.text(3), q.text(4)};
    m_loaded = true;
    return {};
}

void RightsTable::setRows(const QList<Row>& rows)
{
    m_rows = rows.mid(0, maxRows);
    m_loaded = true;
}

RightsTable::Row RightsTable::rowOf(int kod) const
{
    // The first row with the code wins. An absent code yields empty fields, so visible is true
    // while every button check is false.
    for (const Row& r : m_rows)
        if (r.kod == kod)
            return r;
    return {kod, {}, {}, {}, {}};
}

QString RightsTable::sectionName(int kod)
{
    static const QHash<int, QString> names = {
        {1, QStringLiteral("Taşınır İstek İşlemleri")},
        {2, QStringLiteral("Taşınır Hareketleri")},
        {3, QStringLiteral("Zimmet İşlemleri")},
        {4, QStringLiteral("Kayıttan Düşme İşlemleri")},
        {5, QStringLiteral("Envanter / Devir İşlemleri")},
        {11, QStringLiteral("Raporlar")},
        {21, QStringLiteral("Genel Tanımlar")},
        {22, QStringLiteral("Harcama Birimi Tanımları")},
        {23, QStringLiteral("Ambar Tanımları")},
        {24, QStringLiteral("Kurum/Firma Tanımları")},
        {25, QStringLiteral("Taşınır Kod Tanımları")},
        {26, QStringLiteral("Kullanıcı Tanımları")},
        {27, QStringLiteral("Veritabanı Tanımları")},
        {28, QStringLiteral("Şifre Değiştirme")},
        {29, QStringLiteral("İşlem İzleyici")},
        {31, QStringLiteral("Temin Onay İşlemleri")},
        {32, QStringLiteral("Yaklaşık Maliyet İşlemleri")},
        {33, QStringLiteral("Teklif İşlemleri")},
        {34, QStringLiteral("Değerlendirme İşlemleri")},
        {35, QStringLiteral("İş Kabul İşlemleri")},
    };
    // Codes without a name, such as 47, show as their number.
    return names.value(kod, QString::number(kod));
}
