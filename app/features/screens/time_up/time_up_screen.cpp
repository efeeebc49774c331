/*
 * Shows the page for a used-up daily limit: a column of badge, texts and two buttons in a scroll
 * area, laid over a moving gradient. The column places its children by hand, so relayout() has to
 * run after a change of width or of a text's height. The sentence is built from
 * GuardianStatusService, whose changed signal leads to refreshTexts() and from there to a new
 * layout. Both buttons start coroutines that may outlive the page, so these hold QPointers and
 * test or pass them on after waiting.
 */
#include "features/screens/time_up/time_up_screen.h"

#include "core/theme/app_theme.h"
#include "core/user/guardian/guardian_status_service.h"
#include "core/user/guardian/usage_tracker.h"
#include "core/auth/sign_out_action.h"
#include "core/widgets/tap_target.h"
#include "features/screens/time_up/time_up_texts.h"
#include "core/widgets/animated_gradient_background.h"
#include "platform/async/async.h"
#include "platform/router/pop_scope.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/text_block.h"
#include "platform/ui/tokens.h"

#include <QPainter>
#include <QScrollArea>
#include <cmath>

namespace kelvra {

namespace {
using namespace std::chrono_literals;
constexpr char32_t kMoonGlyph = 0xE410;
constexpr char32_t kRefreshGlyph = 0xE145;
constexpr int kTimeUpScreenMaxWidth = 460;
constexpr int kTimeUpScreenPadding = 24;
constexpr int kCircle = 88;
constexpr qreal kMoonSize = 40;
constexpr int kGapTitle = 24;
constexpr int kGapSentence = 12;
constexpr int kGapHelp = 8;
constexpr int kGapButton = 32;
constexpr int kGapTextButton = 8;
constexpr auto kGradientLoop = 14s;
const QColor kTeal{0xFF4FB8A6};
const QColor kTimeUpScreenGradientEnd{0xFF14211F};
const ui::TextStyle kTimeUpScreenTitleStyle{26, ui::FontWeight::Bold};
const ui::TextStyle kBodyStyle{15, ui::FontWeight::Regular, 0, 1.45};

// The moon in its teal circle.
class MoonBadge : public QWidget {
public:
    explicit MoonBadge(QWidget *parent) : QWidget(parent)
    {
        setAttribute(Qt::WA_NoSystemBackground);
        setFixedSize(kCircle, kCircle);
        ui::setAccessibleRole(this, QAccessible::Graphic);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // One teal at three strengths: the disc at 0x1F of 255 (about 12 %), its edge at 0x40
        // (about 25 %) and the glyph in full.
        QColor fill = kTeal;
        fill.setAlpha(0x1F);
        QColor line = kTeal;
        line.setAlpha(0x40);
        p.setPen(QPen(line, 1));
        p.setBrush(fill);
        // Half a pixel comes off each side because the 1 px pen straddles its path; without it the
        // edge would be cut at the widget's border.
        p.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
        ui::IconGlyph{kMoonGlyph, kMoonSize, kTeal}.paint(p, QRectF(rect()));
    }
};

// A centred paragraph that lays itself out for the column's width.
class TimeUpParagraph : public QWidget {
public:
    TimeUpParagraph(const ui::TextStyle &style, QColor color, QWidget *parent) : QWidget(parent), m_color(std::move(color))
    {
        setAttribute(Qt::WA_NoSystemBackground);
        ui::setAccessibleRole(this, QAccessible::StaticText);
        m_text = ui::TextBlock({}, style);
        m_text.setAlignment(Qt::AlignHCenter);
    }
    // Moves nothing by itself: the new text may need another height, so the caller runs the
    // column's relayout() afterwards.
    void setText(const QString &text)
    {
        m_text.setText(text);
        setAccessibleName(text);
        update();
    }
    [[nodiscard]] QString text() const { return m_text.text(); }
    // Wraps the text for this width and rounds its height up, so 43.5 becomes 44 and the last line
    // is not cut.
    int heightFor(int width) { return int(std::ceil(m_text.layout(width))); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        // heightFor() may have left the block wrapped for another width, so it is laid out again
        // for the real one.
        m_text.layout(width());
        m_text.paint(p, QPointF(0, 0), m_color);
    }

private:
    ui::TextBlock m_text;
    QColor m_color;
};

// The page's two actions: the outlined gold button with an icon and the plain text button.
class TimeUpButton : public TapTarget {
public:
    TimeUpButton(QString label, char32_t icon, bool outlined, QWidget *parent)
        : TapTarget(parent), m_icon(icon), m_outlined(outlined)
    {
        const auto &theme = AppTheme::theme().components;
        const auto &t = outlined ? theme.outlinedButton.text : theme.textButton.text;
        m_label = ui::TextBlock(label, ui::TextStyle{qreal(t.size), ui::FontWeight(t.weight), t.letterSpacing});
        m_label.setMaxLines(1);
        // The label keeps to one line, so one layout without a practical width limit is enough for
        // sizeHint() to read its natural width.
        m_label.layout(QWIDGETSIZE_MAX);
        m_padH = outlined ? theme.outlinedButton.padH : theme.textButton.padH;
        m_padV = outlined ? theme.outlinedButton.padV : theme.textButton.padV;
        ui::setAccessibleRole(this, QAccessible::Button);
        setAccessibleName(label);
        // Comes last because sizeHint() reads the label and the paddings set above. The column
        // relies on this fixed size when it sums the heights.
        setFixedSize(sizeHint());
    }
    [[nodiscard]] QSize sizeHint() const override
    {
        // An icon of 0 stands for none, and then neither its 16 px nor the 8 px gap is counted;
        // with one, the width grows by 24.
        const qreal icon = m_icon ? kIcon + kIconGap : 0;
        return {int(std::ceil(2 * m_padH + icon + m_label.naturalWidth())),
                int(std::ceil(2 * m_padV + std::max<qreal>(kIcon, m_label.height())))};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box(QPointF(0, 0), QSizeF(size()));
        QColor fg = ui::color::Gold;
        // The muted colour reaches outline, icon and label alike, which shows that a check is
        // still running.
        if (!isEnabled())
            fg = ui::color::TextMuted;
        if (hovered() || pressed()) {
            QColor wash = ui::color::Gold;
            // A pressed button is often hovered too; pressed wins, with 12 % instead of 6 %.
            wash.setAlphaF(pressed() ? 0.12f : 0.06f);
            p.setPen(Qt::NoPen);
            p.setBrush(wash);
            p.drawRoundedRect(box, kRadius, kRadius);
        }
        if (m_outlined) {
            const qreal w = AppTheme::theme().components.outlinedButton.outlineWidth;
            p.setPen(QPen(fg, w));
            p.setBrush(Qt::NoBrush);
            // Inset by half the pen's width, so the whole outline lies inside the button.
            p.drawRoundedRect(box.adjusted(w / 2, w / 2, -w / 2, -w / 2), kRadius, kRadius);
        }
        qreal x = m_padH;
        const qreal cy = box.center().y();
        if (m_icon) {
            ui::IconGlyph{m_icon, kIcon, fg}.paint(p, QRectF(x, cy - kIcon / 2, kIcon, kIcon));
            x += kIcon + kIconGap;
        }
        m_label.paint(p, QPointF(x, cy - m_label.height() / 2), fg);
    }

private:
    static constexpr qreal kIcon = 16;
    static constexpr qreal kIconGap = 8;
    static constexpr qreal kRadius = 12;
    char32_t m_icon;
    bool m_outlined;
    ui::TextBlock m_label;
    int m_padH = 0;
    int m_padV = 0;
};
} // namespace

// The column: badge, title, sentence, help, the two buttons; at most 460 px wide with
// 24 px of padding, centred, and as tall as the view or its content.
class TimeUpColumn : public QWidget {
public:
    explicit TimeUpColumn(QWidget *parent = nullptr) : QWidget(parent)
    {
        setAttribute(Qt::WA_NoSystemBackground);
        badge = new MoonBadge(this);
        title = new TimeUpParagraph(kTimeUpScreenTitleStyle, ui::color::TextPrimary, this);
        title->setText(QStringLiteral("O tempo de hoje acabou"));
        sentence = new TimeUpParagraph(kBodyStyle, ui::color::TextBody, this);
        help = new TimeUpParagraph(kBodyStyle, ui::color::TextBody, this);
        help->setText(QStringLiteral("Precisa de mais tempo hoje? Fale com seu responsável: ele muda o limite no painel "
                                     "e o app libera na hora."));
    }

