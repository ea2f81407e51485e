/*
 * Checks that a fresh database holds no data yet, reads what it already has, and then writes the
 * reference rows a generated dataset builds on. read() picks a province and district and turns the
 * item code plan into detail codes, each with a measure, a VAT rate and a base price drawn from a
 * forked random stream. It also lists the year's working days. write() builds the units with their
 * people, weights and shares of consumable and durable codes, and inserts units, sub-units,
 * warehouses, activities and firms through the writer. It ends by updating the settings row.
 * write() uses the codes and districts that read() fills, so read() must run first.
 */
#include "data/datasetreference.h"

#include "data/datasetwriter.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <algorithm>

namespace {

// The three counts are added into one value, and selecting from the one-row RDB$DATABASE table
// gives exactly one result row.
const char* const kCountExisting = R"(
    SELECT (SELECT COUNT(*) FROM TISLEM) + (SELECT COUNT(*) FROM BIRIM) + (SELECT COUNT(*) FROM ZIMMET)
    FROM RDB$DATABASE)";
const char* const kSelectPlan = R"(SELECT HKOD, ACIK, KDV FROM HPLAN)";
const char* const kSelectMeasures = R"(SELECT OLCU FROM OLCU)";
const char* const kSelectProvinces = R"(SELECT ILKOD FROM IL ORDER BY ILKOD)";
const char* const kSelectDistricts = R"(SELECT ILCEKOD, ILCE FROM ILCE WHERE ILKOD = ? ORDER BY ILCEKOD)";
// There is no WHERE clause, so every row of TANIM takes these values; BFISNODUR is always set to
// 'B'.
const char* const kUpdateTanim = R"(
    UPDATE TANIM SET KURUM = ?, KKOD = ?, EKKOD = ?, ILKOD = ?, ILCEKD = ?, AKAKOD = ?, AKBKOD = ?, AMKOD = ?,
                     KYET = ?, KUNV = ?, EMAIL = ?, KBAS = ?, UYE1 = ?, UNV1 = ?, UYE2 = ?, UNV2 = ?, MAKAM = ?,
                     BFISNODUR = 'B')";

// These codes win when the database holds them; otherwise the first province and district in code
// order are used.
const char* const kPreferredProvince = "06";
const char* const kPreferredDistrict = "ÇANKAYA";
const char* const kInstitutionCode = "3887";
// Rate of a code whose plan rows carry none.
constexpr int kFallbackRate = 20;

// An empty string becomes a typed text null, so the column stores NULL rather than an empty
// string.
QVariant text(const QString& s)
{
    return s.isEmpty() ? DatasetWriter::nullText() : QVariant(s);
}

} // namespace

