#pragma once
// Opens "Sobre a questão" and "Estatísticas da Comunidade": a desktop dialog from a
// 700 px window, a bottom sheet below, each inside a bank scope with the opener's
// notifier so it draws in the card's theme. Both return when the view has closed.

#include "features/screens/questions/models/answer_result.h"
#include "features/screens/questions/models/question_model.h"
#include "features/screens/questions/widgets/shared/questions_themed_view.h"
#include "features/screens/questions/widgets/stats/community_stats_chart.h"

#include <QCoroTask>
#include <optional>

namespace kelvra {

class QuestionsDisplayNotifier;

// The frame of both sheets: a grab handle, an icon with the title and a close button, a
// divider and the body, scrolling when the sheet's height cap is reached.
class QuestionStatsSheetFrame : public QuestionsThemedView {
    Q_OBJECT
public:
    QuestionStatsSheetFrame(char32_t icon, QColor iconColor, QString title, QWidget *body, QWidget *parent = nullptr);
    [[nodiscard]] const QString &title() const { return m_title; }
    [[nodiscard]] QWidget *body() const { return m_body; }
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_title;
    QWidget *m_body;
    char32_t m_iconGlyph;
    QColor m_iconColor;
};

// The chart's inputs for an olympiad question: letters by order index, keys by id.
[[nodiscard]] CommunityChartInputs communityChartInputsFor(const QuestionModel &question, const AnswerResult &result,
                                                           const std::optional<QString> &selectedAlternativeId);
// "<olympiad name> · <year>", the year alone without a name.
[[nodiscard]] QString questionStatsSubtitle(const QuestionModel &question);

QCoro::Task<> showQuestionStats(QWidget *context, QuestionModel question);
QCoro::Task<> showQuestionCommunityStats(QWidget *context, QuestionModel question, AnswerResult result,
                                         std::optional<QString> selectedAlternativeId);

inline constexpr qreal kAboutSheetMaxHeight = 0.78;
inline constexpr qreal kCommunitySheetMaxHeight = 0.85;

} // namespace kelvra
