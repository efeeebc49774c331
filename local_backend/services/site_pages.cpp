/*
 * Answers GET and HEAD requests for a small set of pages in Portuguese, all built from one HTML
 * frame. The overload with a database takes profile paths itself and passes the rest to the plain
 * one; a path that neither knows gives no response, which leaves the request to the caller. The
 * frame takes its text as raw HTML, so the page builders match outside input against a strict
 * pattern or escape it first. The invitation, guardian and profile pages carry a link in the
 * application's own scheme.
 */
#include "local_backend/services/site_pages.h"

#include "local_backend/rpc/minor_rules.h"
#include "local_backend/server/server_clock.h"
#include "platform/async/clock.h"

#include <QRegularExpression>
#include <QUrl>
#include <cmath>

namespace kelvra::backend {

namespace {

// Both arguments go in as HTML, unescaped. The text lands inside a paragraph that the frame opens
// and closes, so a text that needs more paragraphs ends the first itself and leaves its last one
// open. Both values go in with a single arg() call, so a percent marker inside the title is not
// replaced by the text.
QByteArray sitePage(const QString &title, const QString &text)
{
    return QStringLiteral("<!doctype html><html lang=\"pt-BR\"><head><meta charset=\"utf-8\"><title>%1 · Kelvra</title>"
                          "<style>body{font-family:sans-serif;background:#1A1A1A;color:#E0E0E0;max-width:40em;margin:3em auto;padding:0 1em}"
                          "h1{color:#ECC855}</style></head><body><h1>%1</h1><p>%2</p>"
                          "<p>Esta é uma página provisória do servidor local de desenvolvimento.</p></body></html>")
        .arg(title, text)
        .toUtf8();
}

// The page an invitation link opens: the code, and the link that hands it to the
// installed application. Only a well-formed code is echoed; anything else in the path
// gets the same page without one.
QByteArray joinPage(const QString &path)
{
    // Exactly six letters or digits, with or without a final slash: /simulations/join/ab12cd/
    // gives AB12CD, while five characters or a further path segment gives the invalid-invitation
    // page.
    static const QRegularExpression codeRule(QStringLiteral("^/simulations/join/([A-Za-z0-9]{6})/?$"));
    const QRegularExpressionMatch m = codeRule.match(path);
    if (!m.hasMatch())
        return sitePage(QStringLiteral("Convite inválido"),
                        QStringLiteral("Este link de convite não tem um código de sala válido. Peça o link de novo a quem te convidou."));
    const QString code = m.captured(1).toUpper();
    const QString appLink = QStringLiteral("com.kelvra.prod://simulations/join/") + code;
    return sitePage(QStringLiteral("Convite para simulado"),
                    QStringLiteral("Você foi convidado para uma sala de simulado no Kelvra. Código da sala: <strong>%1</strong>.</p>"
                                   "<p><a href=\"%2\" style=\"color:#ECC855\">Abrir no Kelvra</a></p>"
                                   "<p>Sem o aplicativo aberto? Digite o código em Simulados &gt; Entrar em sala.")
                        .arg(code, appLink));
}

// The pages a guardian mail's link opens: the value hands on to the installed application
// in its app link, and is kept nowhere (no cache, no referrer). Only a value of the
// token's alphabet is echoed.
HttpResponse guardianPage(const HttpRequest &request, bool invitation)
{
    // None of these characters has a meaning in HTML or in a query string, so the value can go
    // into the link as it stands. An empty value fails too and gets the incomplete-link page.
    static const QRegularExpression tokenRule(QStringLiteral("^[A-Za-z0-9_-]{1,128}$"));
    // The application link uses the same parameter name again, so the value travels on under the
    // name it came with.
    const QString key = invitation ? QStringLiteral("t") : QStringLiteral("th");
    const QString value = request.queryValue(key);
    QByteArray page;
    if (!tokenRule.match(value).hasMatch()) {
        page = sitePage(QStringLiteral("Link incompleto"),
                        invitation ? QStringLiteral("Este link de convite está incompleto. Abra de novo o link do e-mail que você recebeu.")
                                   : QStringLiteral("Este link de acesso está incompleto. Entre no Kelvra com o seu e-mail para receber um código."));
    } else {
        const QString appLink = QStringLiteral("com.kelvra.prod://responsavel/%1?%2=%3")
                                    .arg(invitation ? QStringLiteral("convite") : QStringLiteral("entrar"), key, value);
        page = invitation
                   ? sitePage(QStringLiteral("Convite de responsável"),
                              QStringLiteral("Um estudante convidou você para acompanhar a conta dele no Kelvra.</p>"
                                             "<p><a href=\"%1\" style=\"color:#ECC855\">Abrir o convite no Kelvra</a></p>"
                                             "<p>O link vale por 7 dias e só pode ser usado uma vez.")
                                  .arg(appLink))
                   : sitePage(QStringLiteral("Entrar no painel do responsável"),
                              QStringLiteral("Toque para entrar no painel do responsável.</p>"
                                             "<p><a href=\"%1\" style=\"color:#ECC855\">Entrar no Kelvra</a></p>"
                                             "<p>O link vale por 15 minutos e só pode ser usado uma vez.")
                                  .arg(appLink));
    }
    // Both outcomes answer 200 with the same headers. The page's own address holds the value, and
    // no-referrer keeps the browser from passing that address on.
    HttpResponse r = HttpResponse::html(200, page);
    r.setHeader("Cache-Control", "no-store");
    r.setHeader("Referrer-Policy", "no-referrer");
    return r;
}

// A public profile: only a username of the allowed alphabet is looked up, and every text
// from the database is escaped.
QByteArray profilePage(const QString &path, Database &db)
{
    static const QRegularExpression userRule(QStringLiteral("^/profile/([a-z0-9._]{1,30})/?$"));
    // Decoding comes before the match, so the pattern tests the plain characters:
    // /profile/Ana%2Esilva is looked up as ana.silva.
    const QString decoded = QUrl::fromPercentEncoding(path.toUtf8());
    const QRegularExpressionMatch m = userRule.match(decoded.toLower());
    const auto missing = [] {
        return sitePage(QStringLiteral("Perfil não encontrado"), QStringLiteral("Não há estudante com esse nome de usuário no Kelvra."));
    };
    if (!m.hasMatch())
        return missing();
    // The path was lower-cased above and the column is lower-cased here, so letter case does not
    // matter on either side. The name is bound as a parameter, not written into the SQL.
    const auto row = db.one(QStringLiteral("SELECT user_id, name, username, xp, current_streak, state_code FROM user_profiles "
                                           "WHERE lower(username) = ?"),
                            {m.captured(1)});
    if (!row)
        return missing();
    // Its flags decide below whether the name and the state appear; username, level and streak are
    // shown regardless.
    const PublicFace face = publicFaceOf(db, readString(*row, "user_id"), Clock::now());
    const QString username = readString(*row, "username").toHtmlEscaped();
    const QString name = readString(*row, "name").trimmed();
    const qint64 xp = readInt(*row, "xp");
    // Level n starts at 25 * (n - 1)^2 points: 24 gives level 1, 25 gives 2, 99 still gives 2 and
    // 100 gives 3. Zero or less is level 1, which also keeps a negative number out of the square
    // root.
    const qint64 level = xp <= 0 ? 1 : qint64(std::floor(std::sqrt(double(xp)) / 5)) + 1;
    QString text = QStringLiteral("<strong>@%1</strong> · Nível %2").arg(username).arg(level);
    if (const qint64 streak = readInt(*row, "current_streak"); streak > 0)
        text += QStringLiteral(" · Ofensiva de %1 dias").arg(streak);
    const auto state = optString(*row, "state_code");
    if (face.showState && state && !state->isEmpty())
        text += QStringLiteral(" · ") + state->toHtmlEscaped();
    const QString appLink = QStringLiteral("com.kelvra.prod://profile/") + username;
    text += QStringLiteral("</p><p><a href=\"%1\" style=\"color:#ECC855\">Abrir no Kelvra</a>").arg(appLink);
    // A name that is hidden, or blank once trimmed, gives way to the username as the title. The
    // name is escaped only here, whereas the username was escaped when read because it is used in
    // several places.
    return sitePage(face.showName && !name.isEmpty() ? name.toHtmlEscaped() : QStringLiteral("@") + username, text);
}

} // namespace

std::optional<HttpResponse> SitePages::handle(const HttpRequest &request, Database &db)
{
    // A profile path is always answered here: an unknown or malformed username gets the not-found
    // page, with status 200, and does not fall through to the other overload.
    if ((request.method == "GET" || request.method == "HEAD") && request.path.startsWith(QLatin1String("/profile/")))
        return HttpResponse::html(200, profilePage(request.path, db));
    return handle(request);
}

std::optional<HttpResponse> SitePages::handle(const HttpRequest &request)
{
    if (request.method != "GET" && request.method != "HEAD")
        return std::nullopt;
    if (request.path == QLatin1String("/termos"))
        return HttpResponse::html(200, sitePage(QStringLiteral("Termos de Uso"),
                                                QStringLiteral("Aqui ficarão os termos de uso do Kelvra.")));
    if (request.path == QLatin1String("/privacidade"))
        return HttpResponse::html(200, sitePage(QStringLiteral("Política de Privacidade"),
                                                QStringLiteral("Aqui ficará a política de privacidade do Kelvra.")));
    if (request.path == QLatin1String("/faq"))
        return HttpResponse::html(200, sitePage(QStringLiteral("Central de ajuda"),
                                                QStringLiteral("Aqui ficarão as perguntas frequentes sobre o Kelvra.")));
    // The path is already known to be one of the two, so its ending is enough to tell an
    // invitation from a sign-in.
    if (request.path == QLatin1String("/responsavel/convite") || request.path == QLatin1String("/responsavel/entrar"))
        return guardianPage(request, request.path.endsWith(QLatin1String("convite")));
    // Matches on the prefix alone, so a bad code still gets a page that explains the problem.
    if (request.path.startsWith(QLatin1String("/simulations/join/")))
        return HttpResponse::html(200, joinPage(request.path));
    return std::nullopt;
}

} // namespace kelvra::backend
