#pragma once
// The views of a graded answer: the score banner, the AI's analysis (opened on demand),
// the feedback groups, the error box and the "Responder novamente" link.

#include "core/models/discursive_answer_result.h"
#include "platform/ui/pressable.h"

#include <QColor>
#include <functional>

namespace kelvra {

// Score / maximum with "pontos", a bar of the ratio, and the XP the grading gave.
class DiscursiveScoreBanner : public QWidget {
    Q_OBJECT
public:
    explicit DiscursiveScoreBanner(const DiscursiveAnswerResult &result, QWidget *parent = nullptr);
    [[nodiscard]] QSize sizeHint() const override;

    // score ÷ maximum; 0 when the maximum is below 1.
    [[nodiscard]] static double ratio(qint64 score, qint64 maximum);
    // Green from 0.8, orange from 0.5, red below.
    [[nodiscard]] static QColor colorFor(double ratio);
    // "+N XP" for the XP the reply gave; empty (no chip) when it gave none.
    [[nodiscard]] static QString xpChipText(const std::optional<qint64> &xpEarned);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qint64 m_score;
    qint64 m_max;
    QString m_chip;
};

// "Análise da IA": a header that opens and closes the Markdown analysis below it.
class DiscursiveAnalysisSection : public QWidget {
    Q_OBJECT
public:
    DiscursiveAnalysisSection(const QString &markdown, bool open, std::function<void()> onToggle, QWidget *parent = nullptr);
    [[nodiscard]] bool isOpen() const { return m_open; }
    void setOpen(bool open);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_open;
    QWidget *m_header = nullptr;
    QWidget *m_body = nullptr;
};

// "Pontos positivos", "O que melhorar" and the general comment, each only with content.
class DiscursiveFeedbackSection : public QWidget {
    Q_OBJECT
public:
    explicit DiscursiveFeedbackSection(const DiscursiveFeedback &feedback, QWidget *parent = nullptr);
};

// The red box with the message of a failed grading.
class DiscursiveErrorBox : public QWidget {
    Q_OBJECT
public:
    explicit DiscursiveErrorBox(const QString &message, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

// "Responder novamente", underlined, in grey.
class DiscursiveRetryLink : public ui::Pressable {
    Q_OBJECT
public:
    explicit DiscursiveRetryLink(QWidget *parent = nullptr);
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace kelvra
