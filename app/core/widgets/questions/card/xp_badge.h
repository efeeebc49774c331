#pragma once
// The small pill with the XP an answer earned, in the bank's accent colour.

#include "core/widgets/questions/shared/questions_themed_view.h"

namespace kelvra {

class XpBadge : public QuestionsThemedView {
    Q_OBJECT
public:
    explicit XpBadge(QString text, QWidget *parent = nullptr);

    [[nodiscard]] const QString &text() const { return m_text; }
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
};

} // namespace kelvra
