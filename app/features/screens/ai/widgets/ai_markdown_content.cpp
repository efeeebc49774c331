/*
 * Sets up a Markdown view for assistant replies and decides what a pressed link does. The
 * constructor hands the view its style sheet, formula clean-up and link schemes before any text,
 * then routes the view's linkActivated signal to handleLinkTap. There aiAppRoutePath splits the
 * targets in two: paths inside the app go to a router, the rest to openURL.
 */
#include "features/screens/ai/widgets/ai_markdown_content.h"

#include "core/router/app_router.h"
#include "core/utils/open_url.h"
#include "core/utils/sanitize_latex.h"
#include "features/screens/ai/models/ai_app_route.h"
#include "platform/router/router.h"
#include "platform/system/url_rule.h"
#include "platform/ui/tokens.h"

namespace kelvra {

namespace {

constexpr qreal kAiBodyPx = 16;
constexpr qreal kAiBodyLineHeight = 1.55;
constexpr qreal kAiHeadingLineHeight = 1.4;
constexpr qreal kAiCodeScale = 0.92;
constexpr ui::Rgba kAiLinkColour = ui::color::AccentLight;
constexpr ui::Rgba kAiLinkHoverColour = ui::color::Gold;
constexpr ui::Rgba kAiCodeChipFill = ui::color::AccentLight.withAlpha(0.14);
constexpr ui::Rgba kAiCodeBlockFill = ui::color::Shadow.withAlpha(0.28);
constexpr ui::Rgba kAiQuoteFill = ui::color::Accent.withAlpha(0.08);
constexpr ui::Rgba kAiSelection = ui::color::Accent.withAlpha(0.45);

struct AiHeadingSpec {
    qreal px;
    int weight;
    ui::Rgba colour;
};
// Indexed by heading level less one, so level 1 is entry 0. aiMarkdownStyle reads exactly six
// entries.
constexpr AiHeadingSpec kAiHeadings[6] = {
    {20, QFont::Bold, ui::color::TextPrimary},     {18, QFont::Bold, ui::color::TextPrimary},
    {16, QFont::Bold, ui::color::TextPrimary},     {16, QFont::DemiBold, ui::color::TextPrimary},
    {14, QFont::DemiBold, ui::color::TextBody},    {14, QFont::DemiBold, ui::color::TextBody},
};

MarkdownTextStyle aiText(qreal px, int weight, const QColor &colour, qreal lineHeight)
{
    MarkdownTextStyle t;
    t.families = {QString::fromLatin1(ui::FontFamily)};
    t.size = px;
    t.weight = weight;
    t.color = colour;
    t.lineHeight = lineHeight;
    return t;
}

QStringList aiLinkSchemes()
{
    // The chat's own scheme is added to the ones the system layer opens; without it the view would
    // not report "appRoute" links, and handleLinkTap would never see them.
    QStringList schemes = system::openableUrlSchemes();
    schemes << QStringLiteral("appRoute");
    return schemes;
}

} // namespace

MarkdownStyle aiMarkdownStyle()
{
    MarkdownStyle m;
    m.paragraph = aiText(kAiBodyPx, QFont::Normal, ui::color::TextPrimary, kAiBodyLineHeight);
    m.paragraphSpaceBelow = ui::space::Px4;
    for (int i = 0; i < 6; ++i) {
        m.headings[i] = aiText(kAiHeadings[i].px, kAiHeadings[i].weight, kAiHeadings[i].colour, kAiHeadingLineHeight);
        // Levels 1 and 2 (i = 0 and 1) get the larger space above; the space below is the same for
        // all six.
        m.headingSpaceAbove[i] = i < 2 ? ui::space::Px8 : ui::space::Px4;
        m.headingSpaceBelow[i] = ui::space::Px4;
    }
    m.strongWeight = QFont::Bold;
    m.strongColor = ui::color::TextPrimary;
    m.linkColor = kAiLinkColour;
    m.linkHoverColor = kAiLinkHoverColour;
    m.linkUnderline = false;
    m.linkHoverUnderline = true;
    m.codeFamilies = {QStringLiteral("monospace")};
    m.codeScale = kAiCodeScale;
    m.codeColor = kAiLinkColour;
    m.codeBackground = kAiCodeChipFill;
    m.codeBlock = aiText(14, QFont::Normal, ui::color::TextPrimary, 1.45);
    // aiText has just put the interface font in the block's families, so the monospace family set
    // for inline code has to replace it afterwards.
    m.codeBlock.families = m.codeFamilies;
    m.codeBlockBackground = kAiCodeBlockFill;
    m.codeBlockBorder = ui::color::Outline;
    m.codeBlockRadius = ui::radius::Control;
    m.quoteBackground = kAiQuoteFill;
    m.quoteBarColor = ui::color::Accent;
    m.bulletColor = kAiLinkColour;
    m.listIndent = 22;
    m.tableBorderColor = ui::color::Outline;
    m.tableHeadBackground = ui::color::Hairline;
    m.ruleColor = ui::color::Outline;
    m.ruleThickness = 1;
    m.blockSpacing = 10;
    m.mathErrorColor = ui::color::Danger;
    m.selectionBackground = kAiSelection;
    return m;
}

std::optional<QString> aiAppRoutePath(const QString &target)
{
    const QLatin1String prefix(kAiAppRoutePrefix);
    if (!target.startsWith(prefix, Qt::CaseSensitive))
        return std::nullopt;
    QString path = target.mid(prefix.size());
    if (!path.startsWith(u'/'))
        path.prepend(u'/');
    return path;
}

AiMarkdownContent::AiMarkdownContent(const QString &text, QWidget *parent) : MarkdownView(parent)
{
    setAccessibleDescription(QStringLiteral("Resposta"));
    setObjectName(QStringLiteral("AiMarkdownContent"));
    setLayoutDirection(Qt::LeftToRight);
    setMarkdownStyle(aiMarkdownStyle());
    setFormulaPreprocessor(sanitizeLatex);
    setLinkSchemes(aiLinkSchemes());
    setSelectable(true);
    // handleLinkTap is static and takes the view as context, so the router lookup starts from this
    // view's place in the widget tree.
    connect(this, &MarkdownView::linkActivated, this, [this](const QString &target) { handleLinkTap(this, target); });
    // Comes last so that the first text already meets the style, the formula clean-up and the link
    // schemes set above.
    setMarkdown(text);
}

void AiMarkdownContent::setText(const QString &text)
{
    if (text == markdown())
        return;
    setMarkdown(text);
}

void AiMarkdownContent::handleLinkTap(QWidget *context, const QString &target)
{
    if (const std::optional<QString> path = aiAppRoutePath(target)) {
        Router *router = context ? Router::of(context) : nullptr;
        // The application's router is asked for only after appRouterExists confirms it; with
        // neither router the tap has no effect.
        if (!router && appRouterExists())
            router = &appRouter();
        // A path the chat may not follow does nothing, like a link that fails to open.
        if (router && isFollowableAiRoute(*path, router->table()))
            router->go(*path);
        // Returns whether or not the path was followed, so a refused app path never falls through
        // to openURL.
        return;
    }
    // openURL reports failure by throwing. The exception has to be caught here because this runs
    // inside a slot, and Qt does not support exceptions leaving a slot.
    try {
        openURL(target);
    } catch (const std::exception &) {
        // A link that cannot be opened says nothing in the chat.
    }
}

} // namespace kelvra

#include "moc_ai_markdown_content.cpp"
