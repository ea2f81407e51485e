/*
 * Builds the names and free texts of the generated dataset from fixed word tables. Unit lists and
 * activities come straight from the tables, while people, firms, addresses, vehicles and condition
 * texts are drawn through the caller's DatasetRandom, which is passed by reference through every
 * draw. The words chosen therefore depend on the order and number of draws made on it, and adding
 * or removing a draw anywhere shifts what later calls get. Results are clipped with left() to
 * field widths of 50, 20 or 10 characters.
 */
#include "data/datasetnames.h"

#include <iterator>

namespace {

// N is deduced from the array, so a table can grow without a separate count, and the draw from rng
// is used as an index into its N entries.
template <std::size_t N> QString pick(DatasetRandom& rng, const char* const (&words)[N])
{
    return QString::fromUtf8(words[rng.below(int(N))]);
}

// Copies a table in its written order without touching any generator, so list-based results stay
// the same whatever the seed.
template <std::size_t N> QStringList list(const char* const (&words)[N])
{
    QStringList out;
    for (const char* w : words)
        out << QString::fromUtf8(w);
    return out;
}

// Order matters here: units() keeps this order first, so the demo institution and
// accountingUnitIndex(), which select by position, change if the head of this table is reordered.
const char* const kTopUnits[] = {
    "Rektörlük",
    "Strateji Geliştirme Daire Başkanlığı",
    "Bilgi İşlem Daire Başkanlığı",
    "Mühendislik Fakültesi",
    "Tıp Fakültesi",
    "Kütüphane ve Dokümantasyon Daire Başkanlığı",
    "Genel Sekreterlik",
    "İdari ve Mali İşler Daire Başkanlığı",
    "Personel Daire Başkanlığı",
    "Öğrenci İşleri Daire Başkanlığı",
    "Sağlık Kültür ve Spor Daire Başkanlığı",
    "Yapı İşleri ve Teknik Daire Başkanlığı",
    "Hukuk Müşavirliği",
    "Döner Sermaye İşletme Müdürlüğü",
    "Araştırma ve Uygulama Hastanesi",
    "Diş Hekimliği Uygulama Hastanesi",
    "Yabancı Diller Yüksekokulu",
    "Devlet Konservatuvarı",
};
const char* const kFaculties[] = {
    "Diş Hekimliği",
    "Eczacılık",
    "Fen",
    "Edebiyat",
    "Eğitim",
    "Hukuk",
    "İktisadi ve İdari Bilimler",
    "İletişim",
    "Mimarlık",
    "Ziraat",
    "Veteriner",
    "Sağlık Bilimleri",
    "Güzel Sanatlar",
    "Spor Bilimleri",
    "İlahiyat",
    "Teknoloji",
    "Turizm",
    "Orman",
    "Su Ürünleri",
    "Uygulamalı Bilimler",
    "Hemşirelik",
    "Siyasal Bilgiler",
};
const char* const kInstitutes[] = {
    "Fen Bilimleri", "Sosyal Bilimler", "Sağlık Bilimleri", "Eğitim Bilimleri", "Nükleer Bilimler", "Biyoteknoloji",
};
const char* const kTowns[] = {
    "Polatlı",
    "Beypazarı",
    "Kızılcahamam",
    "Haymana",
    "Nallıhan",
    "Çubuk",
    "Elmadağ",
    "Kalecik",
    "Gölbaşı",
    "Şereflikoçhisar",
    "Ayaş",
    "Güdül",
    "Kazan",
    "Bala",
    "Evren",
    "Çamlıdere",
    "Akyurt",
    "Adalet",
    "Sağlık Hizmetleri",
    "Teknik Bilimler",
    "Sosyal Bilimler",
};
const char* const kCentres[] = {
    "Sürekli Eğitim",       "Kadın Sorunları",     "Uzaktan Eğitim",
    "Kalite Yönetimi",      "Deprem Araştırma",    "Enerji Teknolojileri",
    "Gıda Güvenliği",       "Tarımsal Araştırma",  "Çevre Sorunları",
    "Türkçe Öğretimi",      "Merkezi Laboratuvar", "Bilgisayar Bilimleri",
    "Deney Hayvanları",     "Kariyer Planlama",    "Girişimcilik",
    "Yapay Zeka",           "Afet Yönetimi",       "Su Kaynakları",
    "Malzeme Bilimi",       "Göç Araştırmaları",   "Çocuk Gelişimi",
    "Engelli Öğrenci",      "Veri Bilimi",         "Yenilenebilir Enerji",
    "Tıbbi Genetik",        "Arkeoloji",           "Tasarım",
    "Toplum Sağlığı",       "Bitki Koruma",        "Uzay Bilimleri",
    "Spor Hekimliği",       "Kent Araştırmaları",  "Halk Kültürü",
    "Sualtı Araştırmaları", "Biyomedikal Cihaz",   "Nanoteknoloji",
};

// These 30 entries are the ceiling for subUnits(): asking for more still returns at most 30
// distinct places.
const char* const kSubUnits[] = {
    "Müdürlük Makamı",
    "Yazı İşleri",
    "Satın Alma Birimi",
    "Taşınır Kayıt Birimi",
    "Tahakkuk Birimi",
    "Personel Birimi",
    "Arşiv",
    "Bilgisayar Laboratuvarı",
    "Toplantı Salonu",
    "Derslik B-101",
    "Derslik B-102",
    "Derslik C-204",
    "Okuma Salonu",
    "Teknik Servis",
    "Bölüm Başkanlığı",
    "Öğrenci İşleri Birimi",
    "Araştırma Laboratuvarı 1",
    "Araştırma Laboratuvarı 2",
    "Konferans Salonu",
    "Kantin",
    "Sekreterlik",
    "Çağrı Merkezi",
    "Sunucu Odası",
    "Atölye",
    "Destek Hizmetleri",
    "Güvenlik Birimi",
    "Kayıt Kabul",
    "Poliklinik",
    "Ameliyathane",
    "Sterilizasyon Ünitesi",
};

const char* const kActivities[] = {
    "Kırtasiye",
    "Bilgisayar ve Donanım",
    "Büro Mobilyası",
    "Temizlik Malzemeleri",
    "Akaryakıt",
    "Gıda",
    "Otomotiv",
    "Tıbbi Malzeme",
    "Elektrik Malzemeleri",
    "Yapı Malzemeleri",
    "Laboratuvar Cihazları",
    "Matbaa ve Yayın",
    "Giyim ve Tekstil",
    "İş Makineleri",
};
const char* const kFirmPrefixes[] = {
    "Anadolu", "Başkent", "Kuzey", "Özgür", "Yıldız", "Doğuş", "Ege",  "Toros", "Kızılırmak", "Ufuk",
    "Bereket", "Atlas",   "Güneş", "Derya", "Sağlam", "Kale",  "Yeni", "Ulus",  "Meriç",      "Erciyes",
};
// Joined after the prefix and the field, so long suffixes are the first text lost to the
// 50-character clip.
const char* const kFirmSuffixes[] = {
    "Ltd. Şti.", "San. ve Tic. Ltd. Şti.", "A.Ş.", "Tic. A.Ş.", "Paz. Ltd. Şti.",
};
const char* const kPublicBodies[] = {
    "Ankara Valiliği",     "Çankaya Kaymakamlığı",        "Ankara Büyükşehir Belediyesi", "İl Milli Eğitim Müdürlüğü",
    "İl Sağlık Müdürlüğü", "Karayolları Bölge Müdürlüğü", "Orman Bölge Müdürlüğü",        "Defterdarlık",
};

const char* const kFirstNames[] = {
    "Ahmet", "Mehmet", "Mustafa", "Ali",    "Hüseyin",  "Hasan", "İbrahim", "İsmail", "Osman", "Yusuf",
    "Murat", "Ömer",   "Ramazan", "Halil",  "Süleyman", "Emre",  "Burak",   "Serkan", "Kemal", "Cem",
    "Ayşe",  "Fatma",  "Emine",   "Hatice", "Zeynep",   "Elif",  "Meryem",  "Şerife", "Zehra", "Sultan",
    "Hülya", "Esra",   "Özlem",   "Gül",    "Derya",    "Sevgi", "Ebru",    "Selin",  "Büşra", "Merve",
};
const char* const kSurnames[] = {
    "YILMAZ", "KAYA",   "DEMİR",   "ŞAHİN",   "ÇELİK",   "YILDIZ", "YILDIRIM", "ÖZTÜRK", "AYDIN", "ÖZDEMİR",
    "ARSLAN", "DOĞAN",  "KILIÇ",   "ASLAN",   "ÇETİN",   "KARA",   "KOÇ",      "KURT",   "ÖZKAN", "ŞİMŞEK",
    "POLAT",  "ÖZCAN",  "KORKMAZ", "ÇAKIR",   "ERDOĞAN", "YAVUZ",  "CAN",      "ACAR",   "ŞEN",   "AKTAŞ",
    "GÜLER",  "YALÇIN", "GÜNEŞ",   "BOZKURT", "BULUT",   "KESKİN", "ÜNAL",     "TURAN",  "GÜL",   "ÖZER",
    "IŞIK",   "KAPLAN", "AVCI",    "SARI",    "TEKİN",   "TAŞ",    "KÖSE",     "YÜKSEL", "ATEŞ",  "AKSOY",
};
const char* const kTitles[] = {
    "Memur",
    "Şef",
    "Tekniker",
    "Teknisyen",
    "Mühendis",
    "Bilgisayar İşletmeni",
    "Uzman",
    "Şube Müdürü",
    "Öğretim Görevlisi",
    "Araştırma Görevlisi",
    "Doçent",
    "Profesör",
    "Doktor Öğr. Üyesi",
    "Hemşire",
    "Sekreter",
    "Veri Hazırlama Op.",
    "Kütüphaneci",
    "Şoför",
};

const char* const kStreets[] = {
    "Atatürk Blv.",    "İnönü Cad.",      "Cumhuriyet Cad.", "Gazi Mustafa Kemal Blv.", "Ziya Gökalp Cad.",
    "Mithatpaşa Cad.", "Kızılırmak Sok.", "Akay Cad.",       "Necatibey Cad.",          "Sakarya Cad.",
};
const char* const kDistricts[] = {
    "Kızılay", "Bahçelievler", "Emek", "Yenimahalle", "Ostim", "Sıhhiye", "Balgat", "Dikmen",
};
const char* const kBanks[] = {
    "Ziraat Bankası", "Halkbank", "Vakıfbank", "İş Bankası", "Yapı Kredi", "Garanti BBVA",
};

// vin and engine are prefixes only: vehicle() pads vin to a 17-character chassis number and
// appends eight digits to engine.
struct MakeModel {
    const char* make;
    const char* model;
    const char* vin;
    const char* engine;
};
const MakeModel kCars[] = {
    {"Renault", "Clio", "VF1", "K9K"},   {"Fiat", "Egea", "ZFA", "FPT"},         {"Ford", "Transit", "WF0", "DRF"},
    {"Toyota", "Corolla", "NMT", "1ZR"}, {"Volkswagen", "Passat", "WVW", "DFG"}, {"Isuzu", "Novo", "NNA", "4HK"},
    {"Otokar", "Sultan", "NLR", "F4A"},  {"Hyundai", "Accent", "NLH", "G4F"},
};
const MakeModel kMachines[] = {
    {"Hidromek", "HMK 102B", "HMK", "PRK"},
    {"JCB", "3CX", "JCB", "DXE"},
    {"Caterpillar", "428F", "CAT", "C44"},
};

const char* const kConditions[] = {
    "Yeni, ambalajında",       "Sağlam, çalışır durumda", "Kullanılmış, sağlam",
    "Çizikler var, çalışıyor", "Bakımı yapılmış",         "Yeni, garantili",
};
const char* const kReturns[] = {
    "Sağlam olarak teslim alındı",
    "Kullanım izleri var",
    "Bakım gerekiyor",
    "Eksiksiz teslim edildi",
};
const char* const kWriteOffTexts[] = {
    "Teknolojik olarak eskimiş",
    "Ekonomik ömrünü tamamlamış",
    "Yedek parçası bulunamıyor",
    "Onarımı ekonomik değil",
};

} // namespace

