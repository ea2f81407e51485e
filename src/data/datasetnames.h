#pragma once

#include "data/datasetrandom.h"

#include <QString>
#include <QStringList>

// Word lists of the generated data: the spending units of a university, places of use, people,
// titles, firms, vehicles and the free texts of slips and custody documents.
class DatasetNames {
public:
    struct Person {
        QString name;  // "Ayşe KAYA", at most 20 characters
        QString title; // at most 20 characters
        QString tckno; // 11 digits with valid check digits
    };
    struct Vehicle {
        QString make;
        QString model;
        QString chassis;
        QString engine;
        QString plate;
        QString other;
    };

    static QString institution() { return QStringLiteral("Kuzey Ankara Üniversitesi"); }
    // Names of the first count spending units; the first six make the small demo institution,
    // the third of them is the accounting unit.
    static QStringList units(int count);
    static int accountingUnitIndex() { return 1; }
    static QString warehouseName(const QString& unit);
    // Title of the spending authority of a unit, from the kind of unit its name shows.
    static QString authorityTitle(const QString& unit);
    static QStringList subUnits(DatasetRandom& rng, int count);
    static QStringList activities();
    static Person person(DatasetRandom& rng);
    static QString staffTitle(DatasetRandom& rng);
    static QString tckno(DatasetRandom& rng);
    // A firm of the given field of activity; its legal form ("T", "G" or "K") goes to *form.
    static QString firmName(DatasetRandom& rng, int activity, QChar* form);
    static QString street(DatasetRandom& rng);
    static QString bank(DatasetRandom& rng);
    static Vehicle vehicle(DatasetRandom& rng, bool workMachine, const QString& provinceCode);
    static QString custodyCondition(DatasetRandom& rng);
    static QString returnCondition(DatasetRandom& rng);
    static QString writeOffText(DatasetRandom& rng);
    static QString digits(DatasetRandom& rng, int count);
};
