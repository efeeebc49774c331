/*
 * Produces the question PDF for a configuration and hands it to the print facility. The bytes come
 * from a cache of one entry or from a new build, which first gathers fonts, brand, figures and
 * prepared questions and then lays out the document on a worker thread. Gathering stays outside
 * the worker because formula images are drawn on the interface thread; the worker receives a copy
 * of the finished input. The cached entry is static, so all callers share it.
 */
#include "core/services/pdf/services/questions_pdf_service.h"

#include "core/services/pdf/services/pdf_asset_bundle.h"
#include "core/services/pdf/services/pdf_brand_loader.h"
#include "core/services/pdf/services/pdf_figure_downloader.h"
#include "core/services/pdf/services/pdf_font_loader.h"
#include "core/services/pdf/services/pdf_print_facility.h"
#include "core/services/pdf/services/questions_pdf_content.h"
#include "core/services/pdf/services/questions_pdf_layout.h"
#include "core/utils/study_day.h"
#include "platform/async/clock.h"

#include <QCoroFuture>
#include <QCryptographicHash>
#include <QLocale>
#include <QRegularExpression>
#include <QtConcurrent>

namespace kelvra {

std::optional<QuestionsPdfService::CachedPdf> QuestionsPdfService::s_cached;

namespace {
QString textHash(const QString &text)
{
    // The first 16 of the 40 hex digits keep the key short however long the text is.
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha1).toHex().left(16));
}

QString nullOr(const std::optional<QString> &value)
{
    // Keeps an unset value distinct from an empty one in the key.
    return value ? *value : QStringLiteral("null");
}

QLocale brazilianPortuguese()
{
    return QLocale(QLocale::Portuguese, QLocale::Brazil);
}
} // namespace

QString QuestionsPdfService::fingerprint(const QuestionsPdfConfig &config)
{
    QString key = pdfSourceContextName(config.source) + QLatin1Char('|') + config.title + QLatin1Char('|') +
                  config.username + QLatin1Char('|') + QString::number(config.questions.size());
    for (const PdfQuestion &q : config.questions) {
        QStringList alternatives;
        for (const PdfAlternative &a : q.alternatives)
            alternatives << a.letter + textHash(a.text);
        // Question 3 without figures or label, with correct letter B and none chosen, adds
        // ";3:HASH:0:null:Bnull:AHASH,BHASH" for two alternatives.
        key += QLatin1Char(';') + QString::number(q.number) + QLatin1Char(':') + textHash(q.statement) +
               QLatin1Char(':') + QString::number(q.imageUrls.size()) + QLatin1Char(':') + nullOr(q.sourceLabel) +
               QLatin1Char(':') + nullOr(q.correctLetter) + nullOr(q.chosenLetter) + QLatin1Char(':') +
               alternatives.join(QLatin1Char(','));
    }
    return key;
}

QString QuestionsPdfService::documentName(const QString &title)
{
    static const QRegularExpression blanks(QStringLiteral(R"(\s+)"));
    // Letters and digits of any script stay (the name reads "Questões", not "Questes");
    // symbols and typographic dashes go.
    QString kept;
    for (const QChar c : title) {
        if (c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('-') || c.isSpace())
            kept += c;
    }
    kept = kept.trimmed();
    // "Lista 1 — Física!" loses the dash and the exclamation mark, which leaves two spaces; the
    // run becomes one underscore, giving "kelvra_Lista_1_Física".
    kept.replace(blanks, QStringLiteral("_"));
    return kept.isEmpty() ? QStringLiteral("kelvra_questoes") : QStringLiteral("kelvra_") + kept;
}

QString QuestionsPdfService::dateText(const QDateTime &at)
{
    // The quotes keep "de" literal, as a bare d would be read as the day. The result reads like
    // "05 de março de 2025" whatever the system language.
    return brazilianPortuguese().toString(StudyDay::dateOf(at), QStringLiteral("dd 'de' MMMM 'de' yyyy"));
}

QString QuestionsPdfService::weekdayText(const QDateTime &at)
{
    QString day = brazilianPortuguese().toString(StudyDay::dateOf(at), QStringLiteral("dddd"));
    // Qt gives Portuguese weekday names in lower case. The check avoids indexing the empty string
    // of an invalid date.
    if (!day.isEmpty())
        day[0] = day[0].toUpper();
    return day;
}

QCoro::Task<PdfBuildInput> QuestionsPdfService::prepareBuildInput(QuestionsPdfConfig config)
{
    PdfBuildInput input;
    input.fontBytes = co_await loadPdfFontBytes();
    const PdfBrand brand = co_await loadPdfBrand();
    input.iconSvg = brand.iconSvg;
    input.wordmarkSvg = brand.wordmarkSvg;
    // Must finish before the questions are prepared, because a figure not in the map is left out
    // of the blocks.
    QHash<QString, QByteArray> figures = co_await PdfFigureDownloader::download(QuestionsPdfContent::imageUrls(config.questions));
    input.questions = co_await QuestionsPdfContent::prepareQuestions(config.questions, figures);
    input.dateText = dateText(config.generatedAt);
    input.weekdayText = weekdayText(config.generatedAt);
    input.web = PdfWebAddress::fromBuild();
    // Moved last, since the lines above still read the configuration.
    input.config = std::move(config);
    co_return input;
}

QCoro::Task<QByteArray> QuestionsPdfService::generateBytes(QuestionsPdfConfig config)
{
    // Taken before the configuration is moved into the build below.
    const QString key = fingerprint(config);
    const QDateTime now = Clock::now();
    // An entry exactly kCacheLifetime old no longer counts and is rebuilt.
    if (s_cached && s_cached->key == key && s_cached->createdAt.msecsTo(now) < std::chrono::milliseconds(kCacheLifetime).count()) {
        const QByteArray hit = s_cached->bytes;
        co_return hit;
    }
    const PdfBuildInput input = co_await prepareBuildInput(std::move(config));
    QFuture<QByteArray> build = QtConcurrent::run([input] { return QuestionsPdfLayout::buildPdfBytes(input); });
    const QByteArray bytes = co_await build;
    // The clock is read again, so the lifetime starts when the bytes are ready. If the build
    // throws, this line is not reached and the earlier entry stays.
    s_cached = CachedPdf{key, bytes, Clock::now()};
    co_return bytes;
}

QCoro::Task<> QuestionsPdfService::showPdf(QuestionsPdfConfig config, QByteArray bytes)
{
    const QString name = documentName(config.title);
    co_await PdfPrintFacility::current().present(std::move(bytes), name);
}

QCoro::Task<> QuestionsPdfService::generateAndShow(QuestionsPdfConfig config)
{
    // The original is moved into the generation, while the title is still needed to name the
    // document.
    const QuestionsPdfConfig copy = config;
    QByteArray bytes = co_await generateBytes(std::move(config));
    co_await showPdf(copy, std::move(bytes));
}

void QuestionsPdfService::clearCacheForTests()
{
    s_cached.reset();
}

} // namespace kelvra