QStringList DatasetNames::units(int count)
{
    QStringList all = list(kTopUnits);
    for (const char* f : kFaculties)
        all << QString::fromUtf8(f) + QStringLiteral(" Fakültesi");
    for (const char* i : kInstitutes)
        all << QString::fromUtf8(i) + QStringLiteral(" Enstitüsü");
    for (const char* t : kTowns)
        all << QString::fromUtf8(t) + QStringLiteral(" Meslek Yüksekokulu");
    for (const char* c : kCentres)
        all << QString::fromUtf8(c) + QStringLiteral(" Uygulama ve Araştırma Merkezi");
    // Beyond the list, numbered research centres keep names unique.
    for (int n = 1; all.size() < count; ++n)
        all << QStringLiteral("Araştırma Merkezi %1").arg(n);
    QStringList out;
    for (int i = 0; i < count; ++i)
        out << all.at(i).left(50);
    return out;
}

QString DatasetNames::warehouseName(const QString& unit)
{
    QString name = unit;
    // Abbreviating before " Ambarı" is appended keeps the suffix inside 50 characters more often,
    // e.g. "Bilgi İşlem Daire Başkanlığı" becomes "Bilgi İşlem Dai. Bşk. Ambarı".
    name.replace(QStringLiteral("Uygulama ve Araştırma Merkezi"), QStringLiteral("Uyg. Araş. Merkezi"));
    name.replace(QStringLiteral("Daire Başkanlığı"), QStringLiteral("Dai. Bşk."));
    return (name + QStringLiteral(" Ambarı")).left(50);
}