    // Makes the column the parent, and so the owner, of both buttons, then lays everything out for
    // the first time.
    void setButtons(QWidget *primary, QWidget *secondary)
    {
        m_primary = primary;
        m_secondary = secondary;
        primary->setParent(this);
        secondary->setParent(this);
        relayout();
    }

    // Stacks the children from top to bottom, centred when there is room to spare. The texts are
    // measured first, since their heights follow from the column's width and the minimum height
    // follows from them.
    void relayout()
    {
        // The sums need the heights of both buttons, so nothing is placed until setButtons() has
        // run.
        if (!m_primary)
            return;
        // A view of 1000 px gives a column of 460, 412 px of text and a left edge at (1000 - 412)
        // / 2 = 294; one of 360 px gives 312 and 24. Below 48 px the text width stops at 0.
        const int column = std::min(width(), kTimeUpScreenMaxWidth);
        const int textWidth = std::max(0, column - 2 * kTimeUpScreenPadding);
        const int left = (width() - textWidth) / 2;
        const int titleH = title->heightFor(textWidth);
        const int sentenceH = sentence->heightFor(textWidth);
        const int helpH = help->heightFor(textWidth);
        const int content = kCircle + kGapTitle + titleH + kGapSentence + sentenceH + kGapHelp + helpH + kGapButton
                            + m_primary->height() + kGapTextButton + m_secondary->height();
        const int needed = content + 2 * kTimeUpScreenPadding;
        setMinimumHeight(needed);
        // With 500 px of content in a height of 800 the stack starts at 150; where half the spare
        // room is under 24 px, the padding wins.
        int y = std::max(kTimeUpScreenPadding, (height() - content) / 2);
        const int cx = width() / 2;
        badge->move(cx - kCircle / 2, y);
        y += kCircle + kGapTitle;
        title->setGeometry(left, y, textWidth, titleH);
        y += titleH + kGapSentence;
        sentence->setGeometry(left, y, textWidth, sentenceH);
        y += sentenceH + kGapHelp;
        help->setGeometry(left, y, textWidth, helpH);
        y += helpH + kGapButton;
        m_primary->move(cx - m_primary->width() / 2, y);
        y += m_primary->height() + kGapTextButton;
        m_secondary->move(cx - m_secondary->width() / 2, y);
    }

