#pragma once

#include "platform/db/dberror.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

// The used-item picker without its widgets: the item codes that occur on slip lines, searched by
// code prefix or by part of the name.
//
// Picker modes: "1" consumables ("TÜKETİM MALZEME LİSTESİ (KULLANILMIŞ)"), "2" durables
// ("DEMİRBAŞ ve TAŞITLAR (KULLANILMIŞ)"), anything else every code ("TAŞINIR MALZEME LİSTESİ
// (KULLANILMIŞ)").
class UsedItemPickerLogic {
public:
    enum class Key { Code, Name };
    struct Item {
        QString code;
        QString name;
    };

    explicit UsedItemPickerLogic(QSqlDatabase db) : m_db(db) {}

    static QString captionFor(const QString& pickerMode);
    static const QString hint;

    QString pickerMode = QStringLiteral("0");
    Key key = Key::Name;
    QString text;

    // The statement and its values for the mode, key and text.
    QString statement(QVariantList* values) const;
    DbError search();
    const QList<Item>& items() const { return m_items; }

private:
    QSqlDatabase m_db;
    QList<Item> m_items;
};
