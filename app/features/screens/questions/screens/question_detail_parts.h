#pragma once
// The pieces both single-question screens share: the not-found view ("Questão não
// encontrada" with the way to the bank) and the feed banner at the bottom ("Explorar mais
// questões", in the brand gradient with its glow). Colours follow the nearest bank scope.

#include "core/widgets/questions/shared/questions_themed_view.h"
#include "platform/ui/pressable.h"

#include <functional>

class QVBoxLayout;

namespace kelvra {

class QuestionDetailNotFound : public QuestionsThemedView {
    Q_OBJECT
public:
    explicit QuestionDetailNotFound(std::function<void()> onGoToBank, QWidget *parent = nullptr);

    [[nodiscard]] QWidget *button() const { return m_button; }

    static constexpr char kTitle[] = "Questão não encontrada";
    static constexpr char kText[] = "O link pode estar desatualizado ou a questão\nnão está mais disponível.";
    static constexpr char kButton[] = "Ver banco de questões";

protected:
    void themeChanged() override;

private:
    QWidget *m_button;
    QList<QWidget *> m_texts;
};

class QuestionDetailFeedBanner : public ui::Pressable {
    Q_OBJECT
public:
    QuestionDetailFeedBanner(QString label, std::function<void()> onTap, QWidget *parent = nullptr);

    [[nodiscard]] const QString &label() const { return m_label; }
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_label;
};

// The loaded question's body: an always-scrollable area holding the card centred, at
// most 820 wide, above the feed banner. Takes both views.
[[nodiscard]] QWidget *questionDetailBody(QWidget *card, QWidget *banner, QWidget *parent = nullptr);
// A new card in place of the old one, the scroll position kept; the old one goes after
// the event (it may be the one whose tap led here).
void replaceDetailCard(QWidget *oldCard, QWidget *newCard);
inline constexpr int kQuestionDetailMaxWidth = 820;

// The screen's column: the app bar next in place of the current one (first in the column
// when there is none yet), the current one gone after the event.
void swapDetailBar(QVBoxLayout *column, QWidget *current, QWidget *next);
// The screen's column: the body next below the bar, taking the rest of the height; the
// current one hidden and gone after the event (the tap that led here may be inside it).
void swapDetailBody(QVBoxLayout *column, QWidget *current, QWidget *next);
// Back where the student came from when the router can go back, else to the bank at
// feedPath.
void leaveQuestionDetail(QWidget *screen, const QString &feedPath);

} // namespace kelvra
