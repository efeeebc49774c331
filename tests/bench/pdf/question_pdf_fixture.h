/*
 * Maps the seed's records onto PdfQuestion lists and wraps such a list in a config ready for the
 * PDF generator. The seed names its figures without a host, so the builders take the local backend
 * and write its address into image lists and texts. Callers start that backend first and keep it
 * alive while the PDF is built. A list longer than the seed is filled by repetition with running
 * numbers.
 */
#pragma once
// Question PDF configs made from the seeded question bank, with figures served by an
// in-process local backend: what the question PDF samples and benchmark print.

#include "core/services/pdf/models/questions_pdf_config.h"
#include "local_backend/local_backend.h"
#include "local_backend/services/question_bank_seed.h"

#include <QRegularExpression>

namespace kelvra::bench {

inline QString figureUrl(const backend::LocalBackend &b, const QString &name)
{
    return b.figuresUrl().toString() + QLatin1Char('/') + name;
}

// The seed's figure names ("figura:x.png") as the backend's addresses.
inline QString withFigureUrls(const backend::LocalBackend &b, QString text)
{
    // The text was taken by value, so the replacement works on a copy and the seed's string stays
    // as it was.
    text.replace(QLatin1String(backend::QuestionBankSeed::kFigureScheme), b.figuresUrl().toString() + QLatin1Char('/'));
    return text;
}

// Takes objective questions in seed order until count is reached, then repeats them. With no
// objective question in the seed the list comes back empty, whatever the count.
inline QList<PdfQuestion> seededOlympiad(const backend::LocalBackend &b, int count)
{
    const backend::QuestionBank bank = backend::QuestionBankSeed::build();
    QList<PdfQuestion> out;
    for (const backend::SeedQuestion &seed : bank.questions) {
        if (out.size() >= count)
            break;
        if (seed.questionType != QLatin1String("objective"))
            continue;
        PdfQuestion q;
        // The size is read before the append, so numbers start at 1 and stay consecutive even when
        // seeds are skipped.
        q.number = int(out.size()) + 1;
        q.statement = withFigureUrls(b, seed.statement);
        for (const QString &file : seed.assetFiles)
            q.imageUrls << figureUrl(b, file);
        for (const backend::SeedAlternative &a : seed.alternatives) {
            // The letter comes from orderIndex and not from the position in the list, so skipping
            // an empty alternative leaves a gap in the letters. The double remainder keeps it
            // within A to H: 0 gives A, 9 gives B and -1 gives H.
            if (!a.text.isEmpty())
                q.alternatives.append({QString(QChar(u'A' + (a.orderIndex % 8 + 8) % 8)), withFigureUrls(b, a.text)});
        }
        q.sourceLabel = seed.olympiadSlug.toUpper() + QStringLiteral(" · ") + QString::number(seed.year);
        out << q;
    }
    // The seed is smaller than a long list: repeat it, numbered on.
    for (qsizetype i = 0; out.size() < count && !out.isEmpty(); ++i) {
        // The index runs on into the copies already added: with 40 originals, i = 40 reads the
        // copy of the first. The element is copied out before the append, which may move the
        // list's storage.
        PdfQuestion q = out.at(i);
        q.number = int(out.size()) + 1;
        out << q;
    }
    return out;
}

// Cycles through the bank by remainder, so the question after the last is the first again. An
// empty bank ends the loop at once, which also keeps the remainder from dividing by zero.
inline QList<PdfQuestion> seededEnem(const backend::LocalBackend &b, int count)
{
    const backend::QuestionBank bank = backend::QuestionBankSeed::build();
    QList<PdfQuestion> out;
    for (qsizetype i = 0; out.size() < count && !bank.enem.isEmpty(); ++i) {
        const backend::SeedEnemQuestion &seed = bank.enem.at(i % bank.enem.size());
        PdfQuestion q;
        q.number = int(out.size()) + 1;
        QStringList parts;
        if (!seed.context.trimmed().isEmpty())
            parts << withFigureUrls(b, seed.context.trimmed());
        if (!seed.introduction.trimmed().isEmpty())
            parts << seed.introduction.trimmed();
        // Blank parts were left out above, so a question with just one part gets no stray empty
        // lines.
        q.statement = parts.join(QStringLiteral("\n\n"));
        for (const QString &file : seed.files)
            q.imageUrls << figureUrl(b, file);
        // Letters are taken from the seed as they are, and an alternative with empty text is kept,
        // unlike in seededOlympiad.
        for (const backend::SeedEnemAlternative &a : seed.alternatives)
            q.alternatives.append({a.letter, withFigureUrls(b, a.text)});
        q.sourceLabel = QStringLiteral("ENEM · ") + QString::number(seed.year) + QStringLiteral(" · ") + seed.discipline;
        out << q;
    }
    return out;
}

// Student and generation time are constants, so two runs differ in nothing that this config adds.
inline QuestionsPdfConfig seededConfig(QString title, PdfSourceContext source, QList<PdfQuestion> questions)
{
    QuestionsPdfConfig config;
    config.title = std::move(title);
    config.studentName = QStringLiteral("Marina Souza");
    config.username = QStringLiteral("marina");
    config.generatedAt = QDateTime(QDate(2026, 12, 16), QTime(10, 30));
    config.source = source;
    config.questions = std::move(questions);
    return config;
}

} // namespace kelvra::bench
