#include "features/screens/questions/widgets/enem/enem_question_card.h"
#include "core/widgets/questions/shared/label_colour.h"

#include "core/theme/app_theme.h"
#include "core/widgets/zoomable_image.h"
#include "core/services/questions/questions_display_notifier.h"
#include "core/widgets/questions/card/card_rules.h"
#include "core/widgets/questions/card/question_card.h"
#include "core/widgets/questions/card/question_confirm_button.h"
#include "core/widgets/questions/card/question_result_banner.h"
#include "features/screens/questions/widgets/enem/enem_card_rules.h"
#include "features/screens/questions/widgets/enem/enem_question_menu_button.h"
#include "core/widgets/questions/question/alternative_content.h"
#include "core/widgets/questions/question/alternative_tile.h"
#include "core/widgets/questions/question/alternatives_section_label.h"
#include "core/widgets/questions/question/info_chip.h"
#include "core/widgets/questions/question/question_header.h"
#include "core/widgets/questions/question/question_images_section.h"
#include "core/widgets/questions/question/question_markdown.h"
#include "core/widgets/questions/question/question_markdown_content.h"
#include "core/widgets/questions/question/simple_alternative_row.h"
#include "core/widgets/questions/question/simple_meta_line.h"
#include "platform/async/async.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/flow_layout.h"
#include "platform/ui/fonts.h"
#include "platform/ui/tokens.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QResizeEvent>
#include <QVBoxLayout>
#include <cmath>

