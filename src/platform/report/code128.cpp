/*
 * Encodes text as Code 128 bars with libzint and maps them into a millimetre rectangle. The text
 * is encoded as UTF-8 with no human-readable line, whitespace or border, then drawn into zint's
 * vector form. Any failure along the way returns an empty list.
 */
#include "platform/report/code128.h"

#include <zint.h>

#include <memory>

QList<QRectF> Code128::bars(const QString& text, const QRectF& rectMm)
{
    QList<QRectF> out;
    if (text.isEmpty() || rectMm.width() <= 0 || rectMm.height() <= 0)
        return out;
    std::unique_ptr<zint_symbol, decltype(&ZBarcode_Delete)> symbol(ZBarcode_Create(), &ZBarcode_Delete);
    if (!symbol)
        return out;
    symbol->symbology = BARCODE_CODE128;
    symbol->input_mode = UNICODE_MODE;
    symbol->show_hrt = 0;
    symbol->whitespace_width = 0;
    symbol->border_width = 0;
    const QByteArray data = text.toUtf8();
    const int error =
        ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char*>(data.constData()), int(data.size()));
    if (error >= ZINT_ERROR || ZBarcode_Buffer_Vector(symbol.get(), 0) >= ZINT_ERROR || !symbol->vector)
        return out;
    const zint_vector* vector = symbol->vector;
    if (vector->width <= 0 || vector->height <= 0)
        return out;
    // Separate x and y factors stretch the symbol to fill the rectangle exactly: with a vector 100
    // units wide and a 50 mm box, each unit becomes 0.5 mm.
    const double sx = rectMm.width() / vector->width;
    const double sy = rectMm.height() / vector->height;
    for (const zint_vector_rect* r = vector->rectangles; r; r = r->next) {
        out << QRectF(rectMm.left() + r->x * sx, rectMm.top() + r->y * sy, r->width * sx, r->height * sy);
    }
    return out;
}
