/*
 * Draws a rounded box whose header folds the official solution in and out. A press on the header
 * calls toggle, which flips m_expanded; applyExpanded then brings the header, divider and body in
 * line with that flag. One animation value drives the opacity of both divider and body, so they
 * fade in together, while closing hides them at once. The header and both opacity effects must
 * exist before applyExpanded first runs, so the constructor calls it last.
 */
#include "core/widgets/questions/question/question_solution_panel.h"

#include "core/services/questions/questions_display_notifier.h"
#include "core/widgets/questions/question/ask_ai_button.h"
#include "core/widgets/questions/question/question_statement.h"
#include "core/widgets/questions/shared/questions_theme_scope.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/pressable.h"
#include "platform/ui/tokens.h"

#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QVBoxLayout>

namespace kelvra {

namespace {

constexpr int kPanelPadH = ui::space::PaddingCard;
constexpr int kPanelPadV = ui::space::PaddingControl;
constexpr qreal kPanelIcon = 18;
constexpr qreal kPanelChevron = 18;
constexpr qreal kPanelTitle = 14;
constexpr char32_t kPanelBookGlyph = 0xE05F;     // book-open
constexpr char32_t kPanelChevronGlyph = 0xE06D;  // chevron-down
const QString kPanelTitleText = QStringLiteral("Resolução oficial");

// The header row: icon, title and the chevron that points up while open.
class SolutionHeader : public ui::Pressable {
public:
    explicit SolutionHeader(QWidget *parent) : ui::Pressable(parent)
    {
        ui::setAccessibleRole(this, QAccessible::Button);
        // The title is painted rather than held in a label, so its accessible name is set by hand.
        setAccessibleName(kPanelTitleText);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }
    // Keeps the accessible state and description in step with the chevron, which is painted from
    // m_expanded and so needs the update().
    void setExpanded(bool expanded)
    {
        m_expanded = expanded;
        ui::setAccessibleChecked(this, expanded);
        setAccessibleDescription(expanded ? QStringLiteral("expandida") : QStringLiteral("recolhida"));
        update();
    }
    [[nodiscard]] QSize sizeHint() const override
    {
        // Two icon widths, for the book and the chevron. The taller of the title and the icon sets
        // the height, which the fixed vertical policy then holds.
        const QFontMetricsF fm(titleFont());
        return {int(kPanelIcon * 2 + fm.horizontalAdvance(kPanelTitleText) + kPanelPadH * 2),
                int(std::ceil(std::max<qreal>(fm.height(), kPanelIcon) + kPanelPadV * 2))};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // This class derives from ui::Pressable, so it reaches the bank theme through the scope
        // around it.
        const QuestionsDisplayNotifier &n = QuestionsThemeScope::of(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const qreal midY = height() / 2.0;
        ui::IconGlyph{kPanelBookGlyph, kPanelIcon, n.primaryAccent()}.paint(
            p, QRectF(kPanelPadH, midY - kPanelIcon / 2, kPanelIcon, kPanelIcon));
        const qreal x = kPanelPadH + kPanelIcon + ui::space::Gap;
        const qreal chevronX = width() - kPanelPadH - kPanelChevron;
        p.setFont(titleFont());
        p.setPen(n.textPrimary());
        p.drawText(QRectF(x, 0, chevronX - x, height()), Qt::AlignLeft | Qt::AlignVCenter, kPanelTitleText);
        p.save();
        // Moving the origin to the chevron's centre lets the half turn spin it in place; the icon
        // is then drawn in a box centred on zero.
        p.translate(chevronX + kPanelChevron / 2, midY);
        if (m_expanded)
            p.rotate(180);
        ui::IconGlyph{kPanelChevronGlyph, kPanelChevron, n.textTertiary()}.paint(
            p, QRectF(-kPanelChevron / 2, -kPanelChevron / 2, kPanelChevron, kPanelChevron));
        p.restore();
    }

private:
    [[nodiscard]] QFont titleFont() const
    {
        return ui::font(ui::TextStyle{QuestionsThemeScope::of(this).scaledFont(kPanelTitle), ui::FontWeight::SemiBold});
    }
    bool m_expanded = false;
};

// A hairline across the panel.
class SolutionDivider : public QWidget {
public:
    explicit SolutionDivider(QWidget *parent) : QWidget(parent) { setFixedHeight(ui::space::Hairline); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), QuestionsThemeScope::of(this).borderSubtle());
    }
};

} // namespace

