/*
 * Builds the body that shows a question's facts: a column holding a ColumnGrid of stat cards and,
 * when the question has tags, a heading with wrapping chips below it. The widgets are made in the
 * constructor, which reads their data and colours from the model and the palette at that moment.
 * cards() reads the cards back from the grid, and heightForWidth() leaves the measuring to the
 * layout, so that chips wrapping onto more rows make the body taller.
 */
#include "core/widgets/questions/stats/question_stats_sheet.h"

#include "core/services/questions/questions_display_notifier.h"
#include "core/widgets/questions/shared/column_grid.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/flow_layout.h"
#include "platform/ui/fonts.h"
#include "platform/ui/tokens.h"

#include <cmath>
#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr qreal kStatBorderAlpha = 0.25;
constexpr qreal kTagsHeading = 11;
constexpr qreal kTagText = 12;
constexpr int kTagHeight = 26;
constexpr QRgb kTagPurple = 0xFF8B45A3;
constexpr QRgb kTagLight = 0xFFB57BD6;
constexpr qreal kTagFill = 0.14;

// "#tag" in a purple-tinted chip.
class QuestionTagChip : public QWidget {
public:
    QuestionTagChip(const QString &tag, QWidget *parent) : QWidget(parent), m_text(QStringLiteral("#") + tag)
    {
        setAccessibleName(m_text);
        ui::setAccessibleRole(this, QAccessible::StaticText);
        const QFont f = ui::font(ui::TextStyle{kTagText, ui::FontWeight::Medium});
        // The advance is rounded up before the padding on both sides is added, so 41.3 counts as
        // 42 and the text is not cut. The font must stay the one paintEvent sets, or the measured
        // width no longer fits.
        setFixedSize(int(std::ceil(QFontMetricsF(f).horizontalAdvance(m_text))) + 2 * ui::space::Px10, kTagHeight);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(ui::withAlpha(QColor(kTagPurple), kStatBorderAlpha * 2), ui::space::Hairline));
        p.setBrush(ui::withAlpha(QColor(kTagPurple), kTagFill));
        // The half-pixel inset keeps the border, which is drawn centred on the path, inside the
        // widget.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.drawRoundedRect(box, box.height() / 2, box.height() / 2);
        p.setFont(ui::font(ui::TextStyle{kTagText, ui::FontWeight::Medium}));
        p.setPen(QColor(kTagLight));
        p.drawText(rect(), Qt::AlignCenter, m_text);
    }

private:
    QString m_text;
};
} // namespace

// The gaps lie between columns, so 600 wide with 3 columns gives (600 - 2 * 12) / 3 = 192. columns
// must not be zero.
qreal QuestionStatsBody::cardWidth(qreal available, int columns)
{
    return (available - (columns - 1) * kGap) / columns;
}

QuestionStatsBody::QuestionStatsBody(const QuestionModel &question, int columns, const QuestionsDisplayNotifier &palette,
                                     QWidget *parent)
    : QuestionsThemedView(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ui::space::Px20);
    m_grid = new ColumnGrid([columns](qreal) { return columns; }, kGap, this);
    for (QuestionStatItem &item : questionStatItems(question, palette))
        m_grid->addCell(new QuestionStatCard(std::move(item)));
    column->addWidget(m_grid);
    // m_tags stays null without tags, which is what hasTags() reports.
    if (!question.tags.isEmpty()) {
        m_tags = new QWidget(this);
        auto *tags = new QVBoxLayout(m_tags);
        tags->setContentsMargins(0, 0, 0, 0);
        tags->setSpacing(ui::space::Px8);
        auto *heading = new QLabel(QStringLiteral("TAGS"), m_tags);
        heading->setFont(ui::font(ui::TextStyle{kTagsHeading, ui::FontWeight::SemiBold, 0.6}));
        QPalette pal = heading->palette();
        pal.setColor(QPalette::WindowText, palette.textTertiary());
        heading->setPalette(pal);
        tags->addWidget(heading);
        // The tags flowing left to right, wrapping onto new rows.
        auto *flowBox = new QWidget(m_tags);
        auto *flow = new ui::FlowLayout(ui::space::Px8, flowBox);
        flow->setContentsMargins(0, 0, 0, 0);
        for (const QString &tag : question.tags)
            flow->addWidget(new QuestionTagChip(tag, flowBox));
        tags->addWidget(flowBox);
        column->addWidget(m_tags);
    }
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QList<QuestionStatCard *> QuestionStatsBody::cards() const
{
    QList<QuestionStatCard *> out;
    // The cast is unchecked: it holds because the constructor puts nothing but QuestionStatCard in
    // the grid, and cells added through grid() must keep to that.
    for (QWidget *cell : m_grid->cells())
        out.append(static_cast<QuestionStatCard *>(cell));
    return out;
}

int QuestionStatsBody::heightForWidth(int width) const
{
    return layout()->totalHeightForWidth(width);
}

} // namespace kelvra

#include "moc_question_stats_sheet.cpp"
