/*
 * Reads a question bank text into header values and questions in one pass over its lines.
 * parseBankText tracks the current question, whether its header line was read, which part is being
 * filled and whether a blank line came before. The first test that matches takes the line, so the
 * order of the tests is part of the format. A malformed line before the first question is noted in
 * errors and reading goes on.
 */
#include "local_backend/services/bank_text.h"

namespace kelvra::backend {

// A missing word, a flag's empty text and a value that is not an integer all give the fallback.
int BankTextItem::number(const QString &word, int fallback) const
{
    bool ok = false;
    const int v = values.value(word).toInt(&ok);
    return ok ? v : fallback;
}

namespace {

enum class BankPart { Statement, Alternatives, Solution };

// Lines of one paragraph are joined by a space; a blank line starts a new paragraph.
void appendLine(QString &text, const QString &line, bool &paragraphBreak)
{
    // The first line goes in as it is, so blank lines ahead of it leave no break.
    if (text.isEmpty())
        text = line;
    else
        text += (paragraphBreak ? QStringLiteral("\n\n") : QStringLiteral(" ")) + line;
    paragraphBreak = false;
}

void readHeaderLine(BankTextItem &item, const QString &line)
{
    for (const QString &raw : line.split(QStringLiteral(" · "))) {
        const QString piece = raw.trimmed();
        if (piece.startsWith(QStringLiteral("tags:"))) {
            for (const QString &t : piece.mid(5).split(QLatin1Char(','), Qt::SkipEmptyParts))
                item.tags << t.trimmed();
            continue;
        }
        // Only the first space parts word from value, so a value may contain spaces. A repeated
        // word keeps its last value, whereas figura pieces add up.
        const qsizetype space = piece.indexOf(QLatin1Char(' '));
        const QString word = space < 0 ? piece : piece.left(space);
        const QString value = space < 0 ? QString() : piece.mid(space + 1).trimmed();
        if (word == QLatin1String("figura"))
            item.figures << value;
        else
            item.values.insert(word, value);
    }
}

} // namespace

BankTextFile parseBankText(const QString &text)
{
    BankTextFile out;
    BankTextItem *item = nullptr;
    BankPart part = BankPart::Statement;
    bool headerRead = false, paragraphBreak = false;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        const auto error = [&](const QString &what) { out.errors << QStringLiteral("line %1: %2").arg(i + 1).arg(what); };
        if (line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QStringLiteral("== "))) {
            out.items.append(BankTextItem{});
            // Appending may move the list's storage, so the pointer is taken anew for each
            // question.
            item = &out.items.last();
            item->key = line.mid(3).trimmed();
            item->line = i + 1;
            part = BankPart::Statement;
            headerRead = false;
            paragraphBreak = false;
            continue;
        }
        if (!item) {
            if (line.isEmpty())
                continue;
            // The first colon splits the line, so the value may hold more of them. A colon at
            // position 0 leaves no key and counts as an error.
            const qsizetype colon = line.indexOf(QLatin1Char(':'));
            if (colon <= 0)
                error(QStringLiteral("file header line without ':'"));
            else
                out.header.insert(line.left(colon).trimmed(), line.mid(colon + 1).trimmed());
            continue;
        }
        if (line.isEmpty()) {
            paragraphBreak = true;
            continue;
        }
        // The first line with text after the "==" line is read as the header whatever it holds, so
        // each question needs one.
        if (!headerRead) {
            readHeaderLine(*item, line);
            headerRead = true;
            continue;
        }
        if (line.startsWith(QStringLiteral("Solução:"))) {
            part = BankPart::Solution;
            paragraphBreak = false;
            appendLine(item->solution, line.mid(8).trimmed(), paragraphBreak);
            continue;
        }
        // Tested before the alternatives, so a solution may contain lines that open with "( ) ".
        if (part == BankPart::Solution) {
            appendLine(item->solution, line, paragraphBreak);
            continue;
        }
        if (line.startsWith(QStringLiteral("( ) ")) || line.startsWith(QStringLiteral("(x) "))) {
            part = BankPart::Alternatives;
            item->alternatives << BankTextAlternative{line.mid(4).trimmed(), line.at(1) == QLatin1Char('x')};
            continue;
        }
        // The list has an entry by now, because this part is entered only by adding one.
        if (part == BankPart::Alternatives) {
            // A long alternative goes on over the next lines.
            item->alternatives.last().text += QLatin1Char(' ') + line;
            continue;
        }
        if (line.startsWith(QStringLiteral("? "))) {
            item->introduction = line.mid(2).trimmed();
            continue;
        }
        appendLine(item->statement, line, paragraphBreak);
    }
    return out;
}

} // namespace kelvra::backend
