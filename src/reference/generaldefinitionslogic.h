#pragma once

#include "platform/db/dberror.h"
#include "platform/db/rowversion.h"
#include "reference/referencelookup.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <array>
#include <optional>

class Session;

// The general definitions ("GENEL TANIMLAR") without their widgets: the institution's settings
// row TANIM, the working year the main window applies afterwards, and the three number generators
// (registry numbers, slip numbers, custody document numbers).
//
// The generators are read with the increment 0 each time the window comes to the front; saving
// sets only a generator whose field the user changed, so numbers other workstations draw
// meanwhile are never undone. A changed value below the highest number already in use is
// refused: the generator would hand out that number again.
//
//   GeneralDefinitionsLogic defs(session);
//   defs.activate();                       // row, lists and generators read
//   defs.row.kurum = "…"; defs.numberTexts[GeneralDefinitionsLogic::Custody] = "100";
//   if (defs.save()) …                     // changed columns written, changed generators set, committed
class GeneralDefinitionsLogic {
public:
    // The settings row as the window edits it; the other columns keep their values.
    struct Row {
        QString kurum;
        QString ver;
        QString ilkod;
        QString ilcekd;
        QString oniz;
        QString rnk;
        QString akbkod;
        QString akakod;
        QString kkod;
        QString amkod;
        QString email;
        QByteArray logo;
    };

    // A choice box: names shown, one-letter codes stored.
    struct Choice {
        QString name;
        QString code;
    };
    static const QList<Choice>& previewChoices(); // "Evet" E, "Hayır" H
    static const QList<Choice>& colourChoices();  // "Yeşil" Y, "Turuncu" T, "Mavi" M, "Zemu" O
    // The name of a stored code; empty when the code is not in the list.
    static QString nameOf(const QList<Choice>& choices, const QString& code);
    static QString codeOf(const QList<Choice>& choices, const QString& name);

    enum Number { Registry, Slip, Custody };
    static constexpr int numberCount = 3;
    static QString generatorOf(Number n);
    static QString captionOf(Number n);

    explicit GeneralDefinitionsLogic(Session& session) : m_session(session) {}

    // Coming to the front: the working year, the generators (increment 0), the row and the lists.
    DbError activate();

    // The districts of a province, in name order.
    DbError chooseProvince(const QString& ilkod);

    const QList<CodeName>& provinces() const { return m_provinces; }
    const QList<CodeName>& districts() const { return m_districts; }
    const QList<CodeName>& units() const { return m_units; }
    const QList<CodeName>& warehouses() const { return m_warehouses; }

    // The generators' values as the window showed them when it came to the front.
    qint64 shownNumber(Number n) const { return m_shown[n]; }
    // The highest number in use for the generator.
    std::optional<qint64> highestInUse(Number n, DbError* error = nullptr) const;

    // "F5-Kayıt": the columns of the row that differ from what was read are written, each changed
    // generator set, committed. False when refused or on an error (shown); the window then stays
    // open. A row another workstation saved since it was read is not overwritten: it is read
    // again (changedElsewhere) for the window to show.
    bool save();
    bool changedElsewhere = false;
    // "F6-İptal": the row's edits are dropped; the generators are not touched.
    void cancel();

    // Emblem "Ekle": the picture of the file goes into the row, stored with it by "F5-Kayıt" and
    // dropped by "F6-İptal". False when the file is no picture (shown).
    bool addEmblem(const QString& fileName);
    // Emblem "Sil": the emblem is cleared in the row, stored by "F5-Kayıt".
    void removeEmblem() { row.logo.clear(); }

    Row row;
    QString workingYear;
    std::array<QString, numberCount> numberTexts;

private:
    DbError readRow();

    Session& m_session;
    Row m_stored; // the row as read, to tell what the user changed
    RowVersion m_version{QStringLiteral("TANIM"), {}, QStringLiteral("KURUM")};
    std::array<qint64, numberCount> m_shown{};
    QList<CodeName> m_provinces;
    QList<CodeName> m_districts;
    QList<CodeName> m_units;
    QList<CodeName> m_warehouses;
};
