#pragma once
// The list footer after a failed next page: a warm pill with the message followed by
// " Tocar para tentar de novo."; the whole pill retries.

#include "platform/ui/pressable.h"

namespace kelvra {

class BankLoadMoreError : public ui::Pressable {
    Q_OBJECT
public:
    static constexpr char kTapSuffix[] = " Tocar para tentar de novo.";

    BankLoadMoreError(const QString &message, std::function<void()> retry, QWidget *parent = nullptr);

    [[nodiscard]] const QString &text() const { return m_text; }
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] bool hasHeightForWidth() const override;
    [[nodiscard]] int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    [[nodiscard]] QSizeF pillSize(qreal width) const;
    [[nodiscard]] QRectF pillRect() const;

    QString m_text;
};

} // namespace kelvra
