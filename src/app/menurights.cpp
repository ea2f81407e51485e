#include "app/menurights.h"

namespace MenuRights {

Result applyRights(const RightsTable& rights, const QString& userLabel)
{
    Result r;
    const QList<std::pair<int, QString>> movements = {
        {1, QStringLiteral("Taşınır İstek İşlemleri")},
        {2, QStringLiteral("Taşınır Hareketleri")},
        {3, QStringLiteral("Zimmet İşlemleri")},
        {4, QStringLiteral("Zimmet İşlemleri")},
    };
    bool anyMovementVisible = false;
    for (const auto& [kod, caption] : movements) {
        if (rights.visible(kod))
            anyMovementVisible = true;
        else if (!r.hiddenEntries.contains(caption))
            r.hiddenEntries << caption;
    }
    r.hideReports = !anyMovementVisible || !rights.visible(11);

    const QStringList definitions = {QStringLiteral("Genel Tanımlar"),       QStringLiteral("Harcama Birimi Tanımları"),
                                     QStringLiteral("Ambar Tanımları"),      QStringLiteral("Kurum/ Firma Tanımları"),
                                     QStringLiteral("Taşınır Kod Listesi"),  QStringLiteral("Kullanıcı Tanımları"),
                                     QStringLiteral("Veritabanı Tanımları"), QStringLiteral("Şifre Değiş"),
                                     QStringLiteral("İşlem İzleme")};
    int hidden = 0;
    for (int i = 0; i < definitions.size(); ++i) {
        if (!rights.visible(21 + i)) {
            r.hiddenEntries << definitions.at(i);
            ++hidden;
        }
    }
    r.hideDefinitions = hidden == definitions.size();
    r.showServiceEntries = userLabel == QLatin1String("ZEMU");
    return r;
}

} // namespace MenuRights
