#pragma once
// The two logo files the PDFs print, as SVG text already passed through sanitizePdfSvg: the
// square icon and the one-colour word-mark (321 by 89).

#include <QByteArray>

namespace kelvra {

struct PdfBrand {
    QByteArray iconSvg;
    QByteArray wordmarkSvg;
};

} // namespace kelvra
