/*
 * Builds the whole card once, in the constructor, and afterwards only rearranges its two bottom
 * buttons. The static helpers derive the header, hint and study label from the input alone, so
 * they work without a card. The busy flag is read during construction, where controls are disabled
 * or left without a handler, so a change of busy needs a new card. Presses go through
 * runCycleAction, with a copy of the block where the action takes one. On resize, the card
 * compares its width with a threshold and calls arrangeButtons when the answer changes.
 */
#include "features/screens/study_cycle/widgets/cycle_now_card.h"

#include "features/screens/study_cycle/widgets/home/cycle_dot.h"
#include "features/screens/study_cycle/widgets/home/cycle_intent_look.h"
#include "core/models/parse_hex_color.h"
#include "features/screens/study_cycle/widgets/home/cycle_ghost_button.h"
#include "features/screens/study_cycle/widgets/home/cycle_home_glyphs.h"
#include "features/screens/study_cycle/widgets/home/cycle_home_palette.h"
#include "features/screens/study_cycle/widgets/home/cycle_panel.h"
#include "features/screens/study_cycle/widgets/home/cycle_pill.h"
#include "features/screens/study_cycle/widgets/home/cycle_section_title.h"
#include "features/screens/study_cycle/widgets/home/cycle_study_button.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/flow_layout.h"
#include "platform/ui/icon_glyph_view.h"
#include "platform/ui/pressable.h"
#include "platform/ui/tooltip.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QVBoxLayout>
#include <cmath>

namespace kelvra {

namespace {

// Compared with the card's raw width, while the study button's minimum width below is first scaled
// through Responsive::space.
constexpr int kRoomyButtonsFrom = 520;
constexpr int kStudyMinWidth = 220;
constexpr qreal kProgressHeight = 5;
constexpr qreal kMoreDisabledOpacity = 0.4;

// The header's menu button.
class NowMoreButton : public ui::Pressable {
public:
    // The glyph size is stored first because both the fixed side and the painting use it.
    NowMoreButton(const Responsive &r, bool enabled) : m_size(r.icon(18))
    {
        ui::setAccessibleRole(this, QAccessible::ButtonMenu);
        setEnabled(enabled);
        setCursor(enabled ? Qt::PointingHandCursor : Qt::ArrowCursor);
        setFocusPolicy(Qt::StrongFocus);
        setAccessibleName(QStringLiteral("Mais opções do bloco"));
        ui::Tooltip::attach(this, QStringLiteral("Mais opções do bloco"));
        // Rounding up before adding the padding keeps a fractional glyph size from being cut: 18.4
        // becomes 19 plus Px8 on each side.
        const int side = int(std::ceil(m_size)) + ui::space::Px8;
        setFixedSize(side, side);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setOpacity(isEnabled() ? 1.0 : kMoreDisabledOpacity);
        ui::IconGlyph{cyclehome::glyph::MoreVertical, m_size, cyclehome::Grey}.paint(p, QRectF(rect()));
    }

private:
    qreal m_size;
};

// A thin rounded bar at a value.
class NowProgressBar : public QWidget {
public:
    // The value is a fraction, with 1 filling the track. It is fixed for the widget's life, so the
    // accessible name is set once: 0.42 is announced as "42%".
    NowProgressBar(double value, QColor fill) : m_value(value), m_fill(fill)
    {
        setFixedHeight(int(kProgressHeight));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        ui::setAccessibleRole(this, QAccessible::ProgressBar);
        setAccessibleName(QString::number(int(std::lround(value * 100))) + QStringLiteral("%"));
    }
    [[nodiscard]] double value() const { return m_value; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const qreal r = height() / 2.0;
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(cyclehome::BarTrack));
        p.drawRoundedRect(QRectF(rect()), r, r);
        // At zero only the track is drawn. Without this test the minimum width below would show a
        // dot for a block with no progress.
        if (m_value > 0) {
            p.setBrush(m_fill);
            // The fill is never narrower than the bar is high, so its rounded ends keep their
            // shape. On a 300 px track, 0.01 would give 3 px and is raised to 5.
            p.drawRoundedRect(QRectF(0, 0, std::max<qreal>(height(), width() * m_value), height()), r, r);
        }
    }

private:
    double m_value;
    QColor m_fill;
};

// The dark rounded box behind the block's note.
class NowNoteBox : public QWidget {
protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(cyclehome::NoteBox));
        p.drawRoundedRect(QRectF(rect()), ui::radius::Px10, ui::radius::Px10);
    }
};