namespace kelvra {

namespace {
constexpr int kEnemPadSimple = ui::space::Px16;
constexpr int kEnemPadBranded = 18;
constexpr int kEnemSectionGap = ui::space::Px16;
constexpr qreal kEnemCardRadius = ui::radius::Px16;
constexpr qreal kEnemNumberSize = 16;
constexpr qreal kEnemFiguresTitle = 12;
constexpr int kEnemAltImageHeight = 170;
constexpr int kEnemHeaderChipGap = ui::space::Px6;
constexpr int kEnemRowGap = ui::space::Px6;
constexpr int kEnemLabelGap = ui::space::Px10;
constexpr qreal kEnemBadgeText = 12;
constexpr char32_t kEnemAreaGlyph = 0xE05E;        // book
constexpr char32_t kEnemLanguageGlyph = 0xE0FE;    // languages
constexpr char32_t kEnemDifficultyGlyph = 0xE1BF;  // gauge

QCoro::Task<> awaitEnemConfirm(std::function<QCoro::Task<>()> confirm)
{
    co_await confirm();
}

// "ENEM" in white on a pill in the brand purple gradient.
class EnemBadge : public QWidget {
public:
    explicit EnemBadge(QWidget *parent) : QWidget(parent)
    {
        ui::setAccessibleRole(this, QAccessible::StaticText);
        setAccessibleName(QStringLiteral("ENEM"));
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override
    {
        const QFontMetricsF fm(badgeFont());
        return {int(std::ceil(fm.horizontalAdvance(QStringLiteral("ENEM")) + ui::space::Px10 * 2)),
                int(std::ceil(fm.height() + ui::space::Px4 * 2 + ui::space::Hairline * 2))};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box(rect());
        QLinearGradient fill(box.topLeft(), box.topRight());
        fill.setColorAt(0, QColor(AppPalette::purple));
        fill.setColorAt(1, QColor(AppPalette::lightPurple));
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawRoundedRect(box, box.height() / 2, box.height() / 2);
        p.setFont(badgeFont());
        p.setPen(Qt::white);
        p.drawText(box, Qt::AlignCenter, QStringLiteral("ENEM"));
    }

private:
    static QFont badgeFont() { return ui::font(ui::TextStyle{kEnemBadgeText, ui::FontWeight::Bold}); }
};

// The question's number beside the main text, the text below under both.
class EnemNumberedContent : public QWidget {
public:
    EnemNumberedContent(const EnemQuestionModel &q, const QuestionsDisplayNotifier &n, QWidget *parent)
        : QWidget(parent)
    {
        const EnemNumberedTexts texts = enemNumberedTexts(q);
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(ui::space::Px12);
        auto *row = new QHBoxLayout;
        row->setSpacing(ui::space::Px8);
        auto *number = new QLabel(QString::number(q.index) + QStringLiteral("."), this);
        number->setObjectName(QStringLiteral("enemNumber"));
        number->setFont(ui::font(ui::TextStyle{n.scaledFont(kEnemNumberSize), ui::FontWeight::Bold}));
        setLabelColour(number, QColor(AppPalette::purple));
        row->addWidget(number, 0, Qt::AlignTop);
        auto *main = new QuestionMarkdownContent(texts.main, std::nullopt, std::nullopt, this);
        main->setObjectName(QStringLiteral("enemMainText"));
        row->addWidget(main, 1);
        column->addLayout(row);
        if (!texts.below.isEmpty()) {
            auto *below = new QuestionMarkdownContent(texts.below, std::nullopt, std::nullopt, this);
            below->setObjectName(QStringLiteral("enemTextBelow"));
            column->addWidget(below);
        }
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }
};

// The label above the figures and the grid.
class EnemFiguresBlock : public QuestionsThemedView {
public:
    EnemFiguresBlock(const QStringList &urls, QWidget *parent) : QuestionsThemedView(parent)
    {
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(ui::space::GapSmall);
        m_title = new QLabel(QuestionImagesSection::title(urls.size()), this);
        column->addWidget(m_title);
        column->addWidget(new EnemFilesGrid(urls, this));
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
        themeChanged();
    }

protected:
    void themeChanged() override
    {
        m_title->setFont(ui::font(ui::TextStyle{notifier().scaledFont(kEnemFiguresTitle), ui::FontWeight::SemiBold}));
        setLabelColour(m_title, notifier().textTertiary());
    }

private:
    QLabel *m_title;
};

// An alternative's Markdown text: not selectable, figures up to 170 high, and no pointer
// input of its own (links and figures inside cannot be tapped; the whole tile takes it).
QWidget *enemAlternativeText(const EnemAlternativeModel &a)
{
    auto *text = new QuestionMarkdown(a.text, AlternativeContent::kTextSize, false, kEnemAltImageHeight);
    text->setAttribute(Qt::WA_TransparentForMouseEvents);
    text->setAccessibleName(a.text);
    return text;
}
} // namespace

// ---- header -------------------------------------------------------------------------

EnemQuestionHeader::EnemQuestionHeader(const EnemQuestionModel &q, QWidget *parent) : QuestionsThemedView(parent)
{
    auto *flow = new ui::FlowLayout(kEnemHeaderChipGap, this);
    flow->setContentsMargins(0, 0, 0, 0);
    flow->addWidget(new EnemBadge(this));
    m_labels << QStringLiteral("ENEM");
    auto add = [this, flow](const QString &label, char32_t icon, const QColor &color) {
        flow->addWidget(new InfoChip(label, icon, color, false, this));
        m_labels << label;
    };
    add(QString::number(q.year), header_glyph::Year, ui::color::Gold);
    add(enemAreaShortLabel(q.discipline), kEnemAreaGlyph, AppTheme::enemDisciplineColor(q.discipline));
    if (q.language && !q.language->isEmpty())
        add(enemLanguageLabel(*q.language), kEnemLanguageGlyph, AppTheme::enemDisciplineColor(QStringLiteral("linguagens")));
    if (const auto band = enemDifficultyBand(q.difficulty))
        add(enemDifficultyLabel(*band), kEnemDifficultyGlyph, enemDifficultyColor(*band));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setAccessibleName(m_labels.join(QStringLiteral(" · ")));
}

// ---- figures ------------------------------------------------------------------------

EnemFilesGrid::EnemFilesGrid(const QStringList &urls, QWidget *parent) : QWidget(parent), m_urls(urls)
{
    for (const QString &url : urls) {
        auto *figure = new ZoomableImage(url, std::nullopt, true, this);
        m_figures.append(figure);
    }
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

qreal EnemFilesGrid::figureWidthAt(qreal width) const
{
    return m_figures.size() == 1 ? width : enemFigureWidth(width);
}

QList<QRect> EnemFilesGrid::place(int width, int *height) const
{
    QList<QRect> out;
    const int w = int(std::floor(figureWidthAt(width)));
    int x = 0;
    int y = 0;
    int rowHeight = 0;
    for (QWidget *f : m_figures) {
        if (x > 0 && x + w > width) {
            x = 0;
            y += rowHeight + kEnemFigureGap;
            rowHeight = 0;
        }
        const int h = f->heightForWidth(w);
        out.append(QRect(x, y, w, h));
        rowHeight = std::max(rowHeight, h);
        x += w + kEnemFigureGap;
    }
    if (height)
        *height = m_figures.isEmpty() ? 0 : y + rowHeight;
    return out;
}

int EnemFilesGrid::heightForWidth(int width) const
{
    int h = 0;
    (void)place(width, &h);
    return h;
}

QSize EnemFilesGrid::sizeHint() const
{
    const int w = width() > 0 ? width() : int(kEnemFigureMax);
    return {w, heightForWidth(w)};
}

void EnemFilesGrid::resizeEvent(QResizeEvent *event)
{
    const QList<QRect> rects = place(event->size().width(), nullptr);
    for (qsizetype i = 0; i < rects.size(); ++i)
        m_figures[i]->setGeometry(rects[i]);
    QWidget::resizeEvent(event);
}

// ---- card ---------------------------------------------------------------------------

EnemQuestionCard::EnemQuestionCard(Inputs inputs, QWidget *parent) : QuestionsThemedView(parent), m_inputs(std::move(inputs))
{
    setAccessibleName(QStringLiteral("Questão do ENEM"));
    auto *outer = new QVBoxLayout(this);
    outer->setSpacing(0);
    rebuild();
}

void EnemQuestionCard::themeChanged()
{
    if (notifier().isSimple() != m_simple)
        rebuild();
    update();
}

void EnemQuestionCard::rebuild()
{
    m_simple = notifier().isSimple();
    const CardChrome look = chrome();
    look.applyMargins(static_cast<QVBoxLayout *>(layout()));
    m_body = look.replaceBody(this, m_body, [this](QWidget *body) { buildBody(body); });
    updateGeometry();
}

void EnemQuestionCard::buildBody(QWidget *body)
{
    const Inputs &in = m_inputs;
    const EnemQuestionModel &q = in.question;
    const EnemAnswerState &state = in.answerState;
    const QuestionsDisplayNotifier &n = notifier();
    auto *column = new QVBoxLayout(body);
    const int pad = m_simple ? kEnemPadSimple : kEnemPadBranded;
    column->setContentsMargins(pad, pad, pad, pad);
    column->setSpacing(kEnemSectionGap);

    // 1. The header row with the menu.
    auto *headerRow = new QHBoxLayout;
    headerRow->setSpacing(ui::space::Px8);
    if (m_simple)
        headerRow->addWidget(new SimpleMetaLine(enemMetaLine(q), body), 1, Qt::AlignVCenter);
    else
        headerRow->addWidget(new EnemQuestionHeader(q, body), 1, Qt::AlignTop);
    headerRow->addWidget(new EnemQuestionMenuButton(q, state, body), 0, m_simple ? Qt::AlignVCenter : Qt::AlignTop);
    column->addLayout(headerRow);
    if (!m_simple)
        column->addWidget(new CardSectionDivider(body));

    // 2. The numbered statement, 3. the figures it does not show.
    column->addWidget(new EnemNumberedContent(q, n, body));
    const QStringList extra = enemExtraFiles(q);
    if (!extra.isEmpty())
        column->addWidget(new EnemFiguresBlock(extra, body));

    // 4. The alternatives, as the olympiad card spaces them.
    auto *alternatives = new QVBoxLayout;
    alternatives->setSpacing(m_simple ? kEnemRowGap : 0);
    if (!m_simple) {
        column->addWidget(new CardSectionDivider(body));
        alternatives->addWidget(new AlternativesSectionLabel(false, body));
        alternatives->addSpacing(kEnemLabelGap);
    }
    const QPointer<EnemQuestionCard> self(this);
    for (const EnemAlternativeModel &a : q.alternatives) {
        AlternativeItem::State s;
        s.id = a.letter;
        s.letter = a.letter;
        s.text = a.text;
        s.selected = state.selectedLetter && *state.selectedLetter == a.letter;
        s.feedback = enemFeedbackFor(a.letter, state);
        AlternativeItem::Actions actions;
        if (!state.isConfirmed) {
            const QString letter = a.letter;
            actions.onTap = [self, letter] {
                if (!self || self->m_inputs.answerState.isConfirmed || !self->m_inputs.onSelectLetter)
                    return;
                // The owner rebuilds the card, so the callback must not capture its state.
                const auto select = self->m_inputs.onSelectLetter;
                select(letter);
            };
        }
        QWidget *content = enemAlternativeText(a);
        if (m_simple)
            alternatives->addWidget(new SimpleAlternativeRow(content, s, actions, body));
        else
            alternatives->addWidget(new AlternativeTile(content, s, actions, body));
    }
    column->addLayout(alternatives);

    // 5. The confirm button or the verdict.
    if (in.hideFooter)
        return;
    if (state.isConfirmed) {
        std::optional<QString> correct;
        qint64 xp = 0;
        if (state.result) {
            correct = state.result->correctLetter;
            xp = state.result->xpEarned;
        }
        m_banner = new QuestionResultBanner(QuestionResultBanner::XpWording::plain, enemIsCorrect(state), correct, xp,
                                            in.onNext, body);
        column->addWidget(m_banner);
    } else {
        column->addWidget(new QuestionConfirmButton(state.selectedLetter.has_value(), state.isLoading,
                                                    [self]() -> QCoro::Task<> {
                                                        if (self)
                                                            self->handleConfirm();
                                                        co_return;
                                                    },
                                                    body));
    }
}

void EnemQuestionCard::setOnNext(std::function<void()> onNext)
{
    m_inputs.onNext = std::move(onNext);
    if (m_banner)
        m_banner->setOnNext(m_inputs.onNext);
}

void EnemQuestionCard::handleConfirm()
{
    if (!m_inputs.answerState.selectedLetter || m_inputs.answerState.isConfirmed || !m_inputs.onConfirm)
        return;
    fireAndForget(awaitEnemConfirm(m_inputs.onConfirm), "confirm ENEM question");
}

CardChrome EnemQuestionCard::chrome() const
{
    return {.simple = m_simple,
            .brandedMarginH = QuestionCard::kBrandedMarginH,
            .brandedMarginV = QuestionCard::kBrandedMarginV,
            .radius = kEnemCardRadius};
}

void EnemQuestionCard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    chrome().paint(p, rect(), notifier(), AppTheme::enemDisciplineColor(m_inputs.question.discipline));
}

} // namespace kelvra

#include "moc_enem_question_card.cpp"
