/*
 * Writes a study group as a JSON document and reads such a document back. Reading is strict first:
 * only when that parse fails, or the file starts with a byte-order mark, is the text cleaned up
 * and parsed once more, and a file opened that way carries a warning. The cleaning keeps line
 * feeds and counts those it cuts off in front, so a fault found in the cleaned text can be
 * reported by its line in the user's file. Other parser failures are turned into import exceptions
 * at the outer level.
 */
#include "features/screens/study_cycle/services/study_cycle_export_service.h"

#include "kelvra/build_config.h"
#include "platform/async/clock.h"

#include <QStringDecoder>
#include <algorithm>
#include <stdexcept>

namespace kelvra {

namespace {

const QString kLenientWarning = QStringLiteral("o texto do arquivo (comentário e vírgula sobrando)");

// The byte-order mark is named apart because isSpace() does not count it as a space.
bool isRelaxSpace(QChar c) { return c.isSpace() || c == QChar(0xFEFF); }

// The text with each string copied as it stands (escapes included); every character
// outside a string goes to `outside`, which appends what stays of it and answers the
// index it ended on (the text's size to stop).
template <typename Outside>
QString rewriteOutsideStrings(const QString &text, Outside outside)
{
    QString out;
    out.reserve(text.size());
    bool inString = false;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (inString) {
            out += c;
            // Copies the escaped character together with its backslash, so the quote in \" does
            // not end the string.
            if (c == QLatin1Char('\\') && i + 1 < n)
                out += text.at(++i);
            else if (c == QLatin1Char('"'))
                inString = false;
        } else if (c == QLatin1Char('"')) {
            inString = true;
            out += c;
        } else {
            // The callback answers the last index it used up and the loop's ++i steps past it;
            // answering the index after it would skip a character.
            i = outside(i, out);
        }
    }
    return out;
}

// Comments out, line feeds kept.
QString withoutComments(const QString &text)
{
    const qsizetype n = text.size();
    return rewriteOutsideStrings(text, [&text, n](qsizetype i, QString &out) -> qsizetype {
        const QChar c = text.at(i);
        if (c == QLatin1Char('/') && i + 1 < n && text.at(i + 1) == QLatin1Char('/')) {
            const qsizetype lf = text.indexOf(QLatin1Char('\n'), i + 2);
            if (lf < 0)
                return n;
            // The comment's own line feed is written here because the answered index already
            // covers it.
            out += QLatin1Char('\n');
            return lf;
        }
        if (c == QLatin1Char('/') && i + 1 < n && text.at(i + 1) == QLatin1Char('*')) {
            const qsizetype end = text.indexOf(QLatin1String("*/"), i + 2);
            const qsizetype stop = end < 0 ? n : end;
            for (qsizetype k = i + 2; k < stop; ++k)
                if (text.at(k) == QLatin1Char('\n'))
                    out += QLatin1Char('\n');
            return end < 0 ? n : end + 1;
        }
        out += c;
        return i;
    });
}

// A comma before a closing brace or bracket out.
QString withoutTrailingCommas(const QString &text)
{
    const qsizetype n = text.size();
    return rewriteOutsideStrings(text, [&text, n](qsizetype i, QString &out) -> qsizetype {
        const QChar c = text.at(i);
        if (c == QLatin1Char(',')) {
            qsizetype k = i + 1;
            while (k < n && isRelaxSpace(text.at(k)))
                ++k;
            // Only the comma is dropped; the blanks after it are copied on the next turns, which
            // keeps the line count. For "[1,,]" just the second comma goes, so the text stays a
            // syntax error.
            if (k < n && (text.at(k) == QLatin1Char('}') || text.at(k) == QLatin1Char(']')))
                return i;
        }
        out += c;
        return i;
    });
}

} // namespace

RelaxedJson relaxJson(const QString &input)
{
    QString text = input;
    if (const qsizetype bom = text.indexOf(QChar(0xFEFF)); bom >= 0)
        text.remove(bom, 1);
    RelaxedJson out;
    const qsizetype a = text.indexOf(QLatin1Char('{'));
    const qsizetype z = text.lastIndexOf(QLatin1Char('}'));
    // Without a pair of braces the text stays whole and nothing is counted as dropped, leaving the
    // verdict to the parser.
    if (a >= 0 && a < z) {
        out.droppedLines = int(QStringView(text).left(a).count(QLatin1Char('\n')));
        text = text.mid(a, z - a + 1);
    }
    // Comments go first, because a comment between a comma and its closing brace would hide that
    // the comma is trailing.
    out.text = withoutTrailingCommas(withoutComments(text));
    return out;
}

std::optional<int> exchangeLineOf(const QString &text, std::optional<qint64> offset)
{
    if (!offset)
        return std::nullopt;
    const qsizetype at = std::clamp<qint64>(*offset, 0, text.size());
    return 1 + int(QStringView(text).left(at).count(QLatin1Char('\n')));
}

StudyCycleExportService &StudyCycleExportService::instance()
{
    static StudyCycleExportService service;
    return service;
}

QString StudyCycleExportService::exportedWithText()
{
    return QString::fromLatin1(build::kVersionName) + QLatin1Char('+') + QString::fromLatin1(build::kVersionCode);
}

