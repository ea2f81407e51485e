/*
 * Writes custody documents and requests, with their lines, in the final state the simulated year
 * left them in. Small helpers turn empty strings and non-positive keys into typed nulls and
 * four-decimal amounts into doubles.
 */
#include "data/datasetstate.h"

#include "data/datasetreference.h"
#include "data/datasetwriter.h"

#include <algorithm>

namespace {

QVariant text(const QString& s)
{
    return s.isEmpty() ? DatasetWriter::nullText() : QVariant(s);
}

// A key of 0 or less is written as NULL, so a request with no firm gets a null FKOD.
QVariant key(int v)
{
    return v > 0 ? QVariant(v) : DatasetWriter::nullInt();
}

// Four-decimal fixed point to a double: 123456 becomes 12.3456.
double money(qint64 value4)
{
    return double(value4) / 10000.0;
}

} // namespace

DbError DatasetState::writeCustodyAndRequests(DatasetWriter& writer, const DatasetReference& ref,
                                              int* custodyLines) const
{
    // Day indices are clamped into the working-day list, so one past the end falls on the last
    // working day.
    auto dayDate = [&](int day) { return ref.days.at(std::clamp(day, 0, int(ref.days.size()) - 1)); };
    for (const CustodyDoc& d : docs) {
        // A document without lines writes no header row either.
        if (d.lines.empty())
            continue;
        const DatasetReference::Unit& u = ref.units[d.unit];
        // A releaseDay of -1 means the items are still held: no release date, and a status of 'Z'
        // instead of 'A'.
        const bool released = d.releaseDay >= 0;
        if (DbError e = writer.insert(DatasetWriter::Zimmet,
                                      {d.kayno,
                                       d.fisno,
                                       QString(d.tur),
                                       dayDate(d.day),
                                       DatasetWriter::nullDouble(),
                                       ref.province,
                                       ref.district,
                                       u.bkod,
                                       d.receiver.tckno,
                                       d.receiver.name,
                                       d.receiver.title,
                                       d.bdkod,
                                       text(d.acik),
                                       u.control.name,
                                       QStringLiteral("Taşınır Kontrol Yetkilisi"),
                                       released ? QVariant(dayDate(d.releaseDay)) : DatasetWriter::nullDate(),
                                       text(d.releaser),
                                       text(d.releaserTitle),
                                       released ? QStringLiteral("A") : QStringLiteral("Z"),
                                       DatasetWriter::nullDouble()}))
            return e;
        for (const CustodyLine& l : d.lines) {
            const Item& item = items[l.item];
            // Only items with a vehicle index get make, model and the other vehicle columns;
            // fixtures write text nulls there.
            const DatasetNames::Vehicle* v = item.vehicle >= 0 ? &vehicles[item.vehicle] : nullptr;
            auto vehicleField = [&](QString DatasetNames::Vehicle::*field) {
                return v ? QVariant(v->*field) : DatasetWriter::nullText();
            };
            // A released line moves its registry number from SICIL to ESICIL and leaves SICIL at
            // 0; each line holds one piece.
            if (DbError e = writer.insert(
                    DatasetWriter::Zimhar,
                    {d.kayno, l.harno, ref.codes[item.code].code, l.released ? 0 : item.sicil,
                     vehicleField(&DatasetNames::Vehicle::make), vehicleField(&DatasetNames::Vehicle::model),
                     vehicleField(&DatasetNames::Vehicle::chassis), vehicleField(&DatasetNames::Vehicle::engine),
                     vehicleField(&DatasetNames::Vehicle::plate), vehicleField(&DatasetNames::Vehicle::other),
                     l.condition, l.released ? item.sicil : 0, text(l.returned), 1.0, 0}))
                return e;
            // This adds to the caller's counter without resetting it, so the pointer must point at
            // a live int.
            ++*custodyLines;
        }
    }
    for (const Request& r : requests) {
        const DatasetReference::Unit& u = ref.units[r.unit];
        if (DbError e = writer.insert(DatasetWriter::Istek,
                                      {r.kayno, r.fisno, u.bkod, u.akod, dayDate(r.day), u.authority.name,
                                       u.authority.title, u.control.name, QStringLiteral("Taşınır Kontrol Yetkilisi"),
                                       r.tkayno, QStringLiteral("Birim ihtiyacı"), key(r.firm)}))
            return e;
        for (const RequestLine& l : r.lines)
            if (DbError e =
                    writer.insert(DatasetWriter::Ishar,
                                  {r.kayno, l.harno, ref.codes[l.code].code, ref.codes[l.code].measure, double(l.asked),
                                   double(l.met), money(ref.codes[l.code].price4 / 100 * 100)}))
                return e;
    }
    return {};
}