DbError DatasetReference::read(QSqlDatabase db, int year, DatasetRandom& rng)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(QString::fromUtf8(kCountExisting)) || !q.next())
        return DbError::fromQuery(q);
    // Any existing unit, slip or custody document stops generation before anything is read or
    // written.
    if (q.value(0).toInt() > 0)
        return DbError::plain(QStringLiteral("the database already holds units, slips or custody documents"));

    if (!q.exec(QString::fromUtf8(kSelectProvinces)))
        return DbError::fromQuery(q);
    // Provinces come in code order, so the first one is kept unless the preferred code turns up
    // later and replaces it.
    while (q.next()) {
        const QString code = q.value(0).toString();
        if (province.isEmpty() || code == QLatin1String(kPreferredProvince))
            province = code;
    }
    if (!q.prepare(QString::fromUtf8(kSelectDistricts)))
        return DbError::fromQuery(q);
    q.bindValue(0, province);
    if (!q.exec())
        return DbError::fromQuery(q);
    // Names and codes of all districts of the chosen province are kept at matching indices for
    // firm addresses; the district setting holds a code, not a name.
    while (q.next()) {
        districtCodes << q.value(0).toString();
        districts << q.value(1).toString();
        if (district.isEmpty() || q.value(1).toString() == QString::fromUtf8(kPreferredDistrict))
            district = q.value(0).toString();
    }
    if (province.isEmpty() || district.isEmpty())
        return DbError::plain(QStringLiteral("the database has no provinces or districts"));

    QStringList measures;
    if (!q.exec(QString::fromUtf8(kSelectMeasures)))
        return DbError::fromQuery(q);
    while (q.next())
        measures << q.value(0).toString();
    // Sorting makes the fallback measure.first() independent of the order the database returns
    // rows in.
    std::sort(measures.begin(), measures.end());

    struct PlanRow {
        QString code, name;
        double vat;
    };
    std::vector<PlanRow> plan;
    if (!q.exec(QString::fromUtf8(kSelectPlan)))
        return DbError::fromQuery(q);
    while (q.next())
        plan.push_back({q.value(0).toString(), q.value(1).toString(), q.value(2).toDouble()});
    // After sorting by code, a parent code is directly followed by its children, which the detail
    // test below relies on.
    std::sort(plan.begin(), plan.end(), [](const PlanRow& a, const PlanRow& b) { return a.code < b.code; });
    QHash<QString, int> index;
    for (int i = 0; i < int(plan.size()); ++i)
        index.insert(plan[i].code, i);

    // The consumable measures keep this list's order, limited to measures the database has. With
    // none of them present, the first database measure is used, or ADET when the table is empty.
    const QString adet = QStringLiteral("ADET");
    const QStringList packs = {adet,
                               QStringLiteral("PAKET"),
                               QStringLiteral("KUTU"),
                               QStringLiteral("KG"),
                               QStringLiteral("LT"),
                               QStringLiteral("TOP"),
                               QStringLiteral("RULO"),
                               QStringLiteral("KOLİ")};
    QStringList consumableMeasures;
    for (const QString& m : packs)
        if (measures.contains(m))
            consumableMeasures << m;
    if (consumableMeasures.isEmpty())
        consumableMeasures << (measures.isEmpty() ? adet : measures.first());
    // Durables and vehicles are counted in ADET when it exists, else in the first consumable
    // measure.
    const QString unitMeasure = measures.contains(adet) ? adet : consumableMeasures.first();

    // The fork advances rng by one draw only, so the size of the code plan does not shift the main
    // stream's later draws.
    DatasetRandom prices = rng.fork();
    for (int i = 0; i < int(plan.size()); ++i) {
        const QString& hk = plan[i].code;
        // A code is skipped when the next sorted code extends it by a dot; for example "150.01"
        // followed by "150.01.01" is skipped, and the longer code is kept.
        if (i + 1 < int(plan.size()) && plan[i + 1].code.startsWith(hk + QLatin1Char('.')))
            continue; // not a detail code
        Code c;
        c.rate = kFallbackRate;
        c.code = hk;
        // The group is the name of the row for the code's first six characters ("150.01" for
        // "150.01.03"); when that row is missing, the code's own row is used.
        c.group = plan[index.value(hk.left(6), i)].name;
        // The VAT rate comes from the nearest level with a positive rate, cutting three characters
        // each step. For "253.02.04" the lookups are "253.02.04", "253.02" and then "253". The
        // rate is truncated to an int, and kFallbackRate stays when no level has one.
        for (int len = hk.size(); len >= 3; len -= 3) {
            const int at = index.value(hk.left(len), -1);
            if (at >= 0 && plan[at].vat > 0) {
                c.rate = int(plan[at].vat);
                break;
            }
        }
        // The category follows from the code prefix alone: consumable, vehicle (which includes the
        // machine codes), or otherwise fixture.
        const bool consumable = hk.startsWith(QLatin1String("150"));
        const bool vehicle = hk.startsWith(QLatin1String("254")) || hk.startsWith(QLatin1String("253.02.04"));
        c.machine = hk.startsWith(QLatin1String("253.02.04"));
        c.vehicle = vehicle;
        if (consumable) {
            // There is a 55% chance of the first consumable measure, otherwise a uniform pick,
            // which may also be the first.
            c.measure = prices.chance(550) ? consumableMeasures.first()
                                           : consumableMeasures.at(prices.below(int(consumableMeasures.size())));
            // Prices carry four decimals. A draw of 150 to 8000 (80%) or 150 to 60000, times 100,
            // gives 1.50 to 80.00 or 600.00; for example 150 becomes 15000, which is 1.5000.
            c.price4 = qint64(prices.range(150, prices.chance(800) ? 8000 : 60000)) * 100;
        } else if (vehicle) {
            c.measure = unitMeasure;
            // Whole amounts only: 60 to 250 times 1e8 gives 600,000 to 2,500,000, and machines get
            // 3,000,000 to 8,000,000.
            c.price4 = qint64(prices.range(c.machine ? 300 : 60, c.machine ? 800 : 250)) * 100000000;
        } else {
            c.measure = unitMeasure;
            // Whole part 400 to 12000 (85%) or up to 90000, plus 0 to 99 hundredths. For example,
            // 1250 and 37 give 12500000 + 3700, which is 1250.37.
            c.price4 =
                qint64(prices.range(400, prices.chance(850) ? 12000 : 90000)) * 10000 + qint64(prices.below(100)) * 100;
        }
        // Each detail code is appended once to codes and its index to exactly one category list.
        const int at = int(codes.size());
        codes.push_back(c);
        (consumable ? consumableCodes : vehicle ? vehicleCodes : fixtureCodes).push_back(at);
    }
    // Each category must be non-empty because later steps draw codes from all three lists.
    if (consumableCodes.empty() || fixtureCodes.empty() || vehicleCodes.empty())
        return DbError::plain(QStringLiteral("the item code plan lacks consumable, durable or vehicle codes"));

    const QDate first(year, 1, 1);
    const QList<QDate> holidays = {first,
                                   QDate(year, 4, 23),
                                   QDate(year, 5, 1),
                                   QDate(year, 5, 19),
                                   QDate(year, 7, 15),
                                   QDate(year, 8, 30),
                                   QDate(year, 10, 29)};
    // Working days are Monday to Friday minus the listed dates; the loop ends when addDays reaches
    // the next year.
    for (QDate d = first; d.year() == year; d = d.addDays(1))
        if (d.dayOfWeek() <= 5 && !holidays.contains(d))
            days.push_back(d);
    return {};
}

