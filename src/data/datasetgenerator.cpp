/*
 * Fills an open database with a year of synthetic records drawn from a seeded random source.
 * Builder::run reads and writes the reference data, then schedules events into a priority queue
 * and processes them one by one into slips. It then writes the custody and request records,
 * commits, and sets the generators to the last numbers it used. Record, line and registry numbers
 * are counted in members in place of the generators. Per-unit pools of lots and items keep exits,
 * write-offs, transfers and custody to stock the unit still holds.
 */
#include "data/datasetgenerator.h"

#include "data/datasetnames.h"
#include "data/datasetrandom.h"
#include "data/datasetreference.h"
#include "data/datasetstate.h"
#include "data/datasetwriter.h"
#include "platform/db/generators.h"

#include <QDate>
#include <QSet>
#include <QSqlQuery>
#include <algorithm>
#include <functional>
#include <queue>
#include <vector>

namespace {

using Code = DatasetReference::Code;
using Pool = DatasetReference::Pool;
using Unit = DatasetReference::Unit;
using Lot = DatasetState::Lot;
using Item = DatasetState::Item;
using EntrySlip = DatasetState::EntrySlip;
using Line = DatasetState::Line;
using Header = DatasetState::Header;
using CustodyLine = DatasetState::CustodyLine;
using CustodyDoc = DatasetState::CustodyDoc;
using RequestLine = DatasetState::RequestLine;
using Request = DatasetState::Request;
using Event = DatasetState::Event;
using enum DatasetState::EventKind;

// Empty text, invalid dates and non-positive keys become the writer's typed nulls.
QVariant text(const QString& s)
{
    return s.isEmpty() ? DatasetWriter::nullText() : QVariant(s);
}

QVariant date(const QDate& d)
{
    return d.isValid() ? QVariant(d) : DatasetWriter::nullDate();
}

QVariant key(int v)
{
    return v > 0 ? QVariant(v) : DatasetWriter::nullInt();
}

// Amounts are kept as integers in ten-thousandths. Example: 123450000 gives 12345.0.
double money(qint64 value4)
{
    return double(value4) / 10000.0;
}

// VAT of an amount in cents, halves rounded up.
qint64 vatCents(qint64 amount4, int rate)
{
    return (amount4 * rate + 5000) / 10000;
}

class Builder {
public:
    // The plan follows the requested size, and options.seed is mixed with a fixed constant to
    // start the random source.
    Builder(QSqlDatabase db, const DatasetGenerator::Options& options)
        : m_db(db), m_options(options),
          m_plan(options.size == DatasetGenerator::Size::Large ? DatasetPlan::large() : DatasetPlan::demo()),
          m_rng(0x5A454E5441524FULL ^ options.seed), m_writer(db)
    {}

    DbError run(DatasetGenerator::Summary* summary);

private:
    void scheduleYear();
    DbError process(const Event& e);
    DbError opening(int unit, int day);
    DbError entry(int unit, int day, bool durable);
    DbError requestEntry(int request, int day);
    void makeRequest(int unit, int day);
    DbError exit(int unit, int day);
    DbError removal(int unit, int day, bool transfer);
    void custody(int unit, int day, bool vehicle);
    void release(int doc, int day);
    DbError writeSlip(const Header& h, const std::vector<Line>& lines);
    DbError setGenerators();

    int newLot(int unit, int code, int slip, qint64 price4, int rate, int qty, Line* line);
    int newItem(int unit, int code, qint64 price4, int rate, Line* line);
    qint64 priceOf(int code, int percentLow, int percentHigh);
    int pickUnit();
    int pickFirm(QChar form);
    // The unit itself when the pool has members, else the next unit that has some; -1 if none.
    int unitWith(int unit, Pool Unit::*pool) const;
    int fisnoFor(int unit);
    void noteFisno(int unit, int fisno);
    // Out-of-range days are clamped. Example: day -3 gives the first day, and a day past the end
    // gives the last.
    QDate dayDate(int day) const { return m_ref.days.at(std::clamp(day, 0, int(m_ref.days.size()) - 1)); }
    Header header(const QString& tur, int unit, int day, int ceskod);

    QSqlDatabase m_db;
    DatasetGenerator::Options m_options;
    DatasetPlan m_plan;
    DatasetRandom m_rng;
    DatasetWriter m_writer;

    DatasetReference m_ref;
    // One Lot per lot id, indexed by that id; lots are never removed from this vector.
    std::vector<Lot> m_lots;
    // One slot per lot id, starting at -1, handed to the unit pools' add and remove with the id.
    // m_itemPos does the same for items.
    std::vector<int> m_lotPos;
    std::vector<int> m_itemPos;
    std::vector<EntrySlip> m_entrySlips;
    DatasetState m_state;
    // A min-queue through std::greater, so the smallest Event by its comparison is processed
    // first.
    std::priority_queue<Event, std::vector<Event>, std::greater<Event>> m_events;
    // Gives every queued event its own sequence number, including those pushed while processing.
    int m_seq = 0;
    // Distinct codes that received a lot or an item, counted for the summary.
    QSet<int> m_usedCodes;

