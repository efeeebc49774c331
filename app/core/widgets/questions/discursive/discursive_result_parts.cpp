/*
 * Shows what comes back from a grading: the score with its bar and XP chip, the AI's markdown
 * analysis, the feedback lists, the error message and the link to try again. Banner, boxes and
 * link are painted by hand, while longer texts go into word-wrapping labels or a markdown view so
 * that layouts can size them. The widgets take their content at construction, and the one later
 * change made here is the analysis opening and closing. Presses are passed on to a callback, so
 * the owner decides what follows.
 */
#include "core/widgets/questions/discursive/discursive_result_parts.h"

#include "core/utils/sanitize_latex.h"
#include "core/widgets/questions/discursive/discursive_look.h"
#include "platform/text/markdown_view.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/fonts.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/tokens.h"

#include <cmath>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr int kBannerHeight = 76;
constexpr qreal kScoreBannerRadius = 14;
constexpr qreal kScoreSize = 26;
constexpr qreal kPointsSize = 11;
constexpr qreal kScoreBarHeight = 8;
constexpr qreal kXpChipText = 12;
constexpr qreal kXpChipIcon = 14;
constexpr int kXpChipHeight = 26;
constexpr qreal kSectionRadius = 12;
constexpr qreal kFeedbackSectionTitle = 13;
constexpr qreal kSectionBody = 13;
constexpr qreal kSectionIcon = 16;
constexpr int kSectionHeaderHeight = 44;
constexpr qreal kFeedbackDotSide = 6;
constexpr qreal kRetrySize = 13;
constexpr qreal kRetryIcon = 14;
constexpr int kRetryHeight = 32;
constexpr qreal kScoreGood = 0.8;
constexpr qreal kScoreFair = 0.5;
constexpr qreal kNeutralFill = 0.04;

QLabel *discursiveLabel(const QString &text, qreal size, ui::FontWeight weight, QRgb color, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setFont(ui::font(ui::TextStyle{size, weight}));
    label->setWordWrap(true);
    // Without this QLabel guesses the format, and a text that looks like HTML would be shown as
    // markup instead of as written.
    label->setTextFormat(Qt::PlainText);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, QColor(color));
    label->setPalette(pal);
    return label;
}

// A tinted box with a header of an icon and a title, then its rows.
class DiscursiveTintedBox : public QWidget {
public:
    DiscursiveTintedBox(QColor tint, qreal fill, QWidget *parent) : QWidget(parent), m_tint(std::move(tint)), m_fill(fill) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(ui::withAlpha(m_tint, discursive::TintBorder), ui::space::Hairline));
        p.setBrush(ui::withAlpha(m_tint, m_fill));
        // The half-pixel inset keeps a one-pixel outline inside the widget; on the bare rect half
        // of the line would be cut off.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kSectionRadius, kSectionRadius);
    }

private:
    QColor m_tint;
    qreal m_fill;
};

// An icon drawn in a fixed square.
class DiscursiveIcon : public QWidget {
public:
    DiscursiveIcon(char32_t glyph, qreal size, QColor color, QWidget *parent)
        : QWidget(parent), m_glyph{glyph, size, std::move(color)}
    {
        setFixedSize(int(std::ceil(size)), int(std::ceil(size)));
    }
    void setRotated(bool rotated)
    {
        m_rotated = rotated;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The painter turns about its origin, so the centre is moved there first and back
        // afterwards. Without the two moves the half turn about the top left corner would put the
        // glyph outside the widget.
        if (m_rotated) {
            p.translate(width() / 2.0, height() / 2.0);
            p.rotate(180);
            p.translate(-width() / 2.0, -height() / 2.0);
        }
        m_glyph.paint(p, QRectF(rect()));
    }

private:
    ui::IconGlyph m_glyph;
    bool m_rotated = false;
};

