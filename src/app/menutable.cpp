/*
 * Fixed main-menu table. Each row pairs a caption with the right codes that gate it, whether
 * choosing the entry clears the report-shown flag, and the task it opens. Task::None marks rows
 * without a task window. rows() builds the list once and hands out a reference to it; find() looks
 * a caption up by exact match.
 */
#include "app/menutable.h"

namespace {
// Named constants for the third field, so each row reads as clearing or keeping the report-shown
// flag.
constexpr bool ClearsReportShown = true;
constexpr bool KeepsReportShown = false;
} // namespace

namespace MenuTable {

const QList<MenuRow>& rows()
{
    // Rows with no codes are never hidden by rights, because any_of over an empty list is false.
    // Code 27 gates Veritabanı Tanımları, Yedekleme and Geri Yükleme alike, so refusing it hides
    // all three. SYSTEM, Veritabanı and Veritabanı Tanımları all open the SystemSettings task.
    static const QList<MenuRow> table = {
        // "Taşınır Hareketleri"
        {QStringLiteral("Taşınır İstek İşlemleri"), {1}, KeepsReportShown, Task::None},
        {QStringLiteral("Taşınır Hareketleri"), {2}, KeepsReportShown, Task::SlipList},
        {QStringLiteral("Zimmet İşlemleri"), {3, 4}, ClearsReportShown, Task::CustodyList},
        {QStringLiteral("Envanter/Devir Girişleri"), {}, KeepsReportShown, Task::None},
        // "Raporlar"
        {QStringLiteral("Tütetim Malzemeleri Çıkış Raporu"), {}, ClearsReportShown, Task::ConsumablesExitReport},
        {QStringLiteral("Tüketim Malzemeleri Defteri(Ö.1)"), {}, ClearsReportShown, Task::ConsumablesLedger},
        {QStringLiteral("Dayanıklı Taşınırlar Defteri (Ö:2)"), {}, ClearsReportShown, Task::DurablesLedger},
        {QStringLiteral("Dayanıklı Taşınır Listesi (Ö.8)"), {}, ClearsReportShown, Task::None},
        {QStringLiteral("Ambar Devir Teslim Tutanağı (Ö.11)"), {}, ClearsReportShown, Task::None},
        {QStringLiteral("Sayım Tutanağı (Ö.12)"), {}, ClearsReportShown, Task::None},
        {QStringLiteral("Taşınır Hesap Cetvelleri  (Ö.13,14,15,16)"), {}, ClearsReportShown, Task::AccountStatements},
        {QStringLiteral("Taşınır Kesin Hesap İcmal Cetveli (Ö.17)"), {}, ClearsReportShown, Task::FinalAccountSummary},
        // "Raporlar" › "Ek Raporlar"
        {QStringLiteral("Taşınır Sicil Listesi"), {}, ClearsReportShown, Task::RegistryList},
        {QStringLiteral("Taşınır Hareketleri Listesi"), {}, KeepsReportShown, Task::SlipListing},
        {QStringLiteral("Taşınır Stok Listesi"), {}, ClearsReportShown, Task::StockList},
        {QStringLiteral("Kayıttan Düşüm Listesi"), {}, KeepsReportShown, Task::None},
        {QStringLiteral("Ambarda Bulunan Taşınır Listesi"), {}, KeepsReportShown, Task::StockStatusList},
        {QStringLiteral("Zimmet Listesi (Hesap Adına Göre)"), {}, KeepsReportShown, Task::None},
        {QStringLiteral("Ödenek Listesi"), {}, KeepsReportShown, Task::None},
        // "Tanımlar"
        {QStringLiteral("Genel Tanımlar"), {21}, KeepsReportShown, Task::GeneralDefinitions},
        {QStringLiteral("Harcama Birimi Tanımları"), {22}, KeepsReportShown, Task::Units},
        {QStringLiteral("Ambar Tanımları"), {23}, KeepsReportShown, Task::Warehouses},
        {QStringLiteral("Kurum/ Firma Tanımları"), {24}, KeepsReportShown, Task::Firms},
        {QStringLiteral("Taşınır Kod Listesi"), {25}, KeepsReportShown, Task::CodePlan},
        {QStringLiteral("Taşınır Ölçü Tanımları"), {}, KeepsReportShown, Task::Measures},
        {QStringLiteral("Kullanıcı Tanımları"), {26}, KeepsReportShown, Task::Users},
        {QStringLiteral("Veritabanı Tanımları"), {27}, KeepsReportShown, Task::SystemSettings},
        {QStringLiteral("Şifre Değiş"), {28}, KeepsReportShown, Task::PasswordChange},
        {QStringLiteral("Dosya Kontrol"), {}, KeepsReportShown, Task::ConsistencyCheck},
        {QStringLiteral("Yedekleme"), {27}, KeepsReportShown, Task::Backup}, // a database task, as its settings
        {QStringLiteral("Geri Yükleme"), {27}, KeepsReportShown, Task::Restore},
        {QStringLiteral("İşlem İzleme"), {29}, KeepsReportShown, Task::AuditViewer},
        {QStringLiteral("Devir İşlemleri"), {}, KeepsReportShown, Task::CarryForward},
        {QStringLiteral("Enflasyon Düzeltme Fişi"), {}, KeepsReportShown, Task::InflationAdjustment},
        // Reached by key only.
        {QStringLiteral("SYSTEM"), {}, KeepsReportShown, Task::SystemSettings},
        {QStringLiteral("Veritabanı"), {}, KeepsReportShown, Task::SystemSettings},
        {QStringLiteral("Sicil Kontrol"), {}, KeepsReportShown, Task::RegistryControl},
        {QStringLiteral("Güncelleme"), {}, KeepsReportShown, Task::None},
    };
    // A function-local static is initialised once, thread-safely, so the row pointers that find
    // returns stay valid for the whole program.
    return table;
}

// Linear search over the table, returning the first row whose caption is exactly equal, or null.
// Matching is case-sensitive and exact, including the double space in the Hesap Cetvelleri
// caption.
const MenuRow* find(const QString& caption)
{
    for (const MenuRow& row : rows())
        if (row.caption == caption)
            return &row;
    return nullptr;
}

} // namespace MenuTable
