#pragma once
// What the olympiad page tests share: a small catalogue (an area missing, one outside the
// colour table, accented names, a site without a description) and a way to have the local
// backend's edge serve it for the next requests.

#include "core/models/olympiad.h"
#include "support/local_session.h"

#include <QList>

namespace kelvra::test {

inline Json olympiadRow(const char *slug, const char *shortName, const char *name, const char *area,
                        const char *description = nullptr, const char *site = nullptr)
{
    Json row{{"id", QString(QStringLiteral("id-") + QLatin1String(slug))},
             {"slug", slug},
             {"name", name},
             {"short_name", shortName},
             {"active", true},
             {"has_questions", true}};
    row["area"] = area ? Json(area) : Json(nullptr);
    row["description_md"] = description ? Json(description) : Json(nullptr);
    row["official_url"] = site ? Json(site) : Json(nullptr);
    return row;
}

inline Json fixtureCatalogue()
{
    return Json::array({
        olympiadRow("obmep", "OBMEP", "Olimpíada Brasileira de Matemática das Escolas Públicas", "Matemática",
                    "## Sobre\n\nA **OBMEP** premia estudantes. Veja [o regulamento](obmep.org.br/regulamento) e "
                    "[isto](javascript:alert(1)).\n\n| Fase | Quando |\n|---|---|\n| 1ª | junho |\n| 2ª | outubro |",
                    "obmep.org.br"),
        olympiadRow("obm", "OBM", "Olimpíada Brasileira de Matemática", "Matemática", "Prova em três fases."),
        olympiadRow("obf", "OBF", "Olimpíada Brasileira de Física", "Física", nullptr, "https://www.sbfisica.org.br"),
        olympiadRow("ofil", "OFIL", "Olimpíada de Filosofia", "Filosofia", "Textos e argumentos."),
        olympiadRow("obi", "OBI", "Olimpíada Brasileira de Informática", "Informática", "Programação."),
        olympiadRow("onhb", "ONHB", "Olimpíada Nacional em História do Brasil", "História", "Em equipes."),
        olympiadRow("livre", "LIVRE", "Olimpíada Livre de Saberes", nullptr, nullptr, nullptr),
        olympiadRow("obfis", "OBFís", "Olimpíada Brasileira de Física das Escolas", "Física", "Para escolas."),
    });
}

inline QList<Olympiad> fixtureOlympiads()
{
    QList<Olympiad> out;
    for (const Json &row : fixtureCatalogue())
        out << Olympiad::fromJson(row);
    return out;
}

// The edge answers the next `count` catalogue requests with body (status 200).
inline bool serveCatalogue(LocalSession &session, const Json &body, int count = 20)
{
    return session.control(QStringLiteral("failures"),
                           Json{{"path", "/edge/olympiads"}, {"count", count}, {"status", 200}, {"body", body}}, "POST")
           == 204;
}

} // namespace kelvra::test
