/*
 * Builds the report definition of the four account statements. columns() lays out the column list
 * for the form. definition() turns that list into two-row column heads and one framed detail cell
 * per column, and pageHeader() stacks the title and the form's header lines. summary() adds the
 * column sums, the closing sentences and the signature blocks. Heads, detail cells and sums all
 * come from the same column list, so they stay aligned; every function reads only its arguments,
 * with Values carrying all texts and names.
 */
#include "reports/accountstatementprintout.h"

#include "platform/report/turkishformat.h"

#include <optional>
#include <tuple>

namespace {

// Heights in millimetres: the title line, each header or signature line, the upper head of a
// column group, the lower head, and one detail row.
constexpr double kTitleHeightMm = 7;
constexpr double kLineMm = 5.5;
constexpr double kGroupHeadMm = 8;
constexpr double kHeadMm = 6;
constexpr double kDetailMm = 5;
constexpr double kHeadFontSize = 6;
// Mask of the amount columns and their sums; quantity columns carry no mask.
const QString kMoney = QStringLiteral("#,0.00");
// Printed wherever a name, title or signature is left to be filled in by hand.
const QString kDots = QStringLiteral("..............................");

// Text that is empty or only whitespace becomes the dotted line; any other text is printed as
// given, untrimmed.
QString orDots(const QString& text)
{
    return text.trimmed().isEmpty() ? kDots : text;
}

// One printed column. A column with an empty group gets a head over the full head height, and its
// width counts toward the TOPLAM cell. A column with a group sits in a pair under a shared group
// head and is summed. number right-aligns the cell; otherwise the text wraps.
struct Column {
    double widthMm;
    QString caption;
    QString field; // empty: the running row number
    QString mask;
    bool number;
    QString group;
};

// Count and Management start with a 10 mm row-number column and narrow the code and name columns
// to 22 and 56 mm; the other forms use 26 and 62. Both add up to widthMm: 10+22+56+13 = 101 or
// 26+62+13 = 101, plus five groups of 14+21.2 = 176, giving 277.
QList<Column> columns(AccountStatementPrintout::Form form)
{
    using Form = AccountStatementPrintout::Form;
    const bool numbered = form == Form::Count;
    const bool rowNumbers = form == Form::Count || form == Form::Management;
    // Only Count numbers its captions: the code column becomes "… (2)" and the entry group "…
    // (4)". Number 0 keeps TOPLAM unnumbered even on Count.
    auto group = [&](const QString& caption, int number) {
        return numbered && number > 0 ? caption + QStringLiteral(" (%1)").arg(number) : caption;
    };
    QList<Column> c;
    if (rowNumbers)
        c << Column{10, QStringLiteral("SIRA NO"), {}, {}, true, {}};
    c << Column{rowNumbers ? 22.0 : 26.0,
                group(QStringLiteral("TAŞINIR II.DÜZEY DETAY KODU"), 2),
                QStringLiteral("HESKOD"),
                {},
                false,
                {}};
    c << Column{
        rowNumbers ? 56.0 : 62.0, QStringLiteral("TAŞINIR II.DÜZEY DETAY ADI"), QStringLiteral("ACIK"), {}, false, {}};
    c << Column{13, QStringLiteral("ÖLÇÜ BİRİMİ"), QStringLiteral("OLCU"), {}, false, {}};
    // Each tuple holds the group caption, its number on Count, the quantity field and the amount
    // field. Every group yields its quantity column followed by its amount column, and
    // definition() relies on that order when it spans the group head over the next column.
    const QList<std::tuple<QString, int, QString, QString>> groups{
        {QStringLiteral("GEÇEN YILDAN DEVREDEN"), 3, QStringLiteral("DEVMIK"), QStringLiteral("DEVTOP")},
        {QStringLiteral("YIL İÇİNDE GİREN"), 4, QStringLiteral("MIKTAR"), QStringLiteral("YILTOP")},
        {QStringLiteral("TOPLAM"), 0, QStringLiteral("TOPMIK"), QStringLiteral("GENTOP")},
        {QStringLiteral("YIL İÇİNDE ÇIKAN"), 5, QStringLiteral("CIKMIK"), QStringLiteral("CIKTOP")},
        {QStringLiteral("GELECEK YILA DEVİR"), 6, QStringLiteral("DEV1MIK"), QStringLiteral("DEV1TOP")},
    };
    for (const auto& [caption, number, quantity, amount] : groups) {
        const QString g = group(caption, number);
        c << Column{14, QStringLiteral("MİKTARI"), quantity, {}, true, g};
        c << Column{21.2, QStringLiteral("TUTARI"), amount, kMoney, true, g};
    }
    return c;
}

// A header line "caption | ADI | name | KODU | code".
void nameAndCode(ReportBand& band, double y, const QString& caption, const QString& name, const QString& code)
{
    band.add(ReportElement::text({0, y, 42, kLineMm}, caption).bold().frame());
    band.add(ReportElement::text({42, y, 10, kLineMm}, QStringLiteral("ADI")).frame());
    band.add(ReportElement::text({52, y, 110, kLineMm}, name).frame());
    band.add(ReportElement::text({162, y, 12, kLineMm}, QStringLiteral("KODU")).frame());
    band.add(ReportElement::text({174, y, 40, kLineMm}, code).frame());
}

// Header line without a code: a bold caption and a 162 mm value cell, ending at the same 214 mm as
// nameAndCode.
void single(ReportBand& band, double y, const QString& caption, const QString& value)
{
    band.add(ReportElement::text({0, y, 52, kLineMm}, caption).bold().frame());
    band.add(ReportElement::text({52, y, 162, kLineMm}, value).frame());
}

// Count and Management show the place, spending unit and accounting unit with codes; Account shows
// the place and the administration without a code; Final shows the administration alone. Every
// form then adds the year and the first-level line, whose caption carries "(1)" on Count.
ReportBand pageHeader(AccountStatementPrintout::Form form, const AccountStatementPrintout::Values& v)
{
    using Form = AccountStatementPrintout::Form;
    const double w = AccountStatementPrintout::widthMm;
    const QString firstLevel = form == Form::Count ? QStringLiteral("TAŞINIR 1.DÜZEY DETAY KODU (1)")
                                                   : QStringLiteral("TAŞINIR 1.DÜZEY DETAY KODU");
    struct Line {
        QString caption, name, code;
        bool pair;
    };
    QList<Line> lines;
    const QString place = QStringLiteral("İL VE İLÇENİN");
    const QString administration = QStringLiteral("İDARENİN");
    switch (form) {
    case Form::Count:
    case Form::Management:
        lines << Line{place, v.placeName, v.placeCode, true}
              << Line{QStringLiteral("HARCAMA BİRİMİNİN"), v.unitName, v.unitCode, true}
              << Line{QStringLiteral("MUHASEBE BİRİMİNİN"), v.accountingName, v.accountingCode, true};
        break;
    case Form::Account:
        lines << Line{place, v.placeName, v.placeCode, true} << Line{administration, v.institution, {}, true};
        break;
    case Form::Final:
        lines << Line{administration, v.institution, {}, true};
        break;
    }
    lines << Line{QStringLiteral("YILI"), v.year, {}, false} << Line{firstLevel, v.itemText, {}, false};

    // The height fits the lines. Count or Management have five lines: 7 + 3 + 5 × 5.5 + 2 = 39.5
    // mm; Account has four lines (34 mm) and Final three (28.5 mm).
    ReportBand band(kTitleHeightMm + 3 + lines.size() * kLineMm + 2);
    band.add(ReportElement::text({40, 0, w - 80, kTitleHeightMm}, AccountStatementPrintout::title(form))
                 .center()
                 .bold()
                 .size(11));
    band.add(ReportElement::text({w - 45, 0, 25, 4}, QStringLiteral("SAYFA NO:")).right());
    band.add(ReportElement::pageNumber({w - 20, 0, 20, 4}).right());
    double y = kTitleHeightMm + 3;
    for (const Line& l : lines) {
        if (l.pair)
            nameAndCode(band, y, l.caption, l.name, l.code);
        else
            single(band, y, l.caption, l.name);
        y += kLineMm;
    }
    return band;
}

// "caption" over "Adı Soyadı .....:" name and "Ünvanı ...........:" title (dots for what is empty).
double signature(ReportBand& band, double x, double y, double w, const QString& caption, const QString& name,
                 const std::optional<QString>& title, bool signatureLine = false)
{
    // Returns the y just below the last line written, so the caller can place what follows. A
    // block is two lines, plus one for a title and one for the signature line. A title passed as
    // an engaged optional is printed even when empty, as dots.
    band.add(ReportElement::text({x, y, w, kLineMm}, caption).center().bold());
    y += kLineMm;
    band.add(ReportElement::text({x, y, w, kLineMm}, QStringLiteral("Adı Soyadı .....: ") + orDots(name)));
    y += kLineMm;
    if (title) {
        band.add(ReportElement::text({x, y, w, kLineMm}, QStringLiteral("Ünvanı ...........: ") + orDots(*title)));
        y += kLineMm;
    }
    if (signatureLine) {
        band.add(ReportElement::text({x, y, w, kLineMm}, QStringLiteral("İmzası ...........: ") + kDots));
        y += kLineMm;
    }
    return y;
}

// A bold TOPLAM cell spans all ungrouped columns, 101 mm on every form, followed by the sum of
// each grouped column at that column's x. The form's texts and signatures start at y = 8 mm. In
// every case the 80 mm starting height is replaced by the bottom of the last block plus the Örnek
// No line.
ReportBand summary(AccountStatementPrintout::Form form, const AccountStatementPrintout::Values& v,
                   const QList<Column>& cols)
{
    using Form = AccountStatementPrintout::Form;
    const double w = AccountStatementPrintout::widthMm;
    ReportBand band(80);
    double x = 0;
    double labelWidth = 0;
    for (const Column& c : cols)
        if (c.group.isEmpty())
            labelWidth += c.widthMm;
    band.add(ReportElement::text({0, 0, labelWidth, kDetailMm}, QStringLiteral("TOPLAM")).bold().center().frame());
    x = labelWidth;
    for (const Column& c : cols) {
        if (c.group.isEmpty())
            continue;
        // The field is copied into the lambda, so it keeps no reference to the local column list,
        // which is gone once definition() returns.
        const QString field = c.field;
        band.add(ReportElement::computed(
                     {x, 0, c.widthMm, kDetailMm}, [field](const RenderContext& ctx) { return ctx.sum(field); }, c.mask)
                     .right()
                     .bold()
                     .frame());
        x += c.widthMm;
    }
    const QString date = QStringLiteral("Tarih  : ") + TurkishFormat::date(v.date);
    double y = kDetailMm + 3;
    switch (form) {
    case Form::Count: {
        // countSentence is printed right after the fixed opening and finishes that sentence.
        band.add(ReportElement::text({0, y, w, 9},
                                     v.year +
                                         QStringLiteral(" yılı I.düzey detay hesap kodunda tanımlanan taşınırın "
                                                        "II.düzey detay hesabını oluşturan toplam ") +
                                         v.countSentence)
                     .wrap());
        y += 9;
        band.add(ReportElement::text(
                     {0, y, w, 9},
                     QStringLiteral("Tarafımızdan düzenlenmiştir. Cetvelin\"Gelecek Yıla Devir\" sütununda yazılı "
                                    "taşınırlar tarafımızdan sayılarak, fazla veya noksan olarak bulunanlar, ait "
                                    "oldukları sayım tutanağında gösterilmiştir."))
                     .wrap());
        y += 9;
        band.add(ReportElement::text({0, y, w, kLineMm},
                                     QStringLiteral("Kayıtların sayım sonuçlarıyla uygunluğu gerekli belgeler "
                                                    "düzenlenmek ve ilgili defterlere kaydedilmek suretiyle "
                                                    "sağlanmıştır.")));
        y += kLineMm + 1;
        band.add(ReportElement::text({0, y, 60, kLineMm}, date));
        y += kLineMm + 1;
        // The control officer sits on the left, 90 mm wide, with no title line but a signature
        // line. The committee caption and three member columns of (277 − 95) / 3 ≈ 60.67 mm sit
        // right of x = 95, one line lower.
        signature(band, 0, y, 90, QStringLiteral("TAŞINIR KAYIT VE KONTROL YETKİLİSİNİN"), v.controlName, std::nullopt,
                  true);
        band.add(ReportElement::text({95, y, w - 95, kLineMm},
                                     QStringLiteral("S    A    Y    I    M             K    U    R    U    L    U"))
                     .center()
                     .bold());
        const double memberW = (w - 95) / 3;
        signature(band, 95, y + kLineMm, memberW, QStringLiteral("BAŞKAN"), v.chairName, v.chairTitle);
        signature(band, 95 + memberW, y + kLineMm, memberW, QStringLiteral("ÜYE"), v.member1Name, v.member1Title);
        // Each member block is three lines starting at y + 5.5, which ends lower than the control
        // officer's three lines starting at y, so member2's end sets the band height.
        const double end = signature(band, 95 + 2 * memberW, y + kLineMm, memberW, QStringLiteral("ÜYE"), v.member2Name,
                                     v.member2Title);
        band.add(ReportElement::text({0, end + 2, 40, kLineMm}, QStringLiteral("Örnek No:13")));
        band.heightMm = end + 2 + kLineMm;
        break;
    }
    case Form::Management: {
        // Three blocks, each a third of the width (≈ 92.33 mm): a sentence, then the officer's
        // block 1 mm plus one line lower. All three blocks are equally tall, so the last end sets
        // the height.
        const double third = w / 3;
        const QList<std::tuple<QString, QString, QString>> blocks{
            {QStringLiteral("Defter kayıtlarına ve sayım sonuçlarına uygundur."),
             QStringLiteral("TAŞINIR KAYIT VE KONTROL YETKİLİSİNİN"), v.managementControl},
            {QStringLiteral("Taşınır sayım ve döküm cetvellerine uygundur."), QStringLiteral("HARCAMA YETKİLİSİ"),
             v.spendingOfficer},
            {QStringLiteral("Muhasebe kayıtlarına uygundur"), QStringLiteral("MUHASEBE YETKİLİSİ / YRD."),
             v.accountingOfficer},
        };
        double end = y;
        for (int i = 0; i < blocks.size(); ++i) {
            const auto& [sentence, caption, name] = blocks.at(i);
            band.add(ReportElement::text({i * third, y, third, kLineMm}, sentence).center());
            end = signature(band, i * third, y + kLineMm + 1, third, caption, name, std::nullopt, true);
        }
        band.add(ReportElement::text({0, end + 2, 40, kLineMm}, QStringLiteral("Örnek No:14")));
        band.heightMm = end + 2 + kLineMm;
        break;
    }
    case Form::Account: {
        // Account and Final both put the date and the consolidation block in the right-hand 100
        // mm, and both read consolidationName and consolidationTitle.
        band.add(ReportElement::text({0, y, w, kLineMm},
                                     QStringLiteral("Yukarıdaki miktar ve tutarlar Harcama Birimi Taşınır  Yönetim "
                                                    "Hesabı cetvellerinde gösterilen miktar ve tutarlarla "
                                                    "uygundur.")));
        y += kLineMm + 1;
        band.add(ReportElement::text({w - 100, y, 100, kLineMm}, date));
        const double end = signature(band, w - 100, y + kLineMm, 100, QStringLiteral("TAŞINIR KONSOLİDE GÖREVLİSİ"),
                                     v.consolidationName, v.consolidationTitle);
        band.add(ReportElement::text({0, end + 2, 40, kLineMm}, QStringLiteral("Örnek No:15")));
        band.heightMm = end + 2 + kLineMm;
        break;
    }
    case Form::Final: {
        band.add(ReportElement::text({w - 100, y, 100, kLineMm}, date));
        const double end =
            signature(band, w - 100, y + kLineMm, 100, QStringLiteral("Merkezdeki Taşınır Konsolide Görevlisi"),
                      v.consolidationName, v.consolidationTitle);
        band.add(ReportElement::text({0, end + 2, 40, kLineMm}, QStringLiteral("Örnek No:16")));
        band.heightMm = end + 2 + kLineMm;
        break;
    }
    }
    return band;
}

} // namespace

