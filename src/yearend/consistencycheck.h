#pragma once

#include "platform/db/dberror.h"

#include <QSqlDatabase>
#include <QString>
#include <functional>
#include <optional>

class Session;

// The file check of the working year's database ("Dosya Kontrol") without its window: the
// number generators set again from the data, the temporary line table emptied, and what breaks
// the rules of the books listed (BookRules and the checks of their own form below); the rounding
// of stored prices and VAT amounts; the VAT of lines that have none. Every text goes to the log
// as one memo line; nothing the checks find is corrected.
//
//   ConsistencyCheck check(session, [&](const QString& line) { memo << line; });
//   if (check.generalCheck(&found)) …  // found: how many checks found something
class ConsistencyCheck {
public:
    using Log = std::function<void(const QString&)>;
    ConsistencyCheck(Session& session, Log log, std::function<void()> step = {});

    // The other connections to the database: the workstation's own two are not counted. A
    // generator reset while others save would hand out numbers twice.
    std::optional<int> otherConnections(DbError* error) const;
    // "DİKKAT! Veritabanına bağlı <n> başka bağlantı var. …": the refusal of the reset.
    static QString othersConnectedMessage(int others);

    // "Genel Kontrol": with resetGenerators, the temporary line table emptied and the generators
    // set to the data ("Generatörler Güncellendi"); then every check, ending with "Kontrol İşlemi
    // Sona Erdi..". found: how many checks listed something. False on a database error (logged).
    bool generalCheck(bool resetGenerators, int* found = nullptr);
    // "Kuruş Hanesi Kontrolü": unit prices and VAT amounts above 0 rounded to two decimals, all
    // or nothing, committed.
    bool roundAmounts();
    // "Kdv Oluştur": the VAT of every line without one. ratedOnly: lines without a rate are only
    // named; else they take the rate of the code plan (18 when it has none). All or nothing,
    // committed.
    bool createVat(bool ratedOnly);

    // The separator line the checks write: 65 "-".
    static QString separator();
    static const QString vatQuestion;

private:
    bool fail(const DbError& e);
    bool resetGenerators();
    bool listRules(int from, int to, int* found);
    bool registryTwiceInAUnit(int* found);
    bool consumablesDatedElsewhere(int* found);
    bool custodyOfUnknownNumbers(int* found);
    bool durablesWithoutNumber(int* found);
    bool linesOnParentCodes(int* found);
    bool exitsWithoutEntry(int* found);
    bool wrongTotals(int* found);
    void step();

    Session& m_session;
    Log m_log;
    std::function<void()> m_step;
};
