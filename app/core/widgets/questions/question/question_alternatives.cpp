/*
 * Builds the alternatives as one body widget and replaces it whole whenever the answer or the
 * theme changes. `rebuild` sorts the alternatives, picks the layout, then makes a tile for each
 * from a state and a set of actions derived from `m_inputs`. After a new answer the contents of
 * the old tiles move into the new ones; after a theme change they are made afresh.
 */
#include "core/widgets/questions/question/question_alternatives.h"

#include "core/services/questions/questions_display_notifier.h"
#include "core/widgets/questions/question/alternative_content.h"
#include "core/widgets/questions/question/alternative_tile.h"
#include "core/widgets/questions/question/alternatives_section_label.h"
#include "core/widgets/questions/question/image_alternative_tile.h"
#include "core/widgets/questions/question/simple_alternative_row.h"
#include "core/widgets/questions/question/struck_content.h"
#include "core/widgets/questions/shared/column_grid.h"
#include "platform/ui/tokens.h"

#include <QHash>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <algorithm>

namespace kelvra {

namespace {
constexpr int kAltRowGap = ui::space::Px6;
constexpr int kAltLabelGap = ui::space::Px10;
} // namespace

// Blank text leaves the decision to the separate image address, which may itself be absent. Text
// together with such an address is not image-only. Otherwise the whole text must be one Markdown
// image: `![fig](a.png)` and `![fig](<a.png>)` both give `a.png`, while a title after the address
// or any words around the image give none.
std::optional<QString> QuestionAlternatives::imageOnlyUrl(const AlternativeModel &a)
{
    static const QRegularExpression onlyImage(QStringLiteral("^\\s*!\\[[^\\]]*\\]\\(\\s*<?([^)\\s>]+)>?\\s*\\)\\s*$"));
    const QString text = a.text.value_or(QString()).trimmed();
    if (text.isEmpty())
        return a.imageUrl;
    if (a.imageUrl)
        return std::nullopt;
    if (const QRegularExpressionMatch m = onlyImage.match(text); m.hasMatch())
        return m.captured(1);
    return std::nullopt;
}

QuestionAlternatives::Layout QuestionAlternatives::layoutFor(const QList<AlternativeModel> &alternatives,
                                                             bool simpleStyle)
{
    // A lone image alternative does not make a grid. The image test comes before the card style,
    // so the simple style gets the grid too.
    const bool allImages = alternatives.size() > 1
        && std::all_of(alternatives.begin(), alternatives.end(),
                       [](const AlternativeModel &a) { return imageOnlyUrl(a).has_value(); });
    if (allImages)
        return Layout::imageGrid;
    return simpleStyle ? Layout::simple : Layout::kelvra;
}

int QuestionAlternatives::imageGridColumns(qreal width)
{
    // 560 gives three columns, 559 two.
    return width >= kImageGridThreeColumns ? 3 : 2;
}

QuestionAlternatives::QuestionAlternatives(Inputs inputs, QWidget *parent)
    : QuestionsThemedView(parent), m_inputs(std::move(inputs))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // Comes last because `rebuild` adds the body to the layout installed above.
    rebuild();
}

QList<AlternativeItem *> QuestionAlternatives::items() const
{
    // Searches the current body only, so tiles of a replaced body that still await deletion are
    // not returned.
    return m_body ? m_body->findChildren<AlternativeItem *>() : QList<AlternativeItem *>();
}

void QuestionAlternatives::themeChanged()
{
    // Contents are not kept, and the old body is deleted at once, so this path must not run from
    // inside an event of one of its tiles.
    rebuild();
}

void QuestionAlternatives::showAnswer(const std::optional<QString> &selected, const QSet<QString> &eliminated)
{
    m_inputs.selectedAlternativeId = selected;
    m_inputs.eliminatedIds = eliminated;
    rebuild(true);
}

