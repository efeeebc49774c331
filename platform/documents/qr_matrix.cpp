/*
 * Turns text into a grid of modules through libqrencode, copying the cells out so that the
 * library's symbol can be freed on return.
 */
#include "platform/documents/qr_matrix.h"

#include <qrencode.h>

#include <memory>

namespace kelvra::documents {

QrMatrix QrMatrix::encode(const QString &text, QrLevel level)
{
    QrMatrix out;
    const QByteArray utf8 = text.toUtf8();
    std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeData(int(utf8.size()), reinterpret_cast<const unsigned char *>(utf8.constData()), 0,
                        level == QrLevel::Low ? QR_ECLEVEL_L : QR_ECLEVEL_M),
        &QRcode_free);
    // A failed encoding leaves the matrix at size 0, which isEmpty reports and painters can test.
    if (!code || code->width <= 0)
        return out;
    out.m_size = code->width;
    out.m_cells.resize(std::size_t(out.m_size) * std::size_t(out.m_size));
    for (std::size_t i = 0; i < out.m_cells.size(); ++i)
        out.m_cells[i] = (code->data[i] & 1) != 0; // bit 0: dark module
    return out;
}

} // namespace kelvra::documents
