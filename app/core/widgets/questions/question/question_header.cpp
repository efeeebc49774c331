/*
 * Lays out a question's facts as chips: a wrapping row for olympiad, level, exam, year and last
 * answer, with the subject on a line of its own below. Absent or empty facts are skipped, while
 * the year is shown every time. Each chip is also recorded in `m_chips`, from which the labels and
 * the accessible name are read.
 */
#include "core/widgets/questions/question/question_header.h"

#include "core/theme/app_theme.h"
#include "core/models/question_model.h"
#include "core/widgets/questions/question/info_chip.h"
#include "core/widgets/questions/question/question_header_labels.h"
#include "platform/ui/flow_layout.h"
#include "platform/ui/tokens.h"

#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr int kHeaderChipGap = ui::space::Px6;
constexpr QRgb kLevelGrey = 0xFFB0B0B0;
} // namespace

QuestionHeader::QuestionHeader(const QuestionModel &q, QWidget *parent) : QuestionsThemedView(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ui::space::GapSmall);
    auto *chips = new QWidget(this);
    auto *flow = new ui::FlowLayout(kHeaderChipGap, chips);
    flow->setContentsMargins(0, 0, 0, 0);
    // Chips are recorded in the order they are added, and `labels` returns them in that order.
    auto add = [this, flow](InfoChip *chip) {
        m_chips.append(chip);
        flow->addWidget(chip);
    };
    if (q.olympiadShortName && !q.olympiadShortName->isEmpty())
        add(new InfoChip(*q.olympiadShortName, 0, AppTheme::olympiadAccent(*q.olympiadShortName), true, chips));
    if (q.level && !q.level->isEmpty())
        add(new InfoChip(headerLevelLabel(*q.level, q.customTerm), header_glyph::Level, QColor::fromRgba(kLevelGrey),
                         false, chips));
    if (q.examName && !q.examName->isEmpty())
        add(new InfoChip(*q.examName, header_glyph::Exam, ui::color::Info, false, chips));
    add(new InfoChip(QString::number(q.year), header_glyph::Year, ui::color::Gold, false, chips));
    // Tests whether there is a last answer, not whether it was right: a wrong one gets its chip
    // too, in the warning colour.
    if (q.myLastIsCorrect) {
        const bool right = *q.myLastIsCorrect;
        add(new InfoChip(answeredLabel(right, q.myLastAnsweredAt), right ? header_glyph::LastRight : header_glyph::LastWrong,
                         right ? QColor(ui::color::Success) : QColor(ui::color::Warning), false, chips));
    }
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // The row grows taller as its chips wrap in a narrow width, so both it and the header must ask
    // for height by width.
    policy.setHeightForWidth(true);
    chips->setSizePolicy(policy);
    setSizePolicy(policy);
    column->addWidget(chips);
    if (q.subjectName && !q.subjectName->isEmpty()) {
        auto *subject = new InfoChip(*q.subjectName, 0, ui::color::AccentLight, false, this);
        m_chips.append(subject);
        // The left alignment keeps the chip at its own width; without it the column would stretch
        // it across.
        column->addWidget(subject, 0, Qt::AlignLeft);
    }
    // Must follow the last chip. A question with only the year 2023 and the subject Física reads
    // "2023 · Física".
    setAccessibleName(labels().join(QStringLiteral(" · ")));
}

QStringList QuestionHeader::labels() const
{
    QStringList out;
    for (const InfoChip *chip : m_chips)
        out << chip->label();
    return out;
}

void QuestionHeader::themeChanged()
{
    // The chips are kept, so their labels and base colours stay as the constructor set them.
    updateGeometry();
    update();
}

} // namespace kelvra

#include "moc_question_header.cpp"