// The dot that leads a feedback line, centred on the line's first row of text.
class DiscursiveDot : public QWidget {
public:
    DiscursiveDot(QColor color, QWidget *parent) : QWidget(parent), m_color(std::move(color))
    {
        // As tall as one row of body text, so a top-aligned dot lines up with the first row
        // however far the item wraps. The size has to stay the one the item's label uses. In a row
        // 18 high the dot starts at y = (18 - 6) / 2 = 6.
        setFixedSize(int(kFeedbackDotSide), int(std::ceil(QFontMetricsF(ui::font(ui::TextStyle{kSectionBody})).height())));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(m_color);
        p.drawEllipse(QRectF(0, (height() - kFeedbackDotSide) / 2, kFeedbackDotSide, kFeedbackDotSide));
    }

private:
    QColor m_color;
};

// The widgets already belong to parent, but the returned layout has no owner until the caller adds
// it to a layout of that widget or sets it there. The title takes the stretch, so a widget
// appended later, such as the chevron, ends up at the right edge.
QHBoxLayout *discursiveHeaderRow(char32_t glyph, const QString &title, QRgb color, QWidget *parent)
{
    auto *row = new QHBoxLayout;
    row->setSpacing(ui::space::Px8);
    row->addWidget(new DiscursiveIcon(glyph, kSectionIcon, QColor(color), parent), 0, Qt::AlignVCenter);
    row->addWidget(discursiveLabel(title, kFeedbackSectionTitle, ui::FontWeight::SemiBold, color, parent), 1, Qt::AlignVCenter);
    return row;
}

// Adds one dot and label pair per item in the given order, without dropping blank or repeated
// ones. An empty list would leave a box with only a header, so the caller checks for that first.
QWidget *discursiveFeedbackGroup(const QString &title, char32_t glyph, QRgb color, const QStringList &items, QWidget *parent)
{
    auto *box = new DiscursiveTintedBox(QColor(color), discursive::TintFill, parent);
    box->setAccessibleName(title);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(ui::space::Px14, ui::space::Px12, ui::space::Px14, ui::space::Px12);
    column->setSpacing(ui::space::Px8);
    column->addLayout(discursiveHeaderRow(glyph, title, color, box));
    for (const QString &item : items) {
        auto *row = new QHBoxLayout;
        row->setSpacing(ui::space::Px8);
        row->addWidget(new DiscursiveDot(QColor(color), box), 0, Qt::AlignTop);
        auto *text = discursiveLabel(item, kSectionBody, ui::FontWeight::Regular, discursive::TextBody, box);
        row->addWidget(text, 1);
        column->addLayout(row);
    }
    return box;
}
} // namespace

// A maximum below 1 gives 0, which avoids a division by zero. The result is not limited to 0..1:
// 60 of 50 gives 1.2, and the painting clamps it for the bar.
double DiscursiveScoreBanner::ratio(qint64 score, qint64 maximum)
{
    return maximum < 1 ? 0.0 : double(score) / double(maximum);
}

// Checked from the top down, with each bound belonging to the better colour: 40/50 is 0.8 and
// green, 38/50 is 0.76 and orange, 24/50 is 0.48 and red. A ratio above 1 is green, a negative one
// red.
QColor DiscursiveScoreBanner::colorFor(double r)
{
    if (r >= kScoreGood)
        return QColor(discursive::Green);
    if (r >= kScoreFair)
        return QColor(discursive::Orange);
    return QColor(discursive::Red);
}

// An empty string means no chip: paintEvent tests for it and lets the bar use the room. Missing,
// zero and negative XP all give it, while 8 gives "+8 XP".
QString DiscursiveScoreBanner::xpChipText(const std::optional<qint64> &xpEarned)
{
    if (!xpEarned || *xpEarned <= 0)
        return {};
    return QStringLiteral("+%1 XP").arg(*xpEarned);
}

