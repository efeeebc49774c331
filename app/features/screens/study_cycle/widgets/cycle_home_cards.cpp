/*
 * Builds the check-in questions, the rows of open list items and the first-use tip from shared
 * panels, texts and buttons. Each widget is composed once in its constructor and has no way to
 * refresh its content, so a changed list or busy flag needs a new widget. Presses leave through
 * callbacks copied from the actions table, and the asynchronous ones run as detached tasks whose
 * outcome is not used here. Only the tip keeps state of its own, a visibility flag read from the
 * tour service at construction and cleared on dismissal.
 */
#include "features/screens/study_cycle/widgets/cycle_home_cards.h"

#include "features/screens/study_cycle/widgets/home/cycle_dot.h"
#include "core/services/app_tour_service.h"
#include "core/theme/app_theme.h"
#include "core/models/parse_hex_color.h"
#include "features/screens/study_cycle/widgets/cycle_card_glyphs.h"
#include "features/screens/study_cycle/widgets/home/cycle_button.h"
#include "features/screens/study_cycle/widgets/home/cycle_home_palette.h"
#include "features/screens/study_cycle/widgets/home/cycle_panel.h"
#include "features/screens/study_cycle/widgets/home/cycle_section_title.h"
#include "platform/async/async.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/icon_glyph_view.h"
#include "platform/ui/pressable.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>
#include <cmath>

namespace kelvra {

namespace {

constexpr qreal kCheckinBorderOpacity = 0.30;
constexpr qreal kAnswerFillOpacity = 0.08;
constexpr qreal kAnswerBorderOpacity = 0.35;
constexpr int kListDot = 8;
constexpr ui::Rgba kTipSurface{0xFF242424};
constexpr ui::Rgba kTipBorder{0xFF2E2E2E};

// The label is what the button shows and answer is the value handed to onAnswerCheckin, so a label
// can be reworded without changing what the callback receives.
struct CheckinAnswer {
    const char *label;
    const char *answer;
    ui::Rgba color;
};

// The order here is the order of the buttons under each question.
constexpr CheckinAnswer kCheckinAnswers[] = {
    {"Não entendi", "no", cyclehome::Red},
    {"Preciso revisar", "partial", cyclehome::Orange},
    {"Dominei", "yes", cyclehome::Green},
};

// Mouse events pass through the glyph to the widget beneath it, so an icon never takes a press
// meant for its parent. The size is rounded up to whole pixels to hold a fractional glyph size.
QWidget *cardGlyph(char32_t glyph, qreal size, QColor color)
{
    auto *view = new ui::IconGlyphView(ui::IconGlyph{glyph, size, color});
    view->setFixedSize(int(std::ceil(size)), int(std::ceil(size)));
    view->setAttribute(Qt::WA_TransparentForMouseEvents);
    return view;
}

// A row of the list section: tap to study the item; the check button marks it done.
class ListItemRow : public ui::Pressable {
public:
    // The row holds two press targets: itself, which studies the item, and the check button at its
    // end. Both handlers copy their action and the item, so neither depends on the arguments after
    // construction.
    ListItemRow(const Responsive &r, const CycleListNext &item, const CycleHomeActions &actions)
    {
        // Role, name and focus policy are set here so that assistive tools see the row as a button
        // named after its topic and the keyboard can reach it.
        ui::setAccessibleRole(this, QAccessible::Button);
        setAccessibleName(item.topic.name);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        const QColor color = parseHexColor(item.group.colorHex).color();
        onPressed = [run = actions.onStudyListItem, item] {
            if (!run)
                return;
            // Passing the action and the item as parameters puts them in the coroutine's frame. As
            // captures they would go with this local lambda at the end of the press, while the
            // task could still be waiting.
            auto task = [](CycleHomeActions::ListItemAction f, CycleListNext i) -> QCoro::Task<> { co_await f(std::move(i)); };
            fireAndForget(task(run, item), "study a list item");
        };
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(0, ui::space::Px6, 0, ui::space::Px6);
        row->setSpacing(int(std::round(r.space(ui::space::Px12))));
        row->addWidget(new CycleDot(color, kListDot), 0, Qt::AlignVCenter);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(ui::space::Px2);
        QWidget *topic = cycleText(r, item.topic.name, 14, ui::FontWeight::SemiBold, cyclehome::White, 1);
        QWidget *where = cycleText(r, item.group.label + QStringLiteral(" · ") + item.subject.name, 12, ui::FontWeight::Regular,
                                   cyclehome::GreyDim, 1);
        for (QWidget *w : {topic, where}) {
            // With an Ignored width a long name does not widen the row; the stretch of 1 below
            // gives the texts whatever the dot and the button leave over.
            w->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
            // Presses on the words go to the row behind them, so text and background act as one
            // target.
            w->setAttribute(Qt::WA_TransparentForMouseEvents);
            texts->addWidget(w);
        }
        row->addLayout(texts, 1);
        // Unlike the labels, this button is not made transparent to the mouse, so it gets its own
        // presses and runs onListItemDone.
        row->addWidget(CycleButton::icon(r, cyclehome::glyph::CircleCheck, AppTheme::readableOnDark(color),
                                         QStringLiteral("Marcar como feito"),
                                         [run = actions.onListItemDone, item] {
                                             if (!run)
                                                 return;
                                             auto task = [](CycleHomeActions::ListItemAction f, CycleListNext i) -> QCoro::Task<> {
                                                 co_await f(std::move(i));
                                             };
                                             fireAndForget(task(run, item), "mark a list item done");
                                         }),
                       0, Qt::AlignVCenter);
    }
};

class TipCard : public QWidget {
protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(kTipBorder), ui::space::Hairline));
        p.setBrush(QColor(kTipSurface));
        // The half-pixel inset keeps the outer half of the border, which is centred on the path,
        // from being clipped.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), cyclehome::PanelRadius, cyclehome::PanelRadius);
    }
};

} // namespace

