#pragma once
// Gathers the lines of a server-sent event stream into blocks of an event name and its
// data. The rules are options, so the standard framing and the stricter ones some
// services speak are configurations of one piece of code:
//   standard()     a block ends at an empty line; one space after the colon is dropped;
//                  data lines join with a line feed; a block without a name is
//                  "message"; a block cut off by the stream's end is dropped.
//   compactJson()  a block ends at a line that is blank once trimmed; names and data are
//                  trimmed and data lines join with nothing (one JSON object per line);
//                  blocks without a name or data, or whose data is "[DONE]", are dropped;
//                  a block cut off by the stream's end is delivered.
// Comments (":" lines) and fields other than "event" and "data" are skipped.

#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

namespace kelvra::net {

struct SseFraming {
    bool blankLineEndsBlock = false; // else only a truly empty line ends one
    bool trimValues = false;         // else a single leading space is dropped
    QString dataSeparator = QStringLiteral("\n");
    QString defaultName = QStringLiteral("message"); // empty: blocks without a name are dropped
    bool dropEmptyData = false;      // else any block with a data line counts
    QStringList ignoredData;         // data that makes a block count for nothing
    bool deliverUnterminated = false; // the block pending when the stream ends

    [[nodiscard]] static SseFraming standard();
    [[nodiscard]] static SseFraming compactJson();
};

struct SseBlock {
    QString name;
    QString data;
    friend bool operator==(const SseBlock &, const SseBlock &) = default;
};

class SseBlockAssembler {
public:
    explicit SseBlockAssembler(SseFraming framing = SseFraming::standard());

    // The block this line completes, if it completes one.
    [[nodiscard]] std::optional<SseBlock> addLine(QStringView line);
    // The stream ended: the pending block, when the framing delivers it.
    [[nodiscard]] std::optional<SseBlock> finish();

private:
    std::optional<SseBlock> takeBlock();

    SseFraming m_framing;
    QString m_name;
    QString m_data;
    int m_dataLines = 0;
};

} // namespace kelvra::net