QString DatasetNames::authorityTitle(const QString& unit)
{
    // Checks run in this order and the first match wins; "Tıp Fakültesi" gives "Dekan", "Personel
    // Daire Başkanlığı" gives "Daire Başkanı", and institutes, vocational schools, centres and
    // "Hukuk Müşavirliği" fall through to "Müdür".
    if (unit.endsWith(QStringLiteral("Fakültesi")))
        return QStringLiteral("Dekan");
    if (unit.endsWith(QStringLiteral("Başkanlığı")))
        return QStringLiteral("Daire Başkanı");
    if (unit == QStringLiteral("Rektörlük") || unit == QStringLiteral("Genel Sekreterlik"))
        return QStringLiteral("Genel Sekreter");
    if (unit.endsWith(QStringLiteral("Hastanesi")))
        return QStringLiteral("Başhekim");
    return QStringLiteral("Müdür");
}

QStringList DatasetNames::subUnits(DatasetRandom& rng, int count)
{
    QStringList all = list(kSubUnits);
    QStringList out;
    // takeAt removes each chosen place, so the result never repeats a sub-unit, and the loop stops
    // early once the 30 entries run out.
    for (int i = 0; i < count && !all.isEmpty(); ++i)
        out << all.takeAt(rng.below(int(all.size())));
    return out;
}