    // Last numbers taken, as the generators would have handed them out.
    int m_tkayno = 0, m_tharno = 0, m_sicil = 0, m_dfisno = 0;
    int m_issued = 0; // registry numbers given to lines (m_sicil also counts the ones left unused)
    int m_zkayno = 0, m_zfisno = 0, m_zharno = 0, m_iskayno = 0, m_isharno = 0;
    int m_slips = 0, m_lines = 0, m_custodyLines = 0;
};

// Any error returns at once, before the commit. The reference data uses a fork of the random
// source. It is read and written before scheduling because pickUnit() needs the unit weights. The
// generators are set only after the commit succeeds.
DbError Builder::run(DatasetGenerator::Summary* summary)
{
    if (DbError e = m_writer.begin())
        return e;
    DatasetRandom reference = m_rng.fork();
    if (DbError e = m_ref.read(m_db, m_options.year, reference))
        return e;
    if (DbError e = m_ref.write(m_writer, m_plan, reference))
        return e;
    scheduleYear();
    while (!m_events.empty()) {
        const Event e = m_events.top();
        m_events.pop();
        if (DbError error = process(e))
            return error;
    }
    if (DbError e = m_state.writeCustodyAndRequests(m_writer, m_ref, &m_custodyLines))
        return e;
    if (DbError e = m_writer.commit())
        return e;
    if (DbError e = setGenerators())
        return e;
    if (summary) {
        summary->units = int(m_ref.units.size());
        summary->itemCodes = int(m_usedCodes.size());
        summary->slips = m_slips;
        summary->lines = m_lines;
        summary->registryNumbers = m_issued;
        summary->custodyLines = m_custodyLines;
        summary->requests = int(m_state.requests.size());
    }
    return {};
}

void Builder::scheduleYear()
{
    // Every day is clamped into 0..last. Opening slips go on day 0. Exits may start on day 3 and
    // custody on day 2. Write-offs and transfers start on day 20, after stock has arrived. Entries
    // end 8 days early, durable entries 15, and requests 20.
    const int last = int(m_ref.days.size()) - 1;
    auto push = [&](int day, int kind, int unit, int arg = 0) {
        m_events.push(Event{std::clamp(day, 0, last), kind, m_seq++, unit, arg});
    };
    for (int u = 0; u < m_plan.units; ++u)
        for (int i = 0; i < m_plan.openingSlipsPerUnit; ++i)
            push(0, Opening, u);
    for (int i = 0; i < m_plan.consumableEntries; ++i)
        push(m_rng.range(0, last - 8), Entry, pickUnit());
    for (int i = 0; i < m_plan.durableEntries; ++i)
        push(m_rng.range(0, last - 15), DurableEntry, pickUnit());
    for (int i = 0; i < m_plan.requests; ++i)
        push(m_rng.range(0, last - 20), MakeRequest, pickUnit());
    for (int i = 0; i < m_plan.exits; ++i)
        push(m_rng.range(3, last), Exit, pickUnit());
    for (int i = 0; i < m_plan.custodyDocs; ++i)
        push(m_rng.range(2, last), Custody, pickUnit());
    for (int i = 0; i < m_plan.vehicleDocs; ++i)
        push(m_rng.range(2, last), VehicleCustody, pickUnit());
    for (int i = 0; i < m_plan.writeOffs; ++i)
        push(m_rng.range(20, last), WriteOff, pickUnit());
    for (int i = 0; i < m_plan.transfers; ++i)
        push(m_rng.range(20, last), Transfer, pickUnit());
}

DbError Builder::process(const Event& e)
{
    switch (e.kind) {
    case Opening:
        return opening(e.unit, e.day);
    case Entry:
        return entry(e.unit, e.day, false);
    case DurableEntry:
        return entry(e.unit, e.day, true);
    case RequestEntry:
        return requestEntry(e.arg, e.day);
    case MakeRequest:
        makeRequest(e.unit, e.day);
        return {};
    case Custody:
        custody(e.unit, e.day, false);
        return {};
    case VehicleCustody:
        custody(e.unit, e.day, true);
        return {};
    case Release:
        release(e.arg, e.day);
        return {};
    case WriteOff:
        return removal(e.unit, e.day, false);
    case Transfer:
        return removal(e.unit, e.day, true);
    case Exit:
        return exit(e.unit, e.day);
    }
    return {};
}

// A weighted draw over the unit weights. Example: weights 3, 1 and 6 with r = 5 give 2, then 1,
// then -5, so unit 2 is chosen. Unit 0 is the fallback if the loop ends.
int Builder::pickUnit()
{
    int r = m_rng.below(m_ref.unitWeightTotal);
    for (int u = 0; u < int(m_ref.units.size()); ++u) {
        r -= m_ref.units[u].weight;
        if (r < 0)
            return u;
    }
    return 0;
}

// Up to 20 draws for a firm whose form is 'K' exactly when 'K' is asked for; after that any firm.
// The result is a 1-based key, and 0 never comes back.
int Builder::pickFirm(QChar form)
{
    for (int tries = 0; tries < 20; ++tries) {
        const int f = m_rng.below(int(m_ref.firmForms.size()));
        if ((form == QLatin1Char('K')) == (m_ref.firmForms[f] == QLatin1Char('K')))
            return f + 1;
    }
    return m_rng.below(int(m_ref.firmForms.size())) + 1;
}

// Searches with wrap-around. Example: 4 units starting at 2 check units 2, 3, 0 and 1.
int Builder::unitWith(int unit, Pool Unit::*pool) const
{
    const int n = int(m_ref.units.size());
    for (int i = 0; i < n; ++i)
        if (!(m_ref.units[(unit + i) % n].*pool).empty())
            return (unit + i) % n;
    return -1;
}

// A unit's next slip number is one above the highest it has used.
int Builder::fisnoFor(int unit)
{
    return m_ref.units[unit].maxFisno + 1;
}

// Raises the unit's highest number and never lowers it, so slip numbers taken from other counters
// (openings, transfer mirrors) still push later numbers past them.
void Builder::noteFisno(int unit, int fisno)
{
    m_ref.units[unit].maxFisno = std::max(m_ref.units[unit].maxFisno, fisno);
}

// The price is a percentage of the code's price, cut down to whole cents, with a minimum of one
// cent (100). Example: price4 150000 (15.00) at 73 per cent gives 10950000 / 100 = 109500, which
// is then cut to 109500 (10.95).
qint64 Builder::priceOf(int code, int percentLow, int percentHigh)
{
    const qint64 percent = m_rng.range(percentLow, percentHigh);
    return std::max<qint64>(100, m_ref.codes[code].price4 * percent / 100 / 100 * 100);
}

// Every header takes the next record number. removal() also takes one for the mirror slip of a
// transfer.
Header Builder::header(const QString& tur, int unit, int day, int ceskod)
{
    Header h;
    h.kayno = ++m_tkayno;
    h.tur = tur;
    h.unit = unit;
    h.day = day;
    h.ceskod = ceskod;
    h.tkName = m_ref.units[unit].control.name;
    h.tkTitle = QStringLiteral("Taşınır Kontrol Yetkilisi");
    return h;
}

// Each lot gets its own line number and joins the unit's lot pool; the returned id indexes m_lots.
int Builder::newLot(int unit, int code, int slip, qint64 price4, int rate, int qty, Line* line)
{
    line->harno = ++m_tharno;
    line->code = code;
    line->qty = qty;
    line->price4 = price4;
    line->rate = rate;
    const int id = int(m_lots.size());
    m_lots.push_back(Lot{line->harno, unit, code, slip, price4, rate, qty});
    m_lotPos.push_back(-1);
    m_ref.units[unit].lots.add(id, m_lotPos);
    m_usedCodes.insert(code);
    return id;
}

// Each item gets its own line number and registry number. A vehicle also gets generated vehicle
// data and goes to the vehicles pool; every other item goes to fixtures.
int Builder::newItem(int unit, int code, qint64 price4, int rate, Line* line)
{
    line->harno = ++m_tharno;
    line->code = code;
    // Example with a gap every 50: after 48 the next number is 49; after 49, 50 is skipped and 51
    // is given. m_issued counts 2, and m_sicil ends at 51.
    if (m_plan.registryGapEvery > 0 && (m_sicil + 1) % m_plan.registryGapEvery == 0)
        ++m_sicil; // a number freed before the generator's last value: the unused-number list shows it
    line->sicil = ++m_sicil;
    ++m_issued;
    line->price4 = price4;
    line->rate = rate;
    const bool vehicle = m_ref.codes[code].vehicle;
    int vehicleData = -1;
    if (vehicle) {
        vehicleData = int(m_state.vehicles.size());
        m_state.vehicles.push_back(DatasetNames::vehicle(m_rng, m_ref.codes[code].machine, m_ref.province));
    }
    const int id = int(m_state.items.size());
    m_state.items.push_back(Item{line->sicil, unit, code, line->harno, price4, rate, vehicleData});
    m_itemPos.push_back(-1);
    (vehicle ? m_ref.units[unit].vehicles : m_ref.units[unit].fixtures).add(id, m_itemPos);
    m_usedCodes.insert(code);
    return id;
}

DbError Builder::opening(int unit, int day)
{
    // Opening slips use type "D" with code 2. Their numbers come from a counter of their own,
    // m_dfisno, recorded into the unit's highest number.
    Header h = header(QStringLiteral("D"), unit, day, 2);
    h.fisno = ++m_dfisno;
    noteFisno(unit, h.fisno);
    std::vector<Line> lines;
    const int count = m_rng.range(m_plan.openingLinesMin, m_plan.openingLinesMax);
    const Unit& u = m_ref.units[unit];
    // Lines come in runs of 1 to 5 of the same code at one price, and vehicles come one per run,
    // until the drawn count is reached.
    while (int(lines.size()) < count) {
        const bool vehicle = m_rng.chance(m_plan.vehiclePerMille);
        const int code = vehicle ? m_ref.vehicleCodes[m_rng.below(int(m_ref.vehicleCodes.size()))]
                                 : u.durables[m_rng.below(int(u.durables.size()))];
        const qint64 price = priceOf(code, 55, 100);
        for (int n = vehicle ? 1 : m_rng.range(1, 5); n > 0 && int(lines.size()) < count; --n) {
            Line line;
            const int id = newItem(unit, code, price, m_ref.codes[code].rate, &line);
            // A third of the stock carried over was revalued in earlier years: 1 to 9 per cent of
            // its price per piece, in kuruş (drawn from the registry number, not from the
            // random sequence, so that everything else stays as it was).
            if (line.sicil % 3 == 0)
                line.increase4 = price * (line.sicil % 9 + 1) / 100 / 100 * 100;
            m_state.items[id].increase4 = line.increase4;
            lines.push_back(line);
        }
    }
    return writeSlip(h, lines);
}

DbError Builder::entry(int unit, int day, bool durable)
{
    const Unit& u = m_ref.units[unit];
    const int kind = m_rng.below(1000);
    // A draw below 850 gives code 1 (purchase), below 950 code 3 (donation), otherwise code 4
    // (count surplus). A purchase takes a non-'K' firm, a donation a 'K' firm, and code 4 no firm.
    Header h = header(QStringLiteral("G"), unit, day, kind < 850 ? 1 : kind < 950 ? 3 : 4);
    h.fisno = fisnoFor(unit);
    noteFisno(unit, h.fisno);
    if (h.ceskod != 4)
        h.kurkod = pickFirm(h.ceskod == 3 ? QChar(u'K') : QChar(u'T'));
    const DatasetNames::Person deliverer = DatasetNames::person(m_rng);
    h.tesName = deliverer.name;
    h.tesTitle = QStringLiteral("Firma Yetkilisi");
    h.mktar = dayDate(day);
    h.mksay = QStringLiteral("%1/%2").arg(m_options.year).arg(h.kayno);
    // The document date falls 0 to 4 days before the receipt date, clamped to the first day.
    h.beltar = dayDate(day - m_rng.range(0, 4));
    h.belsay = QStringLiteral("FTR%1%2").arg(m_options.year).arg(DatasetNames::digits(m_rng, 9));

    const int slip = int(m_entrySlips.size());
    m_entrySlips.push_back(EntrySlip{h.kayno, h.mktar, h.beltar, h.mksay, h.belsay, {}});
    std::vector<Line> lines;
    if (!durable) {
        // The count is capped by the unit's consumable codes. Consecutive codes from a random
        // start, wrapping around, mean no code appears twice on one slip.
        const int count =
            std::min<int>(m_rng.range(m_plan.consumableLinesMin, m_plan.consumableLinesMax), int(u.consumables.size()));
        const int start = m_rng.below(int(u.consumables.size()));
        for (int i = 0; i < count; ++i) {
            const int code = u.consumables[(start + i) % u.consumables.size()];
            const bool pieces = m_ref.codes[code].measure == QLatin1String("ADET");
            // A few price steps per code, so that entries of one code share lots now and then.
            const qint64 price = priceOf(code, 100, 100) * (10 + m_rng.below(3)) / 10 / 100 * 100;
            Line line;
            m_entrySlips[slip].lots.push_back(newLot(unit, code, slip, price, m_ref.codes[code].rate,
                                                     pieces ? m_rng.range(5, 200) : m_rng.range(2, 40), &line));
            lines.push_back(line);
        }
    } else if (m_rng.chance(m_plan.vehiclePerMille)) {
        const int code = m_ref.vehicleCodes[m_rng.below(int(m_ref.vehicleCodes.size()))];
        const qint64 price = priceOf(code, 90, 110);
        for (int n = m_rng.range(1, 2); n > 0; --n) {
            Line line;
            newItem(unit, code, price, m_ref.codes[code].rate, &line);
            lines.push_back(line);
        }
    } else {
        const int count = m_rng.range(m_plan.durableLinesMin, m_plan.durableLinesMax);
        while (int(lines.size()) < count) {
            const int code = u.durables[m_rng.below(int(u.durables.size()))];
            const qint64 price = priceOf(code, 90, 115);
            for (int n = m_rng.range(1, 8); n > 0 && int(lines.size()) < count; --n) {
                Line line;
                newItem(unit, code, price, m_ref.codes[code].rate, &line);
                lines.push_back(line);
            }
        }
    }
    const QString what = h.ceskod == 1   ? QStringLiteral(" alımı")
                         : h.ceskod == 3 ? QStringLiteral(" bağışı")
                                         : QStringLiteral(" sayım fazlası");
    // The description comes from the first line's group and is cut to 100 characters.
    h.acik = (m_ref.codes[lines.front().code].group + what).left(100);
    return writeSlip(h, lines);
}

void Builder::makeRequest(int unit, int day)
{
    const Unit& u = m_ref.units[unit];
    Request r;
    // The request number is the request's position plus one.
    r.kayno = ++m_iskayno;
    r.fisno = int(m_state.requests.size()) + 1;
    r.day = day;
    r.unit = unit;
    // Whether a request is met is decided once for all its lines. A met line gets between half of
    // the amount asked, with a minimum of 1, and the full amount.
    const bool met = m_rng.chance(450);
    for (int n = m_rng.range(1, 6); n > 0; --n) {
        const bool durable = m_rng.chance(300);
        const int code = durable ? u.durables[m_rng.below(int(u.durables.size()))]
                                 : u.consumables[m_rng.below(int(u.consumables.size()))];
        // A code drawn twice is skipped, so a request can end up with fewer lines than the count
        // drawn.
        if (std::any_of(r.lines.begin(), r.lines.end(), [&](const RequestLine& l) { return l.code == code; }))
            continue;
        const int asked = durable ? m_rng.range(1, 4) : m_rng.range(5, 60);
        r.lines.push_back(RequestLine{++m_isharno, code, asked, met ? m_rng.range(std::max(1, asked / 2), asked) : 0});
    }
    const int entryDay = day + m_rng.range(2, 15);
    // The entry is scheduled only if it falls inside the year. Otherwise the request stays unmet
    // and every met amount is zeroed. The event's argument is the index the request is about to
    // take.
    if (met && entryDay < int(m_ref.days.size())) {
        r.firm = pickFirm(QChar(u'T'));
        m_events.push(Event{entryDay, RequestEntry, m_seq++, unit, int(m_state.requests.size())});
    } else {
        for (RequestLine& l : r.lines)
            l.met = 0;
    }
    m_state.requests.push_back(r);
}

DbError Builder::requestEntry(int request, int day)
{
    Request& r = m_state.requests[request];
    Header h = header(QStringLiteral("G"), r.unit, day, 1);
    h.fisno = fisnoFor(r.unit);
    noteFisno(r.unit, h.fisno);
    h.kurkod = r.firm;
    h.acik = QStringLiteral("%1 nolu istek belgesi karşılığı").arg(r.fisno);
    const int slip = int(m_entrySlips.size());
    m_entrySlips.push_back(EntrySlip{h.kayno, {}, {}, {}, {}, {}});
    std::vector<Line> lines;
    for (const RequestLine& l : r.lines) {
        // Request entries use the code's own price cut to cents, with no random percentage.
        const qint64 price = m_ref.codes[l.code].price4 / 100 * 100;
        // A code starting with "150" becomes one lot for the whole met amount. Every other code
        // becomes one item, with its own registry number, per piece met.
        if (m_ref.codes[l.code].code.startsWith(QLatin1String("150"))) {
            Line line;
            m_entrySlips[slip].lots.push_back(
                newLot(r.unit, l.code, slip, price, m_ref.codes[l.code].rate, l.met, &line));
            lines.push_back(line);
            continue;
        }
        for (int n = 0; n < l.met; ++n) {
            Line line;
            newItem(r.unit, l.code, price, m_ref.codes[l.code].rate, &line);
            lines.push_back(line);
        }
    }
    // Links the request to the entry slip that met it.
    r.tkayno = h.kayno;
    return writeSlip(h, lines);
}

DbError Builder::exit(int unit, int day)
{
    Unit& u = m_ref.units[unit];
    // A unit without lots gets no exit slip, and the event is dropped.
    if (u.lots.empty())
        return {};
    std::vector<int> chosen;
    const int count = m_rng.range(m_plan.exitLinesMin, m_plan.exitLinesMax);
    int ilgno = 0;
    const EntrySlip* source = nullptr;
    if (m_rng.chance(300)) {
        // Imported from one entry slip: its consumable lines that still have stock.
        source = &m_entrySlips[m_lots[u.lots.ids[m_rng.below(int(u.lots.ids.size()))]].slip];
        ilgno = source->kayno;
        for (int lot : source->lots)
            if (m_lots[lot].remaining > 0 && int(chosen.size()) < count)
                chosen.push_back(lot);
    } else {
        // Up to 3 draws per wanted line; a lot drawn twice is skipped, so fewer lines than the
        // count are possible.
        for (int tries = 0; tries < 3 * count && int(chosen.size()) < count; ++tries) {
            const int lot = u.lots.ids[m_rng.below(int(u.lots.ids.size()))];
            if (std::find(chosen.begin(), chosen.end(), lot) == chosen.end())
                chosen.push_back(lot);
        }
    }
    // Code 10 or 11. When imported, the exit copies the source slip's receipt and document numbers
    // and dates.
    Header h = header(QStringLiteral("Ç"), unit, day, m_rng.chance(800) ? 10 : 11);
    h.fisno = fisnoFor(unit);
    noteFisno(unit, h.fisno);
    h.ilgno = ilgno;
    if (source) {
        h.mktar = source->mktar;
        h.beltar = source->beltar;
        h.mksay = source->mksay;
        h.belsay = source->belsay;
    }
    h.verbdkod = u.subUnits[m_rng.below(int(u.subUnits.size()))];
    const DatasetNames::Person receiver = DatasetNames::person(m_rng);
    h.verTc = receiver.tckno;
    h.verName = receiver.name;
    h.tesName = receiver.name;
    h.tesTitle = receiver.title;
    h.gbkod = u.bkod;
    h.acik = QStringLiteral("Birim ihtiyacı için çıkış");
    std::vector<Line> lines;
    for (int id : chosen) {
        Lot& lot = m_lots[id];
        Line line;
        line.harno = ++m_tharno;
        line.code = lot.code;
        // Either the whole remaining stock, or 1 to half of it rounded up. Example: 7 left gives
        // range(1, 4).
        line.qty = m_rng.chance(150) ? lot.remaining : m_rng.range(1, std::max(1, (lot.remaining + 1) / 2));
        line.price4 = lot.price4;
        line.rate = lot.rate;
        line.gharno = lot.harno;
        lot.remaining -= line.qty;
        // An emptied lot leaves the unit's pool, so later exits cannot draw it.
        if (lot.remaining == 0)
            u.lots.remove(id, m_lotPos);
        lines.push_back(line);
    }
    return writeSlip(h, lines);
}

DbError Builder::removal(int unit, int day, bool transfer)
{
    // Falls over to the next unit that holds fixtures. A transfer also needs a second unit to
    // receive the items.
    unit = unitWith(unit, &Unit::fixtures);
    if (unit < 0 || (transfer && m_ref.units.size() < 2))
        return {};
    Unit& u = m_ref.units[unit];
    const int count = m_rng.range(m_plan.outLinesMin, m_plan.outLinesMax);
    std::vector<int> chosen;
    for (int tries = 0; tries < 4 * count && int(chosen.size()) < count; ++tries) {
        // Vehicles are drawn only now and then, and only when the unit has any. Up to 4 draws per
        // wanted line.
        Pool& pool = m_rng.chance(50) && !u.vehicles.empty() ? u.vehicles : u.fixtures;
        if (pool.empty())
            continue;
        const int id = pool.ids[m_rng.below(int(pool.ids.size()))];
        // Items received from another unit stay where they are: a registry number leaves once.
        if (!m_state.items[id].received && std::find(chosen.begin(), chosen.end(), id) == chosen.end())
            chosen.push_back(id);
    }
    if (chosen.empty())
        return {};

    int target = 0;
    const int kind = m_rng.below(1000);
    // A transfer is code 12. A write-off is code 13 for draws below 800, 16 below 900, otherwise
    // 14; only 14 gets a firm.
    Header h = header(transfer ? QStringLiteral("B") : QStringLiteral("K"), unit, day,
                      transfer     ? 12
                      : kind < 800 ? 13
                      : kind < 900 ? 16
                                   : 14);
    if (transfer)
        h.ilgno = ++m_tkayno; // the mirror entry slip's record number, taken when the transfer is stored
    const DatasetNames::Person person = DatasetNames::person(m_rng);
    h.tesName = person.name;
    h.tesTitle = person.title;
    if (transfer) {
        // Adding 1 to n-1 and wrapping never picks the same unit. Example: 5 units from unit 3
        // with a draw of 2 give (3 + 1 + 2) % 5 = 1.
        target = (unit + 1 + m_rng.below(int(m_ref.units.size()) - 1)) % int(m_ref.units.size());
        h.gbkod = m_ref.units[target].bkod;
        h.gakod = m_ref.units[target].akod;
        h.gmkod = m_ref.accounting;
        h.verName = person.name;
        h.verTc = person.tckno;
        h.acik = (m_ref.units[target].name + QStringLiteral(" birimine devir")).left(100);
    } else {
        if (h.ceskod == 14)
            h.kurkod = pickFirm(QChar(u'T'));
        h.acik = QStringLiteral("Kayıttan düşme");
    }
    // Every slip of a unit continues the unit's numbers; a transfer's number is free at both ends,
    // since its mirror entry carries it at the receiving unit.
    h.fisno = transfer ? std::max(fisnoFor(unit), fisnoFor(target)) : fisnoFor(unit);
    noteFisno(unit, h.fisno);
    std::vector<Line> lines;
    for (int id : chosen) {
        const Item& item = m_state.items[id];
        Line line;
        line.harno = ++m_tharno;
        line.code = item.code;
        line.sicil = item.sicil;
        line.esicil = item.sicil;
        line.gharno = item.harno;
        line.price4 = item.price4;
        line.rate = item.rate;
        line.increase4 = item.increase4; // a revalued item leaves with its increase
        lines.push_back(line);
    }
    if (DbError e = writeSlip(h, lines))
        return e;

    const Unit& uc = m_ref.units[unit];
    // A transfer uses "D" for both letters; a write-off draws one letter of each string.
    // Explanatory text is written only for "D", and null otherwise.
    const QString reason = transfer ? QStringLiteral("D") : QString(QStringLiteral("YKTD").at(m_rng.below(4)));
    const QString disposal = transfer ? QStringLiteral("D") : QString(QStringLiteral("İASD").at(m_rng.below(4)));
    const DatasetNames::Person chair = DatasetNames::person(m_rng);
    const DatasetNames::Person expert = DatasetNames::person(m_rng);
    if (DbError e = m_writer.insert(
            DatasetWriter::Dusum,
            {h.kayno, dayDate(day), reason, disposal,
             reason == QLatin1String("D")
                 ? QVariant(transfer ? QStringLiteral("Birimler arası devir") : DatasetNames::writeOffText(m_rng))
                 : DatasetWriter::nullText(),
             disposal == QLatin1String("D")
                 ? QVariant(transfer ? QStringLiteral("İhtiyaç fazlası") : QStringLiteral("Değerlendirilmek üzere"))
                 : DatasetWriter::nullText(),
             chair.name, QStringLiteral("Şube Müdürü"), expert.name, expert.title.left(20), uc.authority.name,
             uc.authority.title.left(20), uc.authority.name, uc.authority.title.left(20)}))
        return e;

    // Items leave the source pools only after the slip and its Dusum row are written. Written-off
    // items join no other pool.
    for (int id : chosen)
        (m_state.items[id].vehicle >= 0 ? u.vehicles : u.fixtures).remove(id, m_itemPos);
    if (!transfer)
        return {};

    // The mirror entry slip of the receiving unit, with the same lines and registry numbers.
    Header m = h;
    // The mirror uses the record number reserved as the transfer's ilgno, and points back to the
    // transfer through its own ilgno. gbkod and gakod name the unit that gave the items.
    m.kayno = h.ilgno;
    m.tur = QStringLiteral("G");
    m.ceskod = 8;
    m.unit = target;
    m.gbkod = u.bkod;
    m.gakod = u.akod;
    m.gmkod = m_ref.accounting;
    m.ilgno = h.kayno;
    // The shared number is recorded at the receiving unit too, so its next slip continues after
    // it.
    noteFisno(target, m.fisno);
    std::vector<Line> mirror;
    for (int id : chosen) {
        Item& item = m_state.items[id];
        Line line;
        line.harno = ++m_tharno;
        line.code = item.code;
        line.sicil = item.sicil;
        line.price4 = item.price4;
        line.rate = item.rate;
        line.increase4 = item.increase4;
        mirror.push_back(line);
        // The item now belongs to the target unit, and its line number follows the mirror line.
        // received keeps it from being written off or transferred again.
        item.unit = target;
        item.harno = line.harno;
        item.received = true;
        (item.vehicle >= 0 ? m_ref.units[target].vehicles : m_ref.units[target].fixtures).add(id, m_itemPos);
    }
    return writeSlip(m, mirror);
}

void Builder::custody(int unit, int day, bool vehicle)
{
    // Falls over to the next unit with vehicles or fixtures, depending on the document's type.
    unit = unitWith(unit, vehicle ? &Unit::vehicles : &Unit::fixtures);
    if (unit < 0)
        return;
    Unit& u = m_ref.units[unit];
    Pool& pool = vehicle ? u.vehicles : u.fixtures;
    CustodyDoc doc;
    doc.kayno = ++m_zkayno;
    doc.fisno = ++m_zfisno;
    // A vehicle document is type 'T' with one line; any other is type 'D' with the plan's range of
    // lines.
    doc.tur = vehicle ? QChar(u'T') : QChar(u'D');
    doc.day = day;
    doc.unit = unit;
    doc.bdkod = u.subUnits[m_rng.below(int(u.subUnits.size()))];
    doc.receiver = DatasetNames::person(m_rng);
    const int count = vehicle ? 1 : m_rng.range(m_plan.custodyLinesMin, m_plan.custodyLinesMax);
    for (int n = 0; n < count && !pool.empty(); ++n) {
        const int id = pool.ids[m_rng.below(int(pool.ids.size()))];
        // An issued item leaves its pool, so it cannot be issued, written off or transferred until
        // released.
        pool.remove(id, m_itemPos);
        doc.lines.push_back(CustodyLine{++m_zharno, id, DatasetNames::custodyCondition(m_rng), {}});
    }
    if (!vehicle)
        doc.acik = QStringLiteral("Kullanım için zimmet");
    const int releaseDay = day + m_rng.range(10, 150);
    // The release is scheduled only if it falls inside the year. Its argument is the index the
    // document is about to take.
    if (m_rng.chance(m_plan.releasePerMille) && releaseDay < int(m_ref.days.size()))
        m_events.push(Event{releaseDay, Release, m_seq++, unit, int(m_state.docs.size())});
    m_state.docs.push_back(doc);
}

void Builder::release(int docIndex, int day)
{
    // A partial release moves the released lines to a new document with the same number.
    CustodyDoc* doc = &m_state.docs[docIndex];
    if (doc->tur == QLatin1Char('D') && doc->lines.size() > 1 && m_rng.chance(400)) {
        CustodyDoc part = *doc;
        part.kayno = ++m_zkayno;
        part.lines.clear();
        // The first keep lines, between 1 and all but one, stay on the original. The rest go to a
        // copy that gets a new record number but keeps the document number.
        const int keep = m_rng.range(1, int(doc->lines.size()) - 1);
        part.lines.assign(doc->lines.begin() + keep, doc->lines.end());
        doc->lines.resize(keep);
        m_state.docs.push_back(part);
        // The pointer is taken again after push_back, because growing the vector can move the
        // elements it pointed into.
        doc = &m_state.docs.back();
    }
    const Unit& u = m_ref.units[doc->unit];
    doc->releaseDay = day;
    doc->releaser = u.control.name;
    doc->releaserTitle = QStringLiteral("Taşınır Kontrol Yetkilisi");
    for (CustodyLine& l : doc->lines) {
        l.released = true;
        l.returned = DatasetNames::returnCondition(m_rng);
        // Each released item returns to the pool of the unit it belongs to now.
        const Item& item = m_state.items[l.item];
        (item.vehicle >= 0 ? m_ref.units[item.unit].vehicles : m_ref.units[item.unit].fixtures).add(l.item, m_itemPos);
    }
}

DbError Builder::writeSlip(const Header& h, const std::vector<Line>& lines)
{
    // Goods are summed in ten-thousandths and VAT in cents, rounded per line, so the slip's VAT is
    // the sum of the rounded line amounts. vat times 100 brings it to ten-thousandths for the
    // total. Example: 3 at 109500 at 20 per cent gives 328500 plus 657 cents, a total of 39.42.
    qint64 goods4 = 0, vat = 0;
    for (const Line& l : lines) {
        const qint64 amount4 = l.price4 * l.qty;
        goods4 += amount4;
        vat += vatCents(amount4, l.rate);
    }
    const qint64 tutar4 = goods4 + vat * 100;
    const Unit& u = m_ref.units[h.unit];
    if (DbError e = m_writer.insert(DatasetWriter::Tislem, {h.kayno,
                                                            h.fisno,
                                                            h.tur,
                                                            dayDate(h.day),
                                                            money(tutar4),
                                                            m_ref.province,
                                                            m_ref.district,
                                                            u.bkod,
                                                            u.akod,
                                                            m_ref.accounting,
                                                            date(h.mktar),
                                                            text(h.mksay),
                                                            date(h.beltar),
                                                            text(h.belsay),
                                                            h.ceskod,
                                                            key(h.kurkod),
                                                            key(h.verbdkod),
                                                            DatasetWriter::nullText(),
                                                            text(h.verTc),
                                                            text(h.verName),
                                                            text(h.tkName),
                                                            text(h.tkTitle),
                                                            text(h.tesName),
                                                            text(h.tesTitle),
                                                            text(h.gbkod),
                                                            text(h.gakod),
                                                            text(h.gmkod),
                                                            double(vat) / 100.0,
                                                            h.ilgno,
                                                            DatasetWriter::nullInt(),
                                                            0.0,
                                                            text(h.acik)}))
        return e;
    for (const Line& l : lines) {
        const Code& c = m_ref.codes[l.code];
        if (DbError e = m_writer.insert(DatasetWriter::Tashar,
                                        {h.kayno, l.harno, c.code, l.sicil, c.measure, double(l.qty), money(l.price4),
                                         double(l.rate), double(vatCents(l.price4 * l.qty, l.rate)) / 100.0,
                                         DatasetWriter::nullText(), l.esicil, 0.0, DatasetWriter::nullText(), l.gharno,
                                         l.increase4 ? QVariant(money(l.increase4)) : DatasetWriter::nullDouble()}))
            return e;
    }
    // The counters grow only after every insert of the slip succeeded.
    ++m_slips;
    m_lines += int(lines.size());
    return {};
}

DbError Builder::setGenerators()
{
    // Each generator is set to the last number used. GEN_SICIL includes the skipped registry
    // numbers, so numbers the program takes later continue after all generated ones.
    const std::pair<const char*, int> values[] = {
        {"GEN_TKAYNO", m_tkayno},   {"GEN_THARNO", m_tharno},   {"GEN_SICIL", m_sicil},
        {"GEN_ZKAYNO", m_zkayno},   {"GEN_ZFISNO", m_zfisno},   {"GEN_ZHARNO", m_zharno},
        {"GEN_ISKAYNO", m_iskayno}, {"GEN_ISHARNO", m_isharno}, {"GEN_BDKOD", m_ref.lastBdkod},
    };
    for (const auto& [name, value] : values) {
        DbError error;
        if (!Generators::set(m_db, QString::fromLatin1(name), value, &error))
            return error;
    }
    return {};
}

} // namespace

QString DatasetGenerator::Summary::text() const
{
    return QStringLiteral("%1 units, %2 item codes, %3 slips, %4 lines, %5 registry numbers, %6 custody lines, "
                          "%7 requests")
        .arg(units)
        .arg(itemCodes)
        .arg(slips)
        .arg(lines)
        .arg(registryNumbers)
        .arg(custodyLines)
        .arg(requests);
}

DbError DatasetGenerator::generate(QSqlDatabase db, const Options& options, Summary* summary)
{
    if (!db.isOpen())
        return DbError::plain(QStringLiteral("the database is not open"));
    // Only years from 1900 to 9999 are accepted. Each call builds a fresh Builder, so no state
    // carries over between calls.
    if (options.year < 1900 || options.year > 9999)
        return DbError::plain(QStringLiteral("the year must have four digits"));
    Builder builder(db, options);
    return builder.run(summary);
}
