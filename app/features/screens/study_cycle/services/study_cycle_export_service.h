#pragma once
// Cycle files in and out: the document of a live group (with the routine parts the
// exporter chose) and its bytes, and the bytes of a picked file read back into a checked
// StudyCycleExportFile. On the way in it takes JSON with a byte-order mark, prose around
// the object, comments and trailing commas, and names the line of a fault that is left.
// It holds no state; everything is synchronous (files are at most 1 MiB).

#include "features/screens/study_cycle/models/study_cycle_export_file.h"
#include "features/screens/study_cycle/models/study_cycle_state.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

namespace kelvra {

struct RelaxedJson {
    int droppedLines = 0; // line feeds before the object, cut off in front
    QString text;
};

// Drops a byte-order mark, the text around the outermost braces, comments and trailing
// commas; every line feed is kept, so a line on the result plus droppedLines is the line
// in the original.
[[nodiscard]] RelaxedJson relaxJson(const QString &text);
// 1 + the line feeds before offset (clamped to the text); nothing without an offset.
[[nodiscard]] std::optional<int> exchangeLineOf(const QString &text, std::optional<qint64> offset);

class StudyCycleExportService {
public:
    static constexpr qint64 kMaxFileBytes = 1'048'576;

    [[nodiscard]] static StudyCycleExportService &instance();

    // The document of group. withPreferences carries the cycle's block preferences and
    // the group's fixed commitments (its exam event too); withWindows the study windows
    // (or the flexible minutes when there are none).
    [[nodiscard]] Json buildExportJson(const StudyCycleGroup &group, bool withPreferences, bool withWindows,
                                       const std::optional<StudyCycleState> &state, const std::optional<QList<StudyWindow>> &windows,
                                       const std::optional<QString> &exportedBy = std::nullopt) const;
    // The same written with two-space indentation, as UTF-8 without a byte-order mark.
    [[nodiscard]] QByteArray buildExportBytes(const QString &signature, const StudyCycleGroup &group, bool withPreferences,
                                              bool withWindows, const std::optional<StudyCycleState> &state,
                                              const std::optional<QList<StudyWindow>> &windows) const;
    // Raises StudyCycleImportException for every refused or damaged file.
    [[nodiscard]] StudyCycleExportFile parseImportFile(const QByteArray &bytes) const;

    // The text a build writes into "exportedWith" («4.5.0+79»).
    [[nodiscard]] static QString exportedWithText();

private:
    StudyCycleExportService() = default;
    // parseImportFile past the size and encoding checks; the parser's and reader's own
    // failures pass unchanged.
    [[nodiscard]] StudyCycleExportFile readImportDocument(const QByteArray &bytes, const QString &text) const;
};

} // namespace kelvra
