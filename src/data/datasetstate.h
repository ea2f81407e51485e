#pragma once

#include "data/datasetnames.h"
#include "platform/db/dberror.h"

#include <QDate>
#include <QString>
#include <vector>

class DatasetReference;
class DatasetWriter;

// The records of a simulated year as the dataset generator keeps them in memory: what is left of
// each consumable entry line, where each durable is, the slips, custody documents and requests
// being written, and the events still to come.
class DatasetState {
public:
    struct Lot { // a consumable entry line and what is left of it
        int harno, unit, code, slip;
        qint64 price4;
        int rate, remaining;
    };

    struct Item { // a durable entry line with its registry number
        int sicil, unit, code, harno;
        qint64 price4;
        int rate, vehicle; // vehicle: index of its vehicle data, -1 for fixtures
        bool received = false;
        qint64 increase4 = 0; // value increase per piece (ARTIS) it carries when it leaves
    };

    struct EntrySlip {
        int kayno;
        QDate mktar, beltar;
        QString mksay, belsay;
        std::vector<int> lots;
    };

    struct Line {
        int harno = 0;
        int code = 0;
        int sicil = 0, esicil = 0, gharno = 0;
        int qty = 1;
        qint64 price4 = 0;
        int rate = 0;
        qint64 increase4 = 0; // ARTIS: value increase per piece
    };

    struct Header {
        int kayno = 0, fisno = 0;
        QString tur;
        int day = 0;
        int unit = 0;
        int ceskod = 0;
        int kurkod = 0, verbdkod = 0, ilgno = 0;
        QDate mktar, beltar;
        QString mksay, belsay, verTc, verName, tkName, tkTitle, tesName, tesTitle, gbkod, gakod, gmkod, acik;
    };

    struct CustodyLine {
        int harno, item;
        QString condition, returned;
        bool released = false;
    };

    struct CustodyDoc {
        int kayno, fisno;
        QChar tur;
        int day, unit, bdkod;
        DatasetNames::Person receiver;
        QString acik;
        int releaseDay = -1;
        QString releaser, releaserTitle;
        std::vector<CustodyLine> lines;
    };

    struct RequestLine {
        int harno, code, asked, met;
    };

    struct Request {
        int kayno = 0, fisno = 0, day = 0, unit = 0, firm = 0, tkayno = 0;
        std::vector<RequestLine> lines;
    };

    enum EventKind {
        Opening,
        Entry,
        DurableEntry,
        RequestEntry,
        MakeRequest,
        Custody,
        VehicleCustody,
        Release,
        WriteOff,
        Transfer,
        Exit
    };

    struct Event {
        int day, kind, seq, unit, arg;
        bool operator>(const Event& o) const
        {
            if (day != o.day)
                return day > o.day;
            if (kind != o.kind)
                return kind > o.kind;
            return seq > o.seq;
        }
    };

    std::vector<Item> items;
    std::vector<DatasetNames::Vehicle> vehicles;
    std::vector<CustodyDoc> docs;
    std::vector<Request> requests;

    // Custody documents and requests are written last, in their final state (releases and
    // request transfers happen later in the year than the documents themselves).
    DbError writeCustodyAndRequests(DatasetWriter& writer, const DatasetReference& ref, int* custodyLines) const;
};
