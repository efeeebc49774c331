#pragma once
// The product's public web address as the question PDF prints it: the bare domain
// ("kelvra.com.br") and the HTTPS address it links to. It comes from the web site the
// build names; a loopback address (the embedded local backend) keeps its own scheme, so
// the link still opens during development.

#include <QString>
#include <QUrl>

namespace kelvra {

struct PdfWebAddress {
    QString domain;
    QString httpsUrl;

    [[nodiscard]] static PdfWebAddress fromUrl(const QUrl &site);
    [[nodiscard]] static PdfWebAddress fromBuild();
};

} // namespace kelvra
