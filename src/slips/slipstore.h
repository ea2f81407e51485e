#pragma once

#include "platform/db/dberror.h"
#include "slips/slipnumbering.h"
#include "slips/sliptypes.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QStringList>
#include <functional>
#include <optional>

class Session;

// What every slip window shares: the slip's header and lines, their storage inside the main
// transaction, numbering, totals, and the save, print, cancel and delete flows.
//
// A window owns one store for its slip. Lines reach TASHAR as soon as they are left (postLine);
// the header reaches TISLEM at the first save or print (storeSlip). F5 commits the main
// transaction, F6 rolls it back; printing stores without committing.
//
//   SlipStore store(session, SlipKind::Entry);
//   store.openNew();                       // mode 0: new record number, header defaults
//   int row = store.appendLine();
//   store.lines[row].heskod = …; store.lines[row].dirty = true;
//   store.recomputeTotals();                     // stores the line, reads the totals back
//   SlipStore::Outcome o = store.save(quantityCheck);  // o.messages for the window to show
class SlipStore {
public:
    SlipStore(Session& session, SlipKind kind);

    SlipKind kind() const { return m_kind; }
    Session& session() const { return m_session; }
    // 0 new slip (header not stored yet), 1 existing slip.
    int mode() const { return m_mode; }
    // The mode the window was opened in (decides the audit kind of the save).
    int openedMode() const { return m_openedMode; }
    // The header row exists in the open transaction.
    bool headerStored() const { return m_headerStored; }

    SlipHeader header;
    QList<SlipLine> lines;
    SlipTotals totals;

    // --- Opening ---------------------------------------------------------------------------
    // Mode 0: takes a record number from GEN_TKAYNO (consumed even if the slip is never saved) and
    // fills the header defaults of a new slip. The line list starts empty.
    DbError openNew();
    // Mode 1: loads the header and the lines of the slip.
    DbError openExisting(int kayno);
    DbError reloadLines();

    // --- Lines -----------------------------------------------------------------------------
    // Appends an empty line in memory (stored when it gets a code and is left); returns its row.
    int appendLine();
    enum class PostResult { Unchanged, Stored, Cancelled };
    // Stores the line when it was edited. A line without item code is never stored: a new one is
    // dropped, a stored one goes back to its stored values (Cancelled; rows may shift).
    // A stored line is taken first and compared with what this window last read or wrote of it:
    //   - another workstation holds it (its save has not ended within the lock timeout): nothing
    //     is stored, the line keeps what was typed (still edited) and the lock conflict is
    //     returned (heldElsewhereMessage). The line is tried again by the next save or print, or
    //     once it is edited again; until then leaving it or reading the totals passes it over;
    //   - another workstation changed it and committed since: nothing is stored, the line shows
    //     what is stored now, or is dropped when it was deleted (rows may shift), and the error
    //     is changedElsewhereMessage.
    DbError postLine(int row, PostResult* result = nullptr);
    // Stores every edited line, in line order (a line held elsewhere, as above, only when
    // retryHeld).
    DbError postPending(bool retryHeld = false);
    // Deletes the line (from TASHAR when stored).
    DbError deleteLine(int row);
    int rowOfHarno(int harno) const;

    // recomputeTotals: stores the edited lines, then reads the totals back from the stored lines; the
    // header's TUTAR becomes the general total.
    DbError recomputeTotals();

    // --- Save, print, cancel --------------------------------------------------------------
    // The window's quantity check: empty when it passes, else its message.
    using QuantityCheck = std::function<QString()>;

    static const QString wrongYearMessage; // "Fiş tarihi Çalışma Yılından farklı olamaz"
    static const QString emptySlipMessage; // "Fiş Hareketi Girmelisiniz."
    // A line's quantity is above 0, its unit price and discount are not below 0: refused when
    // typed and again on save and print.
    static const QString quantityNotPositiveMessage; // "DİKKAT! Miktar sıfırdan büyük olmalıdır."
    static const QString negativeAmountMessage;      // "DİKKAT! Fiyat ve iskonto eksi olamaz."
    // Quantities, prices and amounts stay below 10 000 000 000 000: the amount columns keep them to
    // the kuruş, and the sums of the lines cannot run over.
    static const QString tooLargeMessage;
    static Currency largestAmount();
    static QString quantityRefusal(Currency quantity);
    static QString priceRefusal(Currency priceOrDiscount);
    // A VAT rate is a percentage from 0 to 100: "Dikkat! KDV Oranı 0 ile 100 arasında olmalıdır.."
    static const QString rateOutOfRangeMessage;
    static QString rateRefusal(Currency rate);
    // A number is typed with a decimal comma; a text that is no number is refused when typed.
    static const QString notNumberMessage; // "DİKKAT! Bu alana yalnız sayı girilebilir."
    // The first refusal over the lines that have a code (amount, quantity, price and discount,
    // then the slip's general total), or empty.
    QString lineAmountsRefusal() const;

    struct Outcome {
        bool done = false;    // F5: saved and committed (close the window); F7: checks passed
        QStringList messages; // to show, in order
        DbError error;        // a database error (the transaction stays open)
    };

    // Steps 1–3 of a save or a print, on the current totals: the date's year, a total above 0
    // (on entry slips the service user may go on after the message, not when printing), the
    // window's quantity check.
    Outcome checks(bool forPrint, const QuantityCheck& quantityCheck) const;

    // storeSlip: in mode 0 without a number, numbers the slip; cancels a pending line without
    // code; gives durable lines of an entry slip their registry numbers; stores the pending lines,
    // the header and the window's extra rows; switches to mode 1. All or nothing: on a database
    // error nothing of it stays stored, a number it claimed is given back and the slip in memory
    // is as before, but for the rows another workstation changed meanwhile, which show what is
    // stored (see postLine; the header of a slip stored before is taken and compared the same way,
    // and a slip deleted meanwhile is refused with deletedElsewhereMessage).
    DbError storeSlip();