// printIfEmpty makes the header, heads, TOPLAM row and signatures print even without rows.
ReportDefinition AccountStatementPrintout::definition(Form form, const Values& values)
{
    ReportDefinition d;
    d.title = title(form);
    d.page = PageSetup::a4Landscape();
    d.fontSize = 7;
    d.printIfEmpty = true;
    d.pageHeader = pageHeader(form, values);

    const QList<Column> cols = columns(form);
    // The column heads take two rows, 8 + 6 = 14 mm; the detail band is one 5 mm row.
    d.columnHeader = ReportBand(kGroupHeadMm + kHeadMm);
    d.detail = ReportBand(kDetailMm, true);
    double x = 0;
    for (int i = 0; i < cols.size(); ++i) {
        const Column& c = cols.at(i);
        auto head = [&](const QRectF& r, const QString& text) {
            d.columnHeader.add(ReportElement::text(r, text).center().wrap().bold().size(kHeadFontSize).frame());
        };
        // An ungrouped column gets one head over both rows. A grouped column whose left neighbour
        // has another group draws the group head across itself and the next column, and every
        // grouped column draws its own caption in the lower row. i − 1 and i + 1 stay in range
        // because grouped columns follow the ungrouped ones and always come in pairs.
        if (c.group.isEmpty()) {
            head({x, 0, c.widthMm, kGroupHeadMm + kHeadMm}, c.caption);
        } else {
            if (cols.at(i - 1).group != c.group)
                head({x, 0, c.widthMm + cols.at(i + 1).widthMm, kGroupHeadMm}, c.group);
            head({x, kGroupHeadMm, c.widthMm, kHeadMm}, c.caption);
        }
        const QRectF cell(x, 0, c.widthMm, kDetailMm);
        ReportElement e =
            c.field.isEmpty() ? ReportElement::rowNumber(cell) : ReportElement::field(cell, c.field, c.mask);
        if (c.number)
            e.right();
        else
            e.wrap();
        d.detail.add(e.frame());
        x += c.widthMm;
    }
    d.summary = summary(form, values, cols);
    return d;
}

// Falls through to the empty string only for a value outside the four forms.
QString AccountStatementPrintout::title(Form form)
{
    switch (form) {
    case Form::Count:
        return QStringLiteral("TAŞINIR SAYIM VE DÖKÜM CETVELİ");
    case Form::Management:
        return QStringLiteral("HARCAMA BİRİMİ TAŞINIR YÖNETİM HESABI CETVELİ");
    case Form::Account:
        return QStringLiteral("TAŞINIR HESAP CETVELİ");
    case Form::Final:
        return QStringLiteral("TAŞINIR KESİN HESAP CETVELİ");
    }
    return {};
}
