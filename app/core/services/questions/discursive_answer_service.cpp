/*
 * Posts a written answer for grading and turns the outcome into a result or an exception. analyze
 * gets the token, checks the base address, collects the headers and builds the body before it
 * awaits the post. A failed reply goes through mapError, and a good one is parsed and handed to
 * DiscursiveAnswerResult. The options and the HTTP client are set up in the constructor and used
 * by later calls.
 */
#include "core/services/questions/discursive_answer_service.h"

#include "core/app/service_addresses.h"
#include "core/supabase/supabase_backend.h"
#include "core/models/question_parse_error.h"
#include "core/services/ai_model_choice.h"

#include <QHostAddress>

namespace kelvra {

namespace {
const QString kDiscursiveFallback = QStringLiteral("Não foi possível avaliar sua resposta.");

// What the HTTP exchange itself says went wrong, in the student's words.
QString discursiveNetDescription(const net::NetReply &reply)
{
    switch (reply.error) {
    case net::NetErrorKind::ConnectTimeout:
        return QStringLiteral("Tempo esgotado ao conectar ao serviço de correção.");
    case net::NetErrorKind::ReceiveTimeout:
        return QStringLiteral("O serviço de correção demorou demais para responder.");
    case net::NetErrorKind::NoConnection:
        return QStringLiteral("Sem conexão com o serviço de correção.");
    case net::NetErrorKind::BadStatus:
        return QStringLiteral("O serviço de correção respondeu com o código %1.").arg(reply.status);
    // The empty text makes mapError use its general fallback.
    default:
        return {};
    }
}
} // namespace

DiscursiveAnswerService &DiscursiveAnswerService::instance()
{
    // Allocated on first use and never deleted, so its destructor does not run at program exit.
    static DiscursiveAnswerService *service = new DiscursiveAnswerService(Options{});
    return *service;
}

DiscursiveAnswerService::DiscursiveAnswerService(Options options) : m_options(std::move(options))
{
    // Calling an empty std::function throws std::bad_function_call, so the default is filled in
    // here and analyze can call the token source without testing it.
    if (!m_options.token)
        m_options.token = &DiscursiveAnswerService::sessionToken;
    net::HttpClientOptions http;
    http.defaultHeaders = {{"Content-Type", "application/json"}};
    http.connectTimeout = m_options.connectTimeout;
    http.receiveTimeout = m_options.receiveTimeout;
    m_client = std::make_unique<net::HttpClient>(std::move(http));
}

QString DiscursiveAnswerService::sessionToken()
{
    // A backend not yet initialised, a missing auth object and an absent session all give an empty
    // string, which analyze reports as not signed in.
    if (!SupabaseBackend::isInitialized())
        return {};
    auto *auth = SupabaseBackend::client().auth();
    if (!auth)
        return {};
    const auto session = auth->currentSession();
    return session ? session->accessToken : QString();
}

bool DiscursiveAnswerService::acceptableBase(const QUrl &base)
{
    if (!base.isValid() || base.host().isEmpty())
        return false;
    if (base.scheme() == QLatin1String("https"))
        return true;
    const QString host = base.host();
    // The name localhost is compared as text because QHostAddress parses only literal addresses.
    // Any other host name gives a null address, which is not loopback, and is refused over http.
    return base.scheme() == QLatin1String("http")
           && (host == QLatin1String("localhost") || QHostAddress(host).isLoopback());
}

QByteArray DiscursiveAnswerService::requestBody(const QString &questionId, const std::optional<QString> &answer,
                                                const QList<PickedCompressedImage> &images)
{
    Json body = Json::object();
    body["questionId"] = questionId;
    body["source"] = "olympiad";
    // A missing answer and one made only of spaces both end up empty and leave the key out, while
    // "  x = 2 " is sent as "x = 2".
    const QString text = answer.value_or(QString()).trimmed();
    if (!text.isEmpty())
        body["userAnswer"] = text;
    if (!images.isEmpty()) {
        Json list = Json::array();
        // Base64 turns 3 bytes into 4 characters, so images take about a third more room in the
        // body than in memory. The encoded text is ASCII, so fromLatin1 loses nothing.
        for (const PickedCompressedImage &image : images)
            list.push_back(Json{{"mimeType", image.mimeType}, {"data", QString::fromLatin1(image.bytes.toBase64())}});
        body["imageAttachments"] = std::move(list);
    }
    return toJsonBytes(body);
}

std::unique_ptr<DiscursiveAnswerException> DiscursiveAnswerService::mapError(const net::NetReply &reply)
{
    std::optional<Json> body;
    // The body is read only when a status arrived, and JSON other than an object is dropped, so
    // the key lookups below have an object to work on.
    if (reply.status > 0)
        if (auto parsed = parseJson(reply.body); parsed && parsed->is_object())
            body = std::move(parsed);
    // These statuses take precedence over any error text in the body. Others use that text first,
    // then the description of the exchange: a 500 whose body has "error": "x" shows x, and a
    // BadStatus reply with 500 and no such text shows the message with code 500.
    switch (reply.status) {
    case 400:
        return std::make_unique<DiscursiveAnswerMissingInputException>();
    case 403:
        // A 403 has two meanings, told apart by the code field; without a readable body it counts
        // as plain lack of access.
        if (body && readString(*body, "code") == QLatin1String("level_required"))
            return std::make_unique<DiscursiveAnswerLevelRequiredException>();
        return std::make_unique<DiscursiveAnswerGenericException>(QStringLiteral("Você não tem acesso a este recurso."));
    case 404:
        return std::make_unique<DiscursiveAnswerQuestionNotFoundException>();
    case 409:
        return std::make_unique<DiscursiveAnswerNoSolutionException>();
    default:
        break;
    }
    if (body) {
        if (const auto error = optString(*body, "error"); error && !error->isEmpty())
            return std::make_unique<DiscursiveAnswerGenericException>(*error);
    }
    const QString described = discursiveNetDescription(reply);
    return std::make_unique<DiscursiveAnswerGenericException>(described.isEmpty() ? kDiscursiveFallback : described);
}

// The parameters are taken by value so that they live in the coroutine frame across the awaits;
// references to a caller's temporaries could dangle after the first suspension.
QCoro::Task<DiscursiveAnswerResult> DiscursiveAnswerService::analyze(QString questionId, std::optional<QString> answer,
                                                                     QList<PickedCompressedImage> images)
{
    const QString token = m_options.token();
    if (token.isEmpty())
        throw DiscursiveAnswerGenericException(QStringLiteral("Usuário não autenticado."));
    const QUrl base = m_options.baseUrl.isEmpty() ? ServiceAddresses::fromBuild().aiUrl : m_options.baseUrl;
    if (!acceptableBase(base))
        throw DiscursiveAnswerGenericException(kDiscursiveFallback);

    net::GetRequest request;
    // kPath begins with a slash, so the base loses its trailing one to avoid a double slash in the
    // address.
    request.url = QUrl(base.toString(QUrl::StripTrailingSlash) + QLatin1String(kPath));
    request.headers = {{"Authorization", "Bearer " + token.toUtf8()}};
    // The student's own model grades on the embedded backend.
    const QList<net::Header> model = co_await AiModelChoice::instance().requestHeaders();
    request.headers.append(model);
    request.sameOriginRedirectsOnly = true;
    QByteArray body = requestBody(questionId, answer, images);
    const net::NetReply reply = co_await m_client->post(std::move(request), std::move(body));
    // raise() throws a copy of the mapped subclass, so the exception outlives the unique_ptr that
    // is freed during unwinding. It does not return, so the parsing below sees only successful
    // replies.
    if (!reply.ok())
        mapError(reply)->raise();
    // An empty or blank body stays an empty object and goes to fromJson, instead of being reported
    // as invalid JSON.
    Json json = Json::object();
    if (!reply.body.trimmed().isEmpty()) {
        auto parsed = parseJson(reply.body);
        if (!parsed)
            throw QuestionParseError(QStringLiteral("the grading reply is not JSON"));
        json = std::move(*parsed);
    }
    co_return DiscursiveAnswerResult::fromJson(json);
}

} // namespace kelvra