DiscursiveScoreBanner::DiscursiveScoreBanner(const DiscursiveAnswerResult &result, QWidget *parent)
    : QWidget(parent), m_score(result.score), m_max(result.maxScore), m_chip(xpChipText(result.xpEarned))
{
    ui::setAccessibleRole(this, QAccessible::StaticText);
    setAccessibleName(QStringLiteral("%1/%2 pontos").arg(m_score).arg(m_max));
    setAccessibleDescription(m_chip);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize DiscursiveScoreBanner::sizeHint() const
{
    return {0, kBannerHeight};
}

void DiscursiveScoreBanner::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double r = ratio(m_score, m_max);
    const QColor tint = colorFor(r);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(ui::withAlpha(tint, discursive::TintBorder), ui::space::Hairline));
    p.setBrush(ui::withAlpha(tint, discursive::TintFill));
    p.drawRoundedRect(box, kScoreBannerRadius, kScoreBannerRadius);

    const qreal pad = ui::space::Px16;
    const QFont scoreFont = ui::font(ui::TextStyle{kScoreSize, ui::FontWeight::Bold});
    const QFont pointsFont = ui::font(ui::TextStyle{kPointsSize, ui::FontWeight::Medium});
    const QString score = QStringLiteral("%1/%2").arg(m_score).arg(m_max);
    const qreal scoreWidth = QFontMetricsF(scoreFont).horizontalAdvance(score);
    const qreal scoreHeight = QFontMetricsF(scoreFont).height();
    const qreal pointsHeight = QFontMetricsF(pointsFont).height();
    const qreal top = box.center().y() - (scoreHeight + pointsHeight) / 2;
    p.setFont(scoreFont);
    p.setPen(tint);
    p.drawText(QRectF(box.left() + pad, top, scoreWidth + 1, scoreHeight), Qt::AlignLeft | Qt::AlignVCenter, score);
    p.setFont(pointsFont);
    p.setPen(QColor(discursive::TextBody));
    p.drawText(QRectF(box.left() + pad, top + scoreHeight, scoreWidth + 1, pointsHeight), Qt::AlignHCenter | Qt::AlignTop,
               QStringLiteral("pontos"));

    // Marks where the bar has to stop. It starts at the right padding and moves to the left of the
    // chip when there is one, which is why the chip is placed before the bar.
    qreal right = box.right() - pad;
    if (!m_chip.isEmpty()) {
        const QFont chipFont = ui::font(ui::TextStyle{kXpChipText, ui::FontWeight::Bold});
        // The three Px6 gaps lie before the icon, between icon and text, and after the text. The
        // text rectangle further down skips the icon and two of them, so a change here has to be
        // made there too.
        const qreal chipWidth = QFontMetricsF(chipFont).horizontalAdvance(m_chip) + kXpChipIcon + 3 * ui::space::Px6;
        const QRectF chip(right - chipWidth, box.center().y() - kXpChipHeight / 2.0, chipWidth, kXpChipHeight);
        const QColor gold(discursive::Gold);
        p.setPen(QPen(ui::withAlpha(gold, discursive::TintBorder), ui::space::Hairline));
        p.setBrush(ui::withAlpha(gold, discursive::TintFill * 1.5));
        p.drawRoundedRect(chip, chip.height() / 2, chip.height() / 2);
        ui::IconGlyph{discursive::glyph::Xp, kXpChipIcon, gold}.paint(
            p, QRectF(chip.left() + ui::space::Px6, chip.center().y() - kXpChipIcon / 2, kXpChipIcon, kXpChipIcon));
        p.setFont(chipFont);
        p.setPen(gold);
        p.drawText(chip.adjusted(kXpChipIcon + 2 * ui::space::Px6, 0, -ui::space::Px6, 0), Qt::AlignLeft | Qt::AlignVCenter,
                   m_chip);
        right = chip.left() - ui::space::Px12;
    }
    const qreal barLeft = box.left() + pad + scoreWidth + ui::space::Px16;
    // A long score or a narrow banner can leave no room between the score and the chip; the bar is
    // then left out instead of getting a negative width.
    if (right > barLeft) {
        const QRectF track(barLeft, box.center().y() - kScoreBarHeight / 2, right - barLeft, kScoreBarHeight);
        p.setPen(Qt::NoPen);
        p.setBrush(ui::withAlpha(QColor(discursive::Text), discursive::TintFill));
        p.drawRoundedRect(track, kScoreBarHeight / 2, kScoreBarHeight / 2);
        // Keeps a score above the maximum from running past the track and a negative one from
        // drawing backwards. 38 of 50 fills 76 of a track 100 wide, and 0 draws no fill at all.
        const double filled = std::clamp(r, 0.0, 1.0);
        if (filled > 0) {
            p.setBrush(tint);
            p.drawRoundedRect(QRectF(track.topLeft(), QSizeF(track.width() * filled, kScoreBarHeight)), kScoreBarHeight / 2,
                              kScoreBarHeight / 2);
        }
    }
}

