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
};

} // namespace kelvra
