// The stream's text, cut into chunks anywhere: lines and their terminators, strict UTF-8,
// and the two framings of event blocks over the same streams.

#include "platform/net/line_reader.h"
#include "platform/net/sse_block_assembler.h"
#include "support/multi_test.h"

#include <QTest>

using namespace kelvra::net;

namespace {
// What one reading gave. After a fault, lines still holds those completed before it.
struct ReadOutcome {
    QStringList lines;
    bool valid = true;
};

// Reads bytes given as the chunks between the cut positions.
ReadOutcome readInChunks(const QByteArray &bytes, const QList<qsizetype> &cuts)
{
    // The cuts must ascend and lie within the bytes. The total size is added as the last end, so
    // "a\nb\n" with the cut 1 is fed as "a" and "\nb\n". Equal neighbours feed an empty chunk.
    LineReader reader;
    ReadOutcome out;
    qsizetype from = 0;
    QList<qsizetype> ends = cuts;
    ends.append(bytes.size());
    for (qsizetype end : ends) {
        // A refused chunk ends the reading without finish(), so lines shows what had come out when
        // the fault was met.
        if (!reader.feed(QByteArrayView(bytes).sliced(from, end - from), out.lines)) {
            out.valid = false;
            return out;
        }
        from = end;
    }
    // A character that is still incomplete shows up here, since its first bytes alone are a valid
    // beginning.
    out.valid = reader.finish(out.lines);
    return out;
}

// Runs text through the reader and the assembler and writes each block as "name|data". The
// reader's verdicts are dropped because toUtf8() yields valid text here.
QStringList blocks(const QString &text, const SseFraming &framing)
{
    LineReader reader;
    QList<QString> lines;
    reader.feed(text.toUtf8(), lines);
    reader.finish(lines);
    SseBlockAssembler assembler(framing);
    QStringList out;
    auto take = [&](const std::optional<SseBlock> &b) {
        if (b)
            out << b->name + QLatin1Char('|') + b->data;
    };
    for (const QString &line : lines)
        take(assembler.addLine(line));
    // The end of the stream may release one last block: the compact framing hands out one without
    // its blank line, the standard one does not.
    take(assembler.finish());
    return out;
}
} // namespace

class TestLineReader : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void linesWhereverTheChunksAreCut_data();
    void linesWhereverTheChunksAreCut();
    void framings_data();
    void framings();
};

void TestLineReader::linesWhereverTheChunksAreCut_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("lines"); // for an invalid stream: those before the fault
    QTest::addColumn<bool>("valid");

    // Holds characters of two, three and four bytes in UTF-8, the last given as a surrogate pair,
    // so the cuts below land inside each length.
    const QString accents = QStringLiteral("ação €") + QChar(0xD83D) + QChar(0xDE00);
    QTest::newRow("LF") << QByteArray("a\nb\n") << QStringList{"a", "b"} << true;
    QTest::newRow("CRLF") << QByteArray("a\r\nb\r\n") << QStringList{"a", "b"} << true;
    QTest::newRow("CR") << QByteArray("a\rb\r") << QStringList{"a", "b"} << true;
    // CR LF, CR LF, LF and CR in turn. LF followed by CR is two terminators, which gives the empty
    // line before "c".
    QTest::newRow("mixed, empty lines") << QByteArray("a\r\n\r\nb\n\rc") << QStringList{"a", "", "b", "", "c"} << true;
    // The first CR ends "a". The second belongs to the LF, and together they end an empty line.
    QTest::newRow("CR CR LF is two lines") << QByteArray("a\r\r\n") << QStringList{"a", ""} << true;
    QTest::newRow("last line without a terminator") << QByteArray("x\ny") << QStringList{"x", "y"} << true;
    QTest::newRow("nothing") << QByteArray() << QStringList{} << true;
    QTest::newRow("terminators only") << QByteArray("\n\n") << QStringList{"", ""} << true;
    QTest::newRow("multi-byte characters") << (accents + "\n" + accents).toUtf8() << QStringList{accents, accents} << true;
    // The mark is dropped at the start of the stream and kept as U+FEFF at the start of a later
    // line. The literals are split because a hex escape would otherwise swallow the "e" and the
    // "b" after it.
    QTest::newRow("byte-order mark at the start") << QByteArray("\xEF\xBB\xBF" "event: a\n\xEF\xBB\xBF" "b\n")
                                                  << QStringList{"event: a", QStringLiteral("\uFEFFb")} << true;
    QTest::newRow("invalid sequence") << QByteArray("ok\n\xC3\x28\nnext\n") << QStringList{"ok"} << false;
    QTest::newRow("lone continuation byte") << QByteArray("ok\r\n\x80\r\n") << QStringList{"ok"} << false;
    // ED A0 80 would be U+D800, half of a surrogate pair, which strict UTF-8 does not allow.
    QTest::newRow("encoded surrogate") << QByteArray("ok\n\xED\xA0\x80\n") << QStringList{"ok"} << false;
    // C0 AF spells "/" in two bytes where one is enough, so it is refused.
    QTest::newRow("overlong form") << QByteArray("ok\n\xC0\xAF\n") << QStringList{"ok"} << false;
    // E2 82 is a valid beginning, so feed() accepts it and finish() reports the fault.
    QTest::newRow("character cut off at the end") << QByteArray("ok\n\xE2\x82") << QStringList{"ok"} << false;
}

