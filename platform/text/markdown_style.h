#pragma once
// The style sheet of a Markdown view: text styles per element and the boxes, bars and
// lines around blocks. Callers build theirs from their palette; standard() is a plain one.

#include <QColor>
#include <QFont>
#include <QMarginsF>
#include <QStringList>
#include <array>
#include <optional>

namespace kelvra {

struct MarkdownTextStyle {
    QStringList families;  // first available wins; empty keeps the application font
    qreal size = 16;       // pixels
    int weight = QFont::Normal;
    bool italic = false;
    QColor color = Qt::black;
    qreal lineHeight = 0;  // multiple of size; 0 keeps the font's own
    bool underline = false;

    [[nodiscard]] QFont font() const;
};

// A font at a pixel size that may be fractional.
[[nodiscard]] QFont fontAtPixelSize(QFont font, qreal pixels);

struct MarkdownStyle {
    MarkdownTextStyle paragraph;
    qreal paragraphSpaceBelow = 0;

    std::array<MarkdownTextStyle, 6> headings;
    std::array<qreal, 6> headingSpaceAbove{};
    std::array<qreal, 6> headingSpaceBelow{};

    int strongWeight = QFont::Bold;
    QColor strongColor;    // invalid: the surrounding colour
    QColor emphasisColor;  // invalid: the surrounding colour

    QColor linkColor = QColor(0x1a, 0x73, 0xe8);
    QColor linkHoverColor;  // invalid: the link colour
    bool linkUnderline = false;
    bool linkHoverUnderline = true;

    QStringList codeFamilies = {QStringLiteral("monospace")};
    qreal codeScale = 0.92;  // of the surrounding size
    QColor codeColor;        // invalid: the surrounding colour
    QColor codeBackground;

    MarkdownTextStyle codeBlock;
    QColor codeBlockBackground;
    QColor codeBlockBorder;
    qreal codeBlockRadius = 4;
    qreal codeBlockPadding = 12;

    std::optional<MarkdownTextStyle> quote;  // unset: paragraph style
    QColor quoteBackground;
    QColor quoteBarColor;
    qreal quoteBarWidth = 3;
    qreal quoteRadius = 4;
    QMarginsF quotePadding{12, 8, 8, 8};

    QColor bulletColor;  // invalid: the paragraph colour
    qreal listIndent = 24;
    qreal listItemSpacing = 4;

    QColor tableBorderColor;
    QColor tableHeadBackground;
    int tableHeadWeight = QFont::Bold;
    qreal tableCellPadding = 6;
    qreal tableCellPaddingX = -1;            // negative: tableCellPadding on all sides
    bool tableEqualColumns = false;          // every column as wide as the others
    std::optional<MarkdownTextStyle> tableHead;  // unset: the paragraph style, head weight
    std::optional<MarkdownTextStyle> tableBody;  // unset: the paragraph style

    QColor ruleColor;
    qreal ruleThickness = 1;

    qreal blockSpacing = 12;
    qreal imageSpacing = 8;

    qreal inlineMathScale = 1.0;   // of the surrounding size
    qreal displayMathScale = 1.0;  // of the paragraph size
    QColor mathErrorColor = QColor(0xd3, 0x2f, 0x2f);

    QColor selectionBackground = QColor(0x3d, 0x8b, 0xfd, 0x70);

    [[nodiscard]] static MarkdownStyle standard(qreal size = 16, const QColor &text = Qt::black);
};

} // namespace kelvra