DiscursiveAnalysisSection::DiscursiveAnalysisSection(const QString &markdown, bool open, std::function<void()> onToggle,
                                                     QWidget *parent)
    : QWidget(parent), m_open(open)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *header = new ui::Pressable(this);
    ui::setAccessibleRole(header, QAccessible::Button);
    header->setAccessibleName(QStringLiteral("Análise da IA"));
    header->setCursor(Qt::PointingHandCursor);
    header->setFixedHeight(kSectionHeaderHeight);
    auto *row = discursiveHeaderRow(discursive::glyph::Ai, QStringLiteral("Análise da IA"), discursive::LightPurple, header);
    auto *chevron = new DiscursiveIcon(discursive::glyph::Chevron, kSectionIcon, QColor(discursive::TextBody), header);
    row->addWidget(chevron, 0, Qt::AlignVCenter);
    row->setContentsMargins(ui::space::Px14, 0, ui::space::Px14, 0);
    header->setLayout(row);
    // The press does not open or close the section itself; that happens in setOpen. The call waits
    // for the event loop, so the owner may delete this section in response without destroying the
    // header inside its own press handler. The timer has no context object, so the callback can
    // run after the section is gone and must not rely on it. An empty callback is skipped, as
    // calling one would throw.
    header->onPressed = [onToggle = std::move(onToggle)] {
        if (onToggle)
            QTimer::singleShot(0, onToggle);
    };
    column->addWidget(header);
    // Holds the chevron, not the header row. setOpen casts it to DiscursiveIcon without a check,
    // so no other kind of widget may be stored here.
    m_header = chevron;

    m_body = new QWidget(this);
    auto *bodyColumn = new QVBoxLayout(m_body);
    bodyColumn->setContentsMargins(ui::space::Px14, 0, ui::space::Px14, ui::space::Px14);
    auto *view = new MarkdownView(m_body);
    view->setMathEnabled(true);
    view->setFormulaPreprocessor([](const QString &tex) { return sanitizeLatex(tex); });
    view->setMarkdownStyle(MarkdownStyle::standard(kSectionBody, QColor(discursive::AnalysisText)));
    view->setMarkdown(markdown);
    bodyColumn->addWidget(view);
    column->addWidget(m_body);
    // Comes last because it uses m_body and m_header, which have to be set by now. It brings the
    // body and the chevron in line with the starting state.
    setOpen(open);
}

// A hidden body takes no room in the column, so the section shrinks to its 44 high header.
// updateGeometry tells the parent layout that the size hint has changed.
void DiscursiveAnalysisSection::setOpen(bool open)
{
    m_open = open;
    m_body->setVisible(open);
    static_cast<DiscursiveIcon *>(m_header)->setRotated(open);
    updateGeometry();
}

void DiscursiveAnalysisSection::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(discursive::Border), ui::space::Hairline));
    p.setBrush(QColor(discursive::SurfaceRaised));
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kSectionRadius, kSectionRadius);
}

