#pragma once
// The title bar above the page beside the compact rail on the "Você" and "Debug" tabs:
// 56 px high, the title in 18 px bold white, 20 px from the left, a 1 px line below.

#include "platform/ui/text_block.h"

#include <QWidget>

namespace kelvra {

class CompactRailHeader : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 56;

    explicit CompactRailHeader(QString title = {}, QWidget *parent = nullptr);
    void setTitle(const QString &title);
    [[nodiscard]] const QString &title() const { return m_title.text(); }

    [[nodiscard]] QSize sizeHint() const override { return {400, kHeight}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ui::TextBlock m_title;
};

} // namespace kelvra
