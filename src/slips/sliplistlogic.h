#pragma once

#include "platform/db/currency.h"
#include "platform/db/dberror.h"
#include "platform/export/exportdescription.h"

#include <QDate>
#include <QList>
#include <QStringList>
#include <QVariantList>
#include <functional>

class PageModel;
class Session;

// The slip list without its widgets: the working year's slips (opening inventory never), the
// filters and their starting states, the slip-number search, and what the commands need.
class SlipListLogic {
public:
    explicit SlipListLogic(Session& session) : m_session(session) {}

    enum Mode { Editing = 1, Listing = 2 };

    struct Row {
        int kayno = 0;
        int fisno = 0;
        QDate tarih;
        QString tur;
        int ceskod = 0;
        QString cesit;
        QString firma;
        QString birim;
        Currency tutar;
        int ilgno = 0;
        QDate beltar;
        QString belsay;
        QString gbkod;
        QString otherUnit; // name of GBKOD's unit

        // "Geldiği / Verildiği Yer".
        QString counterpart() const;
        // BELTAR - BELSAY, or BELTAR alone.
        QString documentText() const;
        QString kindText() const;
    };

    static QString all() { return QStringLiteral("Tümü"); }
    static QStringList kindChoices(); // "Tümü", "Giriş Fişi", "Çıkış Fişi", "Kayıttan Düşüm", "Birimler Arası"
    static QStringList monthChoices(); // "Tümü", "Ocak" … "Aralık"
    QStringList ceskodChoices() const;
    QStringList unitChoices() const;
    QStringList firmChoices() const;

    // Opening steps: commit, reset the filters (the month only at the first opening in editing
    // mode; listing mode starts at "Tümü"), query.
    DbError opening(Mode mode);

    // Filters (texts as the selectors show them).
    Mode mode = Editing;
    QString kind = all();
    QString ceskod = all();
    int month = 0; // 0: "Tümü"
    QString unit = all();
    QString firm = all();
    bool unitLocked = false;

    QString statement(QVariantList* values) const;
    DbError refresh();
    const QList<Row>& rows() const { return m_rows; }
    int current = -1; // the row the cursor stands on
    const Row* currentRow() const { return current >= 0 && current < m_rows.size() ? &m_rows.at(current) : nullptr; }
    bool moveTo(int kayno);

    // " Fiş No": true when the cursor moved to the slip. Shows "HATALI GİRİŞ" for a text that is
    // not a whole number.
    bool findSlipNumber(const QString& text);

    // "F10-Sil": asks, then deletes the current slip with the slip store's checks; true when
    // deleted (the list is queried again).
    bool deleteCurrent();

    // "Çıkış": commits the main transaction.
    DbError leave();

    // The export description of the list (kept between exports) and the printout of what is shown.
    ExportDescription& exportDescription();
    static QString exportTitle();
    // F4 or a double-click on a slip whose kind has no window in this version.
    static QString notOpenableMessage(QChar kind);
    PageModel printout() const;

private:
    QString codeFor(const char* sql, const QString& name) const;

    Session& m_session;
    QList<Row> m_rows;
    bool m_openedBefore = false;
    ExportDescription m_export;
};
