#pragma once
// The product's public web address as the question PDF prints it: the bare domain
// ("kelvra.com.br") and the HTTPS address it links to. It comes from the web site the
// build names, and is empty (nothing printed) when the build names none; a loopback site
// keeps its own scheme, so its link still opens during development.

#include <QString>
#include <QUrl>

namespace kelvra {

struct PdfWebAddress {
    QString domain;
    QString httpsUrl;

    [[nodiscard]] bool isEmpty() const { return domain.isEmpty(); }

    [[nodiscard]] static PdfWebAddress fromUrl(const QUrl &site);
    [[nodiscard]] static PdfWebAddress fromBuild();
    // The site the build names, as it is written (path included); empty when it names none.
    // Every address a student copies or shares starts from it, never from the embedded
    // backend's loopback address.
    [[nodiscard]] static QUrl configuredSite();
};

} // namespace kelvra