// A state without engine groups gets the short title as well.
QString distributionTitle(const StudyCycleState &state)
{
    return state.engineGroups().size() < 2 ? QStringLiteral("Como a rodada se divide")
                                           : QStringLiteral("Como a rodada se divide entre seus ciclos");
}

// Only a count of 1 takes the singular: 3 gives "3 perguntas rápidas", and 0 also takes the
// plural.
QString CycleCheckinsCard::title(qsizetype count)
{
    return count == 1 ? QStringLiteral("Uma pergunta rápida") : QString::number(count) + QStringLiteral(" perguntas rápidas");
}

// A review asks whether the topic was still remembered, other check-ins how the study went; both
// wordings are answered with the same three buttons.
QString CycleCheckinsCard::question(const StudyPendingCheckin &c)
{
    return c.isReview ? QStringLiteral("Você revisou ") + c.topicName + QStringLiteral(". Ainda lembrava bem?")
                      : QStringLiteral("Como você saiu de ") + c.topicName + QStringLiteral("?");
}

CycleCheckinsCard::CycleCheckinsCard(const Responsive &r, QList<StudyPendingCheckin> checkins, const CycleHomeActions &actions,
                                     QWidget *parent)
    : QWidget(parent)
{
    // The flag is read once and decides which callbacks are created below; a later change in the
    // actions table does not reach this card.
    const bool busy = actions.busy;
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(int(std::round(r.space(ui::space::Px8))));
    auto *header = new QHBoxLayout;
    header->setSpacing(ui::space::Px8);
    header->addWidget(cardGlyph(cyclehome::glyph::CircleHelp, r.icon(16), cyclehome::Blue), 0, Qt::AlignVCenter);
    header->addWidget(cycleText(r, title(checkins.size()), 14, ui::FontWeight::Bold, cyclehome::White, 1), 1, Qt::AlignVCenter);
    // While busy this stays an empty function, so the button has nothing to call. The answer
    // buttons below follow the same pattern.
    std::function<void()> dismiss;
    if (!busy)
        dismiss = [run = actions.onDismissCheckins] { runCycleAction(run); };
    header->addWidget(CycleButton::text(r, QStringLiteral("Agora não"), cyclehome::GreyDim, dismiss), 0, Qt::AlignVCenter);
    column->addLayout(header);
    column->addWidget(cycleText(r, QStringLiteral("Sua resposta ajusta quanto tempo cada conteúdo recebe."), 12, ui::FontWeight::Regular,
                                cyclehome::GreyDim, 0));
    for (const StudyPendingCheckin &c : checkins) {
        // This adds to the column's own spacing, so a question stands further from what precedes
        // it than from its answers.
        column->addSpacing(ui::space::Px4);
        column->addWidget(cycleText(r, question(c), 13.5, ui::FontWeight::SemiBold, cyclehome::White, 0));
        auto *answers = new QHBoxLayout;
        answers->setSpacing(ui::space::Px8);
        for (const CheckinAnswer &a : kCheckinAnswers) {
            // Fill and border share the answer's colour and differ only in opacity, 0.08 against
            // 0.35, while the label colour goes through readableOnDark.
            QColor fill = QColor(a.color);
            fill.setAlphaF(kAnswerFillOpacity);
            QColor border = QColor(a.color);
            border.setAlphaF(kAnswerBorderOpacity);
            CycleButtonStyle style{AppTheme::readableOnDark(a.color), fill, border, 12.5, ui::FontWeight::SemiBold, 14, 38, 6};
            style.shrinkToFit = true;
            std::function<void()> press;
            if (!busy)
                press = [run = actions.onAnswerCheckin, c, answer = QString::fromLatin1(a.answer)] {
                    if (!run)
                        return;
                    auto task = [](CycleHomeActions::CheckinAnswer f, StudyPendingCheckin checkin, QString value) -> QCoro::Task<> {
                        co_await f(std::move(checkin), std::move(value));
                    };
                    fireAndForget(task(run, c, answer), "answer a check-in");
                };
            // The labels need UTF-8 decoding: read as Latin-1, the "ã" of "Não entendi" would
            // become two characters. The answer values are plain ASCII, so fromLatin1 is enough
            // for them.
            auto *button = new CycleButton(r, QString::fromUtf8(a.label), 0, style, press);
            // Ignoring the label's width and giving each button a stretch of 1 makes the three
            // equally wide: with 300 pixels left after the gaps, each gets 100, however long its
            // label.
            button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
            answers->addWidget(button, 1);
        }
        column->addLayout(answers);
    }
    QColor border = cyclehome::Blue;
    border.setAlphaF(kCheckinBorderOpacity);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new CyclePanel(body, CyclePanelStyle{std::nullopt, std::nullopt, border, false}));
}

