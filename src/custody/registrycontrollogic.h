#pragma once

#include "platform/db/currency.h"
#include "platform/db/dberror.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

class Session;

// The registry control without its widgets: the durable codes on slip lines (filtered by code,
// name and unit), and for the current code its entry, exit-side and custody lines, whose
// registry numbers may be corrected line by line. Corrections stay in the session transaction
// until commit() ("Kayıt") or rollback() ("Vazgeç").
class RegistryControlLogic {
public:
    explicit RegistryControlLogic(Session& session);

    static const QString caption; // "DAYANIKLI TAŞINIR SİCİL KONTROL"
    static QString allUnits() { return QStringLiteral("TÜMÜ"); }
    static QStringList orders(); // "Hesap Kodu", "Hesap Adı"

    struct Item {
        QString code;
        QString name;
    };
    enum class List { Entries, Exits, Custody };
    struct Line {
        QString state; // "Giriş", "Devir"; "Çıkış", "B.Transfer", "Düşüm"; custody: "Zimmet", "İptal"
        QString kind;  // custody: "Demirbaş", "Taşıtlar"
        int sicil = 0;
        int kayno = 0;
        int harno = 0;
        int fisno = 0;
        QDate date;
        QString code;
        QString measure;
        Currency quantity;
        Currency price;
        QString unitName;
    };

    // Reads the unit choices; a user bound to a unit starts with it.
    DbError load();
    QStringList unitChoices() const { return m_unitChoices; }
    void chooseUnit(const QString& text);
    QString unitText() const { return m_unitText; }
    QString unitCode() const { return m_unitCode; }

    // The upper list: code prefix, name part (upper-cased by Turkish rules), order.
    QString codePrefix;
    QString namePart;
    int order = 0;
    DbError refresh();
    const QList<Item>& items() const { return m_items; }

    // The three lists of one code.
    DbError readLines(int item);
    const QList<Line>& lines(List list) const;

    // Writes a corrected number to the one line (TASHAR for entries and exits, ZIMHAR for
    // custody), without checks, inside the session transaction.
    DbError correct(List list, int row, int sicil);
    DbError commit();
    DbError rollback();

private:
    Session& m_session;
    QStringList m_unitChoices{allUnits()};
    QString m_unitText = allUnits();
    QString m_unitCode;
    QList<Item> m_items;
    QList<Line> m_entries;
    QList<Line> m_exits;
    QList<Line> m_custody;
};