void QuestionAlternatives::rebuild(bool keepContent)
{
    // The contents by alternative, taken out of the old tiles before they go.
    QHash<QString, QWidget *> kept;
    if (m_body) {
        // `m_layout` still describes the old body here, since the new layout is chosen further
        // down. Image tiles are left out and are simply made again.
        if (keepContent && m_layout != Layout::imageGrid)
            for (AlternativeItem *item : items())
                if (auto *struck = item->findChild<StruckContent *>(); struck && struck->content()) {
                    // Held by this view meanwhile: the same theme scope, so nothing restyles.
                    QWidget *content = struck->content();
                    // Changing the parent takes the content out of the old body, which would
                    // otherwise delete it along with its tiles.
                    content->setParent(this);
                    kept.insert(item->state().id, content);
                }
        if (keepContent) {
            // The tap that led here may still be running in one of these tiles, so deletion waits
            // for the event loop. Hiding the body keeps it from taking up room in the layout until
            // then.
            m_body->hide();
            m_body->deleteLater();
        } else {
            delete m_body;
        }
    }
    m_body = new QWidget(this);
    auto *body = new QVBoxLayout(m_body);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    m_body->setSizePolicy(policy);

    QList<AlternativeModel> sorted = m_inputs.alternatives;
    // Alternatives with the same order index keep the order they came in.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const AlternativeModel &a, const AlternativeModel &b) { return a.orderIndex < b.orderIndex; });
    const bool simple = notifier().isSimple();
    m_layout = layoutFor(sorted, simple);

    const Inputs &in = m_inputs;
    auto stateOf = [&in](const AlternativeModel &a) {
        AlternativeItem::State s;
        s.id = a.id;
        s.letter = alternativeLetter(a.orderIndex);
        s.text = AlternativeContent::spokenText(a);
        s.selected = in.selectedAlternativeId && *in.selectedAlternativeId == a.id;
        s.struck = in.eliminatedIds.contains(a.id);
        s.feedback = alternativeFeedback(a.id, in.isConfirmed, in.correctAlternativeId, in.selectedAlternativeId);
        return s;
    };
    // Once the answer is confirmed both actions stay empty. The lambdas hold copies of the
    // callback and the id, because `sorted` ends with this function while the tiles live on.
    auto actionsOf = [&in](const AlternativeModel &a) {
        AlternativeItem::Actions act;
        const QString id = a.id;
        if (!in.isConfirmed && in.onSelect) {
            const auto select = in.onSelect;
            act.onTap = [select, id] { select(id); };
        }
        if (!in.isConfirmed && in.onToggleEliminate) {
            const auto toggle = in.onToggleEliminate;
            act.onStrike = [toggle, id] { toggle(id); };
        }
        return act;
    };

    // The simple style has no section label in either of its layouts; the branded style has one in
    // both.
    const bool withLabel = m_layout == Layout::kelvra || (m_layout == Layout::imageGrid && !simple);
    if (withLabel) {
        body->addWidget(new AlternativesSectionLabel(bool(in.onToggleEliminate), m_body));
        body->addSpacing(kAltLabelGap);
    }
    if (m_layout == Layout::imageGrid) {
        auto *grid = new ColumnGrid([](qreal w) { return imageGridColumns(w); }, kImageGridGap, m_body);
        // The dereference relies on `layoutFor` having found an address for every alternative of
        // this same list.
        for (const AlternativeModel &a : sorted)
            grid->addCell(new ImageAlternativeTile(*imageOnlyUrl(a), stateOf(a), actionsOf(a), grid));
        body->addWidget(grid);
    } else {
        for (qsizetype i = 0; i < sorted.size(); ++i) {
            const AlternativeModel &a = sorted[i];
            if (i > 0 && m_layout == Layout::simple)
                body->addSpacing(kAltRowGap);
            // `take` yields null for an id with nothing kept, as on the first build, and removes
            // what it returns, so that the clean-up below cannot delete a content now in use.
            QWidget *content = kept.take(a.id);
            if (!content)
                content = new AlternativeContent(a, in.isMarkdown);
            if (m_layout == Layout::simple)
                body->addWidget(new SimpleAlternativeRow(content, stateOf(a), actionsOf(a), m_body));
            else
                body->addWidget(new AlternativeTile(content, stateOf(a), actionsOf(a), m_body));
        }
    }
    // Whatever no new tile took is still a child of this view and would linger as a stray widget.
    qDeleteAll(kept);
    layout()->addWidget(m_body);
    m_body->show();
    updateGeometry();
}

} // namespace kelvra

#include "moc_question_alternatives.cpp"