QString nowBlockTitle(const StudyBlock &b)
{
    // An implicit topic is titled by its subject. The group line in the constructor then leaves
    // the subject out, so the name isn't shown twice.
    return b.topicImplicit ? b.subjectName : b.topicName;
}

} // namespace

QString CycleNowCard::headerLabel(const CycleNowCardInput &input)
{
    // A fixed label wins over the kind. The constructor tests it in the same order for the icon
    // and the colour, and the three must agree.
    if (input.label)
        return *input.label;
    switch (input.now.kind) {
    case CycleNowKind::now: return QStringLiteral("AGORA");
    case CycleNowKind::next: return QStringLiteral("PRÓXIMO");
    case CycleNowKind::ahead: return QStringLiteral("PRA ADIANTAR");
    }
    // Reached only if the kind holds none of the values above. The switch has no default, so a
    // compiler can warn when a new kind is added.
    return QStringLiteral("PRÓXIMO");
}

std::optional<QString> CycleNowCard::hint(const CycleNowCardInput &input)
{
    if (input.label || input.now.kind != CycleNowKind::ahead)
        return std::nullopt;
    // The rest day is tested before the passed windows, so when both flags are set the day off is
    // the reason given.
    if (input.restDay)
        return QStringLiteral("Hoje é folga no seu ciclo. Se der vontade, este é o próximo da rodada.");
    if (input.windowsOver)
        return QStringLiteral("Seus horários de hoje já passaram. O que ficou segue amanhã, mas se ainda tem pique, é este.");
    return QStringLiteral("Nada coube no seu horário de hoje. Este é o próximo da rodada.");
}

QString CycleNowCard::studyLabel(const StudyBlock &b)
{
    // "Continuar" needs a pending block with at least one recorded second. A block in another
    // status shows its planned minutes, even if time was recorded on it.
    if (b.status != BlockStatus::pending || b.actualSeconds < 1)
        return QStringLiteral("Estudar ") + QString::number(b.plannedMinutes()) + QStringLiteral(" min");
    return QStringLiteral("Continuar ") + QString::number(b.remainingMinutes()) + QStringLiteral(" min");
}