CycleListSection::CycleListSection(const Responsive &r, QList<CycleListNext> items, const CycleHomeActions &actions, QWidget *parent)
    : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new CycleSectionTitle(r, cyclehome::glyph::ListChecks, QStringLiteral("DA SUA LISTA")));
    auto *rows = new QWidget;
    auto *list = new QVBoxLayout(rows);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(ui::space::Px4);
    // The rows appear in the order received. An empty list leaves the section title above a panel
    // without rows.
    for (const CycleListNext &item : items)
        list->addWidget(new ListItemRow(r, item, actions));
    column->addWidget(new CyclePanel(rows));
}

CycleFirstUseTip::CycleFirstUseTip(const Responsive &r, CycleHomeActions::Action onHowItWorks, QWidget *parent)
    : QWidget(parent)
{
    // Read at once: a tip already dismissed is never laid out, not even for one frame.
    m_visible = AppTourService::shouldShowFeatureTour(QString::fromLatin1(AppTourService::kCycleIntro));
    // A tip that was already seen ends here with no layout or children. dismiss() touches neither,
    // so it can also be called on a tip built this way.
    if (!m_visible) {
        hide();
        setFixedHeight(0);
        return;
    }
    auto *card = new TipCard;
    auto *column = new QVBoxLayout(card);
    const int pad = int(std::round(r.space(ui::space::Px14)));
    column->setContentsMargins(pad, pad, pad, int(std::round(r.space(ui::space::Px8))));
    column->setSpacing(ui::space::Px6);
    auto *row = new QHBoxLayout;
    row->setSpacing(int(std::round(r.space(ui::space::Px12))));
    row->addWidget(cardGlyph(cyclehome::glyph::Lightbulb, r.icon(18), cyclehome::Gold), 0, Qt::AlignTop);
    row->addWidget(cycleText(r,
                             QStringLiteral("Clique em Estudar: o Modo Foco abre no conteúdo certo e o tempo entra sozinho na roda. "
                                            "Cada volta completa é uma rodada fechada."),
                             13, ui::FontWeight::Regular, cyclehome::Grey, 0),
                   1);
    column->addLayout(row);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(ui::space::Px4);
    buttons->addStretch(1);
    // This button only runs the callback and leaves the tip in place; "Entendi" is the one that
    // dismisses it.
    buttons->addWidget(CycleButton::text(r, QStringLiteral("Como funciona"), cyclehome::Gold, [onHowItWorks] { runCycleAction(onHowItWorks); }));
    // The handler goes through a guarded pointer, so it does nothing if the tip has been destroyed
    // by the time it runs.
    QPointer<CycleFirstUseTip> self(this);
    buttons->addWidget(CycleButton::text(r, QStringLiteral("Entendi"), cyclehome::GreyDim, [self] {
        if (self)
            self->dismiss();
    }));
    column->addLayout(buttons);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(card);
}

// The tip collapses first and the tour service is told last. The key must be the one the
// constructor asks about, or the dismissal would be recorded for another tour and the tip would
// come back.
void CycleFirstUseTip::dismiss()
{
    m_visible = false;
    hide();
    setFixedHeight(0);
    AppTourService::markFeatureTourSeen(QString::fromLatin1(AppTourService::kCycleIntro));
}

} // namespace kelvra

#include "moc_cycle_home_cards.cpp"
