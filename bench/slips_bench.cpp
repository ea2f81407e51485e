// The entry slip's save of 50 lines, and the item code picker over the whole code plan, each
// beside plain statements doing the bare reading or writing.
#include "benchmark.h"

#include "data/session.h"
#include "data/tanimreader.h"
#include "platform/db/datamodule.h"
#include "platform/db/query.h"
#include "platform/ui/messages.h"
#include "slips/entrysliplogic.h"
#include "slips/itemcodemodel.h"
#include "slips/itemcodepickerlogic.h"

#include <QDir>
#include <QFile>
#include <memory>

namespace {

// Fifty entry lots of the dataset, durables and consumables, with their prices.
const char* const kLots = R"(
    SELECT FIRST 50 H.HESKOD, H.BFIYAT FROM TASHAR H JOIN TISLEM T ON T.KAYNO = H.KAYNO
    WHERE T.TUR = 'G' AND H.BFIYAT > 0
    GROUP BY H.HESKOD, H.BFIYAT)";

const char* const kPlainLine = R"(
    INSERT INTO TASHAR (KAYNO, HARNO, HESKOD, SICIL, OLCU, MIKTAR, BFIYAT, KDVOR, KDV)
    VALUES (?, GEN_ID(GEN_THARNO, 1), ?, 0, 'ADET', 2, ?, 20, 0))";

const char* const kPlainHeader = R"(
    INSERT INTO TISLEM (KAYNO, FISNO, TUR, TARIH, BKOD, TUTAR) VALUES (?, 0, 'G', ?, '', 0))";

const char* const kPlainPlan = R"(
    SELECT HKOD, ACIK FROM HPLAN WHERE HKOD LIKE '___%' ORDER BY HKOD)";

volatile double g_sink = 0;

// A workstation over a copy of the dataset: the save commits, and the cached dataset must stay as
// generated. Built by the first run of the save scenario (which the median leaves out).
struct SaveBench {
    DataModule dm;
    ScriptedMessages messages;
    Session session{dm, messages};
    std::unique_ptr<EntrySlipLogic> logic;
    QList<std::pair<QString, Currency>> lots;
    bool ready = false;

    explicit SaveBench(const Bench::Context& c)
    {
        DbLocation location;
        location.path = QDir(c.scratchDir).filePath(QStringLiteral("SLIPSAVE.GDB"));
        QFile::remove(location.path);
        if (!QFile::copy(c.datasetPath, location.path) || dm.connect(location)) {
            qWarning("slip save bench: the copy of the dataset could not be opened");
            return;
        }
        session.workingYear = QString::number(c.year);
        if (TanimReader::readSettingsRow(session))
            return;
        logic = std::make_unique<EntrySlipLogic>(session);
        if (logic->prepare(0))
            return;
        Query q(dm.mainConnection());
        if (!q.exec(QString::fromUtf8(kLots)))
            return;
        while (q.next())
            lots.append({q.text(0), Currency::fromVariant(q.value(1))});
        dm.rollback(); // the slip prepare() opened is left unused
        ready = lots.size() == 50;
    }

    // A new slip whose 50 lines are typed but not yet stored, as if entered at once.
    void typeSlip(int year)
    {
        logic->store().openNew();
        logic->header().set(QStringLiteral("TARIH"), QDate(year, 6, 15));
        for (const auto& [code, price] : lots) {
            SlipLine& line = logic->lines()[logic->appendLine()];
            line.heskod = code;
            line.olcu = QStringLiteral("ADET");
            line.miktar = Currency::fromInt(2);
            line.bfiyat = price;
            line.kdvor = Currency::fromInt(20);
            line.kdv = *SlipArithmetic::lineVat(line.miktar, line.bfiyat, Currency(), line.kdvor);
            line.dirty = true;
        }
    }
};

std::unique_ptr<SaveBench> g_save;

[[maybe_unused]] const int entrySave = Bench::add({
    QStringLiteral("entry slip: save of 50 lines (F5 with commit, on a copy)"),
    [](Bench::Context& c) {
        if (!g_save)
            g_save = std::make_unique<SaveBench>(c);
        if (!g_save->ready)
            return;
        // Storing the lines, the quantity check, the number, the registry numbers of the durable
        // lines, the header, the audit row and the commit.
        g_save->typeSlip(c.year);
        if (!g_save->logic->save())
            qWarning("slip save bench: not saved: %s", qPrintable(g_save->messages.shown.join(QLatin1Char(' '))));
        g_sink = g_sink + g_save->logic->header().fisno();
    },
    [](Bench::Context& c) {
        // The bare writing: the same 50 lines and a header by plain statements, and the commit.
        if (!g_save || !g_save->ready)
            return;
        QSqlDatabase db = g_save->dm.mainConnection();
        const int kayno =
            int(Query::scalar(db, QStringLiteral("SELECT GEN_ID(GEN_TKAYNO, 1) FROM RDB$DATABASE")).toInt());
        for (const auto& [code, price] : g_save->lots)
            Query::run(db, QString::fromUtf8(kPlainLine), {kayno, code, price.toVariant()});
        Query::run(db, QString::fromUtf8(kPlainHeader), {kayno, QDate(c.year, 6, 15)});
        g_save->dm.commit();
    },
    7,
});

[[maybe_unused]] const int pickerOpen = Bench::add({
    QStringLiteral("item code picker: opening on the full code plan"),
    [](Bench::Context& c) {
        ItemCodePickerLogic picker(c.db, ItemCodePickerLogic::Kind::General);
        picker.open();
        ItemCodeModel model(picker);
        model.refresh();
        for (int row = 0; row < model.rowCount(); ++row)
            g_sink = g_sink + model.data(model.index(row, 0), Qt::ForegroundRole).isValid();
    },
    [](Bench::Context& c) {
        Query q(c.db);
        q.exec(QString::fromUtf8(kPlainPlan));
        while (q.next())
            g_sink = g_sink + q.text(0).size();
    },
});

[[maybe_unused]] const int pickerName = Bench::add({
    QStringLiteral("item code picker: durable name search, one keystroke"),
    [](Bench::Context& c) {
        // The search a keystroke runs (the sub-code set of the opening is not part of it).
        ItemCodePickerLogic picker(c.db, ItemCodePickerLogic::Kind::Durable);
        picker.type(ItemCodePickerLogic::Key::Name, QStringLiteral("masa"));
        g_sink = g_sink + picker.rows().size();
    },
    {}, // no reference: the search is one indexed statement
});

} // namespace