    MoonBadge *badge;
    TimeUpParagraph *title;
    TimeUpParagraph *sentence;
    TimeUpParagraph *help;

protected:
    void resizeEvent(QResizeEvent *) override { relayout(); }

private:
    QWidget *m_primary = nullptr;
    QWidget *m_secondary = nullptr;
};

TimeUpScreen::TimeUpScreen(QWidget *parent) : QWidget(parent)
{
    // Nothing of its own to paint: the gradient, an opaque child, covers it whole.
    setAccessibleName(QStringLiteral("O tempo de hoje acabou"));
    auto *scope = new PopScope(this);
    scope->setCanPop(false);

    // Made without a parent, because setWidget() below hands the column to the scroll area, which
    // then owns it.
    m_column = new TimeUpColumn;
    auto *check = new TimeUpButton(QStringLiteral("Conferir de novo"), kRefreshGlyph, true, nullptr);
    check->setOnTap([this] { checkAgain(); });
    m_checkAgain = check;
    auto *leave = new TimeUpButton(QStringLiteral("Sair da conta"), 0, false, nullptr);
    leave->setOnTap([this] { signOut(); });
    m_signOut = leave;
    m_column->setButtons(check, leave);

    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    // Hides the bars only; content taller than the view can still be scrolled.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Stretches the column to the viewport, which gives relayout() the height to centre in, but
    // not below the column's minimum height, so that longer content scrolls instead of being
    // squeezed.
    scroll->setWidgetResizable(true);
    scroll->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setWidget(m_column);
    m_column->setAutoFillBackground(false); // setWidget turned it on; the gradient shows through
    m_background = new AnimatedGradientBackground(scroll, kGradientLoop,
                                                  {ui::color::PageBackground.color(), kTimeUpScreenGradientEnd}, this);

    // The connection ends with the page, its context object. The direct call after it is needed
    // because the signal tells only of later changes.
    connect(&GuardianStatusService::instance(), &GuardianStatusService::changed, this, &TimeUpScreen::refreshTexts);
    refreshTexts();
}

QString TimeUpScreen::title() const
{
    return m_column->title->text();
}

QString TimeUpScreen::sentence() const
{
    return m_column->sentence->text();
}

// No known controls and controls without a limit both end as nullopt, which the sentence words as
// «um limite». The relayout follows because another name or limit can wrap to a different number
// of lines.
void TimeUpScreen::refreshTexts()
{
    const GuardianStatusService &guardian = GuardianStatusService::instance();
    const auto controls = guardian.controls();
    m_column->sentence->setText(timeUpSentence(guardian.guardianName(), controls ? controls->dailyLimitMinutes : std::nullopt));
    m_column->relayout();
}

void TimeUpScreen::resizeEvent(QResizeEvent *)
{
    // The page has no layout object, so the background follows its size by hand.
    m_background->setGeometry(rect());
}

// One round is a forced refresh followed by a usage sync. The flag is raised before the coroutine
// starts and lowered at its end, so taps in between do nothing.
void TimeUpScreen::checkAgain()
{
    if (m_checking)
        return;
    m_checking = true;
    m_checkAgain->setEnabled(false);
    const QPointer<TimeUpScreen> self(this);
    // The page travels as an argument because arguments are copied into the coroutine's frame; a
    // capture would sit in the temporary lambda, which is gone while the coroutine still waits.
    fireAndForget([](QPointer<TimeUpScreen> page) -> QCoro::Task<> {
        // A failed refresh keeps the last status; sync then decides from what is known.
        (void)co_await GuardianStatusService::instance().refresh(true);
        // Called before the page is tested, so the sync happens even if the page closed during the
        // wait.
        UsageTracker::instance().sync();
        if (!page)
            co_return;
        // Flag and button are restored before the signal, so a listener finds checking() false and
        // the button usable.
        page->m_checking = false;
        page->m_checkAgain->setEnabled(true);
        Q_EMIT page->checkFinished();
    }(self), "time-up check");
}

void TimeUpScreen::signOut()
{
    // The window is handed over instead of the page, since signing out may remove the page while
    // the coroutine is still running.
    fireAndForget([](QPointer<QWidget> window) -> QCoro::Task<> {
        try {
            co_await signOutTellingFailure(nullptr, window);
        } catch (...) {
            // Told in the toast; the page stays.
        }
    }(QPointer<QWidget>(window())), "time-up sign-out");
}

} // namespace kelvra

#include "moc_time_up_screen.cpp"
