#pragma once
// Where a finished question PDF goes: the platform's print and preview facility. The
// desktop back end opens a preview window with "Imprimir" and "Salvar PDF"; tests install
// the capturing back end, which keeps what it was handed.

#include "platform/system/seam.h"

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QString>
#include <optional>

namespace kelvra {

class PdfPrintFacility : public system::Seam<PdfPrintFacility> {
public:
    // Completes once the document has been handed over; the bytes stay A4 whatever the
    // user picks there. Throws when the facility cannot take it.
    virtual QCoro::Task<> present(QByteArray pdf, QString documentName) = 0;

    [[nodiscard]] static PdfPrintFacility &desktop();
};

class DesktopPdfPrintFacility : public PdfPrintFacility {
public:
    QCoro::Task<> present(QByteArray pdf, QString documentName) override;
};

// For tests: keeps every document it is handed, or refuses with `failure` when set.
class CapturingPdfPrintFacility : public PdfPrintFacility {
public:
    struct Handed {
        QString documentName;
        QByteArray pdf;
    };
    QCoro::Task<> present(QByteArray pdf, QString documentName) override;

    QList<Handed> handed;
    std::optional<QString> failure;
};

} // namespace kelvra
