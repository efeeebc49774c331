#pragma once
// Question texts and AI answers arrive as plain text with formulas between dollar signs
// and figures as image links. The parser splits such a text into segments, in order, that
// the question views render one by one. Prices in reais («R$ 5,00») stay text, and so does
// a formula that is only a number («$7$h$45$», «$4{,}8$», «$40^\circ$»): it reads as the
// words around it, in their face, and a search or a preview finds it.

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace kelvra {

enum class RichContentSegmentType { text, latexInline, latexBlock, image };

struct RichContentSegment {
    RichContentSegmentType type = RichContentSegmentType::text;
    QString content;  // the text, the formula source without its dollars, or the image address
    QString alt;      // an image's alternative text

    [[nodiscard]] bool isMath() const
    {
        return type == RichContentSegmentType::latexInline || type == RichContentSegmentType::latexBlock;
    }
    friend bool operator==(const RichContentSegment &, const RichContentSegment &) = default;
};

class RichContentParser {
public:
    // Memoised per exact text (the last 96): the same text hands back the same list while
    // it stays in the memo (the list shares its data), so treat it as read-only.
    [[nodiscard]] static QList<RichContentSegment> parse(const QString &text);
    // The image addresses of the text, in order, for fetching figures ahead of display.
    [[nodiscard]] static QStringList extractImageUrls(const QString &text);
    // The plain text of a formula source that is only a number, with a sign, a decimal
    // comma ("{,}"), thousands ("." or "\,"), and a "%" or degree sign after it; none for
    // any other source.
    [[nodiscard]] static std::optional<QString> plainNumber(QStringView formula);

    static constexpr int kMemoCapacity = 96;
};

} // namespace kelvra
