#pragma once

#include "platform/db/dberror.h"

#include <QList>
#include <QSet>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>

// The item code pickers without their widgets: "TAŞINIR KOD LİSTESİ" (every code of the plan) and
// "DAYANIKLI TAŞINIR KOD LİSTESİ" (durable codes only). Two search boxes, code and name; the box
// last entered is the active one and every change of it searches again with its trimmed text.
//
//   ItemCodePickerLogic picker(db, ItemCodePickerLogic::Kind::General);
//   picker.open(typedCode);             // code box preset, code search active
//   picker.type(Key::Name, "kalem");    // name search
//   const auto choice = picker.choose(row);
//   if (choice.chosen) … else show(choice.message);
class ItemCodePickerLogic {
public:
    enum class Kind { General, Durable };
    enum class Key { Code, Name };
    // Row colours: account codes (3 characters) maroon, parents within the picker's length red.
    enum class Colour { Normal, Maroon, Red };

    struct Row {
        QString code;
        QString name;
        Colour colour = Colour::Normal;
    };

    struct Choice {
        bool chosen = false;
        QString code;
        QString name;
        QString message; // the refusal to show
        DbError error;
    };

    ItemCodePickerLogic(QSqlDatabase db, Kind kind) : m_db(db), m_kind(kind) {}

    Kind kind() const { return m_kind; }
    static QString caption(Kind kind);
    static const QString hint;

    // Opening: reads which codes have sub-codes, presets the code box (the general picker only)
    // and searches.
    DbError open(const QString& code = {});
    // The plan changed (a code was added): parents and rows read again, the search kept.
    DbError reread();
    // A search box was entered: it is cleared and its search becomes the active one.
    DbError enter(Key key);
    // A search box changed.
    DbError type(Key key, const QString& text);

    Key key() const { return m_key; }
    QString text() const { return m_text; }
    // The code box's text when the picker opened (empty for the durable picker).
    QString presetCode() const { return m_preset; }

    // The statement and its values for the active box and text.
    QString statement(QVariantList* values) const;
    DbError search();
    const QList<Row>& rows() const { return m_rows; }

    // The row's code, unless it is a parent the picker refuses (the detail message).
    Choice choose(int row) const;

    // Colour of a code in this picker, given whether it has sub-codes.
    static Colour colourOf(Kind kind, const QString& code, bool hasSubCodes);
    // The codes that have sub-codes, from the whole plan at once: every dotted prefix of a code.
    static QSet<QString> parentsOf(const QStringList& codes);

private:
    DbError readParents();

    QSqlDatabase m_db;
    Kind m_kind;
    Key m_key = Key::Code;
    QString m_text;
    QString m_preset;
    QSet<QString> m_parents;
    QList<Row> m_rows;
};