CycleNowCard::CycleNowCard(const Responsive &r, CycleNowCardInput input, QWidget *parent)
    : QWidget(parent), m_input(std::move(input))
{
    // These references point into m_input, since the input parameter has already been moved from.
    // They live as long as the card, but the handlers below still take copies.
    const StudyBlock &b = m_input.now.block;
    const CycleHomeActions &actions = m_input.actions;
    const bool busy = actions.busy;
    const QColor groupColor = parseHexColor(b.groupColor).color();

    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(ui::space::Px4, 0, 0, 0);
    column->setSpacing(ui::space::Px8);

    // Header.
    auto *header = new QHBoxLayout;
    header->setSpacing(ui::space::Px6);
    // Gold is kept for the block that is due now. With a fixed label the header stays grey, even
    // if the kind is now.
    const bool isNow = !m_input.label && m_input.now.kind == CycleNowKind::now;
    const QColor labelColor = isNow ? QColor(cyclehome::Gold) : QColor(cyclehome::Grey);
    const char32_t kindIcon = m_input.label ? cyclehome::glyph::BookOpen
                            : m_input.now.kind == CycleNowKind::now ? cyclehome::glyph::Zap
                            : m_input.now.kind == CycleNowKind::next ? cyclehome::glyph::ArrowRight
                                                                     : cyclehome::glyph::FastForward;
    const qreal iconSize = r.icon(14);
    auto *kind = new ui::IconGlyphView(ui::IconGlyph{kindIcon, iconSize, labelColor});
    kind->setFixedSize(int(std::ceil(iconSize)), int(std::ceil(iconSize)));
    header->addWidget(kind);
    header->addWidget(cycleText(r, headerLabel(m_input), 11.5, ui::FontWeight::ExtraBold, labelColor, 1, 1.2));
    if (m_input.now.timeRange)
        header->addWidget(cycleText(r, *m_input.now.timeRange, 11.5, ui::FontWeight::Medium, cyclehome::GreyDim, 1));
    header->addStretch(1);
    // displayOrder counts from zero, so the first block reads "Bloco 1".
    header->addWidget(cycleText(r, QStringLiteral("Bloco ") + QString::number(b.displayOrder + 1), 11.5, ui::FontWeight::Medium,
                                cyclehome::GreyDim, 1));
    auto *more = new NowMoreButton(r, !busy);
    m_menu = new QMenu(this);
    // Capturing by reference is fine here because addItem runs only inside the constructor. The
    // connected lambda outlives it and so copies the action and the block. The data string
    // identifies the entry independently of its visible text.
    const auto addItem = [&](const QString &value, char32_t icon, const QString &text, const CycleHomeActions::BlockAction &run) {
        QAction *a = m_menu->addAction(ui::IconGlyph{icon, ui::space::Px16, cyclehome::Grey}.icon(), text);
        a->setData(value);
        a->setEnabled(!busy);
        connect(a, &QAction::triggered, this, [run, b] { runCycleAction(run, b); });
    };
    addItem(QStringLiteral("skip"), cyclehome::glyph::SkipForward, QStringLiteral("Deixar pro fim da fila"), actions.onSkip);
    addItem(QStringLiteral("more"), cyclehome::glyph::Hourglass, QStringLiteral("Preciso de mais tempo nisso"), actions.onNeedMoreTime);
    addItem(QStringLiteral("edit"), cyclehome::glyph::Pencil, QStringLiteral("Editar bloco"), actions.onEdit);
    // While busy no handler is set, on top of the disabled button and entries. popup() returns at
    // once instead of waiting for a choice, and the menu opens at the button's lower left corner.
    if (!busy)
        more->onPressed = [this, more] { m_menu->popup(more->mapToGlobal(QPoint(0, more->height()))); };
    header->addWidget(more);
    column->addLayout(header);

    if (const std::optional<QString> h = hint(m_input))
        column->addWidget(cycleText(r, *h, 12.5, ui::FontWeight::Regular, cyclehome::Grey, 0));

    column->addWidget(cycleText(r, nowBlockTitle(b), m_input.roomy ? 26 : 22, ui::FontWeight::ExtraBold, cyclehome::White, 3));

    auto *groupLine = new QHBoxLayout;
    groupLine->setSpacing(ui::space::Px6);
    groupLine->addWidget(new CycleDot(groupColor, ui::space::Px8), 0, Qt::AlignVCenter);
    groupLine->addWidget(cycleText(r, b.topicImplicit ? b.groupLabel : QString(b.subjectName + QStringLiteral(" · ") + b.groupLabel), 13,
                                   ui::FontWeight::Regular, cyclehome::Grey, 2),
                         1);
    column->addLayout(groupLine);

    auto *pills = new QWidget;
    auto *flow = new ui::FlowLayout(ui::space::Px6, pills);
    flow->setContentsMargins(0, 0, 0, 0);
    const cyclehome::IntentLook look = cyclehome::intentLook(b.intent);
    // Two things can be empty here: the lookup itself, which must be tested before it is called,
    // and the action it returns, which means the intent has no tool.
    const CycleHomeActions::Action tool = actions.toolActionFor ? actions.toolActionFor(b) : CycleHomeActions::Action{};
    QString intentText = blockIntentLabel(b.intent);
    std::function<void()> onTool;
    // The arrow depends only on there being a tool. While busy the pill keeps its text and loses
    // just its handler, so the label doesn't change with the busy state.
    if (tool) {
        intentText += QStringLiteral(" ↗");
        if (!busy)
            onTool = [tool] { runCycleAction(tool); };
    }
    flow->addWidget(new CyclePill(r, look.icon, intentText, look.color, onTool));
    // The same condition lets studyLabel say "Continuar", so pill and button agree. A partial
    // block reads like "20 de 50 min", an untouched one "50 min".
    const bool partial = b.status == BlockStatus::pending && b.actualSeconds >= 1;
    const QString planned = QString::number(b.plannedMinutes()) + QStringLiteral(" min");
    const QString timeText = partial ? QString(QString::number(b.actualMinutes()) + QStringLiteral(" de ") + planned) : planned;
    flow->addWidget(new CyclePill(r, cyclehome::glyph::Clock, timeText, partial ? cyclehome::Gold : cyclehome::Grey));
    if (b.isCommitment)
        flow->addWidget(new CyclePill(r, cyclehome::glyph::Pin, QStringLiteral("Fixo"), cyclehome::Blue));
    if (b.isReview())
        flow->addWidget(new CyclePill(r, cyclehome::glyph::Repeat, QStringLiteral("Revisão"), cyclehome::Gold));
    column->addWidget(pills);

    if (b.hasPartialProgress())
        column->addWidget(new NowProgressBar(b.progress(), groupColor));

    if (b.note) {
        auto *noteBox = new NowNoteBox;
        auto *noteRow = new QHBoxLayout(noteBox);
        noteRow->setContentsMargins(ui::space::Px10, ui::space::Px8, ui::space::Px10, ui::space::Px8);
        noteRow->setSpacing(ui::space::Px8);
        auto *noteIcon = new ui::IconGlyphView(ui::IconGlyph{cyclehome::glyph::StickyNote, r.icon(14), cyclehome::Grey});
        noteIcon->setFixedSize(int(std::ceil(r.icon(14))), int(std::ceil(r.icon(14))));
        noteRow->addWidget(noteIcon, 0, Qt::AlignTop);
        noteRow->addWidget(cycleText(r, *b.note, 12.5, ui::FontWeight::Regular, cyclehome::Grey, 0), 1);
        column->addWidget(noteBox);
    }

    std::function<void()> onStudy;
    std::function<void()> onDone;
    // Both handlers stay empty while busy. Otherwise they hold their own copies of the action and
    // the block.
    if (!busy) {
        onStudy = [run = actions.onStudy, b] { runCycleAction(run, b); };
        onDone = [run = actions.onComplete, b] { runCycleAction(run, b); };
    }
    m_study = new CycleStudyButton(r, studyLabel(b), cyclehome::glyph::Play, onStudy);
    m_done = new CycleGhostButton(r, QStringLiteral("Já fiz"), cyclehome::glyph::Check, onDone);
    ui::Tooltip::attach(m_done, QStringLiteral("Registra o tempo sem cronômetro. Conta para a rodada e para a ofensiva, mas XP só vem do Modo Foco."));
    m_studyMinWidth = int(std::round(r.space(kStudyMinWidth)));
    m_buttons = new QHBoxLayout;
    m_buttons->setSpacing(ui::space::Px8);
    column->addSpacing(ui::space::Px4);
    column->addLayout(m_buttons);
    // The width isn't settled during construction, so the buttons start in the narrow arrangement
    // and resizeEvent corrects it.
    arrangeButtons(false);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new CyclePanel(body, CyclePanelStyle{std::nullopt, groupColor, std::nullopt, true}));
}