DbError DatasetReference::write(DatasetWriter& writer, const DatasetPlan& plan, DatasetRandom& rng)
{
    const QStringList names = DatasetNames::units(plan.units);
    // Unit codes are zero-padded to two digits, or three beyond 99 units: "07" or "007".
    const int width = plan.units > 99 ? 3 : 2;
    for (int i = 0; i < plan.units; ++i) {
        Unit u;
        u.bkod = QStringLiteral("%1").arg(i + 1, width, 10, QLatin1Char('0'));
        u.name = names.at(i);
        // The first 99 units get two-digit warehouse codes; after that comes a letter and a digit:
        // i = 99 gives "A0", i = 108 gives "A9" and i = 109 gives "B0".
        u.akod = i < 99 ? QStringLiteral("%1").arg(i + 1, 2, 10, QLatin1Char('0'))
                        : QString(QChar(u'A' + (i - 99) / 10)) + QChar(u'0' + (i - 99) % 10);
        u.authority = DatasetNames::person(rng);
        u.authority.title = DatasetNames::authorityTitle(u.name);
        u.control = DatasetNames::person(rng);
        u.accountant = DatasetNames::person(rng);
        u.weight = rng.range(1, 4);
        unitWeightTotal += u.weight;
        units.push_back(u);
    }
    // The modulo keeps the accounting unit's index inside the units actually built.
    accounting = units.at(DatasetNames::accountingUnitIndex() % plan.units).bkod;

    // Each code belongs to a few units: unit u takes a run of the shuffled list from u * step on.
    auto share = [&](std::vector<int> codes, int perUnit, std::vector<int> Unit::*target) {
        // This is a Fisher–Yates shuffle of the copy, since codes is taken by value and the member
        // lists keep their order.
        for (int i = int(codes.size()) - 1; i > 0; --i)
            std::swap(codes[i], codes[rng.below(i + 1)]);
        // With 300 codes and 100 units, step is 3, so unit 5 starts at 15 and wraps modulo the
        // list. When perUnit exceeds step, runs overlap and a code belongs to several units;
        // capping at the list size keeps a unit's run free of repeats.
        const int step = std::max(1, int(codes.size()) / plan.units);
        for (int u = 0; u < plan.units; ++u)
            for (int j = 0; j < std::min(perUnit, int(codes.size())); ++j)
                (units[u].*target).push_back(codes[(u * step + j) % codes.size()]);
    };
    share(consumableCodes, plan.consumableCodesPerUnit, &Unit::consumables);
    share(fixtureCodes, plan.durableCodesPerUnit, &Unit::durables);

    const QString muhasebe = QStringLiteral("Strateji Geliştirme Dai. Bşk.");
    for (Unit& u : units) {
        const DatasetNames::Person chair = DatasetNames::person(rng);
        const DatasetNames::Person member1 = DatasetNames::person(rng);
        const DatasetNames::Person member2 = DatasetNames::person(rng);
        // Values follow the BIRIM column order, and the control person's name fills two person
        // columns.
        if (DbError e = writer.insert(
                DatasetWriter::Birim,
                {u.bkod, u.name, u.control.name, QStringLiteral("Taşınır Kayıt Yetkilisi"), u.authority.name,
                 u.authority.title, accounting, muhasebe, u.accountant.name, QStringLiteral("Muhasebe Yetkilisi"),
                 u.control.name, QStringLiteral("Taşınır Kontrol Yetkilisi"), chair.name, QStringLiteral("Şube Müdürü"),
                 member1.name, member1.title, member2.name, member2.title}))
            return e;
        // Sub-unit codes come from one counter for all units, so BDKOD runs 1, 2, 3… and never
        // repeats across units.
        for (const QString& s : DatasetNames::subUnits(rng, rng.range(plan.subUnitsMin, plan.subUnitsMax))) {
            u.subUnits.push_back(++lastBdkod);
            if (DbError e = writer.insert(DatasetWriter::Birdet, {lastBdkod, s, u.bkod}))
                return e;
        }
        if (DbError e = writer.insert(DatasetWriter::Ambar, {u.akod, DatasetNames::warehouseName(u.name), u.bkod,
                                                             u.control.name, QStringLiteral("Ambar Sorumlusu")}))
            return e;
    }

    const QStringList activities = DatasetNames::activities();
    // Activity codes are 1-based positions in the activities list.
    for (int i = 0; i < activities.size(); ++i)
        if (DbError e = writer.insert(DatasetWriter::Faal, {i + 1, activities.at(i)}))
            return e;
    QSet<QString> firmNames;
    for (int f = 1; f <= plan.firms; ++f) {
        const int activity = rng.below(int(activities.size()));
        QChar form;
        QString name = DatasetNames::firmName(rng, activity, &form);
        // A duplicate name is redrawn up to five times. If it still clashes, it is cut to 42
        // characters and suffixed with the firm number, such as "… (17)", which no other firm
        // shares.
        for (int tries = 0; firmNames.contains(name) && tries < 5; ++tries)
            name = DatasetNames::firmName(rng, activity, &form);
        if (firmNames.contains(name))
            name = QStringLiteral("%1 (%2)").arg(name.left(42)).arg(f);
        firmNames.insert(name);
        // Forms are stored in firm order, so firm f's form is at index f - 1.
        firmForms.push_back(form);
        const DatasetNames::Person contact = DatasetNames::person(rng);
        // One index picks both the district name and its code, so they always match.
        const int at = rng.below(int(districts.size()));
        const QString district = districts.at(at);
        // Firms of form 'G' use the contact's TCKNO both as the tax number and in the TCKNO
        // column; others get a random ten-digit tax number and a null TCKNO.
        const QString tc = form == QLatin1Char('G') ? contact.tckno : QString();
        if (DbError e = writer.insert(
                DatasetWriter::Firma,
                {f, name, contact.name, QString(form), (district + QStringLiteral(" V.D.")).left(20),
                 tc.isEmpty() ? DatasetNames::digits(rng, 10) : tc, activity + 1, DatasetNames::street(rng), province,
                 districtCodes.at(at), DatasetNames::bank(rng), (district + QStringLiteral(" Şubesi")).left(25),
                 QStringLiteral("TR") + DatasetNames::digits(rng, 24),
                 QStringLiteral("0312 ") + DatasetNames::digits(rng, 7), DatasetWriter::nullText(), text(tc)}))
            return e;
    }

    const DatasetNames::Person rector = DatasetNames::person(rng);
    const DatasetNames::Person chair = DatasetNames::person(rng);
    const DatasetNames::Person member1 = DatasetNames::person(rng);
    const DatasetNames::Person member2 = DatasetNames::person(rng);
    // The settings row takes the first unit's warehouse and unit codes and the accounting unit;
    // the third value is an empty string rather than a null.
    return writer.exec(
        kUpdateTanim, {DatasetNames::institution(), QString::fromLatin1(kInstitutionCode), QString(), province,
                       district, units.front().akod, units.front().bkod, accounting, rector.name,
                       QStringLiteral("Rektör"), QStringLiteral("tasinir@kuzeyankara.edu.tr"), chair.name, member1.name,
                       member1.title, member2.name, member2.title, QStringLiteral("Rektörlük Makamına")});
}
