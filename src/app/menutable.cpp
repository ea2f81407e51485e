#include "app/menutable.h"

#include "app/taskwindows.h"

namespace {
constexpr bool ClearsReportShown = true;
constexpr bool KeepsReportShown = false;
} // namespace

namespace MenuTable {

const QList<MenuRow>& rows()
{
    using W = TaskWindows;
    static const QList<MenuRow> table = {
        // "Taşınır Hareketleri"
        {QStringLiteral("Taşınır İstek İşlemleri"), {1}, KeepsReportShown, nullptr},
        {QStringLiteral("Taşınır Hareketleri"), {2}, KeepsReportShown, &W::openSlipList},
        {QStringLiteral("Zimmet İşlemleri"), {3, 4}, ClearsReportShown, nullptr},
        {QStringLiteral("Envanter/Devir Girişleri"), {}, KeepsReportShown, nullptr},
        // "Raporlar"
        {QStringLiteral("Tütetim Malzemeleri Çıkış Raporu"), {}, ClearsReportShown, nullptr},
        {QStringLiteral("Tüketim Malzemeleri Defteri(Ö.1)"), {}, ClearsReportShown, nullptr},
        {QStringLiteral("Dayanıklı Taşınırlar Defteri (Ö:2)"), {}, ClearsReportShown, nullptr},
        {QStringLiteral("Dayanıklı Taşınır Listesi (Ö.8)"), {}, ClearsReportShown, nullptr},
        {QStringLiteral("Ambar Devir Teslim Tutanağı (Ö.11)"), {}, ClearsReportShown, nullptr},
        {QStringLiteral("Sayım Tutanağı (Ö.12)"), {}, ClearsReportShown, nullptr},
        {QStringLiteral("Taşınır Hesap Cetvelleri  (Ö.13,14,15,16)"), {}, ClearsReportShown, nullptr},
        {QStringLiteral("Taşınır Kesin Hesap İcmal Cetveli (Ö.17)"), {}, ClearsReportShown, nullptr},
        // "Raporlar" › "Ek Raporlar"
        {QStringLiteral("Taşınır Sicil Listesi"), {}, ClearsReportShown, nullptr},
        {QStringLiteral("Taşınır Hareketleri Listesi"), {}, KeepsReportShown, &W::openSlipListing},
        {QStringLiteral("Taşınır Stok Listesi"), {}, ClearsReportShown, &W::openStockList},
        {QStringLiteral("Kayıttan Düşüm Listesi"), {}, KeepsReportShown, nullptr},
        {QStringLiteral("Ambarda Bulunan Taşınır Listesi"), {}, KeepsReportShown, &W::openStockStatusList},
        {QStringLiteral("Zimmet Listesi (Hesap Adına Göre)"), {}, KeepsReportShown, nullptr},
        {QStringLiteral("Ödenek Listesi"), {}, KeepsReportShown, nullptr},
        // "Tanımlar"
        {QStringLiteral("Genel Tanımlar"), {21}, KeepsReportShown, nullptr},
        {QStringLiteral("Harcama Birimi Tanımları"), {22}, KeepsReportShown, nullptr},
        {QStringLiteral("Ambar Tanımları"), {23}, KeepsReportShown, nullptr},
        {QStringLiteral("Kurum/ Firma Tanımları"), {24}, KeepsReportShown, nullptr},
        {QStringLiteral("Taşınır Kod Listesi"), {25}, KeepsReportShown, nullptr},
        {QStringLiteral("Taşınır Ölçü Tanımları"), {}, KeepsReportShown, nullptr},
        {QStringLiteral("Kullanıcı Tanımları"), {26}, KeepsReportShown, &W::openUsers},
        {QStringLiteral("Veritabanı Tanımları"), {27}, KeepsReportShown, &W::openSystemSettings},
        {QStringLiteral("Şifre Değiş"), {28}, KeepsReportShown, &W::openPasswordChange},
        {QStringLiteral("Dosya Kontrol"), {}, KeepsReportShown, nullptr},
        {QStringLiteral("İşlem İzleme"), {29}, KeepsReportShown, &W::openAuditViewer},
        {QStringLiteral("Devir İşlemleri"), {}, KeepsReportShown, nullptr},
        {QStringLiteral("Enflasyon Düzeltme Fişi"), {}, KeepsReportShown, nullptr},
        // Reached by key only.
        {QStringLiteral("SYSTEM"), {}, KeepsReportShown, &W::openSystemSettings},
        {QStringLiteral("Veritabanı"), {}, KeepsReportShown, &W::openSystemSettings},
        {QStringLiteral("Sicil Kontrol"), {}, KeepsReportShown, nullptr},
        {QStringLiteral("Güncelleme"), {}, KeepsReportShown, nullptr},
    };
    return table;
}

const MenuRow* find(const QString& caption)
{
    for (const MenuRow& row : rows())
        if (row.caption == caption)
            return &row;
    return nullptr;
}

} // namespace MenuTable
