/*
 * Builds and runs the picker's search against the HPLAN code plan and holds the rows found.
 * readParents reads every code once to learn which codes have sub-codes. search then runs the base
 * query for the kind, narrowed by the active box's trimmed text, and colours each row. open,
 * enter, type and reread set the key and text and search again, while choose checks a row through
 * CodePlan before handing its code back.
 */
#include "slips/itemcodepickerlogic.h"

#include "data/codeplan.h"
#include "platform/db/query.h"
#include "platform/db/searchtext.h"

#include <QLocale>

namespace {

// Every code of the plan, to tell parents from leaves in one pass.
const char* const kAllCodes = R"(
    SELECT HKOD FROM HPLAN)";

// Codes of at least three characters; the durable base also leaves out codes starting with '1'.
const char* const kGeneralBase = R"(
    SELECT HKOD, ACIK FROM HPLAN
    WHERE HKOD LIKE '___%')";

const char* const kDurableBase = R"(
    SELECT HKOD, ACIK FROM HPLAN
    WHERE HKOD NOT STARTING WITH '1' AND HKOD LIKE '___%')";

const char* const kByCode = R"(
    AND HKOD STARTING WITH ?)";

// The general picker compares the name as typed.
const char* const kByName = R"(
    AND ACIK LIKE %1)";

// The durable picker compares upper-cased names.
const char* const kByUpperName = R"(
    AND UPPER(ACIK COLLATE PXW_TURK) LIKE %1)";

// Column lengths handed to SearchText::canMatch along with the searched text.
const int kCodeLength = 21; // HPLAN.HKOD
const int kNameLength = 75; // HPLAN.ACIK

const char* const kOrder = R"(
    ORDER BY HKOD)";

} // namespace

const QString ItemCodePickerLogic::hint =
    QStringLiteral("Seçmek İçin İlgili Hesap Üzerinde Çift Tıklayınız veya ENTER tuşunu kullanınız:");

QString ItemCodePickerLogic::caption(Kind kind)
{
    return kind == Kind::General ? QStringLiteral("TAŞINIR KOD LİSTESİ")
                                 : QStringLiteral("DAYANIKLI TAŞINIR KOD LİSTESİ");
}

QSet<QString> ItemCodePickerLogic::parentsOf(const QStringList& codes)
{
    QSet<QString> parents;
    parents.reserve(codes.size());
    for (const QString& code : codes) {
        // Each dot closes a prefix: "255.01.02" adds "255" and "255.01"; a code starting with a
        // dot adds nothing, since the loop stops when the dot is at 0.
        for (int dot = code.indexOf(QLatin1Char('.')); dot > 0; dot = code.indexOf(QLatin1Char('.'), dot + 1))
            parents.insert(code.left(dot));
    }
    return parents;
}

ItemCodePickerLogic::Colour ItemCodePickerLogic::colourOf(Kind kind, const QString& code, bool hasSubCodes)
{
    if (code.size() == 3)
        return Colour::Maroon;
    // A three-character code is maroon whatever its sub-codes; otherwise a parent is red only
    // within the kind's length limit: "255.01" with sub-codes is red in both pickers, while an
    // 18-character parent is red only in the durable one.
    const bool inLength = kind == Kind::General ? code.size() < 18 : code.size() <= 20;
    return inLength && hasSubCodes ? Colour::Red : Colour::Normal;
}

DbError ItemCodePickerLogic::readParents()
{
    Query q(m_db);
    if (!q.exec(QString::fromUtf8(kAllCodes)))
        return q.error();
    QStringList codes;
    while (q.next())
        codes << q.text(0);
    m_parents = parentsOf(codes);
    return {};
}

DbError ItemCodePickerLogic::reread()
{
    if (DbError e = readParents())
        return e;
    return search();
}

DbError ItemCodePickerLogic::open(const QString& code)
{
    if (DbError e = readParents())
        return e;
    m_key = Key::Code;
    // Only the general picker keeps the caller's code as its preset; the durable one opens with an
    // empty code search.
    m_preset = m_kind == Kind::General ? code.trimmed() : QString();
    m_text = m_preset;
    return search();
}

DbError ItemCodePickerLogic::enter(Key key)
{
    // Entering the box that is already active, while it is empty, needs no new query.
    if (m_key == key && m_text.isEmpty())
        return {};
    m_key = key;
    m_text.clear();
    return search();
}

DbError ItemCodePickerLogic::type(Key key, const QString& text)
{
    m_key = key;
    m_text = text;
    return search();
}

QString ItemCodePickerLogic::statement(QVariantList* values) const
{
    values->clear();
    QString sql = QString::fromUtf8(m_kind == Kind::General ? kGeneralBase : kDurableBase);
    const QString text = m_text.trimmed();
    // An empty trimmed text adds no condition, so every code of the kind is listed.
    if (!text.isEmpty()) {
        if (m_key == Key::Code) {
            sql += QString::fromUtf8(kByCode);
            *values << text;
        } else if (m_kind == Kind::General) {
            // The name is matched anywhere in ACIK by wrapping it in %; the clause's placeholder
            // is filled from SearchText::pattern.
            sql += QString::fromUtf8(kByName).arg(SearchText::pattern(kNameLength));
            *values << QLatin1Char('%') + text + QLatin1Char('%');
        } else {
            // Upper-cased by Turkish rules, as the collation upper-cases the names (i → İ, ı → I).
            sql += QString::fromUtf8(kByUpperName).arg(SearchText::pattern(kNameLength));
            *values << QLatin1Char('%') + QLocale(QLocale::Turkish, QLocale::Turkey).toUpper(text) + QLatin1Char('%');
        }
    }
    return sql + QString::fromUtf8(kOrder);
}

DbError ItemCodePickerLogic::search()
{
    // A text no code or name can hold lists nothing (see SearchText).
    const QString text = m_text.trimmed();
    if (!SearchText::canMatch(m_key == Key::Code ? text : QLocale(QLocale::Turkish, QLocale::Turkey).toUpper(text),
                              m_key == Key::Code ? kCodeLength : kNameLength)) {
        // A text that cannot match clears the rows without a query and without an error.
        m_rows.clear();
        return {};
    }
    QVariantList values;
    const QString sql = statement(&values);
    Query q(m_db);
    if (!q.exec(sql, values))
        return q.error();
    // The rows are cleared only after the query has run, so a failed query keeps the previous
    // list.
    m_rows.clear();
    while (q.next()) {
        Row row;
        row.code = q.text(0);
        row.name = q.text(1);
        row.colour = colourOf(m_kind, row.code, m_parents.contains(row.code));
        m_rows.append(row);
    }
    return {};
}

ItemCodePickerLogic::Choice ItemCodePickerLogic::choose(int row) const
{
    Choice choice;
    // An out-of-range row, such as -1 with no current row, gives a Choice with chosen false and no
    // message.
    if (row < 0 || row >= m_rows.size())
        return choice;
    const Row& r = m_rows.at(row);
    const CodePlan::Check check = CodePlan(m_db).checkPickedCode(
        r.code, m_kind == Kind::General ? CodePlan::Picker::General : CodePlan::Picker::Durable);
    // A failed check carries a database error, and a refusal carries the message to show; neither
    // sets chosen.
    if (check.status == CodePlan::Check::Failed) {
        choice.error = check.error;
        return choice;
    }
    if (!check.accepted()) {
        choice.message = check.message;
        return choice;
    }
    choice.chosen = true;
    choice.code = r.code;
    choice.name = r.name;
    return choice;
}