QStringList DatasetNames::activities()
{
    return list(kActivities);
}

DatasetNames::Person DatasetNames::person(DatasetRandom& rng)
{
    Person p;
    // The full name is clipped to 20 characters after joining, so a long first name plus surname
    // loses the end of the surname.
    p.name = (pick(rng, kFirstNames) + QLatin1Char(' ') + pick(rng, kSurnames)).left(20);
    p.title = pick(rng, kTitles);
    p.tckno = tckno(rng);
    return p;
}

QString DatasetNames::staffTitle(DatasetRandom& rng)
{
    return pick(rng, kTitles);
}

QString DatasetNames::tckno(DatasetRandom& rng)
{
    // The first digit comes from range(1, 9) and the next eight from below(10); the last two are
    // check digits computed from them.
    int d[11];
    d[0] = rng.range(1, 9);
    for (int i = 1; i < 9; ++i)
        d[i] = rng.below(10);
    const int odd = d[0] + d[2] + d[4] + d[6] + d[8];
    const int even = d[1] + d[3] + d[5] + d[7];
    // Adding 10 before the second modulo turns a negative remainder into a digit: odd 1 and even
    // 36 give 7-36 = -29, -29 % 10 = -9, then (-9+10) % 10 = 1.
    d[9] = ((odd * 7 - even) % 10 + 10) % 10;
    int sum = 0;
    for (int i = 0; i < 10; ++i)
        sum += d[i];
    // Worked example: digits 1..9 give odd 25, even 20, d[9] = (175-20) % 10 = 5, sum 45+5 = 50,
    // d[10] = 0, so the result is "12345678950".
    d[10] = sum % 10;
    QString out;
    for (int v : d)
        out += QChar(u'0' + v);
    return out;
}