// Each part appears only when it has content, in a fixed order: strengths, points to improve,
// general comment. When all three are empty the column stays empty and the section shows nothing.
DiscursiveFeedbackSection::DiscursiveFeedbackSection(const DiscursiveFeedback &feedback, QWidget *parent) : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ui::space::Px10);
    if (!feedback.strongPoints.isEmpty())
        column->addWidget(discursiveFeedbackGroup(QStringLiteral("Pontos positivos"), discursive::glyph::Strong,
                                                  discursive::Green, feedback.strongPoints, this));
    if (!feedback.pointsToImprove.isEmpty())
        column->addWidget(discursiveFeedbackGroup(QStringLiteral("O que melhorar"), discursive::glyph::Improve,
                                                  discursive::Red, feedback.pointsToImprove, this));
    if (!feedback.generalComment.isEmpty()) {
        auto *box = new DiscursiveTintedBox(QColor(discursive::Text), kNeutralFill, this);
        box->setAccessibleName(QStringLiteral("Comentário geral"));
        auto *row = new QHBoxLayout(box);
        row->setContentsMargins(ui::space::Px14, ui::space::Px12, ui::space::Px14, ui::space::Px12);
        row->setSpacing(ui::space::Px8);
        row->addWidget(new DiscursiveIcon(discursive::glyph::Comment, kSectionIcon, QColor(discursive::TextBody), box), 0,
                       Qt::AlignTop);
        row->addWidget(discursiveLabel(feedback.generalComment, kSectionBody, ui::FontWeight::Regular, discursive::TextBody, box),
                       1);
        column->addWidget(box);
    }
}

DiscursiveErrorBox::DiscursiveErrorBox(const QString &message, QWidget *parent) : QWidget(parent)
{
    ui::setAccessibleRole(this, QAccessible::AlertMessage);
    // Puts the whole message on the alert itself, so assistive technology does not have to find it
    // in the label inside.
    setAccessibleName(message);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(ui::space::Px14, ui::space::Px12, ui::space::Px14, ui::space::Px12);
    row->setSpacing(ui::space::Px8);
    row->addWidget(new DiscursiveIcon(discursive::glyph::Alert, kSectionIcon, QColor(discursive::Red), this), 0, Qt::AlignTop);
    row->addWidget(discursiveLabel(message, kSectionBody, ui::FontWeight::Medium, discursive::Red, this), 1);
}

void DiscursiveErrorBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor red(discursive::Red);
    p.setPen(QPen(ui::withAlpha(red, discursive::TintBorder), ui::space::Hairline));
    p.setBrush(ui::withAlpha(red, discursive::TintFill));
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kSectionRadius, kSectionRadius);
}

DiscursiveRetryLink::DiscursiveRetryLink(QWidget *parent) : ui::Pressable(parent)
{
    ui::setAccessibleRole(this, QAccessible::Link);
    setAccessibleName(QStringLiteral("Responder novamente"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize DiscursiveRetryLink::sizeHint() const
{
    const QFont f = ui::font(ui::TextStyle{kRetrySize, ui::FontWeight::Medium});
    // Measured without the underline that paintEvent adds, which does not change the text's
    // advance. The sum is rounded up and 2 more leave some slack for the last letter. Both methods
    // read the accessible name, so the size and the painted text follow the same string.
    return {int(std::ceil(kRetryIcon + ui::space::Px6 + QFontMetricsF(f).horizontalAdvance(accessibleName()))) + 2,
            kRetryHeight};
}

void DiscursiveRetryLink::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor grey(discursive::TextBody);
    ui::IconGlyph{discursive::glyph::Retry, kRetryIcon, grey}.paint(
        p, QRectF(0, (height() - kRetryIcon) / 2, kRetryIcon, kRetryIcon));
    QFont f = ui::font(ui::TextStyle{kRetrySize, ui::FontWeight::Medium});
    f.setUnderline(true);
    p.setFont(f);
    p.setPen(grey);
    p.drawText(QRectF(kRetryIcon + ui::space::Px6, 0, width() - kRetryIcon - ui::space::Px6, height()),
               Qt::AlignLeft | Qt::AlignVCenter, accessibleName());
}

} // namespace kelvra

#include "moc_discursive_result_parts.cpp"