    // F5: totals, checks, store, audit row, commit. done: the window closes. The checks run
    // inside the save's unit: the rows a quantity check holds are let go when it refuses.
    Outcome save(const QuantityCheck& quantityCheck);
    // F7 before the printer dialog: totals and checks (done: go on to the printer dialog, then
    // storeSlip and the printout).
    Outcome printChecks(const QuantityCheck& quantityCheck);
    // F6: discards every change since the last commit (a printed new slip included, whose number
    // is given back) and returns to mode 0 with an empty slip.
    DbError cancel();

    // --- Hooks of the window family ---------------------------------------------------------
    // Extra rows stored with the header (the write-off details), inside storeSlip.
    void setExtraStore(std::function<DbError()> store) { m_extraStore = std::move(store); }
    // Audit section and text of a save (defaults: "T.İŞLEM" or "DÜŞÜM" and "Fiş No:…").
    void setAudit(const QString& section, std::function<QString()> text);
    QString auditText() const;
    QString auditSection() const;

    // --- Registry numbers ------------------------------------------------------------------
    // Gives every durable line (code not starting with "1") without a number the next GEN_SICIL,
    // in line order; lines with a number keep it.
    DbError issueRegistryNumbers();

    // --- Deleting a slip (from the slip list) ----------------------------------------------
    static const QString deleteQuestion;   // asked first, Yes/No
    static const QString inCustodyMessage; // "DİKKAT! Bu Taşınır Zimmetli Olduğundan silemezsiniz.."
    struct DeleteOutcome {
        bool deleted = false;
        QString message; // a refusal to show
        DbError error;   // nothing was deleted
    };
    // After the user said Yes: the custody guard of entry slips; the slip number's claim; the
    // write-off details and the registry numbers given back to the entry lines they came from
    // (every slip with details); a transfer's mirror entry, refused while the receiving unit has
    // used what the mirror brought; lines, header, audit row, commit. counterpart ends the audit text.
    static DeleteOutcome deleteSlip(Session& session, int kayno, const QString& counterpart);

    // --- After a lost connection ----------------------------------------------------------
    // The connection was opened again (DataModule::reconnect): whatever the lost transaction had
    // written of the slip is gone, and the window still holds all of it. Writes again every line
    // that has a code (a line committed before is changed, the others are added, a committed line
    // the window no longer holds is deleted) and reads the totals back; the header is stored at
    // the save (added when it was never committed). A new slip keeps its number while the number's
    // claim is still its own; otherwise it is numbered again at the save. What others committed
    // meanwhile is what the rows are compared with from then on.
    DbError rewriteAfterReconnect();

    // Another workstation holds a row of the slip: its save has not ended within the lock timeout
    // (SQLCODE -913). "DİKKAT! Bu fiş şu anda başka bir bilgisayarda kaydediliyor. Değişikliğiniz
    // henüz kaydedilmedi; biraz sonra tekrar deneyiniz."
    static const QString heldElsewhereMessage;
    // Another workstation changed a row of the slip and committed it since this window read it:
    // "DİKKAT! Bu fiş siz çalışırken başka bir bilgisayarda değiştirildi. Değişikliğiniz
    // kaydedilmedi; kayıtlı bilgiler yeniden gösteriliyor."
    static const QString changedElsewhereMessage;
    // The slip is no longer in the database: "DİKKAT! Bu fiş başka bir bilgisayarda silinmiş.
    // Değişikliğiniz kaydedilmedi." (also when an existing slip is opened).
    static const QString deletedElsewhereMessage;
    // A quantity check found the item held by a save at another workstation that has not ended:
    // "DİKKAT! Bu taşınır şu anda başka bir bilgisayarda kaydediliyor. Fiş kaydedilmedi."
    static const QString busyMessage;
    // What the user is told of a database error: heldElsewhereMessage for a lock conflict, else
    // the error's text.
    static QString messageOf(const DbError& error);

    // The date as slips print it and audit rows quote it: dd.MM.yyyy.
    static QString dateText(const QDate& date);

private:
    // gone: the line was deleted elsewhere (drop it).
    DbError storeLine(SlipLine& line, bool* gone);
    DbError storeHeader();
    DbError readLine(int harno, SlipLine* line, bool* found = nullptr) const;
    DbError readHeader(SlipHeader* stored, bool* found) const;
    // Takes the stored line and compares it with what this window last saw of it.
    DbError takeUnchangedLine(SlipLine& line, bool* gone);
    DbError takeUnchangedHeader();
    void reset();

    Session& m_session;
    SlipKind m_kind;
    SlipNumbering m_numbering;
    int m_mode = 0;
    int m_openedMode = 0;
    bool m_headerStored = false;
    std::function<DbError()> m_extraStore;
    // The rows as this window last read or wrote them, in the open transaction: what a row is
    // compared with before it is written again.
    SlipHeader m_seenHeader;
    QHash<int, SlipLine> m_seenLines;
    // Rows found changed elsewhere during a store, shown as stored even when the store is undone
    // (a line whose HARNO maps to nothing was deleted).
    QHash<int, std::optional<SlipLine>> m_refreshedLines;
    std::optional<SlipHeader> m_refreshedHeader;
    // Stored lines this window deleted since the slip was opened.
    QSet<int> m_deletedHarnos;
    // Lines found held elsewhere, as they were typed then.
    QHash<int, SlipLine> m_heldLines;
    bool m_retryHeld = false;
    QString m_auditSection;
    std::function<QString()> m_auditText;
};