QString DatasetNames::firmName(DatasetRandom& rng, int activity, QChar* form)
{
    // kind 0 yields a public body with form 'K' and ignores activity, 1 or 2 a person's business
    // with form 'G', and any other value a trading company with form 'T'; form must point to
    // writable storage since every branch writes it.
    const int kind = rng.below(10);
    if (kind == 0) {
        *form = QLatin1Char('K');
        return pick(rng, kPublicBodies);
    }
    // The activity index wraps over the 14 fields, so activity 15 gives "Bilgisayar ve Donanım".
    const QString field = QString::fromUtf8(kActivities[activity % int(std::size(kActivities))]);
    if (kind <= 2) {
        *form = QLatin1Char('G');
        return (pick(rng, kFirstNames) + QLatin1Char(' ') + pick(rng, kSurnames) + QLatin1Char(' ') + field).left(50);
    }
    *form = QLatin1Char('T');
    return (pick(rng, kFirmPrefixes) + QLatin1Char(' ') + field + QLatin1Char(' ') + pick(rng, kFirmSuffixes)).left(50);
}

QString DatasetNames::street(DatasetRandom& rng)
{
    return QStringLiteral("%1 Mah. %2 No:%3").arg(pick(rng, kDistricts), pick(rng, kStreets)).arg(rng.range(1, 180));
}

QString DatasetNames::bank(DatasetRandom& rng)
{
    return pick(rng, kBanks);
}

DatasetNames::Vehicle DatasetNames::vehicle(DatasetRandom& rng, bool workMachine, const QString& provinceCode)
{
    const MakeModel& m =
        workMachine ? kMachines[rng.below(int(std::size(kMachines)))] : kCars[rng.below(int(std::size(kCars)))];
    // 21 letters without I, O, Q, W and X; below(21) indexes only these, never the terminating
    // null.
    static const char kLetters[] = "ABCDEFGHJKLMNPRSTUVYZ";
    Vehicle v;
    v.make = QString::fromUtf8(m.make);
    v.model = QString::fromUtf8(m.model);
    v.chassis = QString::fromUtf8(m.vin);
    // Pads the three-character make prefix with letters or digits until the chassis number is 17
    // characters long.
    while (v.chassis.size() < 17)
        v.chassis += rng.chance(300) ? QChar(QLatin1Char(kLetters[rng.below(21)])) : QChar(u'0' + rng.below(10));
    v.engine = QString::fromUtf8(m.engine) + digits(rng, 8);
    QString letters;
    for (int i = rng.range(1, 3); i > 0; --i)
        letters += QLatin1Char(kLetters[rng.below(21)]);
    // Letters and digits together always make five characters, e.g. province "06", letters "AB"
    // and three digits give "06 AB 123"; the clip to 10 only bites with a province code longer
    // than two characters.
    v.plate = (provinceCode + QLatin1Char(' ') + letters + QLatin1Char(' ') + digits(rng, 5 - letters.size())).left(10);
    v.other = workMachine ? QStringLiteral("Kova, kırıcı ataşmanı") : QStringLiteral("Klima, yedek lastik");
    return v;
}

QString DatasetNames::custodyCondition(DatasetRandom& rng)
{
    return pick(rng, kConditions);
}

QString DatasetNames::returnCondition(DatasetRandom& rng)
{
    return pick(rng, kReturns);
}

QString DatasetNames::writeOffText(DatasetRandom& rng)
{
    return pick(rng, kWriteOffTexts);
}

QString DatasetNames::digits(DatasetRandom& rng, int count)
{
    QString out;
    // A count of zero or less returns an empty string.
    for (int i = 0; i < count; ++i)
        out += QChar(u'0' + rng.below(10));
    return out;
}