QuestionSolutionPanel::QuestionSolutionPanel(QString solution, bool initiallyExpanded, std::function<void()> onAskAi,
                                             QWidget *parent)
    : QuestionsThemedView(parent), m_expanded(initiallyExpanded)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *header = new SolutionHeader(this);
    header->onPressed = [this] { toggle(); };
    // Kept as a plain QWidget because SolutionHeader is local to this file. applyExpanded casts it
    // back without a check, so nothing else may be stored here.
    m_header = header;
    column->addWidget(header);
    m_divider = new SolutionDivider(this);
    column->addWidget(m_divider);

    m_body = new QWidget(this);
    auto *body = new QVBoxLayout(m_body);
    body->setContentsMargins(kPanelPadH, kPanelPadV, kPanelPadH, kPanelPadH);
    body->setSpacing(ui::space::Gap);
    QuestionStatement::Options options;
    options.fontSize = kSolutionSize;
    options.showImages = true;
    body->addWidget(new QuestionStatement(std::move(solution), options, m_body));
    // An empty function tests false, and the panel then has no button.
    if (onAskAi)
        body->addWidget(new AskAiButton(std::move(onAskAi), m_body), 0, Qt::AlignLeft);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    m_body->setSizePolicy(policy);
    setSizePolicy(policy);
    column->addWidget(m_body);
    // Each widget needs its own effect, since Qt takes an effect off its first widget when it is
    // set on a second. The widget owns the effect from then on.
    for (QWidget *faded : {m_divider, m_body}) {
        auto *fade = new QGraphicsOpacityEffect(faded);
        fade->setOpacity(1);
        faded->setGraphicsEffect(fade);
    }
    // No animation here, so a panel that starts open shows its solution at full opacity from the
    // start.
    applyExpanded(false);
}

void QuestionSolutionPanel::toggle()
{
    // The flag changes first because applyExpanded reads it.
    m_expanded = !m_expanded;
    applyExpanded(true);
}

void QuestionSolutionPanel::applyExpanded(bool animate)
{
    static_cast<SolutionHeader *>(m_header)->setExpanded(m_expanded);
    m_divider->setVisible(m_expanded);
    m_body->setVisible(m_expanded);
    // The casts rely on the constructor having set an effect of this type on both widgets.
    auto *bodyFade = static_cast<QGraphicsOpacityEffect *>(m_body->graphicsEffect());
    auto *dividerFade = static_cast<QGraphicsOpacityEffect *>(m_divider->graphicsEffect());
    // Copies the current fade value to both effects; it serves as the animation's callback and is
    // also called directly when there is no fade.
    const auto apply = [this, bodyFade, dividerFade] {
        bodyFade->setOpacity(m_fade.value());
        dividerFade->setOpacity(m_fade.value());
    };
    if (m_expanded && animate) {
        m_fade.start(apply, 0.0, 1.0, ui::duration::Fade);
    } else {
        // Closing partway through a fade, say at 0.4, puts both opacities back to 1 instead of
        // leaving them there.
        m_fade.jumpTo(1);
        apply();
    }
    // Hiding or showing the body changes the height the panel asks for, so the parent layout has
    // to measure it again.
    updateGeometry();
}

void QuestionSolutionPanel::paintEvent(QPaintEvent *)
{
    const QuestionsDisplayNotifier &n = notifier();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The pen is centred on the box's edge, so half a unit is taken off each side to keep the
    // outline inside the widget: a width of 300 gives a box from 0.5 to 299.5.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setBrush(n.surfaceLight());
    p.setPen(QPen(n.borderSubtle(), ui::space::Hairline));
    p.drawRoundedRect(box, ui::radius::Card, ui::radius::Card);
}

} // namespace kelvra

#include "moc_question_solution_panel.cpp"
