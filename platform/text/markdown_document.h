#pragma once
// Markdown (CommonMark with tables, strike-through, task lists and autolinks, through
// md4c) → a tree of blocks with inline spans. Raw HTML stays text. Formulas ($…$, \(…\),
// $$…$$, \[…\]) are taken out before the Markdown is read, so their backslashes,
// underscores and asterisks reach the typesetter untouched.

#include "platform/system/url_rule.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace kelvra {

struct MarkdownSpan {
    enum class Kind : quint8 { Text, Math, DisplayMath, Image, LineBreak, SoftBreak };
    enum Flag : quint8 { Strong = 1, Emphasis = 2, Code = 4, Strike = 8 };

    Kind kind = Kind::Text;
    quint8 flags = 0;
    int link = -1;   // index into MarkdownDocument::links; -1 for none or a refused target
    QString text;    // the text, the formula source or the image address
    QString alt;     // an image's alternative text
};

enum class MarkdownBlockKind : quint8 { Paragraph, Heading, Quote, List, ListItem, CodeBlock, Table, Rule };

struct MarkdownTableCell {
    std::vector<MarkdownSpan> spans;
    Qt::Alignment alignment = Qt::AlignLeft;
};

struct MarkdownBlock {
    MarkdownBlockKind kind = MarkdownBlockKind::Paragraph;
    int level = 0;         // heading level 1–6
    bool ordered = false;  // List
    int start = 1;         // List: first number
    bool tight = true;     // List
    int task = -1;         // ListItem: -1 no box, 0 open, 1 done
    QString info;          // CodeBlock: info string
    QString code;          // CodeBlock: its text
    std::vector<MarkdownSpan> spans;
    std::vector<MarkdownBlock> children;
    std::vector<std::vector<MarkdownTableCell>> rows;  // Table: head rows first
    int headRows = 0;
};

struct MarkdownLink {
    QString href;
};

struct MarkdownParseOptions {
    // Link targets with these schemes are links; a target without a scheme is passed on
    // as written. Any other scheme (javascript:, file:, data:…) is shown as plain text.
    // By default: the schemes the system is ever handed (platform/system).
    QStringList linkSchemes = system::openableUrlSchemes();
    bool math = true;
};

struct MarkdownDocument {
    std::vector<MarkdownBlock> blocks;
    std::vector<MarkdownLink> links;

    [[nodiscard]] static MarkdownDocument parse(const QString &markdown, const MarkdownParseOptions &options = {});
    // The text a reader would hear: blocks on their own lines, formulas as their source.
    [[nodiscard]] QString plainText() const;
};

// True when target may be offered as a link under the given schemes.
[[nodiscard]] bool isAllowedLinkTarget(const QString &target, const QStringList &schemes);

} // namespace kelvra
