#pragma once
// The four Poppins weights the PDFs print with, as the bytes of their TrueType files: read
// on the interface thread, copied to the worker that builds a document.

#include <QByteArray>

namespace kelvra {

struct PdfFontBytes {
    QByteArray regular;
    QByteArray medium;
    QByteArray semiBold;
    QByteArray bold;
};

} // namespace kelvra
