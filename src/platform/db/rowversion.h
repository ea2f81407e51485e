#pragma once

#include "platform/db/dberror.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>

class SaveUnit;

// The version of a stored row as a window read it: the number of the transaction that last wrote
// it (Firebird's RDB$RECORD_VERSION). The main transaction reads what others committed, so a save
// would overwrite a change another workstation committed since the window read the row; a window
// that changes a row it read keeps its version, and its save takes the row only while the row is
// still at that version.
//
//   RowVersion m_version{"FIRMA", {"FKOD"}};
//   m_version.read(db, {fkod});                          // with the row's values
//   if (DbError e = m_version.take(unit, {fkod})) ...    // first step of the save
//   ... UPDATE ...; m_version.read(unit.db(), {fkod});  // the version this save wrote
class RowVersion {
public:
    // table and keyColumns are the program's own names; no key columns: the table's one row.
    // The row is taken by writing a column back unchanged: the first key column, else
    // anyColumn.
    RowVersion(QString table, QStringList keyColumns, QString anyColumn = {});

    // Remembers the row's present version; a row that is not there leaves it unread.
    DbError read(QSqlDatabase db, const QVariantList& key = {});
    void forget() { m_version = 0; }
    bool isRead() const { return m_version != 0; }

    // Inside a save: takes (locks) the row while it is at the version read, waiting for another
    // workstation's save of it up to the lock timeout. Refuses with changedElsewhereMessage when
    // another transaction wrote the row since it was read, deletedElsewhereMessage when it is gone,
    // heldElsewhereMessage when another save of it has not ended within the lock timeout. A
    // version never read passes.
    DbError take(SaveUnit& unit, const QVariantList& key = {}) const;

    // "DİKKAT! Bu kayıt siz çalışırken başka bir bilgisayarda değiştirildi. Değişikliğiniz
    // kaydedilmedi; kayıtlı bilgiler yeniden gösteriliyor."
    static const QString changedElsewhereMessage;
    // "DİKKAT! Bu kayıt başka bir bilgisayarda silinmiş. Değişikliğiniz kaydedilmedi."
    static const QString deletedElsewhereMessage;
    // "DİKKAT! Bu kayıt şu anda başka bir bilgisayarda kaydediliyor. Değişikliğiniz henüz
    // kaydedilmedi; biraz sonra tekrar deneyiniz."
    static const QString heldElsewhereMessage;

private:
    QString where() const;

    QString m_table;
    QStringList m_keyColumns;
    QString m_lockColumn;
    qint64 m_version = 0;
};
