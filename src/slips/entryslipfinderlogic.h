#pragma once

#include "platform/db/currency.h"
#include "platform/db/dberror.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantList>

class Session;

// The entry slip finder of the exit slip without its widgets: the working year's entry slips with
// at least one consumable line ("15…") that no exit slip has imported yet, of the exit slip's unit
// or, with "Tümü", of every unit.
class EntrySlipFinderLogic {
public:
    struct Row {
        int kayno = 0;
        int fisno = 0;
        QDate tarih;
        QString tur;
        QString cesit;
        QString firma; // "Geldiği  Yer"
        QString birim;
        Currency tutar;
    };

    explicit EntrySlipFinderLogic(Session& session) : m_session(session) {}

    static QString caption() { return QStringLiteral("GİREN TAŞINIR MAL LİSTESİ (TÜKETİM)"); }

    // Opening for the exit slip's unit: "Tümü" unchecked (and locked for a unit-bound user).
    DbError open(const QString& bkod);
    bool allLocked() const;
    // "Tümü" toggled: searched again.
    DbError setAll(bool all);
    bool all() const { return m_all; }

    QString statement(QVariantList* values) const;
    DbError search();
    const QList<Row>& rows() const { return m_rows; }
    // The record number a row hands back (0 for no row).
    int kaynoOf(int row) const;

private:
    Session& m_session;
    QString m_bkod;
    bool m_all = false;
    QList<Row> m_rows;
};
