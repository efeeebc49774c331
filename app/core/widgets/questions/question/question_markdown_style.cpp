/*
 * Builds the two style sheets for question text. The body sheet starts from the standard one and
 * replaces its colours and sizes; the source sheet starts from the body sheet and changes only
 * paragraphs and links. Colours are read while a sheet is built, so a theme change needs a new
 * sheet, which QuestionMarkdown sets in themeChanged.
 */
#include "core/widgets/questions/question/question_markdown_style.h"

#include "core/services/questions/questions_display_notifier.h"
#include "platform/ui/tokens.h"

#include <array>

namespace kelvra {

namespace {

constexpr qreal kParagraphLineHeight = 1.62;
constexpr qreal kCodeScale = 0.92;
constexpr qreal kBlockSpacing = 0.85;
constexpr qreal kSourceLineHeight = 1.45;
constexpr qreal kQuoteTint = 0.08;
// With a body size of 16 the first three headings are 21.6, 19.2 and 17.28; the other three keep
// 16 and stand out by weight.
constexpr std::array<qreal, 6> kHeadingScales{1.35, 1.2, 1.08, 1, 1, 1};
constexpr std::array<int, 6> kHeadingWeights{QFont::Bold, QFont::Bold, QFont::DemiBold,
                                             QFont::DemiBold, QFont::DemiBold, QFont::DemiBold};

QStringList fallbacks()
{
    return {QStringLiteral("Roboto"),      QStringLiteral("Helvetica Neue"), QStringLiteral("Segoe UI Symbol"),
            QStringLiteral("Noto Sans Symbols 2"), QStringLiteral("Noto Sans"), QStringLiteral("DejaVu Sans"),
            QStringLiteral("Arial")};
}

} // namespace

QStringList questionTextFamilies()
{
    return QStringList{QLatin1String(ui::FontFamily)} + fallbacks();
}

MarkdownStyle buildQuestionMarkdownStyle(const QuestionsDisplayNotifier &n, qreal s)
{
    // Whatever is not set below keeps the standard sheet's value.
    MarkdownStyle style = MarkdownStyle::standard(s, n.textPrimary());
    // Paragraphs, headings and code blocks are all copied from this one, so a change here reaches
    // all three.
    MarkdownTextStyle text;
    text.families = questionTextFamilies();
    text.size = s;
    text.color = n.textPrimary();
    text.lineHeight = kParagraphLineHeight;
    style.paragraph = text;
    style.paragraphSpaceBelow = 0;
    style.strongWeight = QFont::Bold;
    // Both heading tables hold six entries, so style.headings must not be longer than that.
    for (size_t i = 0; i < style.headings.size(); ++i) {
        MarkdownTextStyle h = text;
        h.size = s * kHeadingScales[i];
        h.weight = kHeadingWeights[i];
        // Replaces the paragraph line height of 1.62 that came with the copy.
        h.lineHeight = 0;
        style.headings[i] = h;
        style.headingSpaceAbove[i] = 0;
        style.headingSpaceBelow[i] = 0;
    }
    style.linkColor = n.primaryAccent();
    style.linkHoverColor = n.primaryAccent();
    style.codeFamilies = QStringList{QStringLiteral("monospace")} + fallbacks();
    style.codeScale = kCodeScale;
    style.codeColor = n.primaryAccent();
    style.codeBackground = n.surfaceLight();
    // Code blocks keep the full size s; kCodeScale is not multiplied in here.
    style.codeBlock = text;
    style.codeBlock.families = style.codeFamilies;
    style.codeBlock.lineHeight = 0;
    style.codeBlockBackground = n.surfaceLight();
    style.codeBlockBorder = n.borderDefault();
    style.quote.reset();
    style.quoteBackground = ui::withAlpha(n.primaryAccent(), kQuoteTint);
    style.quoteBarColor = n.primaryAccent();
    style.bulletColor = n.textPrimary();
    style.tableBorderColor = n.borderDefault();
    style.tableHeadBackground = QColor();
    style.tableHeadWeight = QFont::Bold;
    style.ruleColor = n.borderDefault();
    // 13.6 at a size of 16.
    style.blockSpacing = kBlockSpacing * s;
    return style;
}

MarkdownStyle buildQuestionSourceStyle(const QuestionsDisplayNotifier &n, qreal s)
{
    // Headings keep the body sheet's primary colour and sizes, since only the paragraph and link
    // fields change below.
    MarkdownStyle style = buildQuestionMarkdownStyle(n, s);
    style.paragraph.color = n.textSecondary();
    style.paragraph.italic = true;
    style.paragraph.lineHeight = kSourceLineHeight;
    style.linkColor = n.textSecondary();
    style.linkHoverColor = n.textSecondary();
    style.linkUnderline = true;
    return style;
}

} // namespace kelvra
