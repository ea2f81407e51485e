/*
 * Reads one entry slip by its record number, with its kind, unit, supplier, city and store taken
 * from reference tables, into eighteen captioned fields in a fixed display order.
 */
#include "slips/entryslipdetail.h"

#include "platform/db/query.h"
#include "platform/report/turkishformat.h"
#include "reference/referencelookup.h"

namespace {

const char* const kSlip = R"(
    SELECT T.FISNO, T.TARIH, C.CESIT, T.MKTAR, T.MKSAY, T.ACIK, B.BIRIM, T.BELTAR, T.BELSAY, F.FIRMA, F.ADRES,
           I.ILADI, T.MKOD, A.AMBAR, T.TKADSOY, T.TKGOR, T.TESADSOY, T.TESGOR
    FROM TISLEM T
    LEFT JOIN BIRIM B ON (B.BKOD = T.BKOD)
    LEFT JOIN CESIT C ON (C.CESKOD = T.CESKOD)
    LEFT JOIN FIRMA F ON (F.FKOD = T.KURKOD)
    LEFT JOIN AMBAR A ON (A.AKOD = T.AKOD)
    LEFT JOIN IL I ON (I.ILKOD = F.ILKOD)
    WHERE KAYNO = ?)";

// Indexes into the SELECT list, so its order must follow the columns of kSlip.
enum Column {
    FISNO,
    TARIH,
    CESIT,
    MKTAR,
    MKSAY,
    ACIK,
    BIRIM,
    BELTAR,
    BELSAY,
    FIRMA,
    ADRES,
    ILADI,
    MKOD,
    AMBAR,
    TKADSOY,
    TKGOR,
    TESADSOY,
    TESGOR
};

} // namespace

QList<EntrySlipDetail::Field> EntrySlipDetail::emptyFields()
{
    QList<Field> fields;
    for (const char* caption :
         {" Fiş Numarası", " Fiş Tarihi", " İşlem Çeşidi", " Muayene K. Belge Tar.", " Muayene K. Belge Say.",
          " Dayandığı Belge Tarihi", " Dayandığı Belge Sayısı", " Nereden Geldiği", " Geldiği Yer Adresi", " Şehir",
          " Harcama Birimi", " Açıklama", " Ambar", " Muhasebe Kodu / Adı", " Taşınır Kayıt Kont.Yet",
          " Yetkili Görevi", " Teslim Eden Adı Soyadı", " Teslim Eden Görevi"})
        fields.append({QString::fromUtf8(caption), QString()});
    return fields;
}

// The fields are reset first, so callers always get all eighteen captions, with empty values when
// the query fails or no slip has that number.
DbError EntrySlipDetail::read(QSqlDatabase db, int kayno, QList<Field>* fields)
{
    *fields = emptyFields();
    Query q(db);
    if (!q.exec(QString::fromUtf8(kSlip), {kayno}))
        return q.error();
    // No matching slip is not an error.
    if (!q.next())
        return {};
    auto date = [&q](int column) { return TurkishFormat::date(q.value(column).toDate()); };
    DbError e;
    const QString mkod = q.text(MKOD);
    // A lookup error is kept in e and returned only after the fields are filled.
    const QString accountingName = ReferenceLookup(db).unitName(mkod, &e);
    // Listed in caption order, not SELECT order: e.g. the sixth caption "Dayandığı Belge Tarihi"
    // takes BELTAR, while ACIK moves to the twelfth place.
    const QStringList values = {q.text(FISNO),    date(TARIH),
                                q.text(CESIT),    date(MKTAR),
                                q.text(MKSAY),    date(BELTAR),
                                q.text(BELSAY),   q.text(FIRMA),
                                q.text(ADRES),    q.text(ILADI),
                                q.text(BIRIM),    q.text(ACIK),
                                q.text(AMBAR),    mkod + QStringLiteral(" / ") + accountingName,
                                q.text(TKADSOY),  q.text(TKGOR),
                                q.text(TESADSOY), q.text(TESGOR)};
    // Both lists hold eighteen entries, so each caption gets the value at its own position.
    for (int i = 0; i < fields->size(); ++i)
        (*fields)[i].value = values.at(i);
    return e;
}