void TestLineReader::linesWhereverTheChunksAreCut()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, lines);
    QFETCH(bool, valid);

    // Returns the verdict instead of asserting, because QVERIFY would only leave the lambda. The
    // warning names the cuts, which the failing QVERIFY outside cannot show.
    auto check = [&](const QList<qsizetype> &cuts, const char *how) {
        const ReadOutcome out = readInChunks(bytes, cuts);
        if (out.lines != lines || out.valid != valid)
            qWarning() << how << cuts << "gave" << out.lines << out.valid;
        return out.lines == lines && out.valid == valid;
    };
    QVERIFY(check({}, "whole"));
    // Both ends are included: a cut at 0 or at the full size feeds an empty chunk, which must
    // change nothing.
    for (qsizetype at = 0; at <= bytes.size(); ++at)
        QVERIFY(check({at}, "cut at"));
    // Puts a single byte in a chunk of its own, such as the CR of a CR LF or the middle byte of
    // "€".
    for (qsizetype at = 0; at + 1 < bytes.size(); ++at)
        QVERIFY(check({at, at + 1}, "one byte alone at"));
    QList<qsizetype> everyByte;
    for (qsizetype at = 1; at < bytes.size(); ++at)
        everyByte << at;
    QVERIFY(check(everyByte, "byte by byte"));
}

void TestLineReader::framings_data()
{
    QTest::addColumn<QString>("stream");
    QTest::addColumn<QStringList>("standard");
    QTest::addColumn<QStringList>("compact");

    QTest::newRow("two events") << QStringLiteral("event: status\ndata: {\"a\":1}\n\nevent: delta\ndata: {\"t\":\"x\"}\n\n")
                                << QStringList{"status|{\"a\":1}", "delta|{\"t\":\"x\"}"}
                                << QStringList{"status|{\"a\":1}", "delta|{\"t\":\"x\"}"};
    // The standard framing drops one space after the colon and joins data lines with LF, leaving
    // "\n 1}". The compact one trims the values and joins them with nothing.
    QTest::newRow("data over two lines") << QStringLiteral("event: x\ndata: {\"a\":\ndata:  1}\n\n")
                                         << QStringList{"x|{\"a\":\n 1}"} << QStringList{"x|{\"a\":1}"};
    // The compact framing takes the line of spaces as the end of a block. The standard one does
    // not, so the block runs on: name y replaces x, and the data becomes "1\n2".
    QTest::newRow("a line of spaces") << QStringLiteral("event: x\ndata: 1\n   \nevent: y\ndata: 2\n\n")
                                      << QStringList{"y|1\n2"} << QStringList{"x|1", "y|2"};
    QTest::newRow("comments and other fields") << QStringLiteral(": ping\nid: 7\nretry: 10\nevent: x\n: ping\ndata: 1\n\n")
                                               << QStringList{"x|1"} << QStringList{"x|1"};
    // The compact framing drops the end marker as well as nameless and empty blocks, as this row
    // and the next two show. The standard one passes the marker on as data and names a nameless
    // block "message".
    QTest::newRow("[DONE]") << QStringLiteral("event: x\ndata: [DONE]\n\n") << QStringList{"x|[DONE]"} << QStringList{};
    QTest::newRow("no name") << QStringLiteral("data: hi\n\n") << QStringList{"message|hi"} << QStringList{};
    QTest::newRow("empty data") << QStringLiteral("event: x\ndata:\n\n") << QStringList{"x|"} << QStringList{};
    QTest::newRow("no data") << QStringLiteral("event: x\n\n") << QStringList{} << QStringList{};
    QTest::newRow("a later name replaces") << QStringLiteral("event: a\nevent: b\ndata: 1\n\n") << QStringList{"b|1"}
                                           << QStringList{"b|1"};
    // Standard takes away one leading space, so "  x  " becomes " x  ". Compact trims both ends.
    QTest::newRow("spaces around values") << QStringLiteral("event:  x  \ndata:   1  \n\n") << QStringList{" x  |  1  "}
                                          << QStringList{"x|1"};
    QTest::newRow("cut off by the end") << QStringLiteral("event: a\ndata: 1\n\nevent: b\ndata: 2") << QStringList{"a|1"}
                                        << QStringList{"a|1", "b|2"};
    QTest::newRow("CRLF framing") << QStringLiteral("event: a\r\ndata: 1\r\n\r\n") << QStringList{"a|1"} << QStringList{"a|1"};
}

void TestLineReader::framings()
{
    QFETCH(QString, stream);
    QFETCH(QStringList, standard);
    QFETCH(QStringList, compact);
    QCOMPARE(blocks(stream, SseFraming::standard()), standard);
    QCOMPARE(blocks(stream, SseFraming::compactJson()), compact);
}

KELVRA_TEST_CLASS(TestLineReader)
#include "tst_line_reader.moc"