Json StudyCycleExportService::buildExportJson(const StudyCycleGroup &group, bool withPreferences, bool withWindows,
                                              const std::optional<StudyCycleState> &state,
                                              const std::optional<QList<StudyWindow>> &windows,
                                              const std::optional<QString> &exportedBy) const
{
    StudyCycleExportFile file;
    // Trimming serves only the test for a blank name; the stored name keeps its spaces.
    if (exportedBy && !exportedBy->trimmed().isEmpty())
        file.exportedBy = *exportedBy; // as typed
    const QList<StudyCommitment> commitments = withPreferences && state ? state->commitments : QList<StudyCommitment>{};
    file.group = StudyCycleExportGroup::fromGroup(group, commitments);
    // An empty list here means windows were asked for but there are none, while the field stays
    // untouched when they were not asked for.
    if (withWindows)
        file.windows = windows.value_or(QList<StudyWindow>{});
    // The daily minutes stand in for windows, so they are written only for a flexible schedule
    // with no window to export.
    if (withWindows && state && state->flexibleSchedule && (!windows || windows->isEmpty()))
        file.dailyMinutes = state->availability;
    // The values are passed by position, so their order must match the fields of
    // StudyCycleExportPreferences.
    if (withPreferences && state)
        file.preferences = StudyCycleExportPreferences{state->blockMinutes, state->breakMinutes, state->dayStartMinute,
                                                       state->reviewMinutes, state->sessionGroupBlocks};
    file.exportedAt = Clock::now().toLocalTime();
    file.exportedWith = exportedWithText();
    return file.toJson();
}

QByteArray StudyCycleExportService::buildExportBytes(const QString &signature, const StudyCycleGroup &group, bool withPreferences,
                                                     bool withWindows, const std::optional<StudyCycleState> &state,
                                                     const std::optional<QList<StudyWindow>> &windows) const
{
    const Json document = buildExportJson(group, withPreferences, withWindows, state, windows, signature);
    return QByteArray::fromStdString(document.dump(2, ' ', false, Json::error_handler_t::replace));
}

StudyCycleExportFile StudyCycleExportService::parseImportFile(const QByteArray &bytes) const
{
    if (bytes.isEmpty())
        throw StudyCycleImportException(QStringLiteral("O arquivo está vazio."));
    if (bytes.size() > kMaxFileBytes)
        throw StudyCycleImportException(QStringLiteral("Esse arquivo é grande demais para ser um ciclo exportado do Kelvra."));
    // The byte-order mark stays in the text, so a file that starts with one takes the
    // lenient path (the parser would skip it quietly).
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    const QString text = decoder.decode(bytes);
    // Has to come after the text is built, because the decoding only runs when the decoder's
    // result is converted to a QString.
    if (decoder.hasError())
        throw StudyCycleImportException(QStringLiteral("Não deu para ler esse arquivo. Verifique se é um .kvx válido."));

    // Past the syntax, the parser refuses a number beyond a double's range (1e999) and
    // nesting deeper than it reads, and the reader a number that is not finite: each is a
    // damaged file, refused in the reader's own words like any other.
    try {
        // The order of the handlers matters: import exceptions already carry the user's text and
        // pass first, and out_of_range must precede Json::exception, its base, to keep its own
        // message.
        return readImportDocument(bytes, text);
    } catch (const StudyCycleImportException &) {
        throw;
    } catch (const Json::out_of_range &) {
        throw StudyCycleImportException(QStringLiteral("O arquivo tem um número que não dá para ler e não abre."));
    } catch (const std::domain_error &) {
        throw StudyCycleImportException(QStringLiteral("O arquivo tem um número que não dá para ler e não abre."));
    } catch (const std::length_error &) {
        throw StudyCycleImportException(QStringLiteral("Esse arquivo não é um .kvx válido."));
    } catch (const Json::exception &) {
        throw StudyCycleImportException(QStringLiteral("Esse arquivo não é um .kvx válido."));
    }
}

StudyCycleExportFile StudyCycleExportService::readImportDocument(const QByteArray &bytes, const QString &text) const
{
    Json value;
    bool lenient = false;
    try {
        // Thrown only to enter the handler below; the message and offset of this exception are not
        // used.
        if (text.startsWith(QChar(0xFEFF)))
            throw JsonSyntaxError("byte-order mark", 0);
        value = parseJsonStrict(bytes);
    } catch (const JsonSyntaxError &) {
        const RelaxedJson relaxed = relaxJson(text);
        try {
            value = parseJsonStrict(relaxed.text.toUtf8());
        } catch (const JsonSyntaxError &again) {
            // The parser counts UTF-8 bytes; the text before the fault, decoded, gives the
            // offset in characters.
            std::optional<int> line;
            if (again.offset()) {
                const QByteArray cleaned = relaxed.text.toUtf8();
                const qint64 at = std::clamp<qint64>(*again.offset(), 0, cleaned.size());
                line = *exchangeLineOf(relaxed.text, QString::fromUtf8(cleaned.left(at)).size()) + relaxed.droppedLines;
            }
            if (line)
                throw StudyCycleImportException(
                    QStringLiteral("O arquivo tem um erro de digitação no JSON perto da linha %1 e não abre.").arg(*line));
            throw StudyCycleImportException(QStringLiteral("O arquivo tem um erro de digitação no JSON e não abre."));
        }
        // Reached only when the cleaned text parsed, so the warning goes with files that were
        // opened, not with refused ones.
        lenient = true;
    }
    // Valid JSON can also be a list or a bare number, which the strict parse accepts but which
    // cannot be a cycle document.
    if (!value.is_object())
        throw StudyCycleImportException(QStringLiteral("Esse arquivo não é um .kvx válido."));
    return StudyCycleExportFile::fromJson(value, lenient ? QStringList{kLenientWarning} : QStringList{});
}

} // namespace kelvra