// Lays the two buttons out again, either grouped at the end with the study button last, or with
// the study button first and stretched over the free width.
void CycleNowCard::arrangeButtons(bool atEnd)
{
    m_buttonsAtEnd = atEnd;
    // Deleting a layout item removes the item or stretch, not the button it holds, so both buttons
    // survive and can be added again.
    while (QLayoutItem *item = m_buttons->takeAt(0))
        delete item;
    if (atEnd) {
        m_buttons->setSpacing(ui::space::Px10);
        m_buttons->addStretch(1);
        m_buttons->addWidget(m_done);
        m_study->setMinimumWidth(m_studyMinWidth);
        m_buttons->addWidget(m_study);
    } else {
        m_buttons->setSpacing(ui::space::Px8);
        // Clears the minimum set by the other arrangement, which would otherwise stay on the
        // button and keep a narrow card from shrinking.
        m_study->setMinimumWidth(0);
        m_buttons->addWidget(m_study, 1);
        m_buttons->addWidget(m_done);
    }
}

void CycleNowCard::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A roomy card switches at 520: 519 keeps the stretched form. A card that isn't roomy keeps it
    // at any width.
    const bool atEnd = m_input.roomy && width() >= kRoomyButtonsFrom;
    // Rebuilding only on a change avoids emptying and refilling the layout, and asking for another
    // layout pass, on every resize step.
    if (atEnd != m_buttonsAtEnd)
        arrangeButtons(atEnd);
}

} // namespace kelvra

#include "moc_cycle_now_card.cpp"
