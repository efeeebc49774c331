/*
 * Lays out one alternative as a letter, its content and an optional widget at the end, over a
 * rounded tint. The children are chosen and styled in the constructor from the state it is given,
 * while the tint is worked out at each paint; both rely on active(), so the letter's weight and
 * the background follow the same rule.
 */
#include "core/widgets/questions/question/simple_alternative_row.h"

#include "core/models/alternative_model.h"
#include "core/services/questions/questions_display_notifier.h"
#include "core/widgets/questions/question/alternative_content.h"
#include "core/widgets/questions/question/alternative_mark.h"
#include "core/widgets/questions/question/strike_button.h"
#include "core/widgets/questions/question/struck_content.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace kelvra {

namespace {
constexpr int kSimpleRowPadH = ui::space::PaddingControl;
constexpr int kSimpleRowPadV = ui::space::Px10;
constexpr qreal kRowLetterSize = 16;
constexpr qreal kRowActiveTint = 0.08;
constexpr qreal kRowIdleLetterAlpha = 0.55;
} // namespace

// The content is made without a parent; the constructor this delegates to adopts it.
SimpleAlternativeRow::SimpleAlternativeRow(const AlternativeModel &alternative, State state, Actions actions,
                                           bool isMarkdown, QWidget *parent)
    : SimpleAlternativeRow(new AlternativeContent(alternative, isMarkdown), std::move(state), std::move(actions), parent)
{
}

SimpleAlternativeRow::SimpleAlternativeRow(QWidget *content, State state, Actions actions, QWidget *parent)
    : AlternativeItem(std::move(state), std::move(actions), parent)
{
    const QuestionsDisplayNotifier &n = notifier();
    // The parameters were moved into the base class, so the stored state is read through
    // this->state(); the plain name would mean the emptied parameter. The same goes for actions
    // below.
    const QColor stateColor = simpleStateColor(this->state().feedback);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(kSimpleRowPadH, kSimpleRowPadV, kSimpleRowPadH, kSimpleRowPadV);
    row->setSpacing(ui::space::Gap);

    auto *letter = new QLabel(QStringLiteral("(") + this->state().letter + QStringLiteral(")"), this);
    // Lets a click on the letter reach the row itself.
    letter->setAttribute(Qt::WA_TransparentForMouseEvents);
    letter->setFont(ui::font(ui::TextStyle{n.scaledFont(kRowLetterSize),
                                           active() ? ui::FontWeight::Bold : ui::FontWeight::Medium}));
    QPalette pal = letter->palette();
    pal.setColor(QPalette::WindowText, active() ? stateColor : ui::withAlpha(ui::color::Accent, kRowIdleLetterAlpha));
    letter->setPalette(pal);
    row->addWidget(letter, 0, Qt::AlignVCenter);

    content->setParent(this);
    // StruckContent's layout adopts the content in turn; the stretch of 1 gives it the width the
    // letter and the end widget leave.
    row->addWidget(new StruckContent(content, this->state().struck, n.textSecondary(), this), 1, Qt::AlignVCenter);
    // The mark takes precedence: a row that shows one gets no strike button, even if it is
    // strikable.
    if (const auto mark = AlternativeMark::forState(this->state().feedback, false, stateColor, false)) {
        row->addWidget(new AlternativeMark(*mark, this), 0, Qt::AlignVCenter);
    } else if (strikable()) {
        auto *strike = new StrikeButton(this->state().struck, n.textTertiary(), this);
        const auto onStrike = this->actions().onStrike;
        // The action runs from the event loop, after the press handler has returned, so it may
        // replace this row without deleting the button in the middle of its own call. The button
        // is the timer's context, so the call is dropped if the button goes first.
        strike->onPressed = [strike, onStrike] { QTimer::singleShot(0, strike, onStrike); };
        row->addWidget(strike, 0, Qt::AlignVCenter);
    }
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

bool SimpleAlternativeRow::active() const
{
    // A judged row counts as active even when it was not the one selected.
    return state().selected || state().feedback != AlternativeFeedback::none;
}

void SimpleAlternativeRow::paintEvent(QPaintEvent *)
{
    if (!active())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(ui::withAlpha(simpleStateColor(state().feedback), kRowActiveTint));
    p.drawRoundedRect(QRectF(rect()), ui::radius::Px10, ui::radius::Px10);
}

} // namespace kelvra

#include "moc_simple_alternative_row.cpp"
