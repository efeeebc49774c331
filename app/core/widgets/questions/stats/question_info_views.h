#pragma once
// How the question menus open their information views: a desktop dialog from a 700-wide
// window, else a bottom sheet (a grab handle, a header row with the icon, the title and a
// close button, a divider and a scrolling body, at most a fraction of the window high).
// Either is wrapped in a bank scope with the opener's notifier, so it keeps the bank theme.

#include "core/widgets/questions/shared/questions_themed_view.h"

#include <QCoroTask>
#include <functional>

class QLabel;

namespace kelvra {

struct QuestionInfoDialog {
    char32_t icon = 0;
    QColor accent;
    QString title;
    QString subtitle;
    int maxWidth = 640;
};

struct QuestionInfoSheetSpec {
    char32_t icon = 0;
    QColor iconColor;
    QString title;
    qreal maxHeightFraction = 0.85;
};

// The body is built for the form chosen: desktop tells which.
using QuestionInfoBody = std::function<QWidget *(bool desktop)>;

QCoro::Task<> showQuestionInfo(QWidget *context, QuestionInfoDialog dialog, QuestionInfoSheetSpec sheet,
                               QuestionInfoBody body);

class QuestionInfoSheet : public QuestionsThemedView {
    Q_OBJECT
public:
    QuestionInfoSheet(const QuestionInfoSheetSpec &spec, QWidget *body, QWidget *parent = nullptr);

    [[nodiscard]] const QString &title() const { return m_title; }
    [[nodiscard]] QWidget *closeButton() const { return m_close; }
    [[nodiscard]] QWidget *body() const { return m_body; }

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void themeChanged() override;

private:
    QString m_title;
    QLabel *m_titleLabel = nullptr;
    QWidget *m_divider = nullptr;
    QWidget *m_close = nullptr;
    QWidget *m_body = nullptr;
};

} // namespace kelvra
